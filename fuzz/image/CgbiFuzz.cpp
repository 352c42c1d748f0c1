// The CgBI rewrite alone, then the PNG decoder on what it gives.
#include <vector>

#include "engine/core/KEngineImage.h"
#include "engine/core/image/KPngCgbi.h"
#include "image/DecodeFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The rewrite is given a 32-bit length, so longer input is dropped before the narrowing cast.
    if (size > 0xFFFFFFFFu) {
        return 0;
    }
    const uint32_t length = static_cast<uint32_t>(size);
    // Called just to run its reads; the answer is not used.
    KPngCgbi::isFlagged(data, length);
    std::vector<uint8_t> png;
    const char* error = nullptr;
    if (KPngCgbi::rewrite(data, length, png, error)) {
        fuzzDecode(KEngineImage::kTypePng, png.data(), png.size(), false);
    }
    // The unconverted input is decoded too, whether or not the rewrite succeeded.
    fuzzDecode(KEngineImage::kTypePng, data, size, false);
    return 0;
}
