#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/KImageBuffer.h"

// Inputs whose header declares more pixels than this are skipped: decoding them only repeats the
// same code over a huge array, which slows the search down a thousandfold. The decoders' own
// size checks are covered by the unit tests.
inline constexpr int64_t kFuzzMaxDeclaredPixels = int64_t{1} << 22;

inline int64_t fuzzLe16(const uint8_t* at) {
    return at[0] | (at[1] << 8);
}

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
