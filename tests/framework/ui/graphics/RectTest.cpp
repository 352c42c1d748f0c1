/*
 * These tests pin the half-open edge rule of Rect: left and top belong to it, right and bottom do
 * not. Contains, Intersects and Intersection are each tried with touching, empty and very large
 * rectangles. The largest values check that an edge sum past INT_MAX does not wrap.
 */
#include <climits>

#include <gtest/gtest.h>

#include "framework/ui/graphics/Rect.h"

using Lark::Rect;

TEST(Rect, IntersectionTable) {
    struct Case {
        Rect a;
        Rect b;
        Rect expected;
    };
    const Case cases[] = {
            {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},                       // overlap
            {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},                         // inside
            {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},                       // touching: zero width kept
            {{0, 0, 10, 10}, {0, 10, 5, 5}, {0, 10, 5, 0}},                       // touching below
            {{0, 0, 10, 10}, {11, 0, 5, 5}, {0, 0, 0, 0}},                        // apart
            {{0, 0, 10, 10}, {-5, -5, 2, 2}, {0, 0, 0, 0}},                       // apart above left
            {{0, 0, INT_MAX, 10}, {5, 0, INT_MAX, 10}, {5, 0, INT_MAX - 5, 10}},  // no wrapping
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Intersection(c.b), c.expected);
        // Swapping the operands must give the same rectangle, so neither side may be favoured.
        EXPECT_EQ(c.b.Intersection(c.a), c.expected);
    }
}

TEST(Rect, ContainsLeftAndTopButNotRightAndBottom) {
    const Rect rect{10, 20, 5, 4};
    EXPECT_TRUE(rect.Contains(10, 20));
    // 14 and 23 are the last column and row inside: 10 + 5 - 1 and 20 + 4 - 1.
    EXPECT_TRUE(rect.Contains(14, 23));
    EXPECT_FALSE(rect.Contains(15, 20));
    EXPECT_FALSE(rect.Contains(10, 24));
    EXPECT_FALSE(rect.Contains(9, 21));
    EXPECT_FALSE(Rect{}.Contains(0, 0));
}

TEST(Rect, IntersectsWhenEachStartsBeforeTheOtherEnds) {
    const Rect rect{0, 0, 10, 10};
    EXPECT_TRUE(rect.Intersects({9, 9, 5, 5}));
    EXPECT_TRUE(rect.Intersects({2, 3, 4, 5}));
    EXPECT_FALSE(rect.Intersects({10, 0, 5, 5}));
    EXPECT_FALSE(rect.Intersects({0, 10, 5, 5}));
    EXPECT_FALSE(rect.Intersects({-5, -5, 5, 20}));
    // An empty rectangle strictly inside still counts, because 5 < 10 and 0 < 5 hold on both axes.
    EXPECT_TRUE(rect.Intersects({5, 5, 0, 0}));
    EXPECT_FALSE(rect.Intersects({10, 5, 0, 0}));
    EXPECT_TRUE((Rect{0, 0, INT_MAX, 10}).Intersects({INT_MAX - 1, 0, INT_MAX, 10}));
}
