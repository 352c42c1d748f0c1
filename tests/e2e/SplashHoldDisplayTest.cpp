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

constexpr auto kSamplePeriod = 50ms;
// A sample may come a little after its time on a busy machine; a run whose samples around a
// picture's changes to and from full colour came later than this could not be sampled, and runs
// again.
constexpr auto kLatestSample = 10ms;
// The game shows a change at its next frame: its presents are held to the display's refresh,
// 60 a second on Xvfb, which says none.
constexpr auto kFrame = 17ms;
constexpr int32_t kRuns = 3;

struct Shown {
    Clock::time_point due;  // when the sample was to be taken
    Clock::time_point at;   // when it was
    int32_t splash = 0;     // 1 or 2 at full colour, 0 for anything else
};

// Whether the window shows each sample now, exactly, read one pixel at a time (a whole picture takes
// too long to read for samples 50 ms apart on a busy machine). A picture fading in or out is darker
// by at least one level: the fades' last steps leave the brightest channel a level below its colour.
bool ShowsNow(const e2e::WindowGrab& grab, const std::vector<Sample>& samples) {
    return std::all_of(samples.begin(), samples.end(), [&](const Sample& sample) {
        const std::optional<uint32_t> pixel = grab.Pixel(sample.x, sample.y);
        return pixel.has_value() && *pixel == sample.colour;
    });
}

int32_t SplashAtFullColour(const e2e::WindowGrab& grab) {
    if (ShowsNow(grab, kSplash1)) {
        return 1;
    }
    return ShowsNow(grab, kSplash2) ? 2 : 0;
}

// How long a picture was seen at full colour: from the first sample that saw it so to the last.
// Or why the samples cannot tell: a picture never seen at full colour is a fault of the game; one
// seen so at the first or the last sample, or samples late around its changes, make a run that
// could not be sampled.
struct Span {
    enum class Told { yes, notSampled, neverSeen };
    Told told = Told::yes;
    std::chrono::milliseconds seen{0};
    std::string why;
};

Span TimeAtFullColour(const std::vector<Shown>& samples, int32_t splash) {
    size_t first = samples.size();
    size_t last = samples.size();
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i].splash == splash) {
            first = std::min(first, i);
            last = i;
        }
    }
    if (first == samples.size()) {
        return Span{Span::Told::neverSeen, 0ms, "never seen at full colour"};
    }
    if (first == 0 || last + 1 == samples.size()) {
        return Span{Span::Told::notSampled, 0ms, "at full colour at the first or the last sample"};
    }
    for (const size_t around : {first - 1, first, last, last + 1}) {
        if (samples[around].at - samples[around].due > kLatestSample) {
            return Span{Span::Told::notSampled, 0ms, "a sample around its changes came late"};
        }
    }
    return Span{Span::Told::yes,
                std::chrono::duration_cast<std::chrono::milliseconds>(samples[last].at - samples[first].at), ""};
}

// One new player's start, sampled until the start cut scene shows.
std::vector<Shown> SampleTheSplashes(const e2e::GameProcess& game, bool& cutScene) {
    const e2e::WindowGrab grab(game.window());
    std::vector<Shown> samples;
    const Clock::time_point limit = Clock::now() + 40s;
    Clock::time_point next = Clock::now();
    cutScene = false;
    while (!cutScene && Clock::now() < limit) {
        std::this_thread::sleep_until(next);
        const Clock::time_point at = Clock::now();
        const int32_t splash = SplashAtFullColour(grab);
        samples.push_back({next, at, splash});
        next += kSamplePeriod;
        cutScene = splash == 0 && ShowsNow(grab, kCutScene);
    }
    return samples;
}

// The first picture shows through the screen fader's fade-in, then stays through its own fade
// (which changes nothing on it) and its 3 s hold: 4 s at full colour; the second fades in from
// black by itself and holds 3 s. Each counts from the moment it is drawn, however the first
// frames went. Sampled every 50 ms, the time a picture is seen at full colour falls within one
// sample and one frame of its time, either way: a game whose updates outran its clock showed the
// pictures for less, one whose updates lagged it for more.
TEST(SplashHoldDisplay, EachSplashPictureStaysAtFullColourForItsFadeAndHold) {
    ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(VELLMARSH_RELEASE_GAME) / "vellmarsh"))
            << "no shipped game at " << VELLMARSH_RELEASE_GAME << ": ./run-tests builds it, as ./play does";
    const struct {
        int32_t splash;
        std::chrono::milliseconds time;
    } expected[] = {{1, 4000ms}, {2, 3000ms}};
    std::string unsampled;
    for (int32_t run = 1; run <= kRuns; ++run) {
        // A new player each time: a returning one sees no splashes.
        e2e::GameInstall install(VELLMARSH_RELEASE_GAME);
        e2e::GameProcess game(install);
        ASSERT_TRUE(game.WaitForWindow()) << game.Output();
        bool cutScene = false;
        const std::vector<Shown> samples = SampleTheSplashes(game, cutScene);
        ASSERT_TRUE(cutScene) << "no start cut scene after the splashes";
        EXPECT_EQ(game.Quit(), 0) << game.Output();

        std::vector<Span> spans;
        for (const auto& picture : expected) {
            spans.push_back(TimeAtFullColour(samples, picture.splash));
            ASSERT_NE(spans.back().told, Span::Told::neverSeen)
                    << "splash " << picture.splash << ": " << spans.back().why;
        }
        const auto untold = std::find_if(spans.begin(), spans.end(),
                                         [](const Span& span) { return span.told == Span::Told::notSampled; });
        if (untold != spans.end()) {
            unsampled += "run " + std::to_string(run) + ": " + untold->why + "; ";
            continue;
        }
        const auto within = std::chrono::duration_cast<std::chrono::milliseconds>(kSamplePeriod + kFrame);
        for (size_t i = 0; i < spans.size(); ++i) {
            const std::string seen = "splash " + std::to_string(expected[i].splash) + " seen at full colour for " +
                                     std::to_string(spans[i].seen.count()) + " ms";
            EXPECT_GE(spans[i].seen, expected[i].time - within) << seen;
            EXPECT_LE(spans[i].seen, expected[i].time + within) << seen;
        }
        return;
    }
    FAIL() << "no run could be sampled: " << unsampled;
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
