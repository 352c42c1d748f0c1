/*
 * Carries out the operations of the image record: handing pixel arrays over, converting to and
 * from image files through a handler chosen by type, and scaling. Several records may point to one
 * array, so whichever call deletes it leaves the other copies with a dangling pointer.
 */
#include "engine/core/KImageBuffer.h"

#include <memory>
#include <new>

#include "engine/core/KEngineImage.h"
#include "engine/core/KImageHandler.h"
#include "engine/core/image/KImageHandlerBmp.h"
#include "engine/core/image/KImageHandlerGif.h"
#include "engine/core/image/KImageHandlerJpg.h"
#include "engine/core/image/KImageHandlerPng.h"
#include "engine/core/image/KImageHandlerTga.h"
#include "engine/core/image/KImageHandlerWebp.h"
#include "engine/core/image/KImagePixels.h"
#include "engine/core/image/KImageResampler.h"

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
            // Null marks an unknown type; decode and encode turn it into false.
            return nullptr;
    }
}

}  // namespace

void KImageBuffer::clear() {
    width = 0;
    height = 0;
    hasAlpha = false;
    pixels = nullptr;
}

// The previous array is not deleted, so free it first unless another record still holds it.
void KImageBuffer::set(int32_t newWidth, int32_t newHeight, bool newHasAlpha, uint32_t* newPixels) {
    width = newWidth;
    height = newHeight;
    hasAlpha = newHasAlpha;
    pixels = newPixels;
}

void KImageBuffer::freePixels() {
    delete[] pixels;
    // Null makes a second call harmless, since delete[] ignores it.
    pixels = nullptr;
}

// Deletes the array, just as freePixels does; it does not hand it to the caller.
void KImageBuffer::releasePixels() {
    freePixels();
}

bool KImageBuffer::decode(int32_t type, const uint8_t* data, uint32_t size) {
    try {
        const std::unique_ptr<KImageHandler> handler = makeHandler(type);
        return handler != nullptr && handler->decode(data, size, *this);
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported as an ordinary failure; other exceptions pass through.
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
    // On failure the unique_ptr frees the new array and the record keeps its old pixels and size.
    if (resampled == nullptr || !resamplePixels(pixels, width, height, resampled.get(), newWidth, newHeight)) {
        return;
    }
    // The old array is the source of the scaling, so it can go only now.
    delete[] pixels;
    pixels = resampled.release();
    width = newWidth;
    height = newHeight;
}
