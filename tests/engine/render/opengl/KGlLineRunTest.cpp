#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/opengl/KGlLineRun.h"

namespace {

using Runs = std::vector<KGlLineRun>;

// A 100 x 80 viewport at the window's corner.
constexpr KGlLineRun kArea{0, 0, 100, 80};

}  // namespace

// Window coordinates put pixel centres half a pixel in from the corners: a line between two
// centres covers both their pixels and, in every column (or row) between, the pixel nearest to
// it, gathered into runs; halfway between two pixels the left one and the picture's upper one win.
TEST(KGlLineRun, CoversBothEndsAndThePixelsNearestBetween) {
    struct Case {
        std::string name;
        double x1, y1, x2, y2;
        bool rowsDown;
        Runs runs;
    };
    const std::vector<Case> cases = {
            {"a row, rightwards", 2.5, 3.5, 12.5, 3.5, true, {{2, 3, 13, 4}}},
            {"a row, leftwards", 12.5, 3.5, 2.5, 3.5, true, {{2, 3, 13, 4}}},
            {"a column, downwards in the window", 20.5, 40.5, 20.5, 20.5, true, {{20, 20, 21, 41}}},
            {"a column, upwards in the window", 20.5, 20.5, 20.5, 40.5, false, {{20, 20, 21, 41}}},
            {"a diagonal",
             30.5,
             2.5,
             33.5,
             5.5,
             true,
             {{30, 2, 31, 3}, {31, 3, 32, 4}, {32, 4, 33, 5}, {33, 5, 34, 6}}},
            {"a diagonal the other way",
             33.5,
             2.5,
             30.5,
             5.5,
             false,
             {{33, 2, 34, 3}, {32, 3, 33, 4}, {31, 4, 32, 5}, {30, 5, 31, 6}}},
            // y = 0.5 + 4k/9: rows 0, 0, 1, 1, 2, 2, 3, 3, 4, 4 over columns 0 to 9.
            {"a slope of 4 in 9",
             0.5,
             0.5,
             9.5,
             4.5,
             true,
             {{0, 0, 2, 1}, {2, 1, 4, 2}, {4, 2, 6, 3}, {6, 3, 8, 4}, {8, 4, 10, 5}}},
            {"a steep slope of 9 in 4",
             0.5,
             0.5,
             4.5,
             9.5,
             false,
             {{0, 0, 1, 2}, {1, 2, 2, 4}, {2, 4, 3, 6}, {3, 6, 4, 8}, {4, 8, 5, 10}}},
            {"no length: the one pixel", 7.5, 8.5, 7.5, 8.5, true, {{7, 8, 8, 9}}},
            {"shorter than a pixel", 7.2, 8.5, 7.7, 8.5, true, {{7, 8, 8, 9}}},
            // At column 1 the line passes between rows 0 and 1.
            {"halfway across, rows running down", 0.5, 0.5, 2.5, 1.5, true, {{0, 0, 1, 1}, {1, 1, 3, 2}}},
            {"halfway across, rows running up", 0.5, 0.5, 2.5, 1.5, false, {{0, 0, 2, 1}, {2, 1, 3, 2}}},
            {"an end between two columns goes left", 1.0, 0.5, 4.0, 0.5, true, {{0, 0, 4, 1}}},
            {"an end between two rows goes up the picture", 0.5, 1.0, 0.5, 4.0, true, {{0, 1, 1, 5}}},
            {"an end between two rows, rows running up", 0.5, 1.0, 0.5, 4.0, false, {{0, 0, 1, 4}}},
            {"a hair off a centre stays on it", 2.5 + 1e-5, 3.5 - 1e-5, 4.5 - 1e-5, 3.5 + 1e-5, true, {{2, 3, 5, 4}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KGlLineRun::cover(c.x1, c.y1, c.x2, c.y2, c.rowsDown, kArea), c.runs) << c.name;
    }
}

// Only the area's columns and rows count: a line far beyond it is cut to it (in time), a line
// beside it covers nothing, and so do lines with an end that is no number and an empty area.
TEST(KGlLineRun, KeepsToTheArea) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(KGlLineRun::cover(-1e30, 10.5, 1e30, 10.5, true, kArea), (Runs{{0, 10, 100, 11}}));
    EXPECT_EQ(KGlLineRun::cover(50.5, 1e12, 50.5, -1e12, true, kArea), (Runs{{50, 0, 51, 80}}));
    EXPECT_EQ(KGlLineRun::cover(-5.5, 10.5, 3.5, 10.5, true, kArea), (Runs{{0, 10, 4, 11}}));
    EXPECT_TRUE(KGlLineRun::cover(-20.5, 10.5, -3.5, 10.5, true, kArea).empty());
    EXPECT_TRUE(KGlLineRun::cover(10.5, 90.5, 20.5, 95.5, true, kArea).empty());
    EXPECT_TRUE(KGlLineRun::cover(kNaN, 10.5, 20.5, 10.5, true, kArea).empty());
    EXPECT_TRUE(KGlLineRun::cover(10.5, 10.5, kInfinity, 10.5, true, kArea).empty());
    EXPECT_TRUE(KGlLineRun::cover(10.5, 10.5, 20.5, 10.5, true, KGlLineRun{0, 0, 0, 80}).empty());
    // A viewport away from the window's corner.
    EXPECT_EQ(KGlLineRun::cover(0.5, 30.5, 300.5, 30.5, true, KGlLineRun{100, 20, 200, 60}),
              (Runs{{100, 30, 200, 31}}));
}
