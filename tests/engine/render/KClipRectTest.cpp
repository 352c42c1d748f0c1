/*
 * Checks the two steps that take a clip rectangle from game coordinates to viewport pixels.
 * clampClipRect limits the edges to the area, and mapClipRectToViewport scales them into the
 * viewport and adds its offset. Empty, inverted and non-finite input must come out as a defined
 * rectangle.
 */
#include <limits>

#include <gtest/gtest.h>

#include "engine/render/KEngineRender.h"

// Edges are clamped one by one and never swapped, so an inverted rectangle stays inverted and
// counts as empty. NaN becomes 0: in the third case the bottom edge falls to 0, above the top edge
// at 20.
TEST(KClipRect, ValuesAreClampedToTheArea) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        KClipRect given;
        KClipRect expected;
        bool empty;
    };
    const Case cases[] = {
            {{10, 20, 300, 200}, {10, 20, 300, 200}, false},
            {{-5, -1, 900, 700}, {0, 0, 800, 600}, false},
            {{nan, 20, infinity, nan}, {0, 20, 800, 0}, true},
            {{300, 20, 10, 200}, {300, 20, 10, 200}, true},   // inverted
            {{10, 20, 10, 200}, {10, 20, 10, 200}, true},     // no width
            {{900, 0, 1000, 600}, {800, 0, 800, 600}, true},  // beyond the area
    };
    for (const Case& c : cases) {
        const KClipRect clamped =
                KEngineRender::clampClipRect(c.given.x1, c.given.y1, c.given.x2, c.given.y2, 800, 600);
        EXPECT_EQ(clamped, c.expected) << c.given.x1 << " " << c.given.y1 << " " << c.given.x2 << " " << c.given.y2;
        EXPECT_EQ(clamped.isEmpty(), c.empty);
    }
    EXPECT_TRUE(KEngineRender::clampClipRect(10, 10, 20, 20, 0, 600).isEmpty()) << "an area of no width";
    EXPECT_TRUE(KEngineRender::clampClipRect(10, 10, 20, 20, nan, 600).isEmpty());
}

TEST(KClipRect, MappedIntoTheViewportByIntegerArithmetic) {
    // An 800 x 600 game scaled by 1.2 into a viewport with bars at the left and right.
    const KPixelRect viewport{160, 0, 1120, 720};
    // The viewport is 960 x 720, so x 100 gives 100 * 960 / 800 + 160 = 280 and y 50 gives 50 *
    // 720 / 600 = 60.
    EXPECT_EQ(KEngineRender::mapClipRectToViewport({100, 50, 300, 250}, 800, 600, viewport),
              (KPixelRect{280, 60, 520, 300}));
    // The full area must give the viewport exactly, with no pixel lost at the right or bottom
    // edge.
    EXPECT_EQ(KEngineRender::mapClipRectToViewport({0, 0, 800, 600}, 800, 600, viewport), viewport);
    // Values are truncated before they are scaled: 10.9 counts as 10, 10 * 960 / 800 = 12.
    EXPECT_EQ(KEngineRender::mapClipRectToViewport({10.9f, 0, 11.5f, 1}, 800, 600, viewport),
              (KPixelRect{172, 0, 173, 1}));
    // Unscaled, the rectangle keeps its pixels.
    EXPECT_EQ(KEngineRender::mapClipRectToViewport({1, 2, 3, 4}, 1024, 768, {0, 0, 1024, 768}),
              (KPixelRect{1, 2, 3, 4}));
}

TEST(KClipRect, EmptyOrInvertedRectanglesMapToNothing) {
    const KPixelRect viewport{160, 40, 1120, 760};
    // Inverted in x, without width, inverted in y, and 0.2 to 0.7, where both edges truncate to 0.
    for (const KClipRect& clip : {KClipRect{300, 20, 10, 200}, KClipRect{10, 20, 10, 200}, KClipRect{10, 200, 300, 20},
                                  KClipRect{0.2f, 0, 0.7f, 100}}) {
        const KPixelRect mapped = KEngineRender::mapClipRectToViewport(clip, 800, 600, viewport);
        EXPECT_TRUE(mapped.isEmpty());
        EXPECT_EQ(mapped.getWidth(), 0);
        EXPECT_EQ(mapped.getHeight(), 0);
        // An empty result collapses onto the viewport's top left corner, not onto 0, 0.
        EXPECT_EQ(mapped.left, 160);
        EXPECT_EQ(mapped.top, 40);
    }
    // An area of no size never divides by zero.
    EXPECT_TRUE(KEngineRender::mapClipRectToViewport({0, 0, 10, 10}, 0, 600, viewport).isEmpty());
    EXPECT_TRUE(KEngineRender::mapClipRectToViewport({0, 0, 10, 10}, 800, -1, viewport).isEmpty());
    // An unclamped rectangle is clamped before it is truncated.
    EXPECT_EQ(KEngineRender::mapClipRectToViewport({-1e30f, -1e30f, 1e30f, 1e30f}, 800, 600, viewport), viewport);
}
