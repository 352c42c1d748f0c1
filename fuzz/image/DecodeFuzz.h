#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/KImageBuffer.h"

// Decodes the input as one image type and, when that works, encodes the result again, so that
// whatever a decoder produces is also read back by the encoders.
inline void fuzzDecode(int32_t type, const uint8_t* data, size_t size, bool encodeBack) {
    if (size > 0xFFFFFFFFu) {
        return;
    }
    KImageBuffer image;
    if (!image.decode(type, data, static_cast<uint32_t>(size))) {
        return;
    }
    if (encodeBack && static_cast<int64_t>(image.width) * image.height <= 1 << 20) {
        uint8_t* bytes = nullptr;
        uint32_t written = 0;
        if (image.encode(type, bytes, written, 90)) {
            delete[] bytes;
        }
    }
    image.freePixels();
}
