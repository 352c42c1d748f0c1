/*
 * Passes each input unchanged to the shared decode harness as PNG.
 */
#include "engine/core/KEngineImage.h"
#include "image/DecodeFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzDecode(KEngineImage::kTypePng, data, size, true);
    return 0;
}
