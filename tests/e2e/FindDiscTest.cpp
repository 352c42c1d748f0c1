/*
 * Checks e2e::FindDisc against small painted pictures whose discs are known exactly, so no game
 * has to run. Each row of a table gives the discs, the search arguments and the index of the disc
 * expected; the test paints the picture, searches it and measures the returned point against that
 * disc's circle.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/PaintedScreenshot.h"
#include "e2e/ScreenSamples.h"
#include "e2e/Screenshot.h"

namespace find_disc_test {

// Finding a drop's disc on a picture, as the level plays find what the pointer picks up.
namespace {

constexpr int32_t kWidth = 200;
constexpr int32_t kHeight = 160;
constexpr uint32_t kGround = 0x5a8a3a;
constexpr uint32_t kWood = 0x8a5a2a;
constexpr uint32_t kFood = 0xc03030;

struct Disc {
    int32_t x;
    int32_t y;
    int32_t radius;
    uint32_t colour;
};

// A picture of the ground with the discs (later ones over earlier), read back as a screenshot.
e2e::Screenshot Picture(const std::vector<Disc>& discs) {
    return e2e::PaintedScreenshot(kWidth, kHeight, [&discs](int32_t x, int32_t y) {
        uint32_t colour = kGround;
        // No early exit on a hit: the last disc covering the pixel decides its colour.
        for (const Disc& disc : discs) {
            const int32_t dx = x - disc.x;
            const int32_t dy = y - disc.y;
            if (dx * dx + dy * dy <= disc.radius * disc.radius) {
                colour = disc.colour;
            }
        }
        return colour;
    });
}

struct Case {
    const char* what;
    std::vector<Disc> discs;
    std::vector<uint32_t> colours;
    e2e::ScreenArea area;
    // Passed to FindDisc as its last argument. A disc of radius r is 2r + 1 pixels across its
    // centre: radius 20 gives 41 and passes 34, radius 12 gives 25 and does not, and radius 1
    // gives 3, short of 4.
    int32_t depth;
    // The disc the point must lie in, or -1 for none found.
    int32_t found;
};

TEST(FindDiscTest, FindsAPointInsideTheFirstDiscOfTheColoursWithinTheArea) {
    const e2e::ScreenArea whole{0, 0, kWidth, kHeight};
    // In the topmost case the food disc starts at row 20 and the wood disc at row 80, so food must
    // win although wood comes first in both lists.
    const std::vector<Case> cases = {
            {"a wood disc", {{100, 80, 20, kWood}}, {kWood}, whole, 4, 0},
            {"only the colours asked for", {{100, 80, 20, kWood}}, {kFood}, whole, 4, -1},
            {"the second colour", {{50, 100, 20, kWood}, {140, 40, 20, kFood}}, {kFood}, whole, 4, 1},
            {"the topmost of two colours", {{50, 100, 20, kWood}, {140, 40, 20, kFood}}, {kWood, kFood}, whole, 4, 1},
            {"outside the area's rows", {{100, 30, 20, kWood}}, {kWood}, {0, 60, kWidth, kHeight}, 4, -1},
            {"outside the area's columns", {{30, 80, 20, kWood}}, {kWood}, {60, 0, kWidth, kHeight}, 4, -1},
            {"a disc deep enough", {{100, 80, 20, kWood}}, {kWood}, whole, 34, 0},
            {"a disc not as deep as asked", {{100, 80, 12, kWood}}, {kWood}, whole, 34, -1},
            {"a speck", {{100, 80, 1, kWood}}, {kWood}, whole, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<e2e::ScreenPoint> point = e2e::FindDisc(Picture(c.discs), c.colours, c.area, c.depth);
        if (c.found < 0) {
            EXPECT_FALSE(point.has_value());
            continue;
        }
        // Fatal, because the lines below dereference the point.
        ASSERT_TRUE(point.has_value());
        const Disc& disc = c.discs[static_cast<size_t>(c.found)];
        const int32_t dx = point->x - disc.x;
        const int32_t dy = point->y - disc.y;
        // The same inclusive circle test that Picture paints with, so a point on the rim counts as
        // inside.
        EXPECT_LE(dx * dx + dy * dy, disc.radius * disc.radius) << point->x << ", " << point->y;
    }
}

}  // namespace

}  // namespace find_disc_test
