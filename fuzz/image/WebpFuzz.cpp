/*
 * Decodes each input as WebP unless libwebp reads a picture size above the pixel limit from its
 * header.
 */
#include <webp/decode.h>

#include "engine/core/KEngineImage.h"
#include "image/DecodeFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = 0;
    int height = 0;
    // Input that WebPGetInfo rejects still goes to the decoder. The product is taken in 64 bits,
    // so two large int sizes cannot overflow it.
    if (WebPGetInfo(data, size, &width, &height) != 0 && int64_t{width} * height > kFuzzMaxDeclaredPixels) {
        return 0;
    }
    fuzzDecode(KEngineImage::kTypeWebp, data, size, false);
    return 0;
}
