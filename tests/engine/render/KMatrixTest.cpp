/*
 * Tests the 4 x 4 matrix and the KEngineRender functions that fill or multiply it. Storage is row
 * by row and a point is a row vector on the left, so translation sits in the fourth row and a
 * product applies its left factor first. The fixtures a, b and their product are shared constants;
 * tests copy them before changing anything. Exact comparison is used where the numbers come out
 * whole, and a tolerance where sines, cosines or fractions are involved.
 */
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/KEngineRender.h"
#include "engine/render/KMatrix.h"

namespace {

// Takes the sixteen values row by row, in storage order.
KMatrix matrixOf(std::array<float, 16> values) {
    KMatrix matrix;
    matrix.m = values;
    return matrix;
}

// A point (x, y, z, 1) times the matrix.
std::array<float, 4> transform(const KMatrix& matrix, float x, float y, float z) {
    std::array<float, 4> out{};
    // The fourth component is 1, so row 4 of the matrix is added in full and moves the point.
    const float point[4] = {x, y, z, 1};
    for (int32_t column = 1; column <= 4; ++column) {
        for (int32_t k = 1; k <= 4; ++k) {
            out[static_cast<size_t>(column - 1)] += point[k - 1] * matrix.at(k, column);
        }
    }
    return out;
}

// On failure the label names row and column counted from 1: index 4 is reported as m21.
void expectNear(const KMatrix& actual, const std::array<float, 16>& expected) {
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual.m[i], expected[i], 1e-6) << "m" << (i / 4 + 1) << (i % 4 + 1);
    }
}

const KMatrix a = matrixOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
const KMatrix b = matrixOf({2, 0, 1, 0, 0, 1, 0, 3, 1, 0, 2, 0, 0, 4, 0, 1});
// Rows of a with columns of b, worked by hand.
const KMatrix aTimesB = matrixOf({5, 18, 7, 10, 17, 38, 19, 26, 29, 58, 31, 42, 41, 78, 43, 58});

}  // namespace

TEST(KMatrix, IdentityIsOnesOnTheDiagonalRowByRow) {
    // Starting from a filled matrix, here and in the tests below, shows that all sixteen elements
    // are written and not just the ones that differ from zero.
    KMatrix matrix = a;
    EXPECT_EQ(matrix.setIdentity(), matrixOf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(a.at(4, 1), 13) << "m41 is the thirteenth float";
    EXPECT_EQ(a.data()[1], 2) << "m12 is the second";
}

// Row 1 of a with column 1 of b gives 1*2 + 2*0 + 3*1 + 4*0 = 5, the first element of aTimesB.
// With the factors exchanged it would be 1*2 + 5*0 + 9*1 + 13*0 = 11.
TEST(KMatrix, ProductTakesRowsOfTheFirstWithColumnsOfTheSecond) {
    KMatrix out;
    KEngineRender::matrixMultiply(out, a, b);
    EXPECT_EQ(out, aTimesB);
    KMatrix viaMember;
    // The member returns a reference to the output it was given, not to a copy, so calls can be
    // chained.
    EXPECT_EQ(&a.multiply(viaMember, b), &viaMember);
    EXPECT_EQ(viaMember, aTimesB);
}

// Writing elements straight into an operand would spoil values that later elements still need. The
// output is therefore allowed to be the left operand, the right one or both, through the function
// and through the member.
TEST(KMatrix, ProductMayOverwriteEitherOperand) {
    KMatrix left = a;
    KEngineRender::matrixMultiply(left, left, b);
    EXPECT_EQ(left, aTimesB);
    KMatrix right = b;
    KEngineRender::matrixMultiply(right, a, right);
    EXPECT_EQ(right, aTimesB);
    KMatrix both = a;
    KEngineRender::matrixMultiply(both, both, both);
    KMatrix square;
    KEngineRender::matrixMultiply(square, a, a);
    EXPECT_EQ(both, square);
    KMatrix member = a;
    member.multiply(member, b);
    EXPECT_EQ(member, aTimesB);
}

TEST(KMatrix, ScalingAndTranslation) {
    KMatrix scaling = a;
    KEngineRender::matrixScaling(scaling, 2, 3, 4);
    EXPECT_EQ(scaling, matrixOf({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}));
    KMatrix translation = a;
    KEngineRender::matrixTranslation(translation, 5, -6, 7);
    EXPECT_EQ(translation, matrixOf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, -6, 7, 1}));
    // The point (1, 2, 3) moves by (5, -6, 7) to (6, -4, 10), and its fourth component stays 1.
    EXPECT_EQ(transform(translation, 1, 2, 3), (std::array<float, 4>{6, -4, 10, 1}));
}

// Row 1 holds (cos, sin), and that row is where the point (1, 0, 0) goes. A quarter turn therefore
// sends it to (0, 1).
TEST(KMatrix, RotationTurnsXTowardsY) {
    KMatrix rotation = a;
    KEngineRender::matrixRotationZ(rotation, 3.1415927f / 6);
    const float c = 0.8660254f;
    expectNear(rotation, {c, 0.5f, 0, 0, -0.5f, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    KEngineRender::matrixRotationZ(rotation, 3.1415927f / 2);
    const std::array<float, 4> turned = transform(rotation, 1, 0, 0);
    EXPECT_NEAR(turned[0], 0, 1e-6);
    EXPECT_NEAR(turned[1], 1, 1e-6);
}

TEST(KMatrix, OrthoMapsTheAreaAndDepthRange) {
    KMatrix ortho = a;
    // The scale is 2 / 800 = 0.0025 across and 2 / 600 = 1 / 300 down. Depth already runs from 0
    // to 1, so it stays unchanged.
    KEngineRender::matrixOrtho(ortho, 800, 600, 0, 1);
    expectNear(ortho, {0.0025f, 0, 0, 0, 0, 1.0f / 300, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // With near 1 and far 101, depth is scaled by 1 / 100 and shifted by -1 / 100, so z = 1 gives
    // 0 and z = 101 gives 1.
    KEngineRender::matrixOrtho(ortho, 640, 480, 1, 101);
    expectNear(ortho, {1.0f / 320, 0, 0, 0, 0, 1.0f / 240, 0, 0, 0, 0, 0.01f, 0, 0, 0, -0.01f, 1});
    // The corner of the area lands on the corner of the unit square, near on depth 0, far on 1.
    const std::array<float, 4> corner = transform(ortho, 320, -240, 1);
    EXPECT_NEAR(corner[0], 1, 1e-6);
    EXPECT_NEAR(corner[1], -1, 1e-6);
    EXPECT_NEAR(corner[2], 0, 1e-6);
    EXPECT_NEAR(transform(ortho, 0, 0, 101)[2], 1, 1e-6);
}

TEST(KMatrix, ScaleRotateTranslateAppliesLeftToRight) {
    // The world of a transformed blit: zoom 2, a quarter turn, then a move to (10, 20).
    KMatrix scaling;
    KMatrix rotation;
    KMatrix translation;
    KEngineRender::matrixScaling(scaling, 2, 2, 1);
    KEngineRender::matrixRotationZ(rotation, 3.1415927f / 2);
    KEngineRender::matrixTranslation(translation, 10, 20, 0);
    KMatrix world;
    KEngineRender::matrixMultiply(world, scaling, rotation);
    // Relies on the output being allowed to overwrite the left operand.
    KEngineRender::matrixMultiply(world, world, translation);
    // The point (1, 0) is zoomed to (2, 0), turned to (0, 2) and moved to (10, 22). Moving it
    // first would zoom and turn the offset as well.
    const std::array<float, 4> point = transform(world, 1, 0, 0);
    // The tolerance is wider than elsewhere because neighbouring floats near 22 are about 2e-6
    // apart, more than the 1e-6 used for small values.
    EXPECT_NEAR(point[0], 10, 1e-5);
    EXPECT_NEAR(point[1], 22, 1e-5);
}
