#include "engine/core/video/VideoColourConversion.h"

#include <algorithm>

#include "engine/core/image/KImagePixels.h"

namespace video {

namespace {

// The terms of the conversion for every byte value, computed exactly as the per-pixel formulas
// would, so that the results stay the same bits.
struct ConversionTables {
    ConversionTables() {
        for (int32_t i = 0; i < 256; ++i) {
            const float luma = static_cast<float>(i - 16) / 219.0f;
            const float chroma = static_cast<float>(i - 128) / 224.0f;
            y[i] = luma;
            redFromCr[i] = 1.402f * chroma;
            blueFromCb[i] = 1.772f * chroma;
            greenFromCb[i] = 0.3441362834574507 * chroma;
            greenFromCr[i] = 0.714136273324661 * chroma;
        }
    }

    std::array<float, 256> y{};
    std::array<float, 256> redFromCr{};
    std::array<float, 256> blueFromCb{};
    std::array<double, 256> greenFromCb{};
    std::array<double, 256> greenFromCr{};
};

const ConversionTables& tables() {
    static const ConversionTables instance;
    return instance;
}

uint32_t clampByte(float value) {
    return static_cast<uint32_t>(std::clamp(static_cast<int32_t>(value), 0, 255));
}

uint32_t clampByte(double value) {
    return static_cast<uint32_t>(std::clamp(static_cast<int32_t>(value), 0, 255));
}

// Shift from luma to chroma coordinates: 1 where the chroma plane is half as large.
int32_t subsampling(int32_t lumaSize, int32_t chromaSize) {
    return chromaSize < lumaSize ? 1 : 0;
}

// Walks the picture's rows, handing each pixel's luma and chroma bytes to the function together
// with the pixel word to write.
template <typename PixelFunction>
void walkPicture(const VideoPicture& picture, uint32_t* pixels, PixelFunction&& pixel) {
    const VideoPlane& luma = picture.planes[0];
    const VideoPlane& cb = picture.planes[1];
    const VideoPlane& cr = picture.planes[2];
    const int32_t shiftX = subsampling(luma.width, cb.width);
    const int32_t shiftY = subsampling(luma.height, cb.height);
    const int32_t chromaX = picture.x >> shiftX;
    const int32_t chromaY = picture.y >> shiftY;
    for (int32_t row = 0; row < picture.height; ++row) {
        const uint8_t* const lumaRow = luma.data + static_cast<ptrdiff_t>(picture.y + row) * luma.stride + picture.x;
        const ptrdiff_t chromaOffset = static_cast<ptrdiff_t>(chromaY + (row >> shiftY)) * cb.stride + chromaX;
        const uint8_t* const cbRow = cb.data + chromaOffset;
        const uint8_t* const crRow = cr.data + static_cast<ptrdiff_t>(chromaY + (row >> shiftY)) * cr.stride + chromaX;
        uint32_t* const out = pixels + static_cast<ptrdiff_t>(row) * picture.width;
        for (int32_t column = 0; column < picture.width; ++column) {
            out[column] = pixel(lumaRow[column], cbRow[column >> shiftX], crRow[column >> shiftX]);
        }
    }
}

}  // namespace

void convertFrame(const VideoPicture& picture, uint32_t* pixels, uint8_t alpha) {
    const ConversionTables& t = tables();
    walkPicture(picture, pixels, [&t, alpha](uint8_t y, uint8_t cb, uint8_t cr) {
        const float luma = t.y[y];
        const uint32_t red = clampByte((luma + t.redFromCr[cr]) * 255.0f);
        const uint32_t green = clampByte((luma - t.greenFromCb[cb] - t.greenFromCr[cr]) * 255.0);
        const uint32_t blue = clampByte((luma + t.blueFromCb[cb]) * 255.0f);
        return packPixel(red, green, blue, alpha);
    });
}

void convertAlpha(const VideoPicture& picture, uint32_t* pixels, const std::array<uint32_t, 256>& alphaTable) {
    const ConversionTables& t = tables();
    walkPicture(picture, pixels, [&t, &alphaTable](uint8_t y, uint8_t /*cb*/, uint8_t cr) {
        return alphaTable[clampByte((t.y[y] + t.redFromCr[cr]) * 255.0f)];
    });
}

std::array<uint32_t, 256> buildAlphaTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        table[i] = packPixel(0, 0, 0, i);
    }
    return table;
}

}  // namespace video
