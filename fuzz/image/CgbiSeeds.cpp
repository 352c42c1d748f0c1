/*
 * Makes two CgBI seeds, with and without alpha, by converting PNGs the engine encodes.
 */
#include "image/ImageSeeds.h"

std::vector<FuzzSeed> makeFuzzSeeds() {
    using imageseeds::encoded;
    return {
            {"rgba", imageseeds::toCgbi(encoded(KEngineImage::kTypePng, 6, 5, true))},
            {"rgb", imageseeds::toCgbi(encoded(KEngineImage::kTypePng, 5, 3, false))},
    };
}
