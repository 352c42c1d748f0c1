/*
 * Checks how an animation time is turned into a cel number. Compute derives the frame map, the
 * delays and the total length from the type and frame delay, so those are set first, and GetCel
 * then reads the results. Some tests set the derived fields by hand to reach states that Compute
 * does not leave.
 */
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/AnimInfo.h"

using Lark::AnimInfo;

TEST(AnimInfo, PingPongMapAndCels) {
    AnimInfo info;
    info.type = AnimInfo::kPingPong;
    info.frameDelay = 10;
    info.Compute(4, 0, 0);
    // The way back omits both end cels, so four cels give 2 x 4 - 2 = 6 frames. Time 65 wraps to 5
    // and shows cel 0 again.
    EXPECT_EQ(info.frameMap, (std::vector<int32_t>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(info.frameCount, 6);
    EXPECT_EQ(info.totalLength, 60);
    const int32_t times[] = {0, 9, 10, 35, 45, 55, 65};
    const int32_t cels[] = {0, 0, 1, 3, 2, 1, 0};
    for (size_t i = 0; i < std::size(times); ++i) {
        EXPECT_EQ(info.GetCel(times[i]), cels[i]) << "time " << times[i];
    }
}

TEST(AnimInfo, OnceHoldsTheLastCel) {
    AnimInfo info;
    info.type = AnimInfo::kOnce;
    info.frameDelay = 5;
    info.Compute(3, 0, 0);
    EXPECT_EQ(info.totalLength, 15);
    EXPECT_EQ(info.GetCel(14), 2);
    EXPECT_EQ(info.GetCel(15), 2);
    EXPECT_EQ(info.GetCel(1000), 2);
    info.frameMap = {4, 7, 9};
    // Past the end, the last map entry is returned, not the last frame number 2.
    EXPECT_EQ(info.GetCel(99), 9);
}

TEST(AnimInfo, BeginAndEndDelays) {
    AnimInfo info;
    info.frameDelay = 10;
    info.Compute(4, 30, 50);
    EXPECT_EQ(info.perFrameDelays, (std::vector<int32_t>{30, 10, 10, 50}));
    EXPECT_EQ(info.totalLength, 100);
    // The cels start at 0, 30, 40 and 50.
    EXPECT_EQ(info.GetCel(29), 0);
    EXPECT_EQ(info.GetCel(30), 1);
    EXPECT_EQ(info.GetCel(49), 2);
    EXPECT_EQ(info.GetCel(50), 3);
    EXPECT_EQ(info.GetCel(99), 3);
    EXPECT_EQ(info.GetCel(100), 0);  // loops
}

TEST(AnimInfo, DegenerateTimingNeverDividesByZero) {
    AnimInfo slow;
    slow.frameDelay = 0.5f;  // below one unit: counts as one
    slow.Compute(4, 0, 0);
    EXPECT_EQ(slow.totalLength, 4);
    EXPECT_EQ(slow.GetCel(3), 3);

    AnimInfo empty;  // never computed: total length 0
    EXPECT_EQ(empty.GetCel(17), 0);

    AnimInfo noFrames;
    noFrames.frameCount = 0;
    noFrames.totalLength = 10;
    EXPECT_EQ(noFrames.GetCel(5), 0);

    AnimInfo zeroDelay;
    zeroDelay.frameDelay = 0.25f;
    zeroDelay.frameCount = 3;
    zeroDelay.totalLength = 9;
    // The delay counts as 1, so time 7 is step 7, and 7 % 3 = 1.
    EXPECT_EQ(zeroDelay.GetCel(7), 1);

    AnimInfo mapped;
    mapped.frameMap = {5, 6};
    mapped.frameCount = 4;  // set by hand past the map's end
    mapped.totalLength = 4;
    // An index outside the map is returned unchanged, and a negative time keeps its sign.
    EXPECT_EQ(mapped.GetCel(3), 3);
    EXPECT_EQ(mapped.GetCel(-3), -3);
}

TEST(AnimInfo, FrameCountIsCapped) {
    AnimInfo info;
    info.type = AnimInfo::kPingPong;
    info.Compute(2'000'000'000, 0, 7);
    EXPECT_EQ(info.frameMap.size(), size_t{2} * AnimInfo::kMaxFrames - 2);
    // The end delay belongs to the last frame after capping.
    EXPECT_EQ(info.perFrameDelays.back(), 7);
}
