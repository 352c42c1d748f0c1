/*
 * Checks the game's free maths functions: clamping, wrapping and turning angles, stepwise
 * movement, batch splitting, route length, sort order and the mapping of vectors to direction
 * sectors. The larger tables run each row through a function in a loop and stream the input into
 * the failure message, so that a failing row can be told apart. The tests share no state.
 * Functions that move a value take a pointer to a local, change it in place and return whether the
 * target is reached.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/maths/CDrawableDummy.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/maths/GameDirections.h"
#include "game/app/maths/GameMaths.h"

namespace {

TEST(GameMaths, ClampsAndWrapsAngles) {
    EXPECT_EQ(Lark::Clamp(5, 0, 1), 1);
    EXPECT_EQ(Lark::Clamp(-1, 0, 1), 0);
    EXPECT_EQ(Lark::Clamp(0.5f, 0, 1), 0.5f);
    EXPECT_EQ(Lark::MinF(2, 3), 2);
    EXPECT_EQ(Lark::MaxF(2, 3), 3);

    struct Case {
        float degrees;
        float wrapped;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Angles move by whole turns: 725 - 2 * 360 = 5 and -5750 + 16 * 360 = 10. Positive multiples
    // of 360 end at 360, while 0 and -360 give 0. NaN and the infinities have no angle and give 0.
    const std::vector<Case> cases = {
            {360, 360},  {-10, 350},  {725, 5},    {0, 0},        {-360, 0}, {720, 360},    {359.5f, 359.5f},
            {-5750, 10}, {1e9f, 280}, {-1e9f, 80}, {7.2e9f, 360}, {nan, 0},  {infinity, 0}, {-infinity, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Lark::WrapAngle360(c.degrees), c.wrapped) << c.degrees;
    }
}

TEST(GameMaths, TurnsTheShorterWay) {
    struct Case {
        float from;
        float to;
        float delta;
    };
    // The delta is signed and crosses 0 where that is shorter: 350 to 10 is +20, not -340. An
    // exact half turn comes out as +180.
    for (const Case& c : std::vector<Case>{{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {90, 0, -90}, {0, 0, 0}}) {
        EXPECT_FLOAT_EQ(Lark::ShortestAngleDelta(c.from, c.to), c.delta) << c.from << " to " << c.to;
    }
    EXPECT_FLOAT_EQ(Lark::AngleDiffBackward(0, 90), 270);

    float angle = 355;
    EXPECT_FALSE(Lark::RotateTowards(&angle, 370, 5));
    EXPECT_FLOAT_EQ(angle, 360);  // not wrapped while turning
    EXPECT_TRUE(Lark::RotateTowards(&angle, 370, 15));
    EXPECT_FLOAT_EQ(angle, 370);  // the target as passed, not 10
    angle = 10;
    // The short way from 10 to 350 is -20, so a step of 5 goes down to 5 rather than up.
    EXPECT_FALSE(Lark::RotateTowards(&angle, 350, 5));
    EXPECT_FLOAT_EQ(angle, 5);
}

TEST(GameMaths, MovesStepByStep) {
    float value = 0;
    EXPECT_FALSE(Lark::MoveValueTowards(&value, 1, 0.4f));
    EXPECT_FLOAT_EQ(value, 0.4f);
    // The step is a distance and the target gives the direction: 0.4 moves by 1 towards -1 and
    // ends at -0.6.
    EXPECT_FALSE(Lark::MoveValueTowards(&value, -1, 1));
    EXPECT_FLOAT_EQ(value, -0.6f);
    EXPECT_TRUE(Lark::MoveValueTowards(&value, -1, 0.4f));
    EXPECT_EQ(value, -1);

    CFloatPoint point{0, 0};
    // The distance is 50, so a step of 10 covers a fifth of each axis: 30 / 5 = 6 and 40 / 5 = 8.
    // The 40 left are then covered exactly by the next step.
    EXPECT_FALSE(Lark::MovePointTowards(&point, 30, 40, 10));
    EXPECT_FLOAT_EQ(point.x, 6);
    EXPECT_FLOAT_EQ(point.y, 8);
    EXPECT_TRUE(Lark::MovePointTowards(&point, 30, 40, 40));
    EXPECT_EQ(point, (CFloatPoint{30, 40}));
    // A point already at its target counts as arrived even with a step of 0.
    EXPECT_TRUE(Lark::MovePointTowards(&point, 30, 40, 0));
}

TEST(GameMaths, SplitsBatchesAndMeasuresRoutes) {
    // Each batch but the last is the equal share cut towards zero to a multiple of ten, and the
    // last takes the rest: 103 / 3 is 34, so 30, 30 and 103 - 60 = 43.
    EXPECT_EQ(Lark::SplitIntoBatches(103, 3), (std::vector<int32_t>{30, 30, 43}));
    EXPECT_EQ(Lark::SplitIntoBatches(7, 3), (std::vector<int32_t>{0, 0, 7}));
    EXPECT_EQ(Lark::SplitIntoBatches(42, 1), (std::vector<int32_t>{42}));
    EXPECT_EQ(Lark::SplitIntoBatches(-23, 2), (std::vector<int32_t>{-10, -13}));
    EXPECT_TRUE(Lark::SplitIntoBatches(10, 0).empty());
    EXPECT_TRUE(Lark::SplitIntoBatches(10, -2).empty());

    CWayPoint a, b, c;
    a.x = 0, a.y = 0, b.x = 3, b.y = 4, c.x = 3, c.y = 14;
    EXPECT_EQ(Lark::GetWayPointsLength({}), 0);
    EXPECT_EQ(Lark::GetWayPointsLength({&a}), 0);
    // The lengths of the legs add up: 5 from a to b (3 across, 4 down) and 10 from b to c.
    EXPECT_FLOAT_EQ(Lark::GetWayPointsLength({&a, &b, &c}), 15);
}

class SortedAt : public CDrawableDummy {
public:
    explicit SortedAt(float y) : y(y) {}
    void Draw(Lark::Graphics*) override {}
    float GetSortY() override { return y; }

private:
    float y;
};

TEST(GameMaths, ComparesSortKeysStrictly) {
    SortedAt high(10), low(20), same(10);
    EXPECT_TRUE(Lark::CompareSortY(&high, &low));
    EXPECT_FALSE(Lark::CompareSortY(&low, &high));
    // Equal keys must compare false both ways, as sorting with std::sort needs a strict order.
    EXPECT_FALSE(Lark::CompareSortY(&high, &same));
}

// Vectors just inside each sector, at the angle (degrees from the right axis, y down) given.
CFloatPoint At(float degrees) {
    const double radians = degrees * 3.14159265358979 / 180;
    return CFloatPoint{static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians))};
}

TEST(GameDirections, ChoosesTheSectorOfTheVector) {
    struct Case {
        CFloatPoint vector;
        int32_t eight;
        int32_t four;
    };
    // The eight sectors are centred on the axes and diagonals with borders such as 22.5 and 67.5
    // degrees, so 22.4 gives 3 and 22.6 gives 5. The four sectors meet on the diagonals, where an
    // exact diagonal goes to the vertical one: {1, 1} gives 1. The zero vector gives 2, like a
    // vector to the left.
    const std::vector<Case> cases = {
            {{0, 0}, 2, 2},     {{0, -1}, 0, 0},     {{0, 1}, 1, 1},      {{1, 1}, 5, 1},      {{1, -1}, 4, 0},
            {{-1, 1}, 7, 1},    {{-1, -1}, 6, 0},    {{5, 0}, 3, 3},      {{-5, 0}, 2, 2},     {At(22.4f), 3, 3},
            {At(22.6f), 5, 3},  {At(-22.6f), 4, 3},  {At(67.4f), 5, 1},   {At(67.6f), 1, 1},   {At(112.4f), 1, 1},
            {At(112.6f), 7, 1}, {At(157.4f), 7, 2},  {At(157.6f), 2, 2},  {At(-157.4f), 6, 2}, {At(44.9f), 5, 3},
            {At(45.1f), 5, 1},  {At(-134.9f), 6, 0}, {At(-135.1f), 6, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lark::GetDirection(c.vector.x, c.vector.y, true), c.eight) << c.vector.x << "," << c.vector.y;
        EXPECT_EQ(Lark::GetDirection(c.vector.x, c.vector.y, false), c.four) << c.vector.x << "," << c.vector.y;
    }
}

TEST(GameDirections, OffsetsFiftyFivePixelsAlongTheDirection) {
    struct Case {
        float x2;
        float y2;
        CFloatPoint offset;
    };
    // Each component of a diagonal of length 55, about 38.9. The offset points along the sector
    // and not at the target: {100, -90} lies at 42 degrees and still gives equal components.
    const float d = 55 / std::sqrt(2.0f);
    const std::vector<Case> cases = {
            {100, 0, {155, 0}},         {0, -100, {100, -55}},     {0, 100, {100, 55}},
            {-100, 0, {45, 0}},         {100, -90, {100 + d, -d}}, {100, 90, {100 + d, d}},
            {-100, -90, {100 - d, -d}}, {-100, 90, {100 - d, d}},  {0, 0, {45, 0}},
    };
    for (const Case& c : cases) {
        const CFloatPoint point = Lark::GetDirectionalOffsetPoint(100, 0, 100 + c.x2, c.y2);
        EXPECT_NEAR(point.x, c.offset.x, 1e-3) << c.x2 << "," << c.y2;
        EXPECT_NEAR(point.y, c.offset.y, 1e-3) << c.x2 << "," << c.y2;
    }
    EXPECT_EQ(Lark::GetDirectionDebugColor(1), Lark::Color(0, 255, 0));
    EXPECT_EQ(Lark::GetDirectionDebugColor(2), Lark::Color(255, 0, 0));
    EXPECT_EQ(Lark::GetDirectionDebugColor(7), Lark::Color(0, 0, 255));
    EXPECT_EQ(Lark::GetDirectionDebugColor(5), Lark::Color(255, 255, 255));
    EXPECT_EQ(Lark::GetDirectionDebugColor(8), Lark::Color(255, 255, 255));
}

}  // namespace
