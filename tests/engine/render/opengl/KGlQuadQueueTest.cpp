#include <array>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/opengl/KGlQuadQueue.h"

namespace {

// A texture of 64 x 32 texels to the unit of texture coordinates.
constexpr float kTexelsU = 64;
constexpr float kTexelsV = 32;

struct Corners {
    std::array<float, 8> positions;
    std::array<float, 8> texCoords;
};

// The strip 1, 2, 4, 3 of the rectangle (x1, y1)-(x2, y2) showing texels (u1, v1)-(u2, v2), y up
// as the blits send it.
Corners strip(float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2) {
    return {{x1, y1, x2, y1, x1, y2, x2, y2},
            {u1 / kTexelsU, v1 / kTexelsV, u2 / kTexelsU, v1 / kTexelsV, u1 / kTexelsU, v2 / kTexelsV, u2 / kTexelsU,
             v2 / kTexelsV}};
}

// A strip, whether the view is one of whole pixels, and the answer expected.
struct Case {
    std::string name;
    Corners corners;
    bool pixelView;
    bool expected;
};

}  // namespace

// Only rectangles whose every pixel shows one whole texel count: drawn as GL_QUADS they fill the same
// pixels with the same texels as strips would, whatever the driver does with them.
TEST(KGlQuadQueue, PixelRectanglesAreWholeAndOneToOne) {
    const Case cases[] = {
            {"a whole blit", strip(10, 50, 26, 42, 0, 0, 16, 8), true, true},
            {"a part of the texture", strip(3, 9, 5, 8, 40, 20, 42, 21), true, true},
            {"mirrored across", strip(10, 50, 26, 42, 16, 0, 0, 8), true, true},
            {"mirrored up and down", strip(10, 50, 26, 42, 0, 8, 16, 0), true, true},
            {"corners given the other way round", strip(26, 42, 10, 50, 16, 8, 0, 0), true, true},
            {"a view that is not whole pixels", strip(10, 50, 26, 42, 0, 0, 16, 8), false, false},
            {"half a pixel off", strip(10.5f, 50, 26.5f, 42, 0, 0, 16, 8), true, false},
            {"half a texel off", strip(10, 50, 26, 42, 0.5f, 0, 16.5f, 8), true, false},
            {"twice as wide", strip(10, 50, 42, 42, 0, 0, 16, 8), true, false},
            {"half as high", strip(10, 50, 26, 46, 0, 0, 16, 8), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KGlQuadQueue::isPixelRectangle(c.corners.positions, c.corners.texCoords, c.pixelView, kTexelsU,
                                                 kTexelsV),
                  c.expected)
                << c.name;
    }

    // Quads that are not rectangles along the axes, or map the texture turned.
    Corners sheared = strip(10, 50, 26, 42, 0, 0, 16, 8);
    sheared.positions[0] = 11;
    EXPECT_FALSE(KGlQuadQueue::isPixelRectangle(sheared.positions, sheared.texCoords, true, kTexelsU, kTexelsV));
    Corners turned = strip(10, 50, 18, 42, 0, 0, 8, 8);
    turned.texCoords = {0, 0, 0, 8 / kTexelsV, 8 / kTexelsU, 0, 8 / kTexelsU, 8 / kTexelsV};
    EXPECT_FALSE(KGlQuadQueue::isPixelRectangle(turned.positions, turned.texCoords, true, kTexelsU, kTexelsV));
    Corners beyond = strip(10, 50, 26, 42, 0, 0, 16, 8);
    beyond.positions[2] = std::numeric_limits<float>::infinity();
    beyond.positions[6] = beyond.positions[2];
    EXPECT_FALSE(KGlQuadQueue::isPixelRectangle(beyond.positions, beyond.texCoords, true, kTexelsU, kTexelsV));

    // Texture rectangles address texels directly: one texel to the unit.
    EXPECT_TRUE(KGlQuadQueue::isPixelRectangle({0, 9, 7, 9, 0, 0, 7, 0}, {3, 2, 10, 2, 3, 11, 10, 11}, true, 1, 1));
    EXPECT_FALSE(KGlQuadQueue::isPixelRectangle({0, 9, 7, 9, 0, 0, 7, 0}, {3, 2, 10, 2, 3, 11, 10, 11}, true, 2, 1));
}

// A quad keeps clear of pixel centres when neither its edges nor the borders between its texels
// come within a 128th of a pixel of one, along the axes of a pixel view: then a fan shows the
// texels a strip shows.
TEST(KGlQuadQueue, QuadsClearOfPixelCentresKeepEveryEdgeAndBorderAway) {
    const Case cases[] = {
            {"a whole-pixel blit", strip(10, 50, 26, 42, 0, 0, 16, 8), true, true},
            {"a quarter pixel off, one and a half times as large", strip(10.25f, 50.25f, 34.25f, 38.25f, 0, 0, 16, 8),
             true, true},
            {"mirrored", strip(10.25f, 50.25f, 34.25f, 38.25f, 16, 8, 0, 0), true, true},
            {"one and a half times as large on whole pixels: every other border on a centre",
             strip(10, 50, 34, 38, 0, 0, 16, 8), true, false},
            {"an edge on a centre", strip(10.5f, 50, 26.5f, 42, 0, 0, 16, 8), true, false},
            {"an edge a 256th from a centre", strip(10.5f + 1.0f / 256, 50, 26.5f + 1.0f / 256, 42, 0, 0, 16, 8), true,
             false},
            {"an edge a 64th from a centre", strip(10.5f + 1.0f / 64, 50, 26.5f + 1.0f / 64, 42, 0, 0, 16, 8), true,
             true},
            {"a border on a centre up and down only", strip(10, 50, 26, 38, 0, 0, 16, 8), true, false},
            {"half a texel into the texture", strip(10, 50, 26, 42, 0.5f, 0, 16.5f, 8), true, false},
            {"a view that is not whole pixels", strip(10, 50, 26, 42, 0, 0, 16, 8), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KGlQuadQueue::keepsClearOfPixelCentres(c.corners.positions, c.corners.texCoords, c.pixelView,
                                                         kTexelsU, kTexelsV),
                  c.expected)
                << c.name;
    }
    Corners sheared = strip(10, 50, 26, 42, 0, 0, 16, 8);
    sheared.positions[0] = 11;
    EXPECT_FALSE(
            KGlQuadQueue::keepsClearOfPixelCentres(sheared.positions, sheared.texCoords, true, kTexelsU, kTexelsV));
    Corners beyond = strip(10, 50, 26, 42, 0, 0, 16, 8);
    beyond.positions[2] = std::numeric_limits<float>::infinity();
    beyond.positions[6] = beyond.positions[2];
    EXPECT_FALSE(KGlQuadQueue::keepsClearOfPixelCentres(beyond.positions, beyond.texCoords, true, kTexelsU, kTexelsV));
}
