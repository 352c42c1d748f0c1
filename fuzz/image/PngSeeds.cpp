/*
 * Encodes two small pictures as PNG, without and with alpha, and makes a third by running toCgbi
 * over an encoded one.
 */
#include "image/ImageSeeds.h"

std::vector<FuzzSeed> makeFuzzSeeds() {
    using imageseeds::encoded;
    return {
            {"rgb", encoded(KEngineImage::kTypePng, 9, 7, false)},
            {"rgba", encoded(KEngineImage::kTypePng, 6, 5, true)},
            {"cgbi", imageseeds::toCgbi(encoded(KEngineImage::kTypePng, 4, 4, true))},
    };
}
