#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "game/app/GameAppStarter.h"
#include "game/app/profile/CUserProfile.h"
#include "game/level/CGameBoard.h"
#include "game/level/CLevelGoal.h"
#include "game/level/DemoLevelPlayFixture.h"
#include "support/ScriptedLevelPlayer.h"

namespace demo_levels_win_test {

// Every demo level won in normal mode by a scripted player who plays it through the mouse alone,
// as the widget manager delivers presses: orders to build, repair, upgrade, hire and harvest,
// drops picked up, threats pressed, abilities pressed once charged, dialogs skipped. The level
// runs at the game's fixed step without drawing. Each is won within its bronze time, counted from
// the moment it shows itself, dialogs included; the player then sees the win through to its
// stored result. The forty levels are played ten to a suite, so that ctest spreads them.
namespace {

constexpr int32_t kLevelsPerSuite = 10;
// A player's act every quarter second, two or three orders waiting at most.
constexpr int32_t kPace = 25;
constexpr size_t kQueueLimit = 3;
constexpr float kUpdatesPerSecond = 100;
// Updates from the win until the statistics have stored the result: the level-completed wait of
// 4 s, and on level 0 the mayor's dialog before it.
constexpr int32_t kResultUpdates = 3000;
constexpr int32_t kNormalModeStars = 3;

std::string LevelPath(int32_t level) {
    return Lark::Format("data/levels/level_%i.xml", level);
}

// The open goals as the goal list shows them.
std::string OpenGoals(const Lark::CGameBoard& board) {
    std::string open;
    for (const Lark::CLevelGoal& goal : board.goals) {
        if (!goal.done) {
            open += Lark::Format(" \"%s\" (%i of %i)", Lark::NarrowString(goal.shownText).c_str(), goal.progress,
                                 goal.needCount);
        }
    }
    return open;
}

class DemoLevelsWon : public DemoLevelPlay {
protected:
    // A player who has won every level before this one, as the level select opens a level once
    // the one before it is won, and has finished the tutorial once past level 1; the other
    // tutorials have not been met, so every one the level brings shows. Normal mode.
    void ArriveAt(int32_t level) {
        Lark::CUserProfile& user = MakeAnnAtLevel(app, level);
        if (level > 0) {
            user.SetLevelResult(0, kNormalModeStars);
        }
        if (level > 1) {
            user.SetFlag("game_tutor_completed", "yes");
        }
        user.SetFlag("hard_mode", "no");
        profile = &user;
    }

    // One update at the game's fixed step, undrawn, with the player's input around it.
    void PlayUpdate(ScriptedLevelPlayer& player, Lark::CGameBoard& board) {
        player.BeforeUpdate(board);
        app.Update();
        app.DeleteQueuedWidgets();
        player.AfterUpdate();
    }

    void WinInTurn(int32_t first) {
        for (int32_t level = first; level < first + kLevelsPerSuite; ++level) {
            Win(level);
        }
    }

    void Win(int32_t level) {
        const std::string path = LevelPath(level);
        ArriveAt(level);
        app.LoadBoard(path);
        ASSERT_TRUE(PlayUntilLoaded()) << path;
        Lark::CGameBoard& board = *Level();
        EXPECT_FALSE(board.hardMode) << path;
        // A level without goals counts as won at once.
        ASSERT_FALSE(board.goals.empty()) << path;
        ScriptedLevelPlayer player(*app.GetWidgetManager(), kQueueLimit, kPace, true);
        player.skipsDialogs = true;
        player.pressesAbilities = true;
        player.playsForGoals = true;
        const int32_t bronze = static_cast<int32_t>(board.bronzeTime * kUpdatesPerSecond);
        int32_t updates = 0;
        for (; updates < bronze && !board.levelWon; ++updates) {
            PlayUpdate(player, board);
        }
        EXPECT_TRUE(board.levelWon) << path << " is not won in its bronze time of " << board.bronzeTime
                                    << " s; still open:" << OpenGoals(board) << "; the player pressed "
                                    << player.presses << " times (" << player.threatPresses << " threats, "
                                    << player.abilityPresses << " abilities, " << player.dialogSkips
                                    << " dialog skips) and picked up " << player.pickUps << " drops";
        if (!board.levelWon) {
            return;
        }
        for (int32_t update = 0; update < kResultUpdates && !board.IsResultShown(); ++update) {
            PlayUpdate(player, board);
        }
        int32_t stars = -1;
        EXPECT_TRUE(profile->GetLevelResult(level, &stars))
                << path << " won after " << updates / kUpdatesPerSecond << " s stores no result";
        EXPECT_EQ(stars, kNormalModeStars) << path;
    }

    Lark::CUserProfile* profile = nullptr;
};

class DemoLevelsWonFrom0 : public DemoLevelsWon {};
class DemoLevelsWonFrom10 : public DemoLevelsWon {};
class DemoLevelsWonFrom20 : public DemoLevelsWon {};
class DemoLevelsWonFrom30 : public DemoLevelsWon {};

TEST_F(DemoLevelsWonFrom0, EachIsWonByAPlayerWithinItsBronzeTime) {
    WinInTurn(0);
}

TEST_F(DemoLevelsWonFrom10, EachIsWonByAPlayerWithinItsBronzeTime) {
    WinInTurn(10);
}

TEST_F(DemoLevelsWonFrom20, EachIsWonByAPlayerWithinItsBronzeTime) {
    WinInTurn(20);
}

TEST_F(DemoLevelsWonFrom30, EachIsWonByAPlayerWithinItsBronzeTime) {
    WinInTurn(30);
}

}  // namespace

}  // namespace demo_levels_win_test
