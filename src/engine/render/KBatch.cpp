/*
 * Lets callers think in quads and simple scaled adds, passing both on to the derived class's
 * createBuffer and addBlendedTransformed.
 */
#include "engine/render/KBatch.h"

#include <limits>

bool KBatch::reserveQuads(int32_t quads) {
    // Dividing the limit avoids overflow in the product: 357913941 quads pass and give 2147483646
    // vertices.
    if (quads < 0 || quads > std::numeric_limits<int32_t>::max() / verticesPerQuad) {
        return false;
    }
    return createBuffer(quads * verticesPerQuad, kindUntransformed);
}

void KBatch::addBlendedScaled(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom, float alpha,
                              float centreDx, float centreDy) {
    addBlendedTransformed(sx1, sy1, sx2, sy2, dx, dy, 0, zoom, alpha, false, false, centreDx, centreDy);
}
