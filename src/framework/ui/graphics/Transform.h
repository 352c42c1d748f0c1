#pragma once

#include "framework/ui/graphics/Matrix3.h"

namespace Lark {

// A 2-D transform built up by operations, each applying after the ones before. The common orders
// (translate, then rotate or scale, then translate) are kept as plain values and the matrix is
// built once when asked for; an operation that cannot be folded into those values switches to
// matrix mode, where every later operation multiplies the matrix directly.
class Transform {
public:
    Transform() = default;
    virtual ~Transform() = default;

    // Switches to matrix mode (building the matrix from the values first); nothing when already there.
    virtual void MakeComplex();
    // Rebuilds the matrix from the values when they changed since the last build.
    virtual void BuildMatrix();
    // Back to the identity, out of matrix mode.
    virtual void Reset();
    virtual void Translate(float dx, float dy);
    // Positive angles turn counter-clockwise on the screen.
    virtual void RotateRad(float radians);
    virtual void RotateDeg(float degrees);
    virtual void Scale(float sx, float sy);

    // The built matrix.
    const Matrix3* GetMatrix();

    bool IsMatrixMode() const { return matrixMode; }

private:
    Matrix3 matrix;
    bool dirty = true;
    bool matrixMode = false;
    bool rotated = false;
    bool scaled = false;
    float firstTranslateX = 0;
    float firstTranslateY = 0;
    float secondTranslateX = 0;
    float secondTranslateY = 0;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
};

}  // namespace Lark
