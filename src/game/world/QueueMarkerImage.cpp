#include "game/world/QueueMarkerImage.h"

#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/Transform.h"
#include "game/scenes/CBaseBoard.h"

void DrawQueueMarkerImage(Lark::Graphics* g, const Lark::CImageInfo& marker, float x, float y) {
    if (marker.image == nullptr) {
        return;
    }
    const int32_t width = marker.width > 0 ? marker.width : marker.sourceRect.width;
    const int32_t height = marker.height > 0 ? marker.height : marker.sourceRect.height;
    const float left = x + Lark::gScreenShake.x - static_cast<float>(width) / 2 + static_cast<float>(marker.offsetX);
    const float top = y + Lark::gScreenShake.y - static_cast<float>(height) / 2 + static_cast<float>(marker.offsetY);
    g->SetDrawMode(Lark::Graphics::DrawModeNormal);
    g->SetTintImages(false);
    Lark::Transform identity;
    g->DrawImageTransform(marker.image, &identity, marker.sourceRect, left, top);
}
