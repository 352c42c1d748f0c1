#include "engine/core/KImageBuffer.h"

#include <memory>
#include <new>
#include <vector>

#include "engine/core/KEngineImage.h"
#include "engine/core/KImageHandler.h"
#include "engine/core/image/KImageHandlerBmp.h"
#include "engine/core/image/KImageHandlerGif.h"
#include "engine/core/image/KImageHandlerJpg.h"
#include "engine/core/image/KImageHandlerPng.h"
#include "engine/core/image/KImageHandlerTga.h"
#include "engine/core/image/KImageHandlerWebp.h"
#include "engine/core/image/KImagePixels.h"

namespace {

std::unique_ptr<KImageHandler> makeHandler(int32_t type) {
    switch (type) {
        case KEngineImage::kTypeBmp:
            return std::make_unique<KImageHandlerBmp>();
        case KEngineImage::kTypeJpeg:
            return std::make_unique<KImageHandlerJpg>();
        case KEngineImage::kTypeTga:
            return std::make_unique<KImageHandlerTga>();
        case KEngineImage::kTypePng:
            return std::make_unique<KImageHandlerPng>();
        case KEngineImage::kTypeGif:
            return std::make_unique<KImageHandlerGif>();
        case KEngineImage::kTypeWebp:
            return std::make_unique<KImageHandlerWebp>();
        default:
            return nullptr;
    }
}

// One axis of the resampler: for each output coordinate, the sample's own index and its two
// neighbours, each neighbour already known to lie inside or not.
struct Taps {
    int32_t own;
    int32_t lower;
    int32_t upper;
    bool lowerInside;
    bool upperInside;
};

std::vector<Taps> makeTaps(int32_t oldSize, int32_t newSize) {
    std::vector<Taps> taps(static_cast<size_t>(newSize));
    // 64-bit: oldSize x 65536 and the running coordinate overflow 32 bits from 32768 pixels on.
    const int64_t step = static_cast<int64_t>(oldSize) * 65536 / newSize;
    int64_t s = 32768;
    for (Taps& tap : taps) {
        tap.own = static_cast<int32_t>((s - 32768) >> 16);
        tap.upper = static_cast<int32_t>(s >> 16);
        tap.lower = tap.upper - 1;
        tap.lowerInside = tap.lower >= 0 && tap.lower < oldSize;
        tap.upperInside = tap.upper >= 0 && tap.upper < oldSize;
        s += step;
    }
    return taps;
}

// Per-channel mean of four words, truncated; two channels travel in each half so that no sum
// (at most 4 x 255) crosses into the next channel.
inline uint32_t mean4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    const uint32_t redBlue = (a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (d & 0x00FF00FFu);
    const uint32_t greenAlpha =
            ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu) + ((c >> 8) & 0x00FF00FFu) + ((d >> 8) & 0x00FF00FFu);
    return ((redBlue >> 2) & 0x00FF00FFu) | (((greenAlpha >> 2) & 0x00FF00FFu) << 8);
}

}  // namespace

void KImageBuffer::clear() {
    width = 0;
    height = 0;
    hasAlpha = false;
    pixels = nullptr;
}

void KImageBuffer::set(int32_t newWidth, int32_t newHeight, bool newHasAlpha, uint32_t* newPixels) {
    width = newWidth;
    height = newHeight;
    hasAlpha = newHasAlpha;
    pixels = newPixels;
}

void KImageBuffer::freePixels() {
    delete[] pixels;
    pixels = nullptr;
}

void KImageBuffer::releasePixels() {
    freePixels();
}

bool KImageBuffer::decode(int32_t type, const uint8_t* data, uint32_t size) {
    try {
        const std::unique_ptr<KImageHandler> handler = makeHandler(type);
        return handler != nullptr && handler->decode(data, size, *this);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool KImageBuffer::encode(int32_t type, uint8_t*& bytes, uint32_t& size, int32_t quality) const {
    try {
        const std::unique_ptr<KImageHandler> handler = makeHandler(type);
        return handler != nullptr && handler->encode(bytes, size, *this, quality);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void KImageBuffer::resample(int32_t newWidth, int32_t newHeight) {
    if (pixels == nullptr || width <= 0 || height <= 0 || newWidth <= 0 || newHeight <= 0 ||
        (newWidth == width && newHeight == height)) {
        return;
    }
    std::unique_ptr<uint32_t[]> resampled = allocateImagePixels(newWidth, newHeight);
    if (resampled == nullptr) {
        return;
    }
    std::vector<Taps> columns;
    std::vector<Taps> rows;
    try {
        columns = makeTaps(width, newWidth);
        rows = makeTaps(height, newHeight);
    } catch (const std::bad_alloc&) {
        return;
    }
    const uint32_t* const source = pixels;
    const size_t stride = static_cast<size_t>(width);
    uint32_t* out = resampled.get();
    for (const Taps& row : rows) {
        const uint32_t* const lowerRow = source + static_cast<size_t>(row.lowerInside ? row.lower : 0) * stride;
        const uint32_t* const upperRow = source + static_cast<size_t>(row.upperInside ? row.upper : 0) * stride;
        const uint32_t* const ownRow = source + static_cast<size_t>(row.own) * stride;
        const bool rowsInside = row.lowerInside && row.upperInside;
        for (const Taps& column : columns) {
            if (rowsInside && column.lowerInside && column.upperInside) {
                *out++ = mean4(lowerRow[column.lower], lowerRow[column.upper], upperRow[column.lower],
                               upperRow[column.upper]);
                continue;
            }
            // A neighbour outside the image is replaced, both coordinates together, by the
            // sample's own pixel, which always lies inside.
            const uint32_t own = ownRow[column.own];
            const uint32_t lowerLower = row.lowerInside && column.lowerInside ? lowerRow[column.lower] : own;
            const uint32_t lowerUpper = row.lowerInside && column.upperInside ? lowerRow[column.upper] : own;
            const uint32_t upperLower = row.upperInside && column.lowerInside ? upperRow[column.lower] : own;
            const uint32_t upperUpper = row.upperInside && column.upperInside ? upperRow[column.upper] : own;
            *out++ = mean4(lowerLower, lowerUpper, upperLower, upperUpper);
        }
    }
    delete[] pixels;
    pixels = resampled.release();
    width = newWidth;
    height = newHeight;
}
