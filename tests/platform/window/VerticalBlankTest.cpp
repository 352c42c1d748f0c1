#include <cstdint>
#include <string>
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
