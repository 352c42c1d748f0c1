#pragma once

#include <array>

namespace Lark {

// A 2-D affine transform as a 3 x 3 matrix used with column vectors: the point (x, y) maps to
// (m[0][0] x + m[0][1] y + m[0][2], m[1][0] x + m[1][1] y + m[1][2]), so the translation is the
// third column. The Pre operations multiply an elementary matrix in from the left, so each one
// applies after those already in the matrix. With y pointing down the screen, a positive
// rotation turns counter-clockwise as seen on the screen.
class Matrix3 {
public:
    // Rows of three, top row first.
    std::array<std::array<float, 3>, 3> m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

    // The identity.
    Matrix3() = default;

    void SetIdentity();
    // out = this x other; out may be this or other.
    void Multiply(Matrix3& out, const Matrix3& other) const;
    // out and point are (x, y) pairs; out may be point.
    void TransformPoint(float out[2], const float point[2]) const;
    // The full product with a three-component vector; out may be vector.
    void TransformVector(float out[3], const float vector[3]) const;
    // this = [[1, 0, dx], [0, 1, dy], [0, 0, 1]] x this.
    void PreTranslate(float dx, float dy);
    // this = [[cos, sin, 0], [-sin, cos, 0], [0, 0, 1]] x this.
    void PreRotate(float radians);
    // this = [[sx, 0, 0], [0, sy, 0], [0, 0, 1]] x this.
    void PreScale(float sx, float sy);

    bool operator==(const Matrix3&) const = default;
};

}  // namespace Lark
