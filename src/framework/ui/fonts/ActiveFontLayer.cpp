/*
 * Gives a font layer its glyph rectangles and image for one drawing size. One constructor takes
 * the base layer's image and rectangles unchanged; another scales them: PackShelves lays the
 * scaled rectangles out in rows, then CopyGlyphs resamples each glyph into its place, and the
 * result goes into ownedImage. That order is fixed, since the copying needs the packed width and
 * rectangles. image points at ownedImage when there is one, otherwise at the base layer's image,
 * which this object does not own.
 */
#include "framework/ui/fonts/ActiveFontLayer.h"

#include <algorithm>
#include <vector>

#include "engine/core/image/KImageResampler.h"
#include "framework/core/Truncate.h"
#include "framework/ui/fonts/FontLayer.h"
#include "framework/ui/graphics/ImageUtilities.h"
#include "framework/ui/graphics/LarkImage.h"

namespace Lark {

namespace {

// The packed image stays within what every device takes as one texture.
constexpr int64_t kMaxPackedHeight = 16384;

size_t At(int32_t x, int32_t y, int32_t width) {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
}

}  // namespace

ActiveFontLayer::ActiveFontLayer(const FontLayer* baseLayer) : baseLayer(baseLayer), image(baseLayer->image) {
    for (size_t block = 0; block < pages.size(); ++block) {
        const FontLayer::CharPage* chars = baseLayer->GetPage(block);
        if (chars == nullptr) {
            continue;
        }
        pages[block] = std::make_unique<RectPage>();
        std::transform(chars->begin(), chars->end(), pages[block]->begin(),
                       [](const CharData& data) { return data.imageRect; });
    }
}

ActiveFontLayer::ActiveFontLayer(const FontLayer* baseLayer, double multiplier, double divisor)
    : baseLayer(baseLayer), ownedImage(std::make_unique<LarkImage>()) {
    // PackShelves writes into these pages without checking them, so each block that has glyphs in
    // the base layer needs its page first.
    for (size_t block = 0; block < pages.size(); ++block) {
        if (baseLayer->GetPage(block) != nullptr) {
            pages[block] = std::make_unique<RectPage>();
        }
    }
    int32_t width = 0;
    int32_t height = 0;
    if (!PackShelves(multiplier, divisor, width, height)) {
        // No image can hold the glyphs at this size: they are drawn from nothing.
        for (std::unique_ptr<RectPage>& page : pages) {
            if (page != nullptr) {
                page->fill(Rect{});
            }
        }
        width = 0;
        height = 0;
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    if (baseLayer->image != nullptr) {
        CopyGlyphs(pixels.data(), width);
    }
    // The pixels stay after the upload, so that a copy of the font can copy them.
    ownedImage->SetPurgeBits(false);
    ownedImage->SetBits(pixels.data(), width, height);
    image = ownedImage.get();
}

ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : factor(other.factor), baseLayer(other.baseLayer), image(other.image) {
    if (other.ownedImage != nullptr) {
        // The copy needs an image of its own, as the other's goes away with its owner; a borrowed
        // image stays shared.
        ownedImage = CopyImage(other.ownedImage.get());
        image = ownedImage.get();
    }
    for (size_t block = 0; block < pages.size(); ++block) {
        if (other.pages[block] != nullptr) {
            pages[block] = std::make_unique<RectPage>(*other.pages[block]);
        }
    }
}

ActiveFontLayer::~ActiveFontLayer() = default;

// Fills shelves from left to right; a glyph that no longer fits starts a new shelf below the
// tallest glyph of the current one. Scaled glyphs of 10x12 and 8x15 land at x 0 and 10 of the
// first shelf, and the next shelf begins at y 15. On false the rectangles are partly written,
// which the constructor makes good by zeroing them, and width and height are not set.
bool ActiveFontLayer::PackShelves(double multiplier, double divisor, int32_t& width, int32_t& height) {
    const auto scaled = [&](int32_t size) {
        // Cut toward zero: 7 with multiplier 3 and divisor 2 gives 10, and a negative size counts
        // as 0.
        return std::max(0, TruncateToInt(static_cast<double>(size) * multiplier / divisor));
    };
    // 64 bits, since a scaled size can reach the int maximum and would overflow the sums below.
    int64_t x = 0;
    int64_t shelfTop = 0;
    int64_t shelfHeight = 0;
    int64_t widest = 0;
    for (size_t block = 0; block < pages.size(); ++block) {
        const FontLayer::CharPage* chars = baseLayer->GetPage(block);
        if (chars == nullptr) {
            continue;
        }
        for (size_t i = 0; i < chars->size(); ++i) {
            const int32_t glyphWidth = scaled((*chars)[i].imageRect.width);
            const int32_t glyphHeight = scaled((*chars)[i].imageRect.height);
            if (x > 0 && x + glyphWidth > kShelfWidth) {
                shelfTop += shelfHeight;
                x = 0;
                shelfHeight = 0;
            }
            // Tested for each glyph after the change of shelf, so shelfTop + shelfHeight stays
            // within 16384 and the casts to int32_t lose nothing.
            if (glyphWidth > kShelfWidth || shelfTop + glyphHeight > kMaxPackedHeight) {
                return false;
            }
            (*pages[block])[i] = Rect{static_cast<int32_t>(x), static_cast<int32_t>(shelfTop), glyphWidth, glyphHeight};
            x += glyphWidth;
            shelfHeight = std::max<int64_t>(shelfHeight, glyphHeight);
            widest = std::max(widest, x);
        }
    }
    width = static_cast<int32_t>(widest);
    height = static_cast<int32_t>(shelfTop + shelfHeight);
    return true;
}

void ActiveFontLayer::CopyGlyphs(uint32_t* pixels, int32_t width) {
    LarkImage& source = *baseLayer->image;
    const uint32_t* const sourcePixels = source.GetBits();
    // Without source pixels the packed image stays all zero, while the rectangles keep their
    // sizes.
    if (sourcePixels == nullptr) {
        return;
    }
    const int32_t sourceWidth = source.GetWidth();
    const int32_t sourceHeight = source.GetHeight();
    std::vector<uint32_t> glyph;
    std::vector<uint32_t> resampled;
    for (size_t block = 0; block < pages.size(); ++block) {
        const FontLayer::CharPage* chars = baseLayer->GetPage(block);
        if (chars == nullptr) {
            continue;
        }
        for (size_t i = 0; i < chars->size(); ++i) {
            const Rect& from = (*chars)[i].imageRect;
            const Rect& to = (*pages[block])[i];
            // The layer's image may have been replaced after its rectangles were checked.
            if (from.width <= 0 || from.height <= 0 || to.width <= 0 || to.height <= 0 || from.x < 0 || from.y < 0 ||
                int64_t{from.x} + from.width > sourceWidth || int64_t{from.y} + from.height > sourceHeight) {
                continue;
            }
            // Each glyph is cut out first, so that resampling cannot mix in pixels of its
            // neighbours.
            glyph.resize(static_cast<size_t>(from.width) * static_cast<size_t>(from.height));
            for (int32_t row = 0; row < from.height; ++row) {
                const uint32_t* const start = sourcePixels + At(from.x, from.y + row, sourceWidth);
                std::copy_n(start, from.width, glyph.begin() + static_cast<ptrdiff_t>(At(0, row, from.width)));
            }
            resampled.resize(static_cast<size_t>(to.width) * static_cast<size_t>(to.height));
            if (!resamplePixels(glyph.data(), from.width, from.height, resampled.data(), to.width, to.height)) {
                continue;
            }
            // The rectangle was packed within the image, so its rows stay inside pixels, whose
            // rows are width long.
            for (int32_t row = 0; row < to.height; ++row) {
                std::copy_n(resampled.begin() + static_cast<ptrdiff_t>(At(0, row, to.width)), to.width,
                            pixels + At(to.x, to.y + row, width));
            }
        }
    }
}

}  // namespace Lark
