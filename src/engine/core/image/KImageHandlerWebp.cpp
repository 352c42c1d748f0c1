/*
 * Reads the size from the WebP header, allocates the pixel array from it and lets libwebp write
 * straight into that array. The caller's record is set only after the whole image has decoded.
 */
#include "engine/core/image/KImageHandlerWebp.h"

#include <memory>

#include <webp/decode.h>

#include "engine/core/KEngineLog.h"
#include "engine/core/image/KImagePixels.h"

bool KImageHandlerWebp::decode(const uint8_t* data, uint32_t size, KImageBuffer& out) {
    if (data == nullptr) {
        return false;
    }
    WebPBitstreamFeatures features;
    // Only the header is parsed here, which gives the size needed for the allocation.
    if (WebPGetFeatures(data, size, &features) != VP8_STATUS_OK) {
        return false;
    }
    std::unique_ptr<uint32_t[]> pixels = allocateImagePixels(features.width, features.height);
    if (pixels == nullptr) {
        KEngineLog::log("WebP: image too large (%d x %d)", features.width, features.height);
        return false;
    }
    // RGBA output gives alpha 255 for files without alpha, so both kinds decode straight into
    // the pixel words.
    const size_t stride = static_cast<size_t>(features.width) * 4;
    const size_t bytes = stride * static_cast<size_t>(features.height);
    // Red is the first byte of each pixel, which on a little-endian machine is the low byte of the
    // word, as packPixel lays it out.
    if (WebPDecodeRGBAInto(data, size, reinterpret_cast<uint8_t*>(pixels.get()), bytes, static_cast<int>(stride)) ==
        nullptr) {
        return false;
    }
    out.set(features.width, features.height, features.has_alpha != 0, pixels.release());
    return true;
}

bool KImageHandlerWebp::encode(uint8_t*& /*bytes*/, uint32_t& /*size*/, const KImageBuffer& /*image*/,
                               int32_t /*quality*/) {
    return false;
}
