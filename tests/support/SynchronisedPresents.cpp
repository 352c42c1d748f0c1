#include "support/SynchronisedPresents.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/window/SdlWindowBackend.h"
#include "platform/window/VerticalBlank.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"

void ExpectSynchronisedPresentsComeAtTheirRate(platform::WindowHandle window, const std::function<bool()>& present) {
    using Clock = std::chrono::steady_clock;
    // The window finds how its display takes the presents within the first of them.
    constexpr size_t kPresents = 24;
    constexpr size_t kTimed = 12;
    const int32_t says = platform::SdlWindowBackend::refreshRateOf(platform::SdlWindowBackend::nativeWindow(*window));
    const int32_t rate = says > 0 ? says : platform::VerticalBlank::kDefaultRate;
    // As a main loop does: a window whose messages were never pumped holds none of its presents.
    platform::Message message;
    while (platform::WindowSystem::current().peekMessage(message, nullptr, platform::PM_REMOVE)) {
    }
    std::vector<Clock::time_point> returns;
    for (size_t i = 0; i < kPresents; ++i) {
        ASSERT_TRUE(present()) << "present " << i;
        returns.push_back(Clock::now());
    }
    std::vector<double> apart;
    for (size_t i = kPresents - kTimed; i < kPresents; ++i) {
        apart.push_back(std::chrono::duration<double>(returns[i] - returns[i - 1]).count());
    }
    std::sort(apart.begin(), apart.end());
    const double median = apart[kTimed / 2];
    const double shortest = apart.front();
    const double presentRate = platform::WindowSystem::current().getPresentRate(window);
    ASSERT_GT(presentRate, 0);
    // A display that waits itself may refresh a little faster than it says; a tenth below its rate
    // is still far from frames shown at once.
    EXPECT_GE(median, 0.9 / rate) << "s from one present to the next; the display says " << says << " Hz";
    // Held once, by the display or by the window, never by both in turn, which would make every
    // present come two refreshes apart (or two and three of a faster display's by turns). A machine
    // busy with other work makes some presents come late, by as long as the test waits for its
    // turn, and never early: the shortest time apart shows a second hold, the median a first.
    EXPECT_GE(median, 0.95 / presentRate) << "s from one present to the next, at " << presentRate << " Hz";
    EXPECT_LE(shortest, 1.5 / presentRate)
            << "s at the least from one present to the next, at " << presentRate << " Hz";
}
