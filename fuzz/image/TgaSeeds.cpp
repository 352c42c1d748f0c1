#include "image/ImageSeeds.h"

std::vector<FuzzSeed> makeFuzzSeeds() {
    using imageseeds::encoded;
    std::vector<FuzzSeed> seeds = {
            {"rgb24", encoded(KEngineImage::kTypeTga, 7, 5, false)},
            {"rgba32", encoded(KEngineImage::kTypeTga, 5, 4, true)},
    };
    // Run-length, top-down, 24 bits: a run, then a raw packet, per 4-pixel row.
    seeds.push_back({"rle24", {0,    0,    10, 0, 0, 0,    0, 0, 0, 0, 0, 0, 4,    0, 2, 0, 24,
                               0x20, 0x81, 1,  2, 3, 0x01, 4, 5, 6, 7, 8, 9, 0x83, 9, 9, 9}});
    // Colour-mapped, 8 bits, with a 3-entry map and an ID field.
    seeds.push_back({"mapped8", {2,   1,   1,  0,  0,  3,  0,  24, 0,  0,  0,  0, 3, 0, 2, 0, 8, 0x10,
                                 'i', 'd', 10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 1, 2, 2, 1, 0}});
    // Run-length 16 bits, right to left.
    seeds.push_back({"rle16", {0, 0, 10, 0,  0,    0,    0,    0,    0,    0,    0,    0,    2,
                               0, 2, 0,  16, 0x10, 0x81, 0xFF, 0x7F, 0x01, 0x1F, 0x00, 0x00, 0x7C}});
    return seeds;
}
