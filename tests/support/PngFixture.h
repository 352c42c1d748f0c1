#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Describes a PNG file and writes it with libpng's writer. Samples are the rows as libpng takes
// them: packed for depths below 8, big-endian for 16.
struct PngFixture {
    uint32_t width = 1;
    uint32_t height = 1;
    int colorType = 6;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> samples = {};
    // R,G,B triples for colour type 3.
    std::vector<uint8_t> palette = {};
    // Alpha per palette entry (colour type 3).
    std::vector<uint8_t> paletteAlpha = {};
    // The transparent grey (first value) or RGB colour (colour types 0 and 2).
    std::optional<std::array<uint16_t, 3>> transparentColor = std::nullopt;

    std::vector<uint8_t> encode() const;
};
