#include <algorithm>

#include "engine/render/KEngineRender.h"

namespace {

// 800 x 600 in two 512 x 512 textures. The slices overlap by one pixel, and slices 5 and 7 repeat
// the row just above slices 4 and 6 in the second texture.
constexpr KTextureSlice layout800x600[] = {
        {0, 0, 512, 512, 0, 0, 0},         {0, 511, 512, 600, 1, 0, 0},      {511, 0, 800, 422, 1, 0, 90},
        {511, 421, 733, 600, 1, 290, 91},  {511, 421, 733, 422, 1, 290, 90}, {732, 421, 800, 600, 1, 290, 272},
        {732, 421, 800, 422, 1, 290, 271},
};

// 1024 x 768 in textures of 512 x 512, 512 x 512, 512 x 256 and 512 x 256.
constexpr KTextureSlice layout1024x768[] = {
        {0, 0, 512, 512, 0, 0, 0},
        {512, 0, 1024, 512, 1, 0, 0},
        {0, 512, 512, 768, 2, 0, 0},
        {512, 512, 1024, 768, 3, 0, 0},
};

template <size_t count>
int32_t copyLayout(const KTextureSlice (&layout)[count], KSliceTable& table) {
    static_assert(count < KTextureSlice::maxSlices, "room for the terminator");
    std::copy(std::begin(layout), std::end(layout), table.begin());
    table[count] = KTextureSlice{};
    return static_cast<int32_t>(count);
}

bool contains(const KTextureSlice& slice, float x, float y) {
    return slice.x1 <= x && x < slice.x2 && slice.y1 <= y && y < slice.y2;
}

// Every band but the last ends at the bottom of a slice, so a well-formed table needs at most one
// band per slice and one more; the limit only guards against rounding on extreme values.
constexpr int32_t maxBands = 2 * KTextureSlice::maxSlices + 2;

}  // namespace

int32_t KEngineRender::setupSliceLayout(int32_t width, int32_t height, KSliceTable& table) {
    if (width == 800 && height == 600) {
        return copyLayout(layout800x600, table);
    }
    if (width == 1024 && height == 768) {
        return copyLayout(layout1024x768, table);
    }
    if (width <= 0 || height <= 0) {
        return 0;  // nothing to slice: the picture goes unsliced
    }
    table[0] = KTextureSlice{0, 0, static_cast<float>(width), static_cast<float>(height), 0, 0, 0};
    return 1;
}

int32_t KEngineRender::splitSlicesIntoPieces(std::span<const KTextureSlice> slices, float width, float height,
                                             KSliceTable& pieces) {
    const size_t sliceCount = std::min(slices.size(), static_cast<size_t>(KTextureSlice::maxSlices));
    // Per slice, the texture row down to which it has been handed out.
    std::array<float, KTextureSlice::maxSlices> handedOutTo{};
    int32_t pieceCount = 0;
    float y = 0;
    for (int32_t band = 0; y < height && band < maxBands; ++band) {
        float bandHeight = height + 1;
        float x = 0;
        for (size_t i = 0; i < sliceCount && x < width; ++i) {
            const KTextureSlice& slice = slices[i];
            if (!contains(slice, x, y)) {
                continue;
            }
            const float row = y - slice.y1 + slice.offsetY;
            const float bottom = slice.y2 - slice.y1 + slice.offsetY;
            if (handedOutTo[i] < bottom) {
                const float skip = handedOutTo[i] > row ? handedOutTo[i] - row : 0;
                pieces[static_cast<size_t>(pieceCount++)] = KTextureSlice{
                        x, y + skip, slice.x2, slice.y2, slice.texture, x - slice.x1 + slice.offsetX, row + skip};
                handedOutTo[i] = bottom;
            }
            x = slice.x2;
            bandHeight = std::min(bandHeight, slice.y2 - y);
        }
        if (!(bandHeight > 0)) {
            break;
        }
        y += bandHeight;
    }
    return pieceCount;
}
