/*
 * Sets the identity and leaves products to KEngineRender::matrixMultiply; both methods return the
 * written matrix, so calls chain.
 */
#include "engine/render/KMatrix.h"

#include "engine/render/KEngineRender.h"

KMatrix& KMatrix::setIdentity() {
    m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return *this;
}

KMatrix& KMatrix::multiply(KMatrix& out, const KMatrix& other) const {
    KEngineRender::matrixMultiply(out, *this, other);
    return out;
}
