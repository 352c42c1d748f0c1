/*
 * Checks that seeking in a file held in memory clamps the new position to the range from 0 to the
 * file's size.
 */
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/sound/KSoundReadPosition.h"

namespace {

TEST(KSoundReadPositionTest, SeeksStayInsideTheFile) {
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    constexpr int64_t kLeast = std::numeric_limits<int64_t>::min();
    struct Case {
        uint32_t position;
        int64_t offset;
        int origin;
        uint32_t expected;
    } const cases[] = {
            {50, 10, 0, 10},    {50, 0, 0, 0},       {50, 100, 0, 100},  {50, 101, 0, 100}, {50, -1, 0, 0},
            {50, kLeast, 0, 0}, {50, kMost, 0, 100}, {50, 20, 1, 70},    {50, -20, 1, 30},  {50, -51, 1, 0},
            {50, 51, 1, 100},   {50, kMost, 1, 100}, {50, kLeast, 1, 0}, {50, 0, 2, 100},   {50, -30, 2, 70},
            {50, 5, 2, 100},    {50, -101, 2, 0},    {50, kLeast, 2, 0}, {50, 7, 3, 50},    {50, 7, -1, 50},
    };
    // Origin 0 counts from the start, 1 from the position and 2 from the end; others leave the
    // position at 50. Adding kMost to 50 would overflow int64_t, yet must give 100.
    for (const Case& c : cases) {
        EXPECT_EQ(seekReadPosition(c.position, 100, c.offset, c.origin), c.expected)
                << c.position << " " << c.offset << " " << c.origin;
    }
    // An empty file has 0 as its only position.
    EXPECT_EQ(seekReadPosition(0, 0, -5, 1), 0u);
    EXPECT_EQ(seekReadPosition(0, 0xFFFFFFFFu, kMost, 0), 0xFFFFFFFFu);
}

}  // namespace
