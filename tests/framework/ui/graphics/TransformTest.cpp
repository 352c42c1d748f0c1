/*
 * Checks where points land under Matrix3 operations and under Transform, which folds simple
 * sequences into plain values and switches to a full matrix for the rest. Both routes are compared
 * by mapping points through the resulting matrix, so the outcome matters and not how it is stored.
 * The mode flag is checked separately.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "framework/ui/graphics/Matrix3.h"
#include "framework/ui/graphics/Transform.h"

using Lark::Matrix3;
using Lark::Transform;

namespace {

// Allows a small error, since sines and cosines of a float angle do not come out exactly 0 or 1.
void ExpectMaps(const Matrix3& matrix, float x, float y, float expectedX, float expectedY) {
    const float point[2] = {x, y};
    float out[2];
    matrix.TransformPoint(out, point);
    EXPECT_NEAR(out[0], expectedX, 1e-5f) << "x of (" << x << ", " << y << ")";
    EXPECT_NEAR(out[1], expectedY, 1e-5f) << "y of (" << x << ", " << y << ")";
}

}  // namespace

TEST(Matrix3, PreOperationsApplyAfterWhatIsThere) {
    Matrix3 matrix;
    matrix.PreScale(2, 3);
    matrix.PreTranslate(10, 20);
    // Scaling first gives (2, 3), then the move gives (12, 23). The opposite order would give (22,
    // 63).
    ExpectMaps(matrix, 1, 1, 12, 23);

    Matrix3 turn;
    turn.PreRotate(3.14159265f / 2);
    // Positive angles turn counter-clockwise on a screen whose y points down: right becomes up.
    ExpectMaps(turn, 1, 0, 0, -1);
    ExpectMaps(turn, 0, 1, 1, 0);
}

TEST(Matrix3, MultiplyAndTransformVector) {
    Matrix3 scale;
    scale.PreScale(2, 2);
    Matrix3 move;
    move.PreTranslate(5, 0);
    Matrix3 product;
    move.Multiply(product, scale);  // move x scale: scale applies first to a column vector
    // (1, 1) doubles to (2, 2) and moves to (7, 2). With the factors swapped, x would be (1 + 5) *
    // 2 = 12.
    ExpectMaps(product, 1, 1, 7, 2);
    const float vector[3] = {1, 1, 0};
    float out[3];
    product.TransformVector(out, vector);
    EXPECT_FLOAT_EQ(out[0], 2);  // a direction does not take the translation
    EXPECT_FLOAT_EQ(out[1], 2);
    EXPECT_FLOAT_EQ(out[2], 0);
}

TEST(Transform, FoldedValuesMapLikeTheMatrixProducts) {
    // The point plus the first translation is rotated, then the second translation is added.
    Transform transform;
    transform.Translate(5, 0);
    transform.RotateDeg(90);
    transform.Translate(0, 3);
    EXPECT_FALSE(transform.IsMatrixMode());
    // (1, 0) moves to (6, 0), turns to (0, -6) and moves down by 3 to (0, -3).
    ExpectMaps(*transform.GetMatrix(), 1, 0, 0, -3);

    Transform scaled;
    scaled.Scale(2, 3);
    scaled.Translate(4, 5);
    ExpectMaps(*scaled.GetMatrix(), 1, 1, 6, 8);
    EXPECT_FALSE(scaled.IsMatrixMode());

    Transform fresh;
    ExpectMaps(*fresh.GetMatrix(), 7, -2, 7, -2);
}

TEST(Transform, WhenOperationsSwitchToMatrixMode) {
    struct Case {
        const char* name;
        void (*build)(Transform&);
        bool matrixMode;
        float x, y;  // where (1, 2) lands
    };
    // Each build starts from a fresh transform. One mirror in x can be folded, even with a later
    // stretch, but a second mirror needs the matrix although the two cancel out. For the rotation
    // after a scale, (1, 2) becomes (2, 2), then turns to (2, -2).
    const Case cases[] = {
            {"mirror once", [](Transform& t) { t.Scale(-1, 1); }, false, -1, 2},
            {"mirror twice", [](Transform& t) { t.Scale(-1, 1), t.Scale(-1, 1); }, true, 1, 2},
            {"scale after translate", [](Transform& t) { t.Translate(1, 0), t.Scale(2, 2); }, true, 4, 4},
            {"scale after rotate", [](Transform& t) { t.RotateDeg(180), t.Scale(2, 1); }, true, -2, -2},
            {"rotate after scale", [](Transform& t) { t.Scale(2, 1), t.RotateDeg(90); }, true, 2, -2},
            {"negative y scale", [](Transform& t) { t.Scale(1, -1); }, true, 1, -2},
            {"mirror and stretch", [](Transform& t) { t.Scale(-1, 1), t.Scale(3, 1); }, false, -3, 2},
    };
    for (const Case& c : cases) {
        Transform transform;
        c.build(transform);
        EXPECT_EQ(transform.IsMatrixMode(), c.matrixMode) << c.name;
        SCOPED_TRACE(c.name);
        ExpectMaps(*transform.GetMatrix(), 1, 2, c.x, c.y);
    }
}

TEST(Transform, ResetLeavesMatrixMode) {
    Transform transform;
    transform.Translate(1, 0);
    // Scaling after a translation cannot be folded, which forces the matrix mode this test needs.
    transform.Scale(2, 2);
    ASSERT_TRUE(transform.IsMatrixMode());
    transform.Reset();
    EXPECT_FALSE(transform.IsMatrixMode());
    ExpectMaps(*transform.GetMatrix(), 3, 4, 3, 4);
}
