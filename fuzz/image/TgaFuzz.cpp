/*
 * Decodes each input as TGA unless its header declares too many pixels; inputs under 18 bytes skip
 * that check and still reach the decoder.
 */
#include "engine/core/KEngineImage.h"
#include "image/DecodeFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 18 && fuzzLe16(data + 12) * fuzzLe16(data + 14) > kFuzzMaxDeclaredPixels) {
        return 0;
    }
    fuzzDecode(KEngineImage::kTypeTga, data, size, true);
    return 0;
}
