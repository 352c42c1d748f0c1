/*
 * Size arithmetic shared by the codecs, with one limit applied to decoding and encoding alike.
 */
#include "engine/core/image/KImagePixels.h"

#include <new>

int64_t imagePixelCount(int64_t width, int64_t height) {
    if (width < 0 || height < 0 || width > static_cast<int64_t>(kImageMaxPixels) ||
        height > static_cast<int64_t>(kImageMaxPixels)) {
        return -1;
    }
    // Both sides are at most 2^28, so the product fits.
    const int64_t count = width * height;
    return count <= static_cast<int64_t>(kImageMaxPixels) ? count : -1;
}

std::unique_ptr<uint32_t[]> allocateImagePixels(int64_t width, int64_t height) {
    const int64_t count = imagePixelCount(width, height);
    if (count < 0) {
        return nullptr;
    }
    // The words are not initialised, so a decoder must write each one. A count of zero still gives
    // a non-null pointer, so an empty image is not mistaken for a failure.
    return std::unique_ptr<uint32_t[]>(new (std::nothrow) uint32_t[static_cast<size_t>(count)]);
}

bool imageEncodable(int32_t width, int32_t height, const uint32_t* pixels) {
    const int64_t count = imagePixelCount(width, height);
    return count >= 0 && (count == 0 || pixels != nullptr);
}
