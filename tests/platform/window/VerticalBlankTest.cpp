#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system/Clock.h"
#include "platform/window/VerticalBlank.h"
#include "support/ManualClock.h"

namespace vertical_blank_test {

namespace {

constexpr int64_t kMillisecond = 1'000'000;

// Presents the given time apart (ms of drawing before each), held at the rate; the clock readings
// (ns from the first present) after each.
std::vector<int64_t> PresentTimes(int32_t rate, const std::vector<int32_t>& drawing) {
    ManualClock clock;
    platform::VerticalBlank blank;
    const int64_t start = platform::monotonicNanoseconds();
    std::vector<int64_t> shown;
    for (const int32_t milliseconds : drawing) {
        clock.advance(milliseconds);
        blank.hold(rate);
        shown.push_back(platform::monotonicNanoseconds() - start);
    }
    return shown;
}

}  // namespace

// A display that gives no vertical sync shows a present at once; held, presents that ask for it
// come a refresh apart, on a steady series of refreshes, and a present that comes late is shown
// at once and starts a new series.
TEST(VerticalBlank, HoldsEachPresentUntilTheNextRefresh) {
    const int64_t period60 = 1'000'000'000 / 60;
    const struct {
        const char* what;
        int32_t rate;
        std::vector<int32_t> drawing;
        std::vector<int64_t> shown;
    } cases[] = {
            {"the first present at once, then a refresh apart", 60, {0, 2, 5}, {0, period60, 2 * period60}},
            {"a display that does not say its rate counts as 60 Hz", 0, {0, 1}, {0, period60}},
            {"120 Hz", 120, {0, 1, 1}, {0, period60 / 2, 2 * (period60 / 2)}},
            {"drawing time counts towards the refresh", 60, {0, 10}, {0, period60}},
            {"a late present at once, and the series starts from it",
             60,
             {0, 30, 1},
             {0, 30 * kMillisecond, 30 * kMillisecond + period60}},
            {"presents made at once wait a refresh each", 60, {0, 0, 0}, {0, period60, 2 * period60}},
            {"a present after its refresh is not held further", 60, {0, 17}, {0, 17 * kMillisecond}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PresentTimes(c.rate, c.drawing), c.shown) << c.what;
    }
}

// A display that does wait for its refresh holds the present itself: such a present is not held
// again and starts the series, so a display whose refreshes come a little faster than it says is
// never held past one of them. A present that came back almost at once, or that took as long but
// came back well before the refresh (a busy display server), is held as before.
TEST(VerticalBlank, APresentThatWaitedItselfIsNotHeldAgain) {
    const int64_t period60 = 1'000'000'000 / 60;
    const struct {
        const char* what;
        // Milliseconds of drawing, then of the present itself, for each present.
        std::vector<std::pair<int32_t, int32_t>> frames;
        std::vector<int64_t> shown;
    } cases[] = {
            {"refreshes every 16 ms on a display that says 60 Hz",
             {{0, 0}, {10, 6}, {10, 6}},
             {0, 16 * kMillisecond, 32 * kMillisecond}},
            {"a present that waited a quarter of a refresh, just short of the next",
             {{0, 0}, {8, 5}},
             {0, 13 * kMillisecond}},
            {"a present that waited as long on a busy server, well before the next", {{0, 0}, {1, 5}}, {0, period60}},
            {"a present that came back almost at once", {{0, 0}, {10, 3}}, {0, period60}},
    };
    for (const auto& c : cases) {
        ManualClock clock;
        platform::VerticalBlank blank;
        const int64_t start = platform::monotonicNanoseconds();
        std::vector<int64_t> shown;
        for (const auto& [drawing, presenting] : c.frames) {
            clock.advance(drawing);
            blank.presenting();
            clock.advance(presenting);
            blank.hold(60);
            shown.push_back(platform::monotonicNanoseconds() - start);
        }
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

TEST(VerticalBlank, APresentThatDoesNotWaitEndsTheSeries) {
    ManualClock clock;
    platform::VerticalBlank blank;
    blank.hold(60);
    clock.advance(1);
    blank.forget();
    const int64_t before = platform::monotonicNanoseconds();
    blank.hold(60);
    EXPECT_EQ(platform::monotonicNanoseconds(), before) << "the next present that waits starts a new series";
    EXPECT_EQ(clock.sleptMilliseconds(), 0);
}

}  // namespace vertical_blank_test
