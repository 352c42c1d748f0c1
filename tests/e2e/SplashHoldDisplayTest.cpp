#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/ScreenSamples.h"
#include "e2e/WindowGrab.h"

// The splash pictures as a new player sees them in the game as it ships, on its default settings
// (vertical sync on), on Xvfb, a display that never makes a present wait for its refresh: left
// alone, and clicked through. Their times are judged by the game's own clock, from the lines its
// timed log writes as each picture fades in, reaches full colour and fades out (the count of
// updates, 10 ms each, and the milliseconds since the game started); the screen, sampled from the
// window's first picture until the start cut scene, confirms what the lines say it shows. A machine
// busy with other work makes the samples and the game's frames come late, which neither changes.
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
constexpr const char* kCutSceneOpened = "Board: data/cut_scenes/start_cut_scene/start_cut_scene.xml opened";

constexpr auto kSamplePeriod = 50ms;
// The game's clock steps 10 ms an update.
constexpr double kUpdateMs = 10;
// The times the pictures are held to, either way: one sample and one frame of the display's
// refresh, which the screen showed them within.
constexpr double kWithinMs = 50 + 17;

// What a sample of the screen saw, and when: from just before it was asked for to just after it
// came, on the clock of the game's log.
enum class Seen { splash1, splash2, black, cutScene, other };

struct Shown {
    double from = 0;
    double to = 0;
    Seen seen = Seen::other;
};

// A splash line of the game's log: "Splash: picture 2 at full colour at update 812 (8160.0 ms of the
// application clock)", written at ms since the start.
struct Change {
    int32_t picture = 0;
    std::string phase;
    uint32_t update = 0;
    double clock = 0;
    double ms = 0;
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

Seen WhatShows(const e2e::WindowGrab& grab) {
    if (ShowsNow(grab, kSplash1)) {
        return Seen::splash1;
    }
    if (ShowsNow(grab, kSplash2)) {
        return Seen::splash2;
    }
    if (ShowsNow(grab, kBlack)) {
        return Seen::black;
    }
    return ShowsNow(grab, kCutScene) ? Seen::cutScene : Seen::other;
}

// The game's clock of its log against the test's own: the log's milliseconds at a time point.
class LogClock {
public:
    explicit LogClock(const e2e::GameProcess& game) : start(Clock::now()), atStart(game.LogClock().value_or(-1)) {}
    bool Known() const { return atStart >= 0; }
    double At(Clock::time_point at) const {
        return atStart + std::chrono::duration<double, std::milli>(at - start).count();
    }

private:
    const Clock::time_point start;
    const double atStart;
};

// The screen sampled every period from now until the start cut scene shows, and the game's clock
// of each sample; clicks every click period, when given, from the game's first frame on, as a
// player clicks who sees the first picture.
std::vector<Shown> SampleUntilTheCutScene(const e2e::GameProcess& game, std::chrono::milliseconds samplePeriod,
                                          std::optional<std::chrono::milliseconds> clickPeriod = std::nullopt) {
    if (clickPeriod.has_value()) {
        EXPECT_TRUE(game.WaitForLog({e2e::kFirstUpdatedFrame}).has_value()) << "no first frame";
    }
    const e2e::WindowGrab grab(game.window());
    const LogClock clock(game);
    EXPECT_TRUE(clock.Known()) << "the game's start cannot be read";
    std::vector<Shown> samples;
    const Clock::time_point ceiling = Clock::now() + e2e::kHangCeiling;
    Clock::time_point nextSample = Clock::now();
    Clock::time_point nextClick = nextSample;
    while (Clock::now() < ceiling && (samples.empty() || samples.back().seen != Seen::cutScene)) {
        std::this_thread::sleep_until(clickPeriod.has_value() ? std::min(nextSample, nextClick) : nextSample);
        if (clickPeriod.has_value() && Clock::now() >= nextClick) {
            EXPECT_TRUE(game.Click(kClickX, kClickY));
            nextClick += *clickPeriod;
        }
        if (Clock::now() < nextSample) {
            continue;
        }
        nextSample += samplePeriod;
        const double from = clock.At(Clock::now());
        const Seen seen = WhatShows(grab);
        samples.push_back({from, clock.At(Clock::now()), seen});
    }
    return samples;
}

std::vector<Change> SplashChanges(const std::vector<e2e::LogLine>& log) {
    constexpr std::string_view kSplash = "Splash: picture ";
    constexpr std::string_view kAt = " at update ";
    std::vector<Change> changes;
    for (const e2e::LogLine& line : log) {
        const size_t at = line.text.rfind(kAt);
        if (line.text.rfind(kSplash, 0) != 0 || at == std::string::npos) {
            continue;
        }
        char* end = nullptr;
        const long picture = std::strtol(line.text.c_str() + kSplash.size(), &end, 10);
        if (end == nullptr || *end != ' ') {
            continue;
        }
        const auto phaseStart = static_cast<size_t>(end + 1 - line.text.c_str());
        const std::string phase = line.text.substr(phaseStart, at - phaseStart);
        char* afterUpdate = nullptr;
        const auto update = static_cast<uint32_t>(std::strtoul(line.text.c_str() + at + kAt.size(), &afterUpdate, 10));
        const double clock = *afterUpdate == ' ' ? std::strtod(afterUpdate + 2, nullptr) : -1;
        changes.push_back({static_cast<int32_t>(picture), phase, update, clock, line.ms});
    }
    return changes;
}

std::string Describe(const std::vector<Change>& changes) {
    std::string text;
    for (const Change& change : changes) {
        text += "picture " + std::to_string(change.picture) + " " + change.phase + " at update " +
                std::to_string(change.update) + ", " + std::to_string(change.clock) + " ms of the clock, " +
                std::to_string(change.ms) + " ms since the start\n";
    }
    return text;
}

// When the log says the cut scene was opened; the end of the log when it does not.
double CutSceneOpened(const std::vector<e2e::LogLine>& log) {
    for (const e2e::LogLine& line : log) {
        if (line.text == kCutSceneOpened) {
            return line.ms;
        }
    }
    return log.empty() ? 0 : log.back().ms;
}

// The first picture shows through the screen fader's fade-in, then stays through its own fade
// (which changes nothing on it) and its 3 s hold: 4 s at full colour; the second fades in from
// black by itself and holds 3 s. By the game's clock each holds for its time within one sample and
// one frame: a game whose picture changes came early showed them for less, late for more. The
// clock itself keeps to real time: it does not run ahead of the milliseconds since the start (a
// busy machine holds the game back, never forward). The screen shows each picture at full colour
// between the lines that say so, and never before its fade-in or after its fade-out has passed.
TEST(SplashHoldDisplay, EachSplashPictureStaysAtFullColourForItsFadeAndHold) {
    ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(VELLMARSH_RELEASE_GAME) / "vellmarsh"))
            << "no shipped game at " << VELLMARSH_RELEASE_GAME << ": ./run-tests builds it, as ./play does";
    // A new player: a returning one sees no splashes.
    e2e::GameInstall install(VELLMARSH_RELEASE_GAME);
    e2e::GameProcess game(install);
    ASSERT_TRUE(game.HasTimedLog());
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    const std::vector<Shown> samples = SampleUntilTheCutScene(game, kSamplePeriod);
    ASSERT_FALSE(samples.empty());
    ASSERT_EQ(samples.back().seen, Seen::cutScene) << "no start cut scene after the splashes";
    EXPECT_EQ(game.Quit(), 0) << game.Output();

    const std::vector<e2e::LogLine> log = game.Log();
    const std::vector<Change> changes = SplashChanges(log);
    const std::vector<std::pair<int32_t, std::string>> expected = {{1, "fading in"},      {1, "at full colour"},
                                                                   {1, "fading out"},     {2, "fading in"},
                                                                   {2, "at full colour"}, {2, "fading out"}};
    ASSERT_EQ(changes.size(), expected.size()) << Describe(changes);
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(changes[i].picture, expected[i].first) << Describe(changes);
        ASSERT_EQ(changes[i].phase, expected[i].second) << Describe(changes);
    }
    const double cutScene = CutSceneOpened(log);

    const struct {
        Seen seen;
        double ms;
        // The changes of the picture: fading in, at full colour, fading out; and the time it is
        // certainly gone from the screen (the next picture's fade-in, or the cut scene opened after
        // the screen fader's fade to black).
        const Change* fadingIn;
        const Change* fullColour;
        const Change* fadingOut;
        double gone;
    } pictures[] = {{Seen::splash1, 4000, &changes[0], &changes[1], &changes[2], changes[3].ms},
                    {Seen::splash2, 3000, &changes[3], &changes[4], &changes[5], cutScene}};
    for (const auto& picture : pictures) {
        const int32_t number = picture.fullColour->picture;
        SCOPED_TRACE("splash " + std::to_string(number));
        const double held = (static_cast<double>(picture.fadingOut->update) - picture.fullColour->update) * kUpdateMs;
        std::printf(
                "Splash %d at full colour for %.0f ms by the game's updates, %.0f ms of the application clock, "
                "%.0f ms since the start.\n",
                static_cast<int>(number), held, picture.fadingOut->clock - picture.fullColour->clock,
                picture.fadingOut->ms - picture.fullColour->ms);
        EXPECT_GE(held, picture.ms - kWithinMs) << "ms at full colour by the game's clock";
        EXPECT_LE(held, picture.ms + kWithinMs) << "ms at full colour by the game's clock";
        size_t between = 0;
        for (const Shown& sample : samples) {
            if (sample.seen != picture.seen) {
                continue;
            }
            between += sample.from >= picture.fullColour->ms && sample.to <= picture.fadingOut->ms ? 1 : 0;
            EXPECT_GE(sample.to, picture.fadingIn->ms) << "seen at full colour before its fade-in";
            EXPECT_LE(sample.from, picture.gone) << "seen at full colour after its fade-out";
        }
        EXPECT_GT(between, 0u) << "never seen at full colour while the log says it is";
    }
    // From the first picture at full colour to the cut scene asked for, the updates do not run ahead of
    // the application clock, which follows the engine's (only ever dropping time, where a stall is
    // longer than it takes in one reading).
    const double byTheGame = (static_cast<double>(changes[5].update) - changes[1].update) * kUpdateMs;
    EXPECT_LE(byTheGame, changes[5].clock - changes[1].clock + kWithinMs)
            << "ms by the game's updates against ms of the application clock: the game ran ahead of time\n"
            << Describe(changes);
}

// A new player who clicks from the start, steadily: each click ends the picture it falls on (a
// fade-out under way runs on), so the start cut scene comes while the player still clicks, and
// black lasts no longer than the fades themselves make it: each fade-out runs its one second of
// the game's clock to the next picture however often the clicks come, and the screen is black
// only while the log says a fade or the switch to the cut scene is under way.
TEST(SplashHoldDisplay, APlayerClickingSteadilyReachesTheCutSceneWithoutLongBlack) {
    ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(VELLMARSH_RELEASE_GAME) / "vellmarsh"))
            << "no shipped game at " << VELLMARSH_RELEASE_GAME << ": ./run-tests builds it, as ./play does";
    // A fade takes 100 steps of 0.01, which single-precision sums make 101.
    constexpr uint32_t kFadeUpdates = 101;
    for (const auto period : {300ms, 1500ms}) {
        SCOPED_TRACE("a click every " + std::to_string(period.count()) + " ms");
        e2e::GameInstall install(VELLMARSH_RELEASE_GAME);
        e2e::GameProcess game(install);
        ASSERT_TRUE(game.HasTimedLog());
        ASSERT_TRUE(game.WaitForWindow()) << game.Output();
        const std::vector<Shown> samples = SampleUntilTheCutScene(game, 100ms, period);
        ASSERT_FALSE(samples.empty());
        EXPECT_EQ(samples.back().seen, Seen::cutScene) << "no start cut scene while the player clicks";
        EXPECT_EQ(game.Quit(), 0) << game.Output();

        const std::vector<e2e::LogLine> log = game.Log();
        const std::vector<Change> changes = SplashChanges(log);
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes.back().picture, 2) << Describe(changes);
        EXPECT_EQ(changes.back().phase, "fading out") << Describe(changes);
        size_t blackSamples = 0;
        for (size_t i = 0; i + 1 < changes.size(); ++i) {
            const Change& change = changes[i];
            const Change& next = changes[i + 1];
            if (change.phase == "fading out") {
                EXPECT_EQ(next.picture, change.picture + 1) << Describe(changes);
                EXPECT_LE(next.update - change.update, kFadeUpdates)
                        << "updates of picture " << change.picture << "'s fade-out\n"
                        << Describe(changes);
                continue;
            }
            if (change.phase != "at full colour") {
                continue;
            }
            // At full colour until the next change: no black then.
            for (const Shown& sample : samples) {
                if (sample.seen == Seen::black && sample.from >= change.ms && sample.to <= next.ms) {
                    ++blackSamples;
                }
            }
        }
        EXPECT_EQ(blackSamples, 0u) << "samples saw black while a picture was at full colour\n" << Describe(changes);
        const auto black = std::count_if(samples.begin(), samples.end(),
                                         [](const Shown& sample) { return sample.seen == Seen::black; });
        std::printf("A click every %d ms: %d samples, %d of them black; %d splash changes.\n",
                    static_cast<int>(period.count()), static_cast<int>(samples.size()), static_cast<int>(black),
                    static_cast<int>(changes.size()));
    }
}

}  // namespace
