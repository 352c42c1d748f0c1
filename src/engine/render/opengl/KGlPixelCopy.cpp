/*
 * Fills a staging buffer with picture pixels for a texture upload and gives transparent pixels the
 * colour of a visible neighbour. Both entry points first clip the rectangle against picture and
 * staging, and write nothing when no part is left or the buffer is too small. copyRect then walks
 * the clipped area and asks a callable for each word; where alpha counts, AlphaSource answers,
 * taking it from the picture or from a mask.
 */
#include "engine/render/opengl/KGlPixelCopy.h"

#include <algorithm>

namespace {

constexpr uint32_t kColorBits = 0x00FFFFFFu;

// Neighbours in the order the colour fill searches them: below; above, above left, above right;
// below left, below right; left; right.
constexpr int32_t kNeighbours[8][2] = {{0, 1}, {0, -1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {-1, 0}, {1, 0}};

struct AlphaSource {
    const KGlPixels& picture;
    const KGlPixels* mask;
    std::optional<uint32_t> key;

    uint32_t alphaAt(int32_t x, int32_t y) const {
        const uint32_t pixel = picture.at(x, y);
        // The key is compared with the low 24 bits alone, so a key with anything in its high byte
        // matches no pixel.
        if (key && (pixel & kColorBits) == *key) {
            return 0;
        }
        if (mask == nullptr) {
            return pixel >> 24;
        }
        return mask->contains(x, y) ? (mask->at(x, y) >> 8) & 0xFFu : 0;
    }

    uint32_t convert(int32_t x, int32_t y) const {
        const uint32_t alpha = alphaAt(x, y);
        if (alpha > 0) {
            return (picture.at(x, y) & kColorBits) | alpha << 24;
        }
        // Neighbours are looked up in the whole picture, not just in the copied rectangle, so a
        // part copied alone gets the same edge colours as in a full copy.
        for (const auto& offset : kNeighbours) {
            const int32_t nx = x + offset[0];
            const int32_t ny = y + offset[1];
            if (picture.contains(nx, ny) && alphaAt(nx, ny) > 0) {
                return picture.at(nx, ny) & kColorBits;
            }
        }
        return picture.at(x, y) & kColorBits;
    }
};

struct ClippedRect {
    int32_t x1;
    int32_t y1;
    int32_t x2;
    int32_t y2;
    int32_t shiftX;  // staging x minus picture x
    int32_t shiftY;
};

// The part of the rectangle that lies in the picture and lands in the staging buffer.
std::optional<ClippedRect> clip(const KGlPixels& picture, const KGlCopyRect& rect, int32_t stagingWidth,
                                int32_t stagingHeight) {
    if (picture.pixels == nullptr) {
        return std::nullopt;
    }
    // 64 bits keep extreme coordinates from overflowing. With x1 = -5, x2 = 200, toX = 10, a
    // picture 100 wide and a staging width of 64, shiftX is 15 and columns 0 to 48 are kept,
    // landing at 15 to 63.
    const int64_t shiftX = int64_t{rect.toX} - rect.x1;
    const int64_t shiftY = int64_t{rect.toY} - rect.y1;
    const int64_t x1 = std::max<int64_t>({rect.x1, 0, -shiftX});
    const int64_t y1 = std::max<int64_t>({rect.y1, 0, -shiftY});
    const int64_t x2 = std::min<int64_t>({rect.x2, picture.width, stagingWidth - shiftX});
    const int64_t y2 = std::min<int64_t>({rect.y2, picture.height, stagingHeight - shiftY});
    if (x2 <= x1 || y2 <= y1) {
        return std::nullopt;
    }
    // What is left is in range on both sides, so the shifts fit 32 bits too.
    return ClippedRect{static_cast<int32_t>(x1), static_cast<int32_t>(y1),     static_cast<int32_t>(x2),
                       static_cast<int32_t>(y2), static_cast<int32_t>(shiftX), static_cast<int32_t>(shiftY)};
}

template <class Convert>
void copyRect(const ClippedRect& area, std::span<uint32_t> staging, int32_t stagingWidth, Convert&& convert) {
    for (int32_t y = area.y1; y < area.y2; ++y) {
        uint32_t* const row = staging.data() + static_cast<size_t>(y + area.shiftY) * static_cast<size_t>(stagingWidth);
        for (int32_t x = area.x1; x < area.x2; ++x) {
            row[x + area.shiftX] = convert(x, y);
        }
    }
}

bool stagingHolds(std::span<uint32_t> staging, int32_t width, int32_t height) {
    // The signs are tested before the casts, since a negative size would turn into a huge size_t.
    return width > 0 && height > 0 && staging.size() >= static_cast<size_t>(width) * static_cast<size_t>(height);
}

}  // namespace

void copyPixelsBleeding(const KGlPixels& picture, bool useAlpha, std::optional<uint32_t> key, const KGlCopyRect& rect,
                        std::span<uint32_t> staging, int32_t stagingWidth, int32_t stagingHeight) {
    const std::optional<ClippedRect> area = clip(picture, rect, stagingWidth, stagingHeight);
    if (!area || !stagingHolds(staging, stagingWidth, stagingHeight)) {
        return;
    }
    if (!useAlpha) {
        copyRect(*area, staging, stagingWidth, [&](int32_t x, int32_t y) { return picture.at(x, y); });
        return;
    }
    const AlphaSource source{picture, nullptr, key};
    copyRect(*area, staging, stagingWidth, [&](int32_t x, int32_t y) { return source.convert(x, y); });
}

void copyPixelsWithMask(const KGlPixels& picture, const KGlPixels& mask, std::optional<uint32_t> key,
                        const KGlCopyRect& rect, std::span<uint32_t> staging, int32_t stagingWidth,
                        int32_t stagingHeight) {
    const std::optional<ClippedRect> area = clip(picture, rect, stagingWidth, stagingHeight);
    if (!area || !stagingHolds(staging, stagingWidth, stagingHeight)) {
        return;
    }
    const KGlPixels* const maskPixels = mask.pixels != nullptr ? &mask : nullptr;
    // A mask without pixels becomes one of size 0 x 0, which contains no point, so every pixel
    // comes out with alpha 0 and its own colour. Passing null instead would bring back the
    // picture's alpha.
    const KGlPixels empty{};
    const AlphaSource source{picture, maskPixels != nullptr ? maskPixels : &empty, key};
    copyRect(*area, staging, stagingWidth, [&](int32_t x, int32_t y) { return source.convert(x, y); });
}
