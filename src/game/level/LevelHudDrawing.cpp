/*
 * Measures and draws HUD images and looks up their fonts and texts, with fallbacks for a missing
 * picture, font or application. Drawing a whole image goes through the part-drawing function, so
 * the checks and the placement rule live in one place.
 */
#include "game/level/LevelHudDrawing.h"

#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"

namespace Lark {

int32_t HudImageWidth(const CImageInfo& image) {
    if (image.image == nullptr) {
        return 0;
    }
    // An image that gives no positive width of its own is measured by its source rectangle.
    return image.width > 0 ? image.width : image.sourceRect.width;
}

int32_t HudImageHeight(const CImageInfo& image) {
    if (image.image == nullptr) {
        return 0;
    }
    return image.height > 0 ? image.height : image.sourceRect.height;
}

void DrawHudImage(Graphics* g, const CImageInfo& image, float x, float y) {
    DrawHudImagePart(g, image, Rect{0, 0, image.sourceRect.width, image.sourceRect.height}, x, y);
}

void DrawHudImagePart(Graphics* g, const CImageInfo& image, const Rect& part, float x, float y) {
    if (image.image == nullptr || part.width <= 0 || part.height <= 0) {
        return;
    }
    // The part is relative to the image, so it is shifted to where the image lies in its picture.
    const Rect source{image.sourceRect.x + part.x, image.sourceRect.y + part.y, part.width, part.height};
    // The position is truncated before the offset is added: x = 10.7 with offset 3 draws at 13.
    const Rect dest{static_cast<int32_t>(x) + image.offsetX, static_cast<int32_t>(y) + image.offsetY, part.width,
                    part.height};
    g->DrawImageRect(image.image, dest, source);
}

ImageFont* HudFontOf(ImageFont* chosen, CGameApp::FontSlot slot) {
    if (chosen != nullptr) {
        return chosen;
    }
    return gGameApp != nullptr ? gGameApp->GetFont(slot) : nullptr;
}

std::u16string GameText(int32_t id) {
    return gGameApp != nullptr ? gGameApp->GetText(id) : std::u16string();
}

int32_t TextWidth(ImageFont* font, const std::u16string& text) {
    return font != nullptr ? font->StringWidth(text) : 0;
}

}  // namespace Lark
