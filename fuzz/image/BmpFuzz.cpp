/*
 * Decodes the input as a BMP and encodes it back, unless its header declares too many pixels.
 */
#include <cstdlib>

#include "engine/core/KEngineImage.h"
#include "image/DecodeFuzz.h"

namespace {

int64_t declaredPixels(const uint8_t* data, size_t size) {
    // A 12-byte header stores 16-bit sizes; the 26 bytes cover the longer layout's last read, at
    // offset 25.
    if (size >= 26 && data[14] == 12) {
        return std::llabs(static_cast<int16_t>(fuzzLe16(data + 18)) *
                          int64_t{static_cast<int16_t>(fuzzLe16(data + 20))});
    }
    if (size >= 26) {
        const int64_t width = static_cast<int32_t>(fuzzLe16(data + 18) | (fuzzLe16(data + 20) << 16));
        const int64_t height = static_cast<int32_t>(fuzzLe16(data + 22) | (fuzzLe16(data + 24) << 16));
        // Heights may be negative. Each magnitude is at most 2^31, so the product fits 64 bits.
        return std::llabs(width) * std::llabs(height);
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (declaredPixels(data, size) > kFuzzMaxDeclaredPixels) {
        return 0;
    }
    fuzzDecode(KEngineImage::kTypeBmp, data, size, true);
    return 0;
}
