/*
 * Checks the triangle clipping and the mapping of points between triangles in KEngineRender, both
 * plain arithmetic on flat arrays of three x, y pairs. The clip tests reach the engine through one
 * helper that turns its fixed output buffer and count into a vector, which is then compared
 * exactly, or measured by signed area and bounds where the way the result is cut up does not
 * matter. The mapping tests hand over the source's doubled area themselves, since the callee takes
 * it as an argument.
 */
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/KEngineRender.h"

namespace ktriangle_clip_test {

namespace {

using Triangle = std::array<float, 6>;
using Triangles = std::vector<Triangle>;

struct Rect {
    float x1;
    float y1;
    float x2;
    float y2;
};

Triangles clip(const Triangle& t, const Rect& rect) {
    std::array<float, KEngineRender::maxClippedTriangles * 6> out;
    // The filler is a coordinate that no case expects, so a count that promises more triangles
    // than were written shows up as a wrong triangle and not as a plausible one.
    out.fill(-12345);
    const int32_t count = KEngineRender::clipTriangleToRect(t[0], t[1], t[2], t[3], t[4], t[5], rect.x1, rect.y1,
                                                            rect.x2, rect.y2, out);
    EXPECT_GE(count, 0);
    EXPECT_LE(count, KEngineRender::maxClippedTriangles);
    Triangles triangles;
    for (int32_t i = 0; i < count; ++i) {
        Triangle triangle;
        std::copy_n(out.begin() + i * 6, 6, triangle.begin());
        triangles.push_back(triangle);
    }
    return triangles;
}

// The sign follows the winding: {0, 0, 10, 0, 0, 10} gives 50, and the same corners in the
// opposite order give -50.
float areaOf(const Triangle& t) {
    return KEngineRender::getDoubledSignedArea(t) / 2;
}

float totalArea(const Triangles& triangles) {
    float sum = 0;
    for (const Triangle& t : triangles) {
        sum += areaOf(t);
    }
    return sum;
}

void expectInside(const Triangles& triangles, const Rect& rect) {
    for (const Triangle& t : triangles) {
        for (size_t corner = 0; corner < 3; ++corner) {
            // Corners computed on an edge may be off by rounding, hence the slack of 1e-4.
            EXPECT_GE(t[corner * 2], rect.x1 - 1e-4f);
            EXPECT_LE(t[corner * 2], rect.x2 + 1e-4f);
            EXPECT_GE(t[corner * 2 + 1], rect.y1 - 1e-4f);
            EXPECT_LE(t[corner * 2 + 1], rect.y2 + 1e-4f);
        }
    }
}

}  // namespace

TEST(KTriangleClip, InsideComesBackUnchangedAndOutsideGivesNothing) {
    const Rect rect{0, 0, 100, 100};
    // Exact equality also demands the same first corner and the same order. The third triangle
    // winds the other way from the first two, so neither direction may be turned round.
    for (const Triangle& inside :
         {Triangle{10, 10, 90, 20, 50, 80}, Triangle{0, 0, 100, 0, 100, 100}, Triangle{50, 50, 40, 60, 60, 60}}) {
        EXPECT_EQ(clip(inside, rect), Triangles{inside}) << "corners on the edges count as inside";
    }
    for (const Triangle& outside : {Triangle{-10, -10, -1, -5, -5, -1}, Triangle{101, 0, 200, 50, 150, 100},
                                    Triangle{0, 101, 100, 101, 50, 200}, Triangle{-50, 0, -1, 100, -20, 50}}) {
        EXPECT_TRUE(clip(outside, rect).empty());
    }
}

TEST(KTriangleClip, TwoCornersInsideGiveTwoTriangles) {
    // The top edge cuts off the corner (0, -10); the new corners lie halfway along its sides.
    const Triangles expected = {{10, 10, -10, 10, -5, 0}, {10, 10, -5, 0, 5, 0}};
    // The four-sided rest is split as a fan from (10, 10), the first kept corner. Of the area of
    // 200 the cut tip takes 50; the two pieces hold 100 and 50.
    EXPECT_EQ(clip({0, -10, 10, 10, -10, 10}, {-100, 0, 100, 100}), expected);
}

TEST(KTriangleClip, OneCornerInsideGivesOneTriangle) {
    EXPECT_EQ(clip({5, 0, -5, 10, -5, -10}, {0, -100, 100, 100}), (Triangles{{5, 0, 0, 5, 0, -5}}));
    // The bottom edge keeps (40, 90); its sides towards (60, 150) and (50, 150) cross y 100 a sixth of the way.
    const float t = 10.0f / 60;
    // The input starts with a corner that is clipped off, yet the result starts with the kept one
    // and goes on in the input's order. There is no tolerance here, so the expected values are
    // spelled as the interpolation itself.
    EXPECT_EQ(clip({50, 150, 40, 90, 60, 150}, {0, 0, 100, 100}),
              (Triangles{{40, 90, 40 + t * 20, 100, 40 + t * 10, 100}}));
}

TEST(KTriangleClip, ResultCoversTheIntersectionWithTheSameWinding) {
    struct Case {
        Triangle triangle;
        Rect rect;
        float area;
    };
    // The sliver is 0.5 high at x 0 and 1.5 high at x 100, a mean of 1 over a width of 100, hence
    // its area of 100.
    const Case cases[] = {
            // Over the rectangle's corner: the square less the part beyond x + y = 20.
            {{0, 0, 20, 0, 0, 20}, {5, 5, 15, 15}, 50},
            {{0, 0, 0, 20, 20, 0}, {5, 5, 15, 15}, -50},
            // Around the whole rectangle: every edge cuts.
            {{-100, -100, 300, -100, -100, 300}, {0, 0, 100, 100}, 10000},
            // A thin sliver across it.
            {{-50, 49, 150, 49, 150, 51}, {0, 0, 100, 100}, 100},
    };
    for (const Case& c : cases) {
        const Triangles triangles = clip(c.triangle, c.rect);
        EXPECT_NEAR(totalArea(triangles), c.area, std::abs(c.area) * 1e-5f);
        expectInside(triangles, c.rect);
        // Pieces of opposite winding could cancel out in the total, so the sign is checked piece
        // by piece. A piece without area passes for either winding.
        for (const Triangle& t : triangles) {
            EXPECT_GE(areaOf(t) * c.area, 0) << "winding kept";
        }
    }
}

TEST(KTriangleClip, EmptyOrInvertedRectangleClipsEverythingAway) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Large enough to cover the area around these rectangles, so an empty answer comes from the
    // rectangle and not from a miss. NaN compares false with any number, so a check like x2 <= x1
    // would not catch it.
    const Triangle big{-1000, -1000, 1000, -1000, 0, 1000};
    for (const Rect& rect : {Rect{5, 5, 5, 10}, Rect{5, 5, 10, 5}, Rect{10, 5, 5, 10}, Rect{5, 10, 10, 5},
                             Rect{nan, 0, 10, 10}, Rect{0, 0, 10, nan}}) {
        EXPECT_TRUE(clip(big, rect).empty()) << rect.x1 << " " << rect.y1 << " " << rect.x2 << " " << rect.y2;
    }
}

TEST(KTriangleMap, CornersMapOntoCornersAndWeightsCarryOver) {
    const Triangle source{0, 0, 10, 0, 0, 10};
    const Triangle destination{100, 100, 120, 100, 100, 140};
    const float area = KEngineRender::getDoubledSignedArea(source);
    EXPECT_EQ(area, 100);
    for (size_t corner = 0; corner < 3; ++corner) {
        float x = 0;
        float y = 0;
        KEngineRender::mapPointBetweenTriangles(area, source, source[corner * 2], source[corner * 2 + 1], destination,
                                                x, y);
        EXPECT_EQ(x, destination[corner * 2]);
        EXPECT_EQ(y, destination[corner * 2 + 1]);
    }
    float x = 0;
    float y = 0;
    // Midway between the second and third source corners the weights are 0, 0.5 and 0.5: half of
    // (120, 100) plus half of (100, 140) is (110, 120).
    KEngineRender::mapPointBetweenTriangles(area, source, 5, 5, destination, x, y);
    EXPECT_FLOAT_EQ(x, 110);
    EXPECT_FLOAT_EQ(y, 120);
    // The weights are 0, -1 and 2 here and must not be clamped: 2 x (100, 140) - (120, 100) = (80,
    // 180).
    KEngineRender::mapPointBetweenTriangles(area, source, -10, 20, destination, x, y);
    EXPECT_FLOAT_EQ(x, 80) << "points outside extrapolate";
    EXPECT_FLOAT_EQ(y, 180);
}

TEST(KTriangleMap, SourceWithoutAreaGivesTheFirstCorner) {
    const Triangle flat{0, 0, 10, 10, 20, 20};
    const Triangle destination{7, 8, 120, 100, 100, 140};
    EXPECT_EQ(KEngineRender::getDoubledSignedArea(flat), 0);
    float x = 0;
    float y = 0;
    // Corner weights are quotients over the area, so an area of 0 or NaN leaves none to use, and
    // the destination's first corner stands in.
    KEngineRender::mapPointBetweenTriangles(0, flat, 5, 5, destination, x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    KEngineRender::mapPointBetweenTriangles(std::numeric_limits<float>::quiet_NaN(), flat, 5, 5, destination, x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
}

}  // namespace ktriangle_clip_test
