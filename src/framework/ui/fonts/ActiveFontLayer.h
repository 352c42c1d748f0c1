#pragma once

#include <array>
#include <memory>

#include "framework/ui/graphics/Rect.h"

namespace Lark {

class FontLayer;
class LarkImage;

// A font layer as one image font draws it at its current point size, scale and tags: the image
// its glyphs come from and each glyph's rectangle in it, in pages of 256 codes that exist exactly
// where the base layer has a page of characters.
//
// At the layer's own size it draws from the layer's image. Scaled, its glyphs are resampled into
// an image of its own, packed left to right in shelves at most kShelfWidth pixels wide.
class ActiveFontLayer {
public:
    using RectPage = std::array<Rect, 256>;
    static constexpr int32_t kShelfWidth = 2048;

    // Unscaled: the base layer's image and rectangles.
    explicit ActiveFontLayer(const FontLayer* baseLayer);
    // Scaled by multiplier / divisor, each glyph's size cut toward zero.
    ActiveFontLayer(const FontLayer* baseLayer, double multiplier, double divisor);
    // The pages, and a copy of the image when this layer made its own.
    ActiveFontLayer(const ActiveFontLayer& other);
    ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
    virtual ~ActiveFontLayer();

    const FontLayer& GetBaseLayer() const { return *baseLayer; }
    // Null when the base layer has no image.
    LarkImage* GetImage() const { return image; }
    bool OwnsImage() const { return ownedImage != nullptr; }
    // The glyph's rectangle in the image; null when its block has no page.
    const Rect* FindRect(char16_t c) const {
        const std::unique_ptr<RectPage>& page = pages[c >> 8];
        return page != nullptr ? &(*page)[c & 0xFF] : nullptr;
    }

    // The size factor of measuring and placing, font size and scale against the layer's size.
    double factor = 1.0;

private:
    // Lays the scaled glyphs out in shelves; false when the image they need is too large.
    bool PackShelves(double multiplier, double divisor, int32_t& width, int32_t& height);
    // Resamples every glyph of the base layer's image into its rectangle.
    void CopyGlyphs(uint32_t* pixels, int32_t width);

    const FontLayer* baseLayer;
    LarkImage* image = nullptr;
    std::unique_ptr<LarkImage> ownedImage;
    std::array<std::unique_ptr<RectPage>, 256> pages;
};

}  // namespace Lark
