/*
 * Tests a path of flagged control points, which a rebuild turns into samples about a pixel apart
 * for lookups and the debug view to read. Order matters: points are added first, and the samples
 * and the length come from the rebuild, which may also drop points that nearly coincide. Many of
 * the tests build their path through one helper and compare samples as text. The others cover a
 * path without samples, the removal of close points on its own, and coordinates that are huge or
 * not finite.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/maths/GameDirections.h"
#include "game/world/CWalkPath.h"
#include "game/world/PrimitiveRecorder.h"
#include "support/RecordingApp.h"

namespace {

// Rebuild has to follow the last AddPoint, as it works on the points present when it is called.
CWalkPath Rebuilt(const std::vector<CWalkPathPoint>& points) {
    CWalkPath path;
    for (const CWalkPathPoint& point : points) {
        path.AddPoint(point.x, point.y, point.flag);
    }
    path.Rebuild();
    return path;
}

// The samples as "x,y:flag", x and y to two decimals.
std::vector<std::string> Describe(const std::vector<CWalkPathPoint>& samples) {
    std::vector<std::string> described;
    for (const CWalkPathPoint& sample : samples) {
        char text[64];
        // Two decimals hide small float errors, such as 8 x 1.05 not being exactly 8.4, yet still
        // tell 0.20 from 0.00.
        std::snprintf(text, sizeof text, "%.2f,%.2f:%d", sample.x, sample.y, sample.flag);
        described.emplace_back(text);
    }
    return described;
}

std::vector<std::string> Repeat(const std::string& text, size_t count) {
    return std::vector<std::string>(count, text);
}

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> joined;
    for (std::vector<std::string>& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

// Samples along the x axis at whole-number steps from x0, each "x,0.00:flag".
std::vector<std::string> AlongX(float x0, float step, size_t count, int flag) {
    std::vector<CWalkPathPoint> points;
    for (size_t j = 0; j < count; ++j) {
        // Each x is worked out from its index, not by repeated adding, so the rounding error does
        // not pile up along the row.
        points.push_back({x0 + step * static_cast<float>(j), 0, static_cast<uint8_t>(flag)});
    }
    return Describe(points);
}

// A segment of length L takes N = trunc(L) steps of L / N and keeps samples 0 to N - 2, so 10 to
// 20 gives 10 to 18, and the path's end closes the list. A sample has the flag of the point its
// segment starts from, and the end takes the last segment's: the path blocked in the middle ends
// in flag 0 although its last point was added with 1.
TEST(CWalkPath, RebuildResamplesEachSegmentAboutOnePixelApart) {
    struct Case {
        const char* what;
        std::vector<CWalkPathPoint> points;
        float length;
        std::vector<std::string> samples;
        // Rebuild drops the earlier of two nearly equal points if their flags match, so fewer may
        // be left than were added: 7,7 and 7,7.1 leave the second one alone, while three equal
        // points leave two.
        size_t controlPointsLeft;
    };
    // In the case too short to sample, two segments of 1.5 each, the samples are the control
    // points themselves with their own flags.
    const std::vector<Case> cases = {
            // N 10 and a step of 1.05: nine samples up to 8.4, then the end point.
            {"10.5 long", {{0, 0, 1}, {10.5f, 0, 1}}, 10.5f, Join({AlongX(0, 1.05f, 9, 1), {"10.50,0.00:1"}}), 2},
            {"too short to sample",
             {{0, 0, 1}, {1.5f, 0, 1}, {3, 0, 0}},
             3,
             {"0.00,0.00:1", "1.50,0.00:1", "3.00,0.00:0"},
             3},
            // Not duplicates, as their flags differ: the still segment gives nine copies.
            {"equal points, other flags",
             {{0, 0, 1}, {0, 0, 0}, {5, 0, 1}},
             5,
             Join({Repeat("0.00,0.00:1", 9), AlongX(0, 1, 4, 0), {"5.00,0.00:0"}}),
             3},
            {"near-duplicate start", {{0, 0, 1}, {0, 0.2f, 1}, {50, 0, 1}}, std::sqrt(2500.04f), {}, 2},
            {"blocked in the middle",
             {{0, 0, 1}, {10, 0, 0}, {20, 0, 1}},
             20,
             Join({AlongX(0, 1, 9, 1), AlongX(10, 1, 9, 0), {"20.00,0.00:0"}}),
             3},
            {"single point", {{3, 4, 1}}, 0, {"3.00,4.00:1"}, 1},
            {"two equal points shrink to one", {{7, 7, 0}, {7, 7.1f, 0}}, 0, {"7.00,7.10:0"}, 1},
            {"three equal points stop at two",
             {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
             0,
             Join({Repeat("1.00,1.00:1", 9), {"1.00,1.00:1"}}),
             2},
            {"nothing", {}, 0, {}, 0},
    };
    for (const Case& c : cases) {
        const CWalkPath path = Rebuilt(c.points);
        EXPECT_FLOAT_EQ(path.GetLength(), c.length) << c.what;
        EXPECT_EQ(path.GetControlPoints().size(), c.controlPointsLeft) << c.what;
        // An empty list for a path that has points means that its samples are not compared here.
        // The near-duplicate start uses this and is checked after the loop.
        if (!c.samples.empty() || c.points.empty()) {
            EXPECT_EQ(Describe(path.GetSamples()), c.samples) << c.what;
        }
    }
    // The near-duplicate's survivor starts the path: 49 samples of about a pixel and the end.
    const CWalkPath path = Rebuilt({{0, 0, 1}, {0, 0.2f, 1}, {50, 0, 1}});
    ASSERT_EQ(path.GetSamples().size(), 50u);
    EXPECT_FLOAT_EQ(path.GetSamples().front().y, 0.2f);
    EXPECT_EQ(Describe({path.GetSamples().back()}), (std::vector<std::string>{"50.00,0.00:1"}));
}

TEST(CWalkPath, ASecondRebuildStartsAfresh) {
    CWalkPath path = Rebuilt({{0, 0, 1}, {30, 40, 1}, {30, 80, 0}});
    const std::vector<std::string> first = Describe(path.GetSamples());
    path.Rebuild();
    // 50 for the slanted segment (30 across, 40 down) plus 40 for the straight one. Adding onto
    // the earlier length would give 180.
    EXPECT_FLOAT_EQ(path.GetLength(), 90);
    EXPECT_EQ(Describe(path.GetSamples()), first);
}

TEST(CWalkPath, PointAtGoesBySampleIndexAndHoldsToTheEnds) {
    const CWalkPath path = Rebuilt({{0, 0, 1}, {10.5f, 0, 1}});
    ASSERT_EQ(path.GetSamples().size(), 10u);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        // The nearest earlier sample answers, without blending: 0.5 x 9 = 4.5 gives sample 4 at
        // 4.2, and 0.99 x 9 = 8.91 gives sample 8 at 8.4. From 1 upwards the last sample answers;
        // for negative values and NaN it is the first.
        float t;
        float x;
    };
    // Index trunc(t * 9); sample j < 9 lies at 1.05 j.
    for (const Case c : {Case{0, 0}, Case{0.5f, 4 * 1.05f}, Case{0.99f, 8 * 1.05f}, Case{1, 10.5f}, Case{1.01f, 10.5f},
                         Case{7, 10.5f}, Case{-0.5f, 0}, Case{nan, 0}}) {
        // Starts at a value that no sample has, so the 1 found below proves that the flag was
        // written, even for t out of range.
        uint8_t flag = 9;
        const CFloatPoint point = path.PointAt(c.t, &flag);
        EXPECT_FLOAT_EQ(point.x, c.x) << c.t;
        EXPECT_EQ(point.y, 0) << c.t;
        EXPECT_EQ(flag, 1) << c.t;
    }
    // The flag pointer may be null when only the place is wanted.
    EXPECT_FLOAT_EQ(path.PointAt(1, nullptr).x, 10.5f);
}

TEST(CWalkPath, APathWithoutSamplesAnswersTheOriginAndLeavesTheFlag) {
    const CWalkPath path;
    for (const float t : {0.0f, 0.5f, 1.0f, 2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        // The 7 has to survive: without samples nothing is written through the pointer, so a
        // caller must set the flag beforehand.
        uint8_t flag = 7;
        const CFloatPoint point = path.PointAt(t, &flag);
        EXPECT_EQ(point.x, 0) << t;
        EXPECT_EQ(point.y, 0) << t;
        EXPECT_EQ(flag, 7) << t;
    }
}

// A point goes when the next one is as near as 0.5 or 0.6, and stays when it is 1 away. As the
// earlier one goes, the path's last point survives. Flags do not protect a point here: 0,0 with
// flag 1 gives way to 0.5,0 with flag 0. A path of just two points keeps both.
TEST(CWalkPath, ClosePointsGoExceptTheLast) {
    struct Case {
        std::vector<CWalkPathPoint> points;
        std::vector<std::string> left;
    };
    const std::vector<Case> cases = {
            {{{0, 0, 1}, {0.5f, 0, 0}, {10, 0, 1}, {10.2f, 0, 1}}, {"0.50,0.00:0", "10.20,0.00:1"}},
            {{{0, 0, 1}, {0.6f, 0, 1}, {1.2f, 0, 1}, {1.8f, 0, 1}}, {"1.80,0.00:1"}},
            {{{0, 0, 1}, {5, 0, 1}, {5, 0.5f, 1}}, {"0.00,0.00:1", "5.00,0.50:1"}},
            {{{0, 0, 1}, {0.5f, 0, 1}}, {"0.00,0.00:1", "0.50,0.00:1"}},
            {{{0, 0, 1}, {1, 0, 1}, {2, 0, 1}}, {"0.00,0.00:1", "1.00,0.00:1", "2.00,0.00:1"}},
    };
    for (const Case& c : cases) {
        CWalkPath path;
        for (const CWalkPathPoint& point : c.points) {
            path.AddPoint(point.x, point.y, point.flag);
        }
        // Called without Rebuild, so that the control points show the work of this step alone.
        path.RemoveClosePoints();
        EXPECT_EQ(Describe(path.GetControlPoints()), c.left);
    }
}

TEST(CWalkPath, AWalkFromHostileDataStaysBounded) {
    const float huge = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first list has a distance too large for a float, the second holds infinity and NaN, and
    // the third has finite lengths around 1e18, for which a sample per pixel could never be
    // stored.
    for (const std::vector<CWalkPathPoint>& points :
         {std::vector<CWalkPathPoint>{{-huge, 0, 1}, {huge, 0, 1}, {huge, huge, 1}},
          std::vector<CWalkPathPoint>{{0, 0, 1}, {inf, 0, 1}, {nan, 3, 0}, {1e30f, -1e30f, 1}},
          std::vector<CWalkPathPoint>{{0, 0, 1}, {1e18f, 0, 1}, {1e18f, 1e18f, 0}, {0, 0, 1}}}) {
        const CWalkPath path = Rebuilt(points);
        // 1 << 20 is 1048576, and one more is allowed for the closing point.
        EXPECT_LE(path.GetSamples().size(), (size_t{1} << 20) + 1);
        EXPECT_FALSE(path.GetSamples().empty());
        // The place found is not compared, since such input has no useful answer; the call just
        // has to return.
        path.PointAt(0.5f, nullptr);
    }
}

TEST(CWalkPath, TheDebugViewDrawsEachStepThreeTimesInItsDirectionsColour) {
    RecordingApp app;
    PrimitiveRecorder g;
    // Additive beforehand, so that the normal mode found on the recorded lines shows that
    // DebugDraw sets it itself.
    g.SetDrawMode(Lark::Graphics::DrawModeAdditive);
    const CWalkPath path = Rebuilt({{10, 20.5f, 1}, {10, 23.5f, 1}, {12.5f, 23.5f, 1}});
    // Two steps down (the second one across the gap between segments), then one right.
    ASSERT_EQ(Describe(path.GetSamples()),
              (std::vector<std::string>{"10.00,20.50:1", "10.00,21.50:1", "10.00,23.50:1", "12.50,23.50:1"}));
    path.DebugDraw(&g);
    // Four samples make three steps and so nine lines. Ends are truncated to whole pixels, 20.5 to
    // 20 and 12.5 to 12, and each step is drawn in place, then one pixel up, then one pixel down.
    const std::vector<std::vector<float>> expected = {{10, 20, 10, 21}, {10, 19, 10, 20}, {10, 21, 10, 22},
                                                      {10, 21, 10, 23}, {10, 20, 10, 22}, {10, 22, 10, 24},
                                                      {10, 23, 12, 23}, {10, 22, 12, 22}, {10, 24, 12, 24}};
    ASSERT_EQ(g.calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const PrimitiveRecorder::Call& call = g.calls[i];
        EXPECT_EQ(call.what, "line");
        EXPECT_EQ(std::vector<float>({call.x1, call.y1, call.x2, call.y2}), expected[i]) << i;
        // Calls 0 to 5 belong to the two downward steps, direction 1, and the last three to the
        // step right, direction 3.
        const Lark::Color colour = Lark::GetDirectionDebugColor(i < 6 ? 1 : 3);
        EXPECT_EQ(std::vector<int32_t>({call.color.red, call.color.green, call.color.blue}),
                  std::vector<int32_t>({colour.red, colour.green, colour.blue}))
                << i;
        EXPECT_EQ(call.mode, Lark::Graphics::DrawModeNormal);
    }
}

}  // namespace
