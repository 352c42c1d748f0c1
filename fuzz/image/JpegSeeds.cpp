/*
 * Builds four small JPEG inputs from one synthetic pattern, varying only the component count and
 * the progressive flag.
 */
#include "fixtures/JpegFixture.h"
#include "image/ImageSeeds.h"

namespace {

std::vector<uint8_t> jpeg(int components, bool progressive) {
    JpegFixture fixture;
    fixture.width = 19;
    fixture.height = 11;
    fixture.components = components;
    fixture.quality = 75;
    fixture.progressive = progressive;
    const size_t rowSize = fixture.width * static_cast<size_t>(components);
    for (size_t y = 0; y < fixture.height; ++y) {
        for (size_t i = 0; i < rowSize; ++i) {
            // The cast wraps the pattern at 256: for i 56 and y 10, 728 + 70 = 798 is stored as
            // 30.
            fixture.samples.push_back(static_cast<uint8_t>(i * 13 + y * 7));
        }
    }
    return fixture.encode();
}

}  // namespace

std::vector<FuzzSeed> makeFuzzSeeds() {
    return {
            {"rgb", jpeg(3, false)},
            {"grey", jpeg(1, false)},
            {"progressive", jpeg(3, true)},
            {"cmyk", jpeg(4, false)},
    };
}
