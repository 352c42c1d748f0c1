#pragma once

#include <cstdint>
#include <vector>

// Writes a JPEG file with libjpeg: 1 (grey), 3 (RGB) or 4 (CMYK) components per pixel.
struct JpegFixture {
    uint32_t width = 1;
    uint32_t height = 1;
    int components = 3;
    int quality = 95;
    bool progressive = false;
    // width x components bytes per row, top row first.
    std::vector<uint8_t> samples = {};

    std::vector<uint8_t> encode() const;
};
