#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/ScreenSamples.h"
#include "e2e/WindowGrab.h"

// The splash pictures as a new player sees them in the game as it ships, on its default settings
// (vertical sync on), on Xvfb, a display that never makes a present wait for its refresh: left
// alone, and clicked through. The screen is sampled from the window's first picture until the
// start cut scene.
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using e2e::Sample;

// The pictures' fill above and below their band, and the band (tools/demo/images.tsv).
const std::vector<Sample> kSplash1 = {{"splash 1 fill, top left", 20, 20, 0x2c4a6e},
                                      {"splash 1 fill, bottom right", 1000, 740, 0x2c4a6e},
                                      {"splash 1 band", 20, 384, 0x162537}};
const std::vector<Sample> kSplash2 = {{"splash 2 fill, top left", 20, 20, 0x3c6e4a},
                                      {"splash 2 fill, bottom right", 1000, 740, 0x3c6e4a},
                                      {"splash 2 band", 20, 384, 0x1e3725}};
// The start cut scene's skip button at the top right.
const std::vector<Sample> kCutScene = {{"cut scene skip button", 910, 16, 0xb05a28}};
// Black where the splash pictures have their fill and their band.
const std::vector<Sample> kBlack = {
        {"black, top left", 20, 20, 0}, {"black, bottom right", 1000, 740, 0}, {"black on the band", 20, 384, 0}};
// Clear of the cut scene's skip button: a click there only shows a phrase whole.
constexpr int32_t kClickX = 330;
constexpr int32_t kClickY = 560;

constexpr auto kSamplePeriod = 200ms;
// Samples further apart than this around a picture's time at full colour cannot bound it.
constexpr auto kLongestGap = 500ms;

struct Shown {
    Clock::time_point at;
    int32_t splash = 0;  // 1 or 2 at full colour, 0 for anything else
};

// Whether the window shows each sample now, read one pixel at a time (a whole picture takes too
// long to read for samples 0.2 s apart on a busy machine).
bool ShowsNow(const e2e::WindowGrab& grab, const std::vector<Sample>& samples) {
    constexpr int32_t kTolerance = 6;
    const auto near = [](uint32_t a, uint32_t b, int32_t shift) {
        return std::abs(static_cast<int32_t>((a >> shift) & 0xFFu) - static_cast<int32_t>((b >> shift) & 0xFFu)) <=
               kTolerance;
    };
    return std::all_of(samples.begin(), samples.end(), [&](const Sample& sample) {
        const std::optional<uint32_t> pixel = grab.Pixel(sample.x, sample.y);
        return pixel.has_value() && near(*pixel, sample.colour, 16) && near(*pixel, sample.colour, 8) &&
               near(*pixel, sample.colour, 0);
    });
}

int32_t SplashAtFullColour(const e2e::WindowGrab& grab) {
    if (ShowsNow(grab, kSplash1)) {
        return 1;
    }
    return ShowsNow(grab, kSplash2) ? 2 : 0;
}

// How long the picture was at full colour: from the last sample before it was seen so to the
// first sample after, the most it can have been. None when it was never seen at full colour, or
// when the samples around it came too far apart to tell.
std::optional<std::chrono::milliseconds> TimeAtFullColour(const std::vector<Shown>& samples, int32_t splash,
                                                          std::string& why) {
    size_t first = samples.size();
    size_t last = samples.size();
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i].splash == splash) {
            first = std::min(first, i);
            last = i;
        }
    }
    if (first == samples.size()) {
        why = "never seen at full colour";
        return std::nullopt;
    }
    if (first == 0 || last + 1 == samples.size()) {
        why = "at full colour at the first or the last sample";
        return std::nullopt;
    }
    const Clock::time_point from = samples[first - 1].at;
    const Clock::time_point to = samples[last + 1].at;
    if (samples[first].at - from > kLongestGap || to - samples[last].at > kLongestGap) {
        why = "the samples around it came too far apart to tell";
        return std::nullopt;
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from);
}

// The first picture shows through the screen fader's fade-in, then stays through its own fade
// (which changes nothing on it) and its 3 s hold: 4 s at full colour; the second fades in from
// black by itself and holds 3 s. Each counts from the moment it is drawn, however the first
// frames went; a game whose updates outran its clock showed them for less.
TEST(SplashHoldDisplay, EachSplashPictureStaysAtFullColourForItsFadeAndHold) {
    ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(VELLMARSH_RELEASE_GAME) / "vellmarsh"))
            << "no shipped game at " << VELLMARSH_RELEASE_GAME << ": ./run-tests builds it, as ./play does";
    e2e::GameInstall install(VELLMARSH_RELEASE_GAME);
    e2e::GameProcess game(install);
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    const e2e::WindowGrab grab(game.window());

    std::vector<Shown> samples;
    const Clock::time_point limit = Clock::now() + 40s;
    Clock::time_point next = Clock::now();
    bool cutScene = false;
    while (!cutScene && Clock::now() < limit) {
        std::this_thread::sleep_until(next);
        next += kSamplePeriod;
        const int32_t splash = SplashAtFullColour(grab);
        samples.push_back({Clock::now(), splash});
        cutScene = splash == 0 && ShowsNow(grab, kCutScene);
    }
    ASSERT_TRUE(cutScene) << "no start cut scene after the splashes";

    const struct {
        int32_t splash;
        std::chrono::milliseconds least;
    } expected[] = {{1, 4000ms}, {2, 3000ms}};
    for (const auto& picture : expected) {
        std::string why;
        const std::optional<std::chrono::milliseconds> held = TimeAtFullColour(samples, picture.splash, why);
        if (!held.has_value() && why == "the samples around it came too far apart to tell") {
            std::printf("Splash %d: %s.\n", static_cast<int>(picture.splash), why.c_str());
            continue;
        }
        ASSERT_TRUE(held.has_value()) << "splash " << picture.splash << ": " << why;
        EXPECT_GE(held->count(), picture.least.count()) << "splash " << picture.splash << " at full colour";
    }
    EXPECT_EQ(game.Quit(), 0) << game.Output();
}

// A new player who clicks from the start, steadily: each click ends the picture it falls on (a
// fade-out under way runs on), so the start cut scene comes while the player still clicks, and no
// stretch of black lasts longer than the fades themselves make: a picture's fade-out and the next
// one's fade-in, 1 s each.
TEST(SplashHoldDisplay, APlayerClickingSteadilyReachesTheCutSceneWithoutLongBlack) {
    ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(VELLMARSH_RELEASE_GAME) / "vellmarsh"))
            << "no shipped game at " << VELLMARSH_RELEASE_GAME << ": ./run-tests builds it, as ./play does";
    constexpr auto kBlackSamplePeriod = 100ms;
    constexpr auto kFades = 2000ms;
    for (const auto period : {300ms, 1500ms}) {
        SCOPED_TRACE("a click every " + std::to_string(period.count()) + " ms");
        e2e::GameInstall install(VELLMARSH_RELEASE_GAME);
        e2e::GameProcess game(install);
        ASSERT_TRUE(game.WaitForWindow()) << game.Output();
        const e2e::WindowGrab grab(game.window());

        const Clock::time_point start = Clock::now();
        const Clock::time_point limit = start + 30s;
        Clock::time_point nextClick = start;
        Clock::time_point nextSample = start;
        bool pictureShown = false;
        std::optional<Clock::time_point> blackFrom;
        Clock::duration longestBlack{};
        bool cutScene = false;
        while (!cutScene && Clock::now() < limit) {
            std::this_thread::sleep_until(std::min(nextClick, nextSample));
            if (Clock::now() >= nextClick) {
                ASSERT_TRUE(game.Click(kClickX, kClickY));
                nextClick += period;
            }
            if (Clock::now() < nextSample) {
                continue;
            }
            nextSample += kBlackSamplePeriod;
            // Black counts from the window's first picture on, and at least from its first sample
            // to its last.
            const bool black = ShowsNow(grab, kBlack);
            pictureShown = pictureShown || !black;
            if (black && pictureShown) {
                const Clock::time_point now = Clock::now();
                blackFrom = blackFrom.value_or(now);
                longestBlack = std::max(longestBlack, now - *blackFrom);
            } else {
                blackFrom.reset();
            }
            cutScene = ShowsNow(grab, kCutScene);
        }
        const auto clicked = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        std::printf("A click every %d ms: %d ms of clicks, black for at most %d ms in a row.\n",
                    static_cast<int>(period.count()), static_cast<int>(clicked.count()),
                    static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(longestBlack).count()));
        EXPECT_TRUE(cutScene) << "no start cut scene after " << clicked.count() << " ms of clicks";
        EXPECT_LE(std::chrono::duration_cast<std::chrono::milliseconds>(longestBlack).count(), kFades.count())
                << "the longest stretch of black";
        EXPECT_EQ(game.Quit(), 0) << game.Output();
    }
}

}  // namespace
