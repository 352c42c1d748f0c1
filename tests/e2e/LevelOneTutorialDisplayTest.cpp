#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/DialogColours.h"
#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/LevelOnePlay.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/ScreenSamples.h"
#include "e2e/Screenshot.h"

namespace level_one_tutorial_display_test {

// The demo's first level with the real mouse, as the real game under Xvfb, by a player who has
// won level 0 and has not finished the tutorial: the mayor's dialog greets, points at the camp and
// waits for a press on it, hands over a letter; the first food picked up brings the lesson on the
// resource panel, which the player skips; the level is then won, and the players' file on the
// disk marks the tutorial finished.
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace e2e::level_one;
using e2e::Sample;

// The dialog box (500 x 180 at its default place, 300, 400), the letter (600 x 400, centred), the
// tutorial arrow (48 x 64, bouncing) and the dialog's skip button (110 x 36 at 175, 591). The box's
// and the letter's lower left lie in the darker band across their lower parts.
const Sample kBox{"dialog box", 310, 570, e2e::kDialogBoxBand};
const Sample kBoxRight{"dialog box's right", 790, 410, e2e::kDialogBoxFill};
const Sample kLetter{"letter", 222, 574, 0x3d3b34};
const Sample kLetterRight{"letter's right", 802, 194, 0xf4ecd0};
const Sample kSkip{"skip button", 185, 598, 0xb05a28};
constexpr uint32_t kArrow = 0xf0e040;
// The selected camp's icon in the HUD, centred on (430, 718), beside its letter.
const Sample kCampIcon{"camp's HUD icon", 412, 702, 0x8a6a40};
constexpr int32_t kSkipX = 230;
constexpr int32_t kSkipY = 609;

bool ShowsTheBox(const e2e::Screenshot& shot) {
    return e2e::Shows(shot, {kBox, kBoxRight});
}

bool ShowsTheLetter(const e2e::Screenshot& shot) {
    return e2e::Shows(shot, {kLetter, kLetterRight});
}

// Whether the tutorial arrow shows within the square of the given half side around the point
// where it stands (its bounce moves it about there).
bool ShowsTheArrowAround(const e2e::Screenshot& shot, int32_t x, int32_t y) {
    constexpr int32_t kReach = 48;
    for (int32_t row = y - kReach; row <= y + kReach; row += 2) {
        for (int32_t column = x - kReach / 2; column <= x + kReach / 2; column += 2) {
            if (e2e::ShowsAt(shot, column, row, kArrow)) {
                return true;
            }
        }
    }
    return false;
}

bool PointsAtTheCamp(const e2e::Screenshot& shot) {
    return ShowsTheArrowAround(shot, 200, 230);
}

// Presses at the point, every so often, until the check holds; false when limit passes first.
bool PressUntil(const e2e::GameProcess& game, int32_t x, int32_t y,
                const std::function<bool(const e2e::Screenshot&)>& check, std::chrono::seconds limit,
                const std::string& name) {
    const e2e::GameDeadline deadline(game, limit);
    while (!deadline.Passed()) {
        e2e::ClickAndLeave(game, x, y, kRestX, kRestY);
        const std::optional<e2e::Screenshot> shot = game.WaitForScreen(check, 2s);
        if (shot.has_value() && check(*shot)) {
            return true;
        }
    }
    Keep(game, name);
    return false;
}

// The tutorial from the level's first sight to the skipped lesson on the resource panel.
void PlayTheTutorial(const e2e::GameProcess& game) {
    ASSERT_TRUE(e2e::OpenDebugBoard(game, ShowsTheMeadow, kRestX, kRestY, "level_one_tutorial_opening.ppm"))
            << game.Output();
    ASSERT_TRUE(e2e::WaitForOrKeep(game, ShowsTheBox, 30s, "level_one_tutorial_greeting"))
            << "the tutorial's dialog does not speak";
    // Presses on the meadow read the greeting to its end; the next phrase points at the camp.
    ASSERT_TRUE(PressUntil(game, kGroundX, kGroundY, PointsAtTheCamp, 30s, "level_one_tutorial_camp_arrow"))
            << "no arrow points at the camp";
    // A press on a tree does not end the step: the arrow stays and no letter comes.
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kTreeX, kTreeY, kRestX, kRestY));
    std::this_thread::sleep_for(2s);
    const auto stepGoesOn = [](const e2e::Screenshot& s) {
        return PointsAtTheCamp(s) && ShowsTheBox(s) && !ShowsTheLetter(s);
    };
    EXPECT_TRUE(e2e::WaitForOrKeep(game, stepGoesOn, 10s, "level_one_tutorial_tree"))
            << "the step ended without the camp";
    const std::optional<e2e::Screenshot> afterTree = game.TakeScreenshot();
    ASSERT_TRUE(afterTree.has_value());
    EXPECT_FALSE(ShowsTheLetter(*afterTree));
    EXPECT_FALSE(e2e::ShowsAt(*afterTree, kCampIcon.x, kCampIcon.y, kCampIcon.colour)) << "the camp is selected";

    // The press on the camp ends the step and selects the camp; the letter follows.
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kCampX, kCampY, kRestX, kRestY));
    const auto campSelected = [](const e2e::Screenshot& s) {
        return e2e::Shows(s, {kCampIcon});
    };
    EXPECT_TRUE(e2e::WaitForOrKeep(game, campSelected, 10s, "level_one_tutorial_camp")) << "the camp is not selected";
    ASSERT_TRUE(e2e::WaitForOrKeep(game, ShowsTheLetter, 20s, "level_one_tutorial_letter")) << "no letter comes";
    const std::optional<e2e::Screenshot> letter = game.TakeScreenshot();
    ASSERT_TRUE(letter.has_value());
    EXPECT_FALSE(PointsAtTheCamp(*letter));
    // Presses on the meadow read the letter; the box comes back with the last phrase, which ends
    // by itself, and the dialog goes.
    const auto letterGone = [](const e2e::Screenshot& s) {
        return !ShowsTheLetter(s);
    };
    ASSERT_TRUE(PressUntil(game, kGroundX, kGroundY, letterGone, 30s, "level_one_tutorial_letter_read"))
            << "the letter is not put away";
    const auto dialogGone = [](const e2e::Screenshot& s) {
        return ShowsTheMeadow(s) && !ShowsTheBox(s) && !ShowsTheLetter(s);
    };
    ASSERT_TRUE(e2e::WaitForOrKeep(game, dialogGone, 30s, "level_one_tutorial_last_phrase")) << "the dialog stays";

    // A bush picked: its food, the first resource picked up, brings the lesson with its arrow at
    // the resource panel's counters. The last phrase may still be fading out of sight, and a
    // press then goes to the dialog: the player presses the bush again.
    // The lesson lasts some seconds only: the player presses its skip button as soon as it shows.
    const auto lesson = [](const e2e::Screenshot& s) {
        return ShowsTheBox(s) && e2e::Shows(s, {kSkip}) && ShowsTheArrowAround(s, 463, 90);
    };
    if (!PressAndPickUpUntil(game, kBushes[0][0], kBushes[0][1], kFood, kFoodCounter, lesson, 90s)) {
        Keep(game, "level_one_tutorial_lesson");
        FAIL() << "no lesson on the resource panel comes with the first food";
    }
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kSkipX, kSkipY, kRestX, kRestY));
    const auto lessonGone = [](const e2e::Screenshot& s) {
        return !ShowsTheBox(s) && !e2e::Shows(s, {kSkip});
    };
    ASSERT_TRUE(e2e::WaitForOrKeep(game, lessonGone, 20s, "level_one_tutorial_skipped")) << "the lesson stays";
}

TEST(LevelOneTutorialDisplay, ThePlayerIsTaughtTheCampTheLetterAndTheResourcePanelAndTheWinFinishesTheTutorial) {
    e2e::GameInstall install;
    ASSERT_NO_FATAL_FAILURE(e2e::PrepareReturningPlayer(install, {0}));
    // This player plays in normal mode and has not finished the tutorial.
    const fs::path players = install.userFolder() / "profiles.xml";
    ASSERT_NO_FATAL_FAILURE(e2e::PlayInNormalMode(players));
    ASSERT_NO_FATAL_FAILURE(ReplaceInFile(players, Flag("game_tutor_completed", "yes"), ""));
    const std::string before = ReadFile(players);
    ASSERT_EQ(before.find("game_tutor_completed"), std::string::npos) << before;
    e2e::GameOptions options;
    options.environment = {"VELLMARSH_DEBUG_BOARD=data/levels/level_1.xml"};
    options.limit = std::chrono::seconds(240);
    e2e::GameProcess game(install, {}, options);
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    ASSERT_NO_FATAL_FAILURE(PlayTheTutorial(game));
    EXPECT_EQ(ReadFile(players).find("game_tutor_completed"), std::string::npos) << "finished before the win";
    ASSERT_NO_FATAL_FAILURE(ChopATreeForTheFarm(game));
    ASSERT_NO_FATAL_FAILURE(WinWithTheFarmAndGoToTheTown(game));
    EXPECT_EQ(game.Quit(), 0) << game.Output();
    EXPECT_EQ(game.MissingResources(), std::vector<std::string>{}) << "asked for and not found";
    const std::string won = ReadFile(players);
    EXPECT_NE(won.find(Flag("game_tutor_completed", "yes")), std::string::npos) << won;
    EXPECT_EQ(e2e::LevelResult(won, 1), 3) << won;
    EXPECT_EQ(Stars(won), Stars(before) + 3) << won;
}

}  // namespace

}  // namespace level_one_tutorial_display_test
