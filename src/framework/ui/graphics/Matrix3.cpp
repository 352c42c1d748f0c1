/*
 * Does the arithmetic of the 3 x 3 transform. The general product is built aside, while the Pre
 * operations change the upper two rows in place, as their elementary matrices leave the third row
 * alone. The point and vector transforms read their whole input before the first write, which lets
 * output and input share storage.
 */
#include "framework/ui/graphics/Matrix3.h"

#include <cmath>

namespace Lark {

void Matrix3::SetIdentity() {
    *this = Matrix3();
}

void Matrix3::Multiply(Matrix3& out, const Matrix3& other) const {
    // Writing straight into out would overwrite entries still to be read when out is this or
    // other.
    Matrix3 product;
    for (size_t row = 0; row < 3; ++row) {
        for (size_t column = 0; column < 3; ++column) {
            product.m[row][column] =
                    m[row][0] * other.m[0][column] + m[row][1] * other.m[1][column] + m[row][2] * other.m[2][column];
        }
    }
    out = product;
}

void Matrix3::TransformPoint(float out[2], const float point[2]) const {
    const float x = point[0];
    const float y = point[1];
    out[0] = m[0][0] * x + m[0][1] * y + m[0][2];
    out[1] = m[1][0] * x + m[1][1] * y + m[1][2];
}

void Matrix3::TransformVector(float out[3], const float vector[3]) const {
    const float x = vector[0];
    const float y = vector[1];
    const float z = vector[2];
    for (size_t row = 0; row < 3; ++row) {
        out[row] = m[row][0] * x + m[row][1] * y + m[row][2] * z;
    }
}

void Matrix3::PreTranslate(float dx, float dy) {
    // Only the third row can be non-zero below the 2 x 3 part, so adding dx and dy times it is
    // the whole product.
    for (size_t column = 0; column < 3; ++column) {
        m[0][column] += dx * m[2][column];
        m[1][column] += dy * m[2][column];
    }
}

void Matrix3::PreRotate(float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    for (size_t column = 0; column < 3; ++column) {
        // Both new rows need both old values, so they are read before row 0 changes.
        const float top = m[0][column];
        const float middle = m[1][column];
        m[0][column] = c * top + s * middle;
        m[1][column] = -s * top + c * middle;
    }
}

void Matrix3::PreScale(float sx, float sy) {
    for (size_t column = 0; column < 3; ++column) {
        // The translation column scales too: an x translation of 10 scaled by 2 becomes 20.
        m[0][column] *= sx;
        m[1][column] *= sy;
    }
}

}  // namespace Lark
