/*
 * Collects translations, a rotation or a scale as plain values and builds the matrix from them on
 * demand, until an operation that does not fit calls MakeComplex. From then on operations multiply
 * the matrix directly, and dirty stays false so that BuildMatrix does not overwrite it. Rotation
 * and scale are never both held as values.
 */
#include "framework/ui/graphics/Transform.h"

namespace Lark {

namespace {

// Degrees to radians with pi as the nearest single-precision value.
constexpr float kPi = 3.1415927410125732f;

}  // namespace

void Transform::MakeComplex() {
    if (!matrixMode) {
        matrixMode = true;
        BuildMatrix();
    }
}

void Transform::BuildMatrix() {
    if (!dirty) {
        return;
    }
    dirty = false;
    matrix.SetIdentity();
    matrix.m[0][2] = firstTranslateX;
    matrix.m[1][2] = firstTranslateY;
    // A scale is held only when the first translation is zero, so setting the diagonal is enough.
    // A rotation may follow a translation and has to turn it as well.
    if (scaled) {
        matrix.m[0][0] = scaleX;
        matrix.m[1][1] = scaleY;
    } else if (rotated) {
        matrix.PreRotate(rotation);
    }
    if (secondTranslateX != 0 || secondTranslateY != 0) {
        matrix.PreTranslate(secondTranslateX, secondTranslateY);
    }
}

void Transform::Reset() {
    *this = Transform();
}

void Transform::Translate(float dx, float dy) {
    if (matrixMode) {
        matrix.PreTranslate(dx, dy);
        return;
    }
    dirty = true;
    // Translate(5, 0), RotateDeg(90), Translate(1, 0) takes the origin to about (1, -5): the
    // second move is not turned.
    if (rotated || scaled) {
        secondTranslateX += dx;
        secondTranslateY += dy;
    } else {
        firstTranslateX += dx;
        firstTranslateY += dy;
    }
}

void Transform::RotateRad(float radians) {
    if (matrixMode) {
        matrix.PreRotate(radians);
    } else if (scaled) {
        MakeComplex();
        matrix.PreRotate(radians);
    } else {
        rotation += radians;
        rotated = true;
        dirty = true;
    }
}

void Transform::RotateDeg(float degrees) {
    RotateRad(degrees * kPi / 180.0f);
}

void Transform::Scale(float sx, float sy) {
    if (matrixMode) {
        matrix.PreScale(sx, sy);
        return;
    }
    // A scale folds into the values only before any rotation or first translation, and a
    // mirroring only when it leaves the x scale at exactly -1.
    const bool foldable =
            !rotated && firstTranslateX == 0 && firstTranslateY == 0 && sy >= 0 && (sx >= 0 || scaleX * sx == -1.0f);
    // Scale(-1, 1) folds on a new transform; a second one would bring the x scale to 1 and goes to
    // the matrix instead.
    if (foldable) {
        scaleX *= sx;
        scaleY *= sy;
        scaled = true;
        dirty = true;
        return;
    }
    MakeComplex();
    matrix.PreScale(sx, sy);
}

const Matrix3* Transform::GetMatrix() {
    // The pointer refers to the member, so later operations can change what it shows.
    BuildMatrix();
    return &matrix;
}

}  // namespace Lark
