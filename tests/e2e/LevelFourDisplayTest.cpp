#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/LevelFourScreen.h"
#include "e2e/LevelWinSteps.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/ScreenSamples.h"
#include "e2e/Screenshot.h"
#include "e2e/WindowGrab.h"

namespace level_four_display_test {

// The demo's fourth level played with the real mouse by a returning player, as the real game
// under Xvfb: the trees chopped for the wood goal and, meanwhile, the supply plane called as soon
// as it is ready, whose parcel opens into two lots of coal, the scarcest resource, which the coal
// counter shows; the rain darkening the burnt forest and the rainbow after it; then the water
// pump built and worked by both workers until the four fires are out and the level is won. The
// ability introductions that open on the way are skipped as they come.
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using e2e::Sample;
using e2e::ScreenPoint;
using e2e::Screenshot;

constexpr int32_t kRestX = 20;
constexpr int32_t kRestY = 200;
// The game draws few frames a second under the sanitizers beside other tests, and a level acts
// on what its last update found under the pointer: the pointer rests long enough for that.
constexpr std::chrono::milliseconds kDwell{600};
// The story's skip button, below the left of its box.
const Sample kStorySkipButton{"the story's skip button", e2e::kDialogSkip.x, e2e::kDialogSkip.y, 0xb05a28};
// The goal list: goal i's box filled at (15, 688 + 20 i) once it is done.
const Sample kWoodGoalDone{"wood goal done", 15, 708, 0x40a040};
// What the mouse presses: the two pine trees, the pump's building place, the add worker button.
constexpr ScreenPoint kTrees[] = {{300, 190}, {420, 560}};
constexpr ScreenPoint kPump{520, 360};
constexpr ScreenPoint kAddWorker{690, 715};
const Sample kAddWorkerEnabled{"add worker button", 660, 695, 0x3a8a3a};
// Drops on the ground: gold, food, wood and coal.
const std::vector<uint32_t> kDrops = {0xe0b020, 0xc03030, 0x8a5a2a, 0x404040};
// The rainbow shows for two seconds, some seconds after the rain: once the rain has gone the
// player only watches for this long of the game's clock, or until it shows.
constexpr auto kRainbowWatch = 20s;

// The rainbow's pixels read many times a second, on a connection of the watch's own, once the rain
// has shown: the rainbow fades in and out within two seconds of the game's clock, which on a busy
// machine can go by between two whole screenshots and the presses around them.
class RainbowWatch {
public:
    explicit RainbowWatch(const std::string& window)
        : grab(window), watcher([this](std::stop_token stop) { Run(stop); }) {}

    void RainSeen() { rain = true; }
    bool Seen() const { return seen; }

private:
    void Run(const std::stop_token& stop) {
        while (!stop.stop_requested() && !seen) {
            if (rain) {
                seen = ShowsNow();
            }
            std::this_thread::sleep_for(20ms);
        }
    }

    bool ShowsNow() const {
        e2e::RainbowPixels pixels{};
        for (size_t sample = 0; sample < pixels.size(); ++sample) {
            const std::optional<uint32_t> pixel =
                    grab.Pixel(e2e::kRainbowSamples[sample].x, e2e::kRainbowSamples[sample].y);
            if (!pixel.has_value()) {
                return false;
            }
            pixels[sample] = *pixel;
        }
        return e2e::ShowsRainbow(pixels);
    }

    const e2e::WindowGrab grab;
    std::atomic<bool> rain = false;
    std::atomic<bool> seen = false;
    // Last: the thread ends before the members it reads go.
    std::jthread watcher;
};

// What the player has seen of the level so far, from every screenshot taken while playing.
struct Sights {
    bool dry = false;
    int32_t rainShots = 0;
    bool darkAfterDry = false;
    // From the rain's end, the time the player only watches for the rainbow.
    std::optional<e2e::GameDeadline> rainbowWatch;
    bool rainbow = false;
    bool plane = false;
    bool parcel = false;
    bool pumpBuilt = false;
    bool twoWorkers = false;
    bool fireOut[e2e::kLevelFourFires] = {};
    // A fire out before the pump stands.
    bool fireOutUnpumped = false;
};

class LevelFourDisplay : public testing::Test {
protected:
    // A press on the level's objects, where the pointer rests long enough; buttons take a press
    // at once.
    void Press(const ScreenPoint& at) { e2e::ClickAndLeave(*game, at.x, at.y, kRestX, kRestY, kDwell); }
    void PressButton(const ScreenPoint& at) { e2e::ClickAndLeave(*game, at.x, at.y, kRestX, kRestY); }

    void Look(const Screenshot& shot) {
        // The rainbow, after the rain, stands clear of every dialog.
        seen.rainbow = seen.rainbow || (seen.rainShots > 0 && (e2e::ShowsRainbow(shot) || rainbow->Seen()));
        if (e2e::ShowsDialogTrace(shot)) {
            return;
        }
        seen.dry = seen.dry || e2e::ShowsDryBackdrop(shot);
        if (e2e::ShowsRainShade(shot)) {
            ++seen.rainShots;
            seen.darkAfterDry = seen.darkAfterDry || seen.dry;
            rainbow->RainSeen();
        } else if (seen.rainShots > 0 && !seen.rainbowWatch.has_value() && e2e::ShowsDryBackdrop(shot)) {
            seen.rainbowWatch.emplace(*game, kRainbowWatch);
        }
        // The plane and its parcel are looked for only once called: nothing else of their
        // colours shows over the level.
        if (planeCalled) {
            seen.plane = seen.plane || e2e::FindPlane(shot).has_value();
            seen.parcel = seen.parcel || e2e::FindParcel(shot).has_value();
        }
        seen.pumpBuilt = seen.pumpBuilt || e2e::ShowsPumpBuilt(shot);
        seen.twoWorkers = seen.twoWorkers || e2e::ShowsTwoWorkersPumping(shot);
        for (int32_t fire = 0; fire < e2e::kLevelFourFires; ++fire) {
            const bool out = e2e::ShowsFireOut(shot, fire);
            seen.fireOut[fire] = seen.fireOut[fire] || out;
            seen.fireOutUnpumped = seen.fireOutUnpumped || (out && !seen.pumpBuilt);
        }
    }

    bool AllFiresOut() const {
        return std::all_of(std::begin(seen.fireOut), std::end(seen.fireOut), [](bool out) { return out; });
    }

    // Between the rain's end and the rainbow the player only watches.
    bool WatchingForTheRainbow() const {
        return seen.rainbowWatch.has_value() && !seen.rainbow && !seen.rainbowWatch->Passed();
    }

    // Until the check holds on a screenshot: every screenshot is looked at; a dialog that opens is
    // skipped; otherwise the action runs with the screenshot (the presses a player makes on what
    // shows), and the pointer passes over a drop lying in the field. False when the limit passes
    // first; the last screenshot is then kept under the name.
    bool PlayUntil(const std::function<bool(const Screenshot&)>& check,
                   const std::function<void(const Screenshot&)>& action, std::chrono::seconds limit,
                   const std::string& name) {
        const e2e::GameDeadline deadline(*game, limit);
        auto nextSkip = Clock::now();
        std::optional<Screenshot> last;
        while (!deadline.Passed()) {
            std::optional<Screenshot> shot = grab->Take();
            if (!shot.has_value()) {
                std::this_thread::sleep_for(200ms);
                continue;
            }
            Look(*shot);
            if (check(*shot)) {
                return true;
            }
            const Screenshot& now = *shot;
            if (e2e::ShowsDialogBox(now)) {
                if (Clock::now() >= nextSkip) {
                    PressButton(e2e::kDialogSkip);
                    nextSkip = Clock::now() + 1s;
                }
            } else if (!WatchingForTheRainbow()) {
                action(now);
                if (const std::optional<ScreenPoint> drop = e2e::FindDisc(now, kDrops)) {
                    game->MovePointer(kRestX, kRestY);
                    game->MovePointer(drop->x, drop->y);
                    std::this_thread::sleep_for(100ms);
                }
            }
            last = std::move(shot);
            std::this_thread::sleep_for(50ms);
        }
        if (last.has_value()) {
            last->Save(testing::TempDir() + name + ".ppm");
        }
        std::cout << "The game's log ends:\n" << game->LogEnd();
        return false;
    }

    // An action that presses the point at most once every interval while the condition holds on
    // the screen.
    std::function<void(const Screenshot&)> PressWhile(const ScreenPoint& at,
                                                      const std::function<bool(const Screenshot&)>& condition,
                                                      std::chrono::seconds interval) {
        auto next = std::make_shared<Clock::time_point>(Clock::now());
        return [this, at, condition, interval, next](const Screenshot& shot) {
            if (Clock::now() >= *next && condition(shot)) {
                Press(at);
                *next = Clock::now() + interval;
            }
        };
    }

    e2e::GameInstall install;
    std::unique_ptr<e2e::GameProcess> game;
    std::unique_ptr<e2e::WindowGrab> grab;
    std::unique_ptr<RainbowWatch> rainbow;
    Sights seen;
    bool planeCalled = false;
};

TEST_F(LevelFourDisplay, TheRainThePlaneAndThePumpWorkedByTwoPutTheFireOut) {
    e2e::GameOptions options;
    options.limit = 280s;
    const auto storyShown = [](const Screenshot& s) {
        return e2e::Shows(s, {kStorySkipButton});
    };
    ASSERT_NO_FATAL_FAILURE(e2e::StartOnLevel(install, game, 4, {0, 1, 2, 3}, storyShown, kRestX, kRestY,
                                              "level_4_story.ppm", options));
    grab = std::make_unique<e2e::WindowGrab>(game->window());
    ASSERT_TRUE(grab->Take().has_value()) << "the game's window cannot be read";
    rainbow = std::make_unique<RainbowWatch>(game->window());

    // The story is skipped; the level shows its four fires burning.
    PressButton(e2e::kDialogSkip);
    const auto burning = [](const Screenshot& s) {
        for (int32_t fire = 0; fire < e2e::kLevelFourFires; ++fire) {
            if (!e2e::ShowsFireBurning(s, fire)) {
                return false;
            }
        }
        return !e2e::ShowsDialogTrace(s);
    };
    const auto nothing = [](const Screenshot&) {
    };
    ASSERT_TRUE(PlayUntil(burning, nothing, 30s, "level_4_fires")) << "the fires do not show";
    const std::optional<Screenshot> opened = grab->Take();
    ASSERT_TRUE(opened.has_value());
    const int32_t coalFigures = e2e::CoalFiguresWidth(*opened);
    EXPECT_GT(coalFigures, 0) << "the coal counter shows no figure";

    // Both trees are chopped for the wood goal (pressed again while it is not done), and the
    // supply plane is called as soon as its button is ready: it flies over and drops its parcel,
    // which opens into two lots of coal; picked up, they make the coal counter's figure two wide.
    const auto woodDone = [](const Screenshot& s) {
        return e2e::Shows(s, {kWoodGoalDone});
    };
    auto nextChop = Clock::now();
    const auto chopAndCall = [&](const Screenshot& s) {
        if (!planeCalled && e2e::ShowsSupplyDropReady(s)) {
            PressButton(e2e::kSupplyDropButton);
            planeCalled = true;
        } else if (Clock::now() >= nextChop && !woodDone(s)) {
            for (const ScreenPoint& tree : kTrees) {
                Press(tree);
            }
            nextChop = Clock::now() + 30s;
        }
    };
    const auto twoLots = [&](const Screenshot& s) {
        return !e2e::ShowsDialogTrace(s) && e2e::CoalFiguresWidth(s) > coalFigures * 3 / 2;
    };
    bool coalSeen = false;
    const auto woodAndCoal = [&](const Screenshot& s) {
        coalSeen = coalSeen || (planeCalled && twoLots(s));
        return coalSeen && woodDone(s);
    };
    ASSERT_TRUE(PlayUntil(woodAndCoal, chopAndCall, 150s, "level_4_wood_and_coal"))
            << "plane called " << planeCalled << ", two lots of coal " << coalSeen;
    EXPECT_TRUE(seen.plane) << "the plane does not show";
    EXPECT_TRUE(seen.parcel) << "the parcel does not show";

    // The rain has come by now, or comes: it darkens the dry backdrop, and the rainbow follows it.
    const auto rainAndRainbow = [&](const Screenshot&) {
        return seen.darkAfterDry && seen.rainShots >= 2 && seen.rainbow;
    };
    ASSERT_TRUE(PlayUntil(rainAndRainbow, nothing, 60s, "level_4_rain"))
            << "dry " << seen.dry << ", rain shots " << seen.rainShots << ", rainbow " << seen.rainbow;

    // The pump is built, and both workers sent in: the fires go out and the level is won.
    ASSERT_TRUE(PlayUntil(e2e::ShowsPumpBuilt, PressWhile(kPump, e2e::ShowsPumpPlace, 10s), 60s, "level_4_pump"))
            << "the pump is not built";
    const auto pumpSelected = [](const Screenshot& s) {
        return e2e::Shows(s, {kAddWorkerEnabled});
    };
    // The pump is selected until its add worker button shows, which is pressed while a worker is
    // free to send; once both have been sent the player only watches (a press on the pump then
    // would only hold the screen back from the workers at work).
    int32_t workersSent = 0;
    std::optional<e2e::GameDeadline> nextPress;
    const auto sendWorkers = [&](const Screenshot& s) {
        if (nextPress.has_value() && !nextPress->Passed()) {
            return;
        }
        if (pumpSelected(s)) {
            Press(kAddWorker);
            ++workersSent;
        } else if (workersSent < 2) {
            Press(kPump);
        } else {
            return;
        }
        nextPress.emplace(*game, 2s);
    };
    ASSERT_TRUE(PlayUntil([&](const Screenshot&) { return seen.twoWorkers; }, sendWorkers, 60s, "level_4_workers"))
            << "two workers do not pump";
    ASSERT_TRUE(PlayUntil([&](const Screenshot&) { return AllFiresOut(); }, nothing, 90s, "level_4_fires_out"))
            << "fires out " << seen.fireOut[0] << seen.fireOut[1] << seen.fireOut[2] << seen.fireOut[3];
    EXPECT_FALSE(seen.fireOutUnpumped) << "a fire went out before the pump was built";
    EXPECT_TRUE(e2e::WaitForOrKeep(*game, e2e::ShowsTheWinDialog, 30s, "level_4_won")) << "the level is not won";

    EXPECT_EQ(game->Quit(), 0) << game->Output();
    EXPECT_EQ(game->MissingResources(), std::vector<std::string>{}) << "asked for and not found";
}

}  // namespace

}  // namespace level_four_display_test
