/*
 * Checks the outline that KGlTexelOutline::find puts around the texels that show, and the cutting
 * of quads to it by trim. Small pictures are built from shape predicates, and the expected answers
 * are worked out independently: a model of linear filtering decides which places show, a side test
 * decides what lies inside, and a polygon sum gives the area. The first two tests call find alone,
 * for coverage, tightness and refusals. The last hands a found outline to trim and maps each
 * corner of the cut back through the quad.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/opengl/KGlTexelOutline.h"

namespace {

using Shape = std::function<bool(int32_t, int32_t)>;

struct Texels {
    int32_t width;
    int32_t height;
    // Row by row, width words to a row, so texel (x, y) is words[y * width + x]; alpha is the top
    // byte of a word.
    std::vector<uint32_t> words;
};

// Texels whose alpha is 255 where the shape holds and 0 elsewhere (the colour is kept either way,
// as the upload's bleeding does).
Texels texelsOf(int32_t width, int32_t height, const Shape& shows) {
    Texels texels{width, height, {}};
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            texels.words.push_back(0x00406080u | (shows(x, y) ? 0xFF000000u : 0u));
        }
    }
    return texels;
}

// A texel belongs to the disc by its centre, half a texel in from its corner. With disc(32, 32,
// 12), texel 43 of row 32 is about 11.5 away and shows, while texel 44 at about 12.5 does not.
Shape disc(double cx, double cy, double radius) {
    return [=](int32_t x, int32_t y) {
        const double dx = x + 0.5 - cx;
        const double dy = y + 0.5 - cy;
        return dx * dx + dy * dy < radius * radius;
    };
}

// Inside the outline, or within tolerance texels of it.
bool inside(const KGlTexelOutline& outline, double x, double y, double tolerance = 0) {
    // Works for a convex outline in either winding: a point is outside when it lies left of one
    // edge and right of another. Fewer than three corners hold nothing.
    const int32_t n = outline.getCornerCount();
    bool anyLeft = false;
    bool anyRight = false;
    for (int32_t i = 0; i < n; ++i) {
        const std::array<float, 2> p = outline.getCorner(i);
        const std::array<float, 2> q = outline.getCorner((i + 1) % n);
        const double length = std::hypot(q[0] - p[0], q[1] - p[1]);
        // The cross product divided by the edge's length is the signed distance in texels, which
        // lets the tolerance be given in texels. Two equal corners give 0 / 0, a NaN that fails
        // both comparisons, so such an edge has no say.
        const double side = ((q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])) / length;
        anyLeft = anyLeft || side > tolerance;
        anyRight = anyRight || side < -tolerance;
    }
    return n >= 3 && !(anyLeft && anyRight);
}

// Whether linear filtering at (x, y), clamped at the texture's edges, reads a texel that shows
// with a weight above 0.
bool sampleShows(const Texels& texels, double x, double y) {
    // Texel centres lie at half coordinates, so the shift by 0.5 makes whole numbers of them. At x
    // = 20 this gives 19.5, and columns 19 and 20 weigh one half each.
    const double fx = x - 0.5;
    const double fy = y - 0.5;
    const auto i0 = static_cast<int32_t>(std::floor(fx));
    const auto j0 = static_cast<int32_t>(std::floor(fy));
    for (int32_t j = j0; j <= j0 + 1; ++j) {
        for (int32_t i = i0; i <= i0 + 1; ++i) {
            const double weight = (1 - std::fabs(fx - i)) * (1 - std::fabs(fy - j));
            // The weight comes from the unclamped index, the texel from the clamped one. At x = 0
            // column -1 has weight 0.5 and reads column 0, so an edge texel shows right up to the
            // texture's border.
            const int32_t ci = std::clamp(i, 0, texels.width - 1);
            const int32_t cj = std::clamp(j, 0, texels.height - 1);
            // A weight of exactly 0 must not count: at x = 20.5 column 21 is visited too but adds
            // nothing. Counting it would demand an outline wider than filtering reaches.
            if (weight > 0 && (texels.words[static_cast<size_t>(cj * texels.width + ci)] >> 24) != 0) {
                return true;
            }
        }
    }
    return false;
}

double areaOf(const KGlTexelOutline& outline) {
    double twice = 0;
    const int32_t n = outline.getCornerCount();
    for (int32_t i = 0; i < n; ++i) {
        const std::array<float, 2> p = outline.getCorner(i);
        const std::array<float, 2> q = outline.getCorner((i + 1) % n);
        // The cross products of neighbouring corners sum to twice the signed area; the sign
        // depends on the winding and is dropped at the end. The corners must follow each other
        // around the outline.
        twice += p[0] * q[1] - q[0] * p[1];
    }
    return std::fabs(twice) / 2;
}

}  // namespace

// Every place where linear filtering reads a texel that shows lies inside the outline, and the
// outline leaves out the rest of the picture but for a texel's reach: for round, thin, tiny and
// edge-touching shapes, and in a texture larger than its picture.
TEST(KGlTexelOutline, HoldsEveryPlaceThatShowsAndLittleMore) {
    struct Case {
        std::string name;
        int32_t width;
        int32_t height;
        int32_t pictureWidth;
        int32_t pictureHeight;
        Shape shows;
        // The largest area allowed, in square texels. A texel is read up to one texel from its
        // centre, so a lone one shows over 2 x 2 = 4 and may take 8, while the corner texel shows
        // over 1.5 x 1.5 = 2.25 and may take 3. For discs the radius grows by 1, and a regular
        // octagon around radius r covers about 3.314 * r * r.
        double mostArea;
    };
    const Case cases[] = {
            {"a disc in the middle", 64, 64, 64, 64, disc(32, 32, 12), 3.32 * 13 * 13 + 8},
            {"one texel", 32, 16, 32, 16, [](int32_t x, int32_t y) { return x == 20 && y == 7; }, 8},
            {"a corner texel", 16, 16, 16, 16, [](int32_t x, int32_t y) { return x == 0 && y == 0; }, 3},
            {"a bar touching the left edge", 64, 32, 64, 32,
             [](int32_t x, int32_t y) { return x < 6 && y >= 10 && y < 20; }, 7.5 * 12 + 4},
            {"a diagonal line", 32, 32, 32, 32, [](int32_t x, int32_t y) { return x == y; }, 32 * 4.5},
            {"a disc in a texture larger than its picture", 64, 64, 40, 30, disc(20, 15, 8), 3.32 * 9 * 9 + 8},
    };
    for (const Case& c : cases) {
        const Texels texels = texelsOf(c.width, c.height, c.shows);
        const std::optional<KGlTexelOutline> outline =
                KGlTexelOutline::find(texels.words, c.width, c.height, c.pictureWidth, c.pictureHeight);
        ASSERT_TRUE(outline.has_value()) << c.name;
        EXPECT_FALSE(outline->isEmpty()) << c.name;
        EXPECT_LE(outline->getCornerCount(), 8) << c.name;
        int32_t missed = 0;
        // Steps of an eighth are exact in binary, so the samples hit texel centres and borders
        // precisely, where weights become 0. Both ends are included to reach the clamped edges.
        for (double y = 0; y <= c.height; y += 0.125) {
            for (double x = 0; x <= c.width; x += 0.125) {
                // Misses are summed, so a bad outline gives one failure per shape instead of one
                // per sample.
                missed += sampleShows(texels, x, y) && !inside(*outline, x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(missed, 0) << c.name;
        EXPECT_LE(areaOf(*outline), c.mostArea) << c.name;
        for (int32_t i = 0; i < outline->getCornerCount(); ++i) {
            const std::array<float, 2> corner = outline->getCorner(i);
            // The bound is the texture, not the picture: a corner beyond it would give texture
            // coordinates outside 0 to 1.
            EXPECT_TRUE(corner[0] >= 0 && corner[0] <= c.width && corner[1] >= 0 && corner[1] <= c.height) << c.name;
        }
    }
}

// No outline where it would leave out less than half of the picture or the sizes do not fit; an
// empty one where nothing shows.
TEST(KGlTexelOutline, IsKeptOnlyWhereItLeavesOutHalfThePicture) {
    const Texels opaque = texelsOf(16, 16, [](int32_t, int32_t) { return true; });
    EXPECT_FALSE(KGlTexelOutline::find(opaque.words, 16, 16, 16, 16).has_value());
    // This disc alone fills about 3217 of 4096 texels, so whatever holds it leaves out far less
    // than half. With radius 16 an octagon of radius 17 needs only about 960.
    const Texels roundCorners = texelsOf(64, 64, disc(32, 32, 32));
    EXPECT_FALSE(KGlTexelOutline::find(roundCorners.words, 64, 64, 64, 64).has_value());
    const Texels small = texelsOf(64, 64, disc(32, 32, 16));
    EXPECT_TRUE(KGlTexelOutline::find(small.words, 64, 64, 64, 64).has_value());
    // The sizes must agree with the data: 64 x 65 asks for 4160 words where 4096 exist, a picture
    // 65 wide exceeds its texture, and a width of 0 holds nothing.
    EXPECT_FALSE(KGlTexelOutline::find(small.words, 64, 65, 64, 64).has_value());
    EXPECT_FALSE(KGlTexelOutline::find(small.words, 64, 64, 65, 64).has_value());
    EXPECT_FALSE(KGlTexelOutline::find(small.words, 0, 64, 0, 64).has_value());

    const Texels clear = texelsOf(8, 8, [](int32_t, int32_t) { return false; });
    const std::optional<KGlTexelOutline> none = KGlTexelOutline::find(clear.words, 8, 8, 8, 8);
    // An empty outline is still a value. It must stay distinct from no outline, since trim answers
    // nothing for the one, and the other has no outline to trim with.
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty());
}

// A quad is cut to the outline only where the cut shows the same texels: each corner of the cut
// lies where the quad's own mapping puts its texture coordinates, inside the source and the
// outline; quads that are not parallelograms, read beyond the texture or would lose too little
// are drawn whole, and one that shows nothing is not drawn.
TEST(KGlTexelOutline, CutsAQuadToTheOutlineWithTheQuadsOwnMapping) {
    constexpr float kSide = 32;
    const Texels texels = texelsOf(32, 32, disc(16, 16, 6));
    std::optional<KGlTexelOutline> outline = KGlTexelOutline::find(texels.words, 32, 32, 32, 32);
    ASSERT_TRUE(outline.has_value());

    struct Quad {
        std::string name;
        std::array<float, 8> positions;  // in order around
        std::array<float, 8> texels;     // u, v in texels
        KGlTexelOutline::Trim expected;
    };
    // Turns a 32 x 32 square about its centre by an angle in radians, scales it and moves it to
    // (cx, cy). Its corners start at (-16, 16), in the order of the texels in whole, so the
    // mapping stays a parallelogram.
    const auto turned = [](float angle, float scale, float cx, float cy) {
        const float c = std::cos(angle) * scale;
        const float s = std::sin(angle) * scale;
        std::array<float, 8> corners{};
        const std::array<float, 8> square = {-16, 16, 16, 16, 16, -16, -16, -16};
        for (size_t i = 0; i < 8; i += 2) {
            corners[i] = cx + c * square[i] - s * square[i + 1];
            corners[i + 1] = cy + s * square[i] + c * square[i + 1];
        }
        return corners;
    };
    const std::array<float, 8> whole = {0, 0, 32, 0, 32, 32, 0, 32};
    // The expected answers follow from the disc of radius 6 about (16, 16). Texels 0 to 8 end
    // about 11.3 from its centre, so nothing shows there; 14 to 18 lie wholly within it, so
    // nothing can be cut. In the skewed quad corner 3 is at x 80, where corners 1, 2 and 4 would
    // put it at 74.
    const Quad quads[] = {
            {"the whole picture twice as large",
             {10, 100, 74, 100, 74, 36, 10, 36},
             whole,
             KGlTexelOutline::Trim::part},
            {"mirrored across",
             {10, 100, 74, 100, 74, 36, 10, 36},
             {32, 0, 0, 0, 0, 32, 32, 32},
             KGlTexelOutline::Trim::part},
            {"turned and off the grid", turned(0.5f, 1.5f, 40.3f, 60.7f), whole, KGlTexelOutline::Trim::part},
            {"the lower right quarter",
             {0, 16, 16, 16, 16, 0, 0, 0},
             {16, 16, 32, 16, 32, 32, 16, 32},
             KGlTexelOutline::Trim::part},
            {"a transparent corner",
             {0, 8, 8, 8, 8, 0, 0, 0},
             {0, 0, 8, 0, 8, 8, 0, 8},
             KGlTexelOutline::Trim::nothing},
            {"inside the disc",
             {0, 4, 4, 4, 4, 0, 0, 0},
             {14, 14, 18, 14, 18, 18, 14, 18},
             KGlTexelOutline::Trim::whole},
            {"not a parallelogram", {10, 100, 74, 100, 80, 36, 10, 36}, whole, KGlTexelOutline::Trim::whole},
            {"reaching beyond the texture",
             {10, 100, 74, 100, 74, 36, 10, 36},
             {0, 0, 40, 0, 40, 32, 0, 32},
             KGlTexelOutline::Trim::whole},
    };
    for (const Quad& quad : quads) {
        std::array<float, 8> texCoords{};
        for (size_t i = 0; i < 8; ++i) {
            texCoords[i] = quad.texels[i] / kSide;
        }
        KGlTrimmedQuad cut;
        ASSERT_EQ(outline->trim(quad.positions, texCoords, kSide, kSide, cut), quad.expected) << quad.name;
        // Only a partial cut has corners to check; for the other answers the content of cut is not
        // looked at.
        if (quad.expected != KGlTexelOutline::Trim::part) {
            continue;
        }
        // The quad's mapping from texels to positions, through its corners 1, 2 and 4.
        const std::array<float, 8>& p = quad.positions;
        const std::array<float, 8>& s = quad.texels;
        // The signed area of the source in texels, from its edges 1-2 and 1-4: 1024 for the whole
        // picture, -1024 when mirrored. Dividing by it keeps mirrored quads right, but it must not
        // be 0.
        const double det = (s[2] - s[0]) * (s[7] - s[1]) - (s[6] - s[0]) * (s[3] - s[1]);
        const auto map = [&](double u, double v, size_t axis) {
            // Solves for the shares a and b of the edges 1-2 and 1-4. For the doubled picture,
            // texel (16, 8) gives a = 0.5 and b = 0.25, hence x = 10 + 0.5 * 64 = 42 and y = 100 -
            // 0.25 * 64 = 84.
            const double a = ((u - s[0]) * (s[7] - s[1]) - (v - s[1]) * (s[6] - s[0])) / det;
            const double b = ((v - s[1]) * (s[2] - s[0]) - (u - s[0]) * (s[3] - s[1])) / det;
            return p[axis] + a * (p[2 + axis] - p[axis]) + b * (p[6 + axis] - p[axis]);
        };
        ASSERT_GE(cut.corners, 3) << quad.name;
        double twice = 0;
        for (int32_t i = 0; i < cut.corners; ++i) {
            const auto k = static_cast<size_t>(i) * 2;
            const double u = cut.texCoords[k] * kSide;
            const double v = cut.texCoords[k + 1] * kSide;
            EXPECT_NEAR(cut.positions[k], map(u, v, 0), 1e-3) << quad.name;
            EXPECT_NEAR(cut.positions[k + 1], map(u, v, 1), 1e-3) << quad.name;
            // Corners of the cut may lie exactly on an outline edge, where float rounding can put
            // them on either side; hence the tolerance.
            EXPECT_TRUE(inside(*outline, u, v, 1e-3)) << quad.name;
            // Corners 1 and 3 span the source, which is an upright rectangle in these cases; min
            // and max cover the mirrored one, whose u runs from 32 down to 0.
            EXPECT_TRUE(u >= std::min(s[0], s[2]) - 1e-4 && u <= std::max(s[0], s[2]) + 1e-4 &&
                        v >= std::min(s[1], s[5]) - 1e-4 && v <= std::max(s[1], s[5]) + 1e-4)
                    << quad.name;
            const auto n = static_cast<size_t>((i + 1) % cut.corners) * 2;
            twice += cut.texCoords[k] * cut.texCoords[n + 1] - cut.texCoords[n] * cut.texCoords[k + 1];
        }
        const double sourceArea = std::fabs(det);
        // The sum is in texture coordinates, so kSide squared turns it into texels. A cut is worth
        // having only if at least half of the quad's own source goes, not half of the picture.
        EXPECT_LE(std::fabs(twice) / 2 * kSide * kSide, sourceArea / 2) << quad.name;
    }

    const Texels clear = texelsOf(32, 32, [](int32_t, int32_t) { return false; });
    std::optional<KGlTexelOutline> nothing = KGlTexelOutline::find(clear.words, 32, 32, 32, 32);
    ASSERT_TRUE(nothing.has_value());
    KGlTrimmedQuad cut;
    EXPECT_EQ(nothing->trim({10, 100, 74, 100, 74, 36, 10, 36}, {0, 0, 1, 0, 1, 1, 0, 1}, kSide, kSide, cut),
              KGlTexelOutline::Trim::nothing);
}
