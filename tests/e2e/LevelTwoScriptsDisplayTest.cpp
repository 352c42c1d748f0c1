#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/DialogColours.h"
#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/ScreenSamples.h"
#include "e2e/Screenshot.h"

namespace level_two_scripts_display_test {

// The demo's second level with its scripts, as a player who has not won it yet meets them with
// the real mouse in the real game under Xvfb: the story in the dialog box, read press by press;
// two workers hired at the camp; the bridge repaired; the run's introduction in the dialog box
// once the run's button is ready, the button pressed and its work bar shown; the worker sent to
// the fishing place runs from the wolf, whose tutorial waits in the dialog box until the wolf is
// pressed, and never shows again; the fishing place built and fished, its food picked up.
// Places are those of the level's files, colours those of tools/demo/images.tsv.
namespace {

using namespace std::chrono_literals;
using e2e::Sample;
using e2e::Shows;

constexpr int32_t kRestX = 20;
constexpr int32_t kRestY = 200;
// The dialog box (500 x 180 at 300, 400): two corners inside its frame, clear of the text, the lower
// one in the band across its lower part.
const std::vector<Sample> kDialogBox = {{"dialog box, top left", 310, 410, e2e::kDialogBoxFill},
                                        {"dialog box, bottom right", 790, 572, e2e::kDialogBoxBand}};
// The backdrop where the box stands once it is gone.
const Sample kNoDialogBox{"backdrop under the box", 310, 410, e2e::kRiverBackdrop};
// The run's button (60 x 60 at 480, 41): its work bar a yellow band along its bottom while the
// run works.
const Sample kRunWorking{"run button's work bar", 486, 96, 0xf0c820};
// The tutorial's arrow (48 x 64, sampled left of its label): below the run's button, pointing
// up at it, somewhere on its way up and down; centred 80 pixels above the wolf at its post
// (760, 430).
constexpr uint32_t kArrow = 0xf0e040;
constexpr int32_t kArrowX = 497;
constexpr int32_t kArrowTop = 45;
constexpr int32_t kArrowBottom = 175;
const Sample kArrowOverWolf{"arrow over the wolf", 747, 350, kArrow};

bool ArrowOverRun(const e2e::Screenshot& shot) {
    for (int32_t y = kArrowTop; y < kArrowBottom; ++y) {
        if (e2e::ShowsAt(shot, kArrowX, y, kArrow)) {
            return true;
        }
    }
    return false;
}
// The goal list's boxes: goal i done fills its box at (15, 688 + 20 i).
Sample GoalDone(int32_t goal) {
    return {"goal done", 15, 688 + 20 * goal, 0x40a040};
}
// The bridge repaired, the fishing place built.
const Sample kBridgeRepaired{"bridge repaired", 654, 346, 0x8a6a40};
const Sample kFishingBuilt{"fishing place built", 765, 196, 0x4a7aa0};
// What the mouse presses.
struct Point {
    int32_t x;
    int32_t y;
};
constexpr Point kGround{100, 620};
constexpr Point kCamp{200, 330};
constexpr Point kHire{600, 715};
const Sample kHireButton{"hire button", 566, 690, 0xc09020};
constexpr Point kBridge{600, 380};
constexpr Point kNearTree{330, 200};
constexpr Point kFishing{820, 250};
constexpr Point kWolf{760, 420};
constexpr Point kRun{510, 71};
// Drops of wood and food lying in the field.
constexpr uint32_t kWood = 0x8a5a2a;
constexpr uint32_t kFood = 0xc03030;

// The log's line when the run's introduction opens.
constexpr const char* kRunIntroductionOpened = "Dialog: data/game_dialogs/level_4_dialog_fast_run.xml opened";

class LevelTwoScriptsDisplay : public testing::Test {
protected:
    // A press a player gives, held back while the run's introduction waits to be read: a press
    // on a phrase whose text is out ends it, and a busy game may open the introduction between a
    // screenshot and the press.
    void Press(const Point& at) {
        if (!RunIntroductionWaits()) {
            e2e::ClickAndLeave(*game, at.x, at.y, kRestX, kRestY, 150ms, [this] { return !RunIntroductionWaits(); });
        }
    }

    // Whether the log says the run's introduction has opened and the test has not answered it.
    bool RunIntroductionWaits() const {
        return !runPressed && game->WaitForLog({kRunIntroductionOpened}, 0, 0ms).has_value();
    }

    // The run is ready 30 s into the level, whatever step the player is at: its introduction
    // (the box, its arrow over the run's button) is answered by a press on the button, which then
    // shows its work bar.
    void AnswerTheRun(const e2e::Screenshot& shot) {
        if (!runPressed && Shows(shot, kDialogBox) && ArrowOverRun(shot)) {
            runPressed = true;
            ASSERT_TRUE(game->MovePointer(kRun.x, kRun.y));
            std::this_thread::sleep_for(150ms);
            ASSERT_TRUE(game->Click(kRun.x, kRun.y));
            ASSERT_TRUE(game->MovePointer(kRestX, kRestY));
        } else if (runPressed && Shows(shot, {kRunWorking})) {
            runWorked = true;
        }
    }

    // Until the check holds on a screenshot: the pointer picks up a drop of the colours on each
    // screenshot that shows one, every few seconds of the game's clock (every) the action runs (a
    // press a player repeats) unless a dialog shows, and the run is answered when it shows; false
    // when limit passes first, with the end of the game's log.
    template <typename Check, typename Action>
    bool PlayUntil(const std::vector<uint32_t>& colours, Check check, Action action, std::chrono::seconds limit,
                   std::chrono::seconds every = 5s) {
        const e2e::GameDeadline deadline(*game, limit);
        std::optional<e2e::GameDeadline> nextAction;
        while (!deadline.Passed()) {
            const std::optional<e2e::Screenshot> shot = game->TakeScreenshot();
            if (shot.has_value()) {
                AnswerTheRun(*shot);
            }
            if (shot.has_value() && check(*shot)) {
                return true;
            }
            // A player reads a dialog before pressing on.
            if ((!nextAction.has_value() || nextAction->Passed()) && shot.has_value() && !Shows(*shot, kDialogBox)) {
                action();
                nextAction.emplace(*game, every);
            }
            const std::optional<e2e::ScreenPoint> drop =
                    shot.has_value() ? e2e::FindDisc(*shot, colours) : std::nullopt;
            if (drop.has_value()) {
                game->MovePointer(kRestX, kRestY);
                game->MovePointer(drop->x, drop->y);
                std::this_thread::sleep_for(100ms);
            } else {
                std::this_thread::sleep_for(200ms);
            }
        }
        if (const std::optional<e2e::Screenshot> shot = game->TakeScreenshot()) {
            shot->Save(testing::TempDir() + "level_2_scripts_last.ppm");
        }
        std::cout << "The game's log ends:\n" << game->LogEnd();
        return false;
    }

    e2e::GameInstall install;
    std::unique_ptr<e2e::GameProcess> game;
    std::string description;
    bool runPressed = false;
    bool runWorked = false;
};

TEST_F(LevelTwoScriptsDisplay, TheStoryHiringTheBridgeTheRunAndTheWolfsTutorialShowAsThePlayerMeetsThem) {
    e2e::GameOptions options;
    options.limit = std::chrono::seconds(600);
    const auto shown = [](const e2e::Screenshot& s) {
        return e2e::ShowsAt(s, e2e::kLevelTwoBackdropX, e2e::kLevelTwoBackdropY, e2e::kRiverBackdrop);
    };
    ASSERT_NO_FATAL_FAILURE(
            e2e::StartOnLevel(install, game, 2, {0, 1}, shown, kRestX, kRestY, "level_2_scripts_open.ppm", options));
    const auto nothing = [] {
    };

    // The story in its box, read by presses on the ground: one shows a phrase's whole text, the
    // next ends the phrase.
    ASSERT_TRUE(e2e::WaitForSamples(*game, kDialogBox, 60s, "level_2_story", &description)) << description;
    const auto noBox = [](const e2e::Screenshot& s) {
        return Shows(s, {kNoDialogBox});
    };
    const e2e::GameDeadline storyDeadline(*game, 60s);
    std::optional<e2e::Screenshot> shot = game->TakeScreenshot();
    while (shot.has_value() && !noBox(*shot) && !storyDeadline.Passed()) {
        Press(kGround);
        std::this_thread::sleep_for(1s);
        shot = game->TakeScreenshot();
    }
    ASSERT_TRUE(shot.has_value() && noBox(*shot)) << "the story stays";

    // The near tree chopped for wood meanwhile; two workers hired at the camp, whose hire button
    // shows while it is selected and no hire runs: the first goal is done.
    Press(kNearTree);
    const auto hired = [](const e2e::Screenshot& s) {
        return Shows(s, {GoalDone(0)});
    };
    const auto hire = [&] {
        const std::optional<e2e::Screenshot> shot = game->TakeScreenshot();
        Press(shot.has_value() && Shows(*shot, {kHireButton}) ? kHire : kCamp);
    };
    ASSERT_TRUE(PlayUntil({kWood}, hired, hire, 120s, 2s)) << "the workers are not hired";

    // The bridge repaired: the second goal is done.
    const auto repaired = [](const e2e::Screenshot& s) {
        return Shows(s, {kBridgeRepaired, GoalDone(1)});
    };
    ASSERT_TRUE(PlayUntil(
            {kWood}, repaired, [&] { Press(kBridge); }, 120s))
            << "the bridge is not repaired";

    // More wood, and the fishing place pressed until there is enough; the worker sent to build
    // it meets the wolf, and its tutorial points at the wolf until the wolf is pressed.
    const std::vector<Sample> tutorial = {kDialogBox[0], kDialogBox[1], kArrowOverWolf};
    const auto wolfTutorial = [&](const e2e::Screenshot& s) {
        return Shows(s, tutorial);
    };
    int32_t presses = 0;
    const auto woodThenFishing = [&] {
        Press(presses++ % 2 == 0 ? kNearTree : kFishing);
    };
    ASSERT_TRUE(PlayUntil({kWood}, wolfTutorial, woodThenFishing, 120s, 3s)) << "no tutorial about the wolf";
    std::this_thread::sleep_for(2s);
    ASSERT_TRUE(Shows(*game->TakeScreenshot(), tutorial)) << "the tutorial does not wait for the wolf";
    Press(kWolf);
    ASSERT_TRUE(PlayUntil({}, noBox, nothing, 30s)) << "the tutorial stays";

    // The fishing place built and fished, pressed again as a player does; the wolf, back at its
    // post, is pressed again too, and its tutorial never shows again.
    bool tutorialAgain = false;
    const auto fished = [&](const e2e::Screenshot& s) {
        tutorialAgain = tutorialAgain || Shows(s, tutorial);
        return Shows(s, {kFishingBuilt}) && e2e::FindDisc(s, {kFood}).has_value();
    };
    presses = 0;
    const auto fishAndScare = [&] {
        Press(presses++ % 3 == 2 ? kWolf : kFishing);
    };
    ASSERT_TRUE(PlayUntil({}, fished, fishAndScare, 120s)) << "no fish caught";
    const auto pickedUp = [&](const e2e::Screenshot& s) {
        tutorialAgain = tutorialAgain || Shows(s, tutorial);
        return !e2e::FindDisc(s, {kFood}).has_value();
    };
    EXPECT_TRUE(PlayUntil({kFood}, pickedUp, nothing, 20s)) << "the fish is not picked up";
    EXPECT_FALSE(tutorialAgain) << "the wolf's tutorial shows again";

    // The run is ready 30 s into the level (dialogs aside), at whatever step the player was:
    // its introduction has been answered and the run has worked.
    const auto ran = [&](const e2e::Screenshot&) {
        return runWorked;
    };
    EXPECT_TRUE(PlayUntil({kFood}, ran, nothing, 60s))
            << (runPressed ? "the run does not work" : "no introduction of the run");

    EXPECT_EQ(game->Quit(), 0) << game->Output();
    EXPECT_EQ(game->MissingResources(), std::vector<std::string>{}) << "asked for and not found";
}

}  // namespace

}  // namespace level_two_scripts_display_test
