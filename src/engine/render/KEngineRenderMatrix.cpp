/*
 * Builds the 4 x 4 matrices for scaling, moving, turning and orthographic projection, and
 * multiplies them. They suit row vectors, with translation in row 4, so a product a x b applies a
 * first.
 */
#include <cmath>

#include "engine/render/KEngineRender.h"

void KEngineRender::matrixMultiply(KMatrix& out, const KMatrix& a, const KMatrix& b) {
    KMatrix product;
    for (int32_t row = 1; row <= 4; ++row) {
        for (int32_t column = 1; column <= 4; ++column) {
            float sum = 0;
            for (int32_t k = 1; k <= 4; ++k) {
                sum += a.at(row, k) * b.at(k, column);
            }
            product.at(row, column) = sum;
        }
    }
    // Stored last, so out may be the same matrix as a or b.
    out = product;
}

void KEngineRender::matrixScaling(KMatrix& out, float sx, float sy, float sz) {
    out = KMatrix{};
    out.at(1, 1) = sx;
    out.at(2, 2) = sy;
    out.at(3, 3) = sz;
    out.at(4, 4) = 1;
}

void KEngineRender::matrixTranslation(KMatrix& out, float x, float y, float z) {
    out.setIdentity();
    out.at(4, 1) = x;
    out.at(4, 2) = y;
    out.at(4, 3) = z;
}

// The angle is in radians; a quarter turn takes the row vector (1, 0) to (0, 1).
void KEngineRender::matrixRotationZ(KMatrix& out, float angle) {
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    out = KMatrix{};
    out.at(1, 1) = cosine;
    out.at(1, 2) = sine;
    out.at(2, 1) = -sine;
    out.at(2, 2) = cosine;
    out.at(3, 3) = 1;
    out.at(4, 4) = 1;
}

// Depth runs from 0 at zNear to 1 at zFar: with 1 and 5, z = 3 gives 3/4 - 1/4 = 0.5.
void KEngineRender::matrixOrtho(KMatrix& out, float width, float height, float zNear, float zFar) {
    out = KMatrix{};
    out.at(1, 1) = 2 / width;
    out.at(2, 2) = 2 / height;
    out.at(3, 3) = 1 / (zFar - zNear);
    out.at(4, 3) = zNear / (zNear - zFar);
    out.at(4, 4) = 1;
}
