#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system/Clock.h"
#include "platform/window/VerticalBlank.h"
#include "support/ManualClock.h"
#include "support/SimulatedDisplay.h"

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

namespace {

struct Frame {
    int64_t shown = 0;     // when the display showed it
    int64_t released = 0;  // when the present, held or not, came back to its caller
};

// Frames drawn for the given milliseconds by turns, each presented to the display through the
// hold as the window system's back ends present them, with the rate the display says.
std::vector<Frame> PresentThrough(ManualClock& clock, platform::VerticalBlank& blank, SimulatedDisplay& display,
                                  int32_t says, const std::vector<int32_t>& drawing, size_t count) {
    std::vector<Frame> frames;
    for (size_t i = 0; i < count; ++i) {
        clock.advance(drawing[i % drawing.size()]);
        blank.presenting();
        const int64_t shown = display.present();
        blank.hold(says);
        frames.push_back({shown, platform::monotonicNanoseconds()});
    }
    return frames;
}

// The frames from the first one after `from` whose time (shown or released) is further than the
// period from the one before (by more than a nanosecond of rounding), or sooner; as text.
std::string Uneven(const std::vector<Frame>& frames, size_t from, double period, int64_t Frame::*time) {
    std::string uneven;
    for (size_t i = std::max<size_t>(from, 1); i < frames.size(); ++i) {
        const int64_t apart = frames[i].*time - frames[i - 1].*time;
        if (std::abs(static_cast<double>(apart) - period) > 1.0) {
            uneven += " frame " + std::to_string(i) + " " + std::to_string(apart / 1000) + " us after the one before;";
        }
    }
    return uneven;
}

// Presents the display is found within; the frames after them are checked.
constexpr size_t kSettling = 16;
constexpr size_t kFrames = 240;

}  // namespace

// A display that makes presents wait at a steady interval of its own is found within a few of
// them, whatever rate it says: from then on no present is held on top of the display's own wait,
// every refresh shows a frame, and the presents' rate is the display's. Held to the rate it said,
// the frames of such a display came two and three of its refreshes apart by turns, or one was
// dropped now and then where it ran a little faster than it said.
TEST(VerticalBlank, ADisplayThatWaitsItselfIsHeldByNothingElseWhateverRateItSays) {
    const struct {
        const char* what;
        double rate;
        int32_t says;
        std::vector<int32_t> drawing;
        std::vector<int64_t> late;  // ns after a refresh that its presents come back, by turns
    } cases[] = {
            {"144 Hz saying 60", 144, 60, {1}, {0}},
            {"144 Hz saying nothing", 144, 0, {1}, {0}},
            {"144 Hz saying 60, its presents back up to 0.3 ms late", 144, 60, {1}, {0, 300'000, 100'000, 50'000}},
            {"72 Hz saying 60", 72, 60, {1}, {0}},
            {"60.5 Hz saying 60, with heavy frames", 60.5, 60, {13}, {0}},
            {"60.5 Hz saying 60, with frames of varying weight", 60.5, 60, {2, 14, 7}, {0}},
    };
    for (const auto& c : cases) {
        ManualClock clock;
        platform::VerticalBlank blank;
        SimulatedDisplay display = SimulatedDisplay::waiting(c.rate, c.late);
        const std::vector<Frame> frames = PresentThrough(clock, blank, display, c.says, c.drawing, kFrames);
        EXPECT_EQ(Uneven(frames, kSettling, display.getPeriod(), &Frame::shown), "") << c.what;
        EXPECT_NEAR(blank.getPresentRate(), c.rate, c.rate * 1e-3) << c.what;
    }
}

// A display that shows presents at once (Xvfb, a window's own surface) has them held to the rate it
// says, or 60 where it says nothing, however long the drawing or the presents themselves take:
// their returns follow when they were made, never a series of the display's own.
TEST(VerticalBlank, ADisplayThatShowsPresentsAtOnceStaysHeldToItsRate) {
    const struct {
        const char* what;
        int32_t says;
        std::vector<int32_t> drawing;
        std::vector<int64_t> presenting;  // ns by turns
        double rate;
    } cases[] = {
            {"saying 60, frames of varying weight", 60, {1, 9, 4}, {0}, 60},
            {"saying nothing", 0, {2}, {0}, 60},
            {"saying 75, presents taking varying times on a busy server", 75, {3}, {200'000, 3'000'000, 1'000'000}, 75},
            {"saying 60, heavy frames at a steady pace", 60, {12}, {500'000}, 60},
    };
    for (const auto& c : cases) {
        ManualClock clock;
        platform::VerticalBlank blank;
        SimulatedDisplay display = SimulatedDisplay::showingAtOnce(c.presenting);
        const std::vector<Frame> frames = PresentThrough(clock, blank, display, c.says, c.drawing, kFrames);
        const double period = static_cast<double>(1'000'000'000 / static_cast<int64_t>(c.rate));
        EXPECT_EQ(Uneven(frames, 1, period, &Frame::released), "") << c.what;
        EXPECT_EQ(blank.getPresentRate(), c.rate) << c.what;
    }
}

// A window whose presents move to another display (the window dragged there, or vertical sync
// turned off in the driver) takes the new display's pace: from one that does not wait, the very
// first present that comes back sooner than a refresh is held to the rate the display says, so no
// frame comes early; one that waits at another rate is found again, a rate close to the old one
// (within the tolerance of the old series) too, and every refresh of it then shows a frame.
TEST(VerticalBlank, PresentsMovedToAnotherDisplayTakeItsPace) {
    const struct {
        const char* what;
        SimulatedDisplay to;
        int32_t says;
        double rate;
    } cases[] = {
            {"to a display that does not wait, saying 60", SimulatedDisplay::showingAtOnce(), 60, 60},
            {"to a display of 75 Hz saying so", SimulatedDisplay::waiting(75), 75, 75},
            {"to a display of 66 Hz saying 60", SimulatedDisplay::waiting(66), 60, 66},
    };
    for (auto c : cases) {
        ManualClock clock;
        platform::VerticalBlank blank;
        SimulatedDisplay from = SimulatedDisplay::waiting(60);
        const std::vector<Frame> before = PresentThrough(clock, blank, from, 60, {1}, 2 * kSettling);
        ASSERT_NEAR(blank.getPresentRate(), 60, 60e-6) << c.what;
        std::vector<Frame> after = PresentThrough(clock, blank, c.to, c.says, {1}, 3 * kSettling);
        if (c.to.waits()) {
            EXPECT_EQ(Uneven(after, 2 * kSettling, c.to.getPeriod(), &Frame::shown), "") << c.what;
        } else {
            after.insert(after.begin(), before.back());
            EXPECT_EQ(Uneven(after, 1, static_cast<double>(1'000'000'000 / c.says), &Frame::released), "") << c.what;
        }
        EXPECT_NEAR(blank.getPresentRate(), c.rate, c.rate * 1e-6) << c.what;
    }
}

// A window being opened runs no loop yet: its presents are shown at once until its messages are
// pumped, and held from then on, the first of them starting a new series.
TEST(VerticalBlank, PresentsBeforeTheLoopRunsAreNotHeld) {
    ManualClock clock;
    platform::VerticalBlank blank;
    blank.waitForLoop();
    blank.hold(60);
    blank.hold(60);
    blank.hold(60);
    EXPECT_EQ(clock.sleeps(), 0) << "presents made back to back before the loop runs";
    blank.loopRuns();
    clock.advance(1);
    blank.hold(60);
    EXPECT_EQ(clock.sleeps(), 1) << "a present of the loop a millisecond after the last one";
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
