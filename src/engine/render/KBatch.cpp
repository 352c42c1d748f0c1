#include "engine/render/KBatch.h"

#include <limits>

bool KBatch::reserveQuads(int32_t quads) {
    if (quads < 0 || quads > std::numeric_limits<int32_t>::max() / verticesPerQuad) {
        return false;
    }
    return createBuffer(quads * verticesPerQuad, kindUntransformed);
}
