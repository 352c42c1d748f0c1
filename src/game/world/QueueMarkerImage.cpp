/*
 * Draws a picture centred on a point, working from its untrimmed size, which falls back to the
 * source rectangle when no positive size is listed. The queue marker takes the same path once the
 * scene's shake is added to its position.
 */
#include "game/world/QueueMarkerImage.h"

#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/Transform.h"
#include "game/scenes/CBaseBoard.h"

int32_t UntrimmedWidth(const Lark::CImageInfo& image) {
    return image.width > 0 ? image.width : image.sourceRect.width;
}

int32_t UntrimmedHeight(const Lark::CImageInfo& image) {
    return image.height > 0 ? image.height : image.sourceRect.height;
}

void DrawCentredImage(Lark::Graphics* g, const Lark::CImageInfo& image, float x, float y) {
    if (image.image == nullptr) {
        return;
    }
    // With an untrimmed width of 40, an offsetX of 5 and a source 20 wide, x = 100 gives left =
    // 85, and the draw below is given 95.
    const float left = x - static_cast<float>(UntrimmedWidth(image)) / 2 + static_cast<float>(image.offsetX);
    const float top = y - static_cast<float>(UntrimmedHeight(image)) / 2 + static_cast<float>(image.offsetY);
    g->SetDrawMode(Lark::Graphics::DrawModeNormal);
    g->SetTintImages(false);
    // A transformed draw puts the middle of the source rectangle at the position it is given.
    Lark::Transform identity;
    g->DrawImageTransform(image.image, &identity, image.sourceRect,
                          left + static_cast<float>(image.sourceRect.width) / 2,
                          top + static_cast<float>(image.sourceRect.height) / 2);
}

void DrawQueueMarkerImage(Lark::Graphics* g, const Lark::CImageInfo& marker, float x, float y) {
    DrawCentredImage(g, marker, x + Lark::gScreenShake.x, y + Lark::gScreenShake.y);
}
