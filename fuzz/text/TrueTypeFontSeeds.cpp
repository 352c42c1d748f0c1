/*
 * Builds font inputs as one size byte followed by a generated font file: the shared test font at
 * two sizes, and a font made here with taller outlines.
 */
#include <string>

#include "fixtures/TrueTypeFontBuilder.h"
#include "support/FuzzSeeds.h"

namespace {

// The target computes the height as 1 + byte % 40, so a size of 12 gives 13 and 30 gives 31.
FuzzSeed seed(std::string name, char size, const std::string& font) {
    std::vector<uint8_t> bytes(1, static_cast<uint8_t>(size));
    bytes.insert(bytes.end(), font.begin(), font.end());
    return {std::move(name), std::move(bytes)};
}

std::string tallFont() {
    TrueTypeFontBuilder builder(2048, 1600, -448, 100);
    builder.addGlyph(1000, {{0, 0, 500, 500}});
    const uint16_t tall = builder.addGlyph(1200, {{100, -900, 300, 3000}, {400, 0, 1100, 200}});
    builder.mapRange(32, 255, tall);
    builder.map(0xFFFD, 0);
    return builder.build();
}

}  // namespace

std::vector<FuzzSeed> makeFuzzSeeds() {
    return {
            seed("test font 12", 12, makeTestFont()),
            seed("test font 15", 15, makeTestFont()),
            seed("tall font", 30, tallFont()),
    };
}
