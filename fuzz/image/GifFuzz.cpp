#include <algorithm>

#include "engine/core/KEngineImage.h"
#include "image/DecodeFuzz.h"

namespace {

// The largest canvas the input could ask for: the screen, grown by whatever any 0x2C byte might
// introduce as an image descriptor.
int64_t declaredPixels(const uint8_t* data, size_t size) {
    if (size < 10) {
        return 0;
    }
    int64_t width = fuzzLe16(data + 6);
    int64_t height = fuzzLe16(data + 8);
    for (size_t i = 13; i + 9 <= size; ++i) {
        if (data[i] == 0x2C) {
            width = std::max(width, fuzzLe16(data + i + 1) + fuzzLe16(data + i + 5));
            height = std::max(height, fuzzLe16(data + i + 3) + fuzzLe16(data + i + 7));
        }
    }
    return width * height;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (declaredPixels(data, size) > kFuzzMaxDeclaredPixels) {
        return 0;
    }
    fuzzDecode(KEngineImage::kTypeGif, data, size, false);
    return 0;
}
