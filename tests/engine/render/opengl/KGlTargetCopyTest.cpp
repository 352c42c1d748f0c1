#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/opengl/KGlTargetCopy.h"

namespace {

// A 100 x 50 window without offsets: game x 0 on column 0, game row 0 on window row 49.
constexpr KGlPixelPlacement kWindow{0, 50, 0, 0, 100, 50};

struct Copy {
    int32_t sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1;
};

void expectCopy(const std::optional<KGlTargetCopy>& copy, const Copy& expected, const std::string& name) {
    ASSERT_TRUE(copy.has_value()) << name;
    EXPECT_FALSE(copy->isEmpty()) << name;
    EXPECT_EQ(copy->sourceX0, expected.sx0) << name;
    EXPECT_EQ(copy->sourceY0, expected.sy0) << name;
    EXPECT_EQ(copy->sourceX1, expected.sx1) << name;
    EXPECT_EQ(copy->sourceY1, expected.sy1) << name;
    EXPECT_EQ(copy->destinationX0, expected.dx0) << name;
    EXPECT_EQ(copy->destinationY0, expected.dy0) << name;
    EXPECT_EQ(copy->destinationX1, expected.dx1) << name;
    EXPECT_EQ(copy->destinationY1, expected.dy1) << name;
}

}  // namespace

// The target's rows run from the game's top row up, the window's from its bottom: the copy turns
// them over; the viewport and the view's offset move it, and what leaves the viewport is cut off
// on both sides of the copy alike.
TEST(KGlTargetCopy, PlacesTheSourceOnThePixelsTheQuadCovers) {
    struct Case {
        std::string name;
        float sx1, sy1, sx2, sy2, dx, dy;
        KGlPixelPlacement placement;
        Copy expected;
    };
    const Case cases[] = {
            {"the whole target at the origin", 0, 0, 100, 50, 0, 0, kWindow, {0, 0, 100, 50, 0, 50, 100, 0}},
            {"a part at a place", 10, 5, 30, 15, 3, 7, kWindow, {10, 5, 30, 15, 3, 43, 23, 33}},
            {"in a viewport moved aside",
             0,
             0,
             20,
             10,
             0,
             0,
             KGlPixelPlacement{40, 70, 40, 20, 100, 50},
             {0, 0, 20, 10, 40, 70, 60, 60}},
            {"in a view moved by whole pixels",
             0,
             0,
             20,
             10,
             5,
             5,
             KGlPixelPlacement{3, 48, 0, 0, 100, 50},
             {0, 0, 20, 10, 8, 43, 28, 33}},
            {"cut at the left and the top", 0, 0, 20, 10, -5, -3, kWindow, {5, 3, 20, 10, 0, 50, 15, 43}},
            {"cut at the right and the bottom", 0, 0, 20, 10, 90, 45, kWindow, {0, 0, 10, 5, 90, 5, 100, 0}},
    };
    for (const Case& c : cases) {
        expectCopy(KGlTargetCopy::plan(c.sx1, c.sy1, c.sx2, c.sy2, c.dx, c.dy, 100, 50, c.placement), c.expected,
                   c.name);
    }
}

// Only blits whose every texel falls whole on one pixel and that sample nothing beyond the
// target are copies; one that falls wholly outside the viewport is an empty copy.
TEST(KGlTargetCopy, RefusesBlitsThatAreNoPlainCopy) {
    struct Case {
        std::string name;
        float sx1, sy1, sx2, sy2, dx, dy;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case refused[] = {
            {"a fractional place", 0, 0, 10, 10, 0.5f, 0},
            {"a fractional row", 0, 0, 10, 10, 0, 2.25f},
            {"from half a texel", 0.5f, 0, 10, 10, 0, 0},
            {"to half a texel", 0, 0, 10, 9.5f, 0, 0},
            {"an empty width", 4, 0, 4, 10, 0, 0},
            {"a turned-over rectangle", 10, 0, 0, 10, 0, 0},
            {"left of the target", -1, 0, 10, 10, 0, 0},
            {"below the target", 0, 0, 10, 51, 0, 0},
            {"right of the target", 95, 0, 101, 10, 0, 0},
            {"not a number", nan, 0, 10, 10, 0, 0},
            {"infinitely far", 0, 0, 10, 10, std::numeric_limits<float>::infinity(), 0},
            {"beyond any window", 0, 0, 10, 10, 1e9f, 0},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(KGlTargetCopy::plan(c.sx1, c.sy1, c.sx2, c.sy2, c.dx, c.dy, 100, 50, kWindow).has_value())
                << c.name;
    }
    const std::optional<KGlTargetCopy> outside = KGlTargetCopy::plan(0, 0, 10, 10, 200, 0, 100, 50, kWindow);
    ASSERT_TRUE(outside.has_value());
    EXPECT_TRUE(outside->isEmpty());
    const std::optional<KGlTargetCopy> above = KGlTargetCopy::plan(0, 0, 10, 10, 0, -10, 100, 50, kWindow);
    ASSERT_TRUE(above.has_value());
    EXPECT_TRUE(above->isEmpty());
}
