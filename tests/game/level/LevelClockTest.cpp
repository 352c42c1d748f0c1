#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/GameAppStarter.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/NameTables.h"
#include "game/level/CGameBoard.h"
#include "game/level/CGameDialog.h"
#include "game/level/DemoLevelPlayFixture.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "platform/particles/ParticleEmitter.h"

// The level clock, its medals and the win sequence on the demo's first level, as a player starts
// and wins it.
namespace {

constexpr const char* kStarSound = "sounds/statistic/star_move";
constexpr const char* kMedalDropSound = "sounds/medal_drop.ogg";
constexpr const char* kFireworksSound = "sounds/win_fireworks/win_fireworks_0000.ogg";

class LevelClock : public DemoLevelPlay {
protected:
    // Level 1 of the program folder with another "gold_time"; silver and bronze follow it.
    void SetGoldTime(const std::string& seconds) {
        const std::filesystem::path path = program.path() / "data/levels/level_1.xml";
        std::ifstream in(path);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string key = "gold_time=\"";
        const size_t start = text.find(key);
        ASSERT_NE(start, std::string::npos);
        const size_t end = text.find('"', start + key.size());
        text.replace(start + key.size(), end - start - key.size(), seconds);
        std::ofstream(path, std::ios::trunc) << text;
    }
    // A new player who has finished the tutorial and seen why a medal falls (and, when told, has
    // finished level 0), in hard or normal mode, on the level as it shows itself.
    void Open(int32_t level, bool hard, bool levelZeroDone = false) {
        Lark::CUserProfile& user = MakeAnnAtLevel(app, 1);
        user.SetFlag("game_tutor_completed", "yes");
        user.SetFlag("tutorial_lose_star_shown", "yes");
        if (levelZeroDone) {
            user.SetLevelResult(0, 3);
        }
        user.SetFlag("hard_mode", hard ? "yes" : "no");
        profile = &user;
        app.LoadBoard(level == 0 ? "data/levels/level_0.xml" : "data/levels/level_1.xml");
        ASSERT_TRUE(PlayUntilLoaded());
        board = Level();
    }
    // Level 1 started by the player's first press, which runs the clock's first update.
    void StartLevelOne(const std::string& goldTime, bool hard) {
        ASSERT_NO_FATAL_FAILURE(SetGoldTime(goldTime));
        ASSERT_NO_FATAL_FAILURE(Open(1, hard));
        ASSERT_FALSE(board->levelStarted);
        Click();
        ASSERT_TRUE(board->levelStarted);
    }
    // Passes of the main loop; a frame is drawn after every tenth update, as the game's loop
    // draws when it falls behind (no check here looks at a drawn frame).
    void Frames(int32_t count) {
        for (int32_t frame = 0; frame < count; ++frame) {
            app.Update();
            if (++updates % 10 == 0) {
                app.Draw(app.GetGraphics());
            }
            app.DeleteQueuedWidgets();
        }
    }
    // The running in-level dialog closes as by its skip button and fades away.
    void CloseGameDialog() {
        ASSERT_NE(board->gameDialog, nullptr);
        board->gameDialog->Close();
        for (int32_t frame = 0; frame < 200 && board->gameDialog != nullptr; ++frame) {
            Frame();
        }
        ASSERT_EQ(board->gameDialog, nullptr);
    }
    void UpdatesUntilGoldDrops() {
        for (int32_t frame = 0; frame < 200 && !board->goldMedalDropped; ++frame) {
            Frame();
        }
        ASSERT_TRUE(board->goldMedalDropped);
    }
    // What the goals set when the last one is reached.
    void Win() {
        board->levelWon = true;
        board->HideTutorialArrow();
    }
    int32_t StoredResult(int32_t level) const {
        int32_t result = -1;
        profile->GetLevelResult(level, &result);
        return result;
    }
    // The waits of the stars' sounds, in the order the stars were sent.
    std::vector<float> StarWaits() const {
        std::vector<float> waits;
        for (const Lark::CBaseBoard::DelayedSound& delayed : board->delayedSounds) {
            if (delayed.path == kStarSound) {
                waits.push_back(delayed.delay);
            }
        }
        return waits;
    }
    std::vector<bool> Dropped() const {
        return {board->goldMedalDropped, board->silverMedalDropped, board->bronzeMedalDropped};
    }
    std::vector<Lark::CDrawableObject*> Medals() const {
        return {board->goldMedal, board->silverMedal, board->bronzeMedal};
    }
    Lark::Dialog* WinDialog() { return app.GetWidgetManager()->GetDialog(Lark::CGameApp::LevelWin); }

    Lark::CUserProfile* profile = nullptr;
    Lark::CGameBoard* board = nullptr;

private:
    int32_t updates = 0;
};

// The medal times, each case on a level of its own, in a suite of their own so that each suite
// stays short.
using LevelClockMedalTimes = LevelClock;

TEST_F(LevelClockMedalTimes, TheMedalsStillInPlaceWhenTheLevelIsWonAreItsStars) {
    // Gold 2 s, silver 2.6 s, bronze 3.2 s: a medal stays while the clock has not passed its time.
    const struct {
        int32_t updates;
        int32_t stars;
        std::vector<bool> dropped;
    } cases[] = {
            {200, 3, {false, false, false}}, {201, 2, {true, false, false}}, {260, 2, {true, false, false}},
            {261, 1, {true, true, false}},   {320, 1, {true, true, false}},  {321, 0, {true, true, true}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.updates);
        ASSERT_NO_FATAL_FAILURE(StartLevelOne("2", true));
        Frames(row.updates - board->playUpdates);
        ASSERT_EQ(board->playUpdates, row.updates);
        EXPECT_FLOAT_EQ(board->playTime, static_cast<float>(row.updates) * 0.01f);
        EXPECT_EQ(Dropped(), row.dropped);
        const int32_t starsBefore = profile->GetStars();
        Win();
        Frame();
        // The clock stands once the level is won.
        EXPECT_EQ(board->playUpdates, row.updates);
        EXPECT_TRUE(board->IsResultShown());
        EXPECT_NE(WinDialog(), nullptr);
        EXPECT_EQ(StoredResult(1), row.stars);
        EXPECT_EQ(profile->GetStars(), starsBefore + row.stars);
        // The medals in place fly as stars, the last to fall first: 4.5 s after the win for
        // bronze, then 0.3 s apart.
        const std::vector<float> waits = StarWaits();
        ASSERT_EQ(waits.size(), static_cast<size_t>(row.stars));
        // (One update of the wait has passed.)
        const float wait[] = {4.5f, 4.8f, 5.1f};
        for (size_t star = 0; star < waits.size(); ++star) {
            EXPECT_NEAR(waits[star], wait[star] - 0.01f, 1e-4f) << star;
        }
        for (size_t medal = 0; medal < 3; ++medal) {
            EXPECT_EQ(Medals()[medal]->IsMoving(), !row.dropped[medal]) << medal;
        }
    }
}

TEST_F(LevelClockMedalTimes, TheMedalTimesBecomeTheNearestUpdateCountsOnceWhenTheLevelStarts) {
    // Silver and bronze are 1.3 and 1.6 times gold; times beyond ten million seconds are held there.
    const struct {
        const char* gold;
        std::vector<int32_t> updates;
    } cases[] = {
            {"2", {200, 260, 320}},
            {"2.006", {201, 261, 321}},
            {"2.004", {200, 261, 321}},
            {"1e9", {1000000000, 1000000000, 1000000000}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.gold);
        ASSERT_NO_FATAL_FAILURE(StartLevelOne(row.gold, true));
        EXPECT_EQ((std::vector<int32_t>{board->goldUpdates, board->silverUpdates, board->bronzeUpdates}), row.updates);
    }
    // Rounded up, a gold time of 2.006 s still holds after 201 updates.
    ASSERT_NO_FATAL_FAILURE(StartLevelOne("2.006", true));
    Frames(200);
    ASSERT_EQ(board->playUpdates, 201);
    EXPECT_EQ(board->GetMedalCount(), 3);
    // The counts are what the clock compares with: the seconds are not read again.
    board->silverTime = 1000;
    board->bronzeTime = 0;
    board->UpdateTimerAndMedals();
    EXPECT_EQ(Dropped(), std::vector<bool>({true, false, false}));
    EXPECT_EQ(board->GetMedalCount(), 2);
    Frames(60);
    EXPECT_EQ(board->playUpdates, 262);
    EXPECT_EQ(Dropped(), std::vector<bool>({true, true, false}));
    EXPECT_EQ(board->GetMedalCount(), 1);
}

TEST_F(LevelClock, TheFirstFallenMedalOfAProfileExplainsItselfAndHoldsTheClockWhileItSpeaks) {
    ASSERT_NO_FATAL_FAILURE(SetGoldTime("0.5"));
    ASSERT_NO_FATAL_FAILURE(Open(1, true));
    profile->SetFlag("tutorial_lose_star_shown", "no");
    Click();
    ASSERT_NO_FATAL_FAILURE(UpdatesUntilGoldDrops());
    ASSERT_NE(board->gameDialog, nullptr);
    EXPECT_EQ(board->gameDialog->GetFilePath(), "data/game_dialogs/tutorial_lose_star.xml");
    EXPECT_EQ(profile->GetFlag("tutorial_lose_star_shown"), "yes");
    const int32_t held = board->playUpdates;
    Frames(100);
    EXPECT_EQ(board->playUpdates, held) << "the clock waits for the dialog";
    board->gameDialog->Close();
    Frames(150);
    EXPECT_EQ(board->gameDialog, nullptr);
    EXPECT_GT(board->playUpdates, held);
    // Once per profile.
    board->goldMedalDropped = false;
    board->UpdateTimerAndMedals();
    EXPECT_EQ(board->gameDialog, nullptr);
}

TEST_F(LevelClock, ALevelWonAtExactlyItsGoldTimeOfTwoMinutesKeepsItsGoldMedal) {
    ASSERT_NO_FATAL_FAILURE(StartLevelOne("120", true));
    // Two minutes of the clock's own steps, without the rest of the level.
    while (board->playUpdates < 12000) {
        board->UpdateTimerAndMedals();
    }
    EXPECT_FALSE(board->goldMedalDropped);
    EXPECT_EQ(board->GetMedalCount(), 3);
    board->UpdateTimerAndMedals();
    EXPECT_TRUE(board->goldMedalDropped);
    EXPECT_EQ(board->GetMedalCount(), 2);
}

TEST_F(LevelClock, MedalTimesPastBeforeTheClockRunsDropAllThreeMedalsInTheFirstRunningUpdate) {
    ASSERT_NO_FATAL_FAILURE(Open(1, true));
    // No level file gives such times any more (they are held to one update at least); the clock
    // still drops what it finds past.
    board->goldUpdates = 0;
    board->silverUpdates = 0;
    board->bronzeUpdates = 0;
    // Waiting for the first press holds the clock.
    Frames(50);
    EXPECT_EQ(board->playUpdates, 0);
    EXPECT_EQ(Dropped(), std::vector<bool>(3, false));
    Click();
    EXPECT_EQ(board->playUpdates, 1);
    EXPECT_EQ(Dropped(), std::vector<bool>(3, true));
    // At most two copies of the drop sound play at once.
    EXPECT_EQ(sound.callsOn("playSample", kMedalDropSound).size(), 2u);
    for (Lark::CDrawableObject* const medal : Medals()) {
        ASSERT_NE(medal->GetAnimation(), nullptr);
        EXPECT_TRUE(medal->IsVisible());
    }
    // Each hides when its fall is over.
    Frames(300);
    for (Lark::CDrawableObject* const medal : Medals()) {
        EXPECT_FALSE(medal->IsVisible());
    }
    Win();
    Frame();
    EXPECT_EQ(StoredResult(1), 0);
    EXPECT_TRUE(StarWaits().empty());
}

TEST_F(LevelClock, NormalModeKeepsThreeStarsHidesTheClockAndFliesTheStarsInFromTheRight) {
    ASSERT_NO_FATAL_FAILURE(StartLevelOne("2", false));
    Frames(400);
    EXPECT_EQ(board->playUpdates, 0);
    EXPECT_EQ(board->playTime, 0);
    EXPECT_EQ(Dropped(), std::vector<bool>(3, false));
    EXPECT_EQ(board->timePanelAlpha, 0);
    EXPECT_EQ(board->medalAlpha, 0);
    std::vector<float> heights;
    for (const Lark::CDrawableObject* const medal : Medals()) {
        heights.push_back(medal->GetPosition().y);
    }
    Win();
    Frame();
    EXPECT_EQ(StoredResult(1), 3);
    EXPECT_EQ(StarWaits().size(), 3u);
    for (size_t medal = 0; medal < 3; ++medal) {
        const Lark::CDrawableObject& star = *Medals()[medal];
        EXPECT_GT(star.GetPosition().x, 1024) << medal;
        EXPECT_EQ(star.GetPosition().y, heights[medal]) << medal;
        EXPECT_TRUE(star.IsMoving()) << medal;
    }
    // Won, the medals fade in and the clock panel stays hidden.
    Frames(50);
    EXPECT_EQ(board->medalAlpha, 1);
    EXPECT_EQ(board->timePanelAlpha, 0);
}

TEST_F(LevelClockMedalTimes, TimesBeyondTenMillionSecondsAreHeldSaidOnceAndTheClockStillDraws) {
    const struct {
        const char* gold;
        // The gold, silver and bronze times the level file gives, and those held; empty when
        // nothing is said.
        const char* given;
        const char* heldText;
        std::vector<float> held;
    } cases[] = {
            {"1e40", "3.40282e+38, inf and inf", "1e+07, 1e+07 and 1e+07", {1e7f, 1e7f, 1e7f}},
            {"7e6", "7e+06, 9.1e+06 and 1.12e+07", "7e+06, 9.1e+06 and 1e+07", {7e6f, 7e6f * 1.3f, 1e7f}},
            {"100", "", "", {100, 130, 160}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.gold);
        engineLog.clear();
        ASSERT_NO_FATAL_FAILURE(StartLevelOne(row.gold, true));
        EXPECT_EQ((std::vector<float>{board->goldTime, board->silverTime, board->bronzeTime}), row.held);
        std::vector<std::string> said;
        for (const std::string& line : engineLog.lines()) {
            if (line.find("gold_time") != std::string::npos) {
                said.push_back(line);
            }
        }
        const std::string expected = std::string("Level data/levels/level_1.xml: gold_time \"") + row.gold +
                                     "\" gives the medal times " + row.given + " s; they are held to " + row.heldText +
                                     " s";
        EXPECT_EQ(said, *row.given == '\0' ? std::vector<std::string>{} : std::vector<std::string>{expected});
        // The clock panel draws its medal marks from the held times.
        Frames(20);
        EXPECT_EQ(board->playUpdates, 21);
    }
}

TEST_F(LevelClockMedalTimes, TimesOfNoNumberOrUnderOneUpdateGiveTheDefaultTimesSaidOnceAndTheMedalsFallApart) {
    const struct {
        const char* gold;
        // The gold, silver and bronze times the level file gives.
        const char* given;
    } cases[] = {
            {"0", "0, 0 and 0"},
            {"-1", "-1, -1.3 and -1.6"},
            // Read as no number at all.
            {"nan", "0, 0 and 0"},
            {"-inf", "0, 0 and 0"},
            {"-1e40", "-3.40282e+38, -inf and -inf"},
            {"0.004", "0.004, 0.0052 and 0.0064"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.gold);
        engineLog.clear();
        ASSERT_NO_FATAL_FAILURE(StartLevelOne(row.gold, true));
        EXPECT_EQ((std::vector<float>{board->goldTime, board->silverTime, board->bronzeTime}),
                  (std::vector<float>{120, 160, 180}));
        EXPECT_EQ((std::vector<int32_t>{board->goldUpdates, board->silverUpdates, board->bronzeUpdates}),
                  (std::vector<int32_t>{12000, 16000, 18000}));
        // The hourglass starts full: the first update of the clock takes no medal.
        EXPECT_EQ(Dropped(), std::vector<bool>(3, false));
        Frames(20);
        EXPECT_EQ(board->playUpdates, 21);
        EXPECT_EQ(board->GetMedalCount(), 3);
        // The medals fall one by one, each after its own time.
        const std::vector<std::pair<int32_t, std::vector<bool>>> steps = {
                {12000, {false, false, false}}, {12001, {true, false, false}}, {16000, {true, false, false}},
                {16001, {true, true, false}},   {18000, {true, true, false}},  {18001, {true, true, true}},
        };
        for (const auto& [updates, dropped] : steps) {
            while (board->playUpdates < updates) {
                board->UpdateTimerAndMedals();
            }
            EXPECT_EQ(Dropped(), dropped) << updates;
        }
        std::vector<std::string> said;
        for (const std::string& line : engineLog.lines()) {
            if (line.find("gold_time") != std::string::npos) {
                said.push_back(line);
            }
        }
        const std::string expected = std::string("Level data/levels/level_1.xml: gold_time \"") + row.gold +
                                     "\" gives the medal times " + row.given +
                                     " s; a medal time must be at least 0.01 s, so the level keeps 120, 160 and 180 s";
        EXPECT_EQ(said, std::vector<std::string>{expected});
    }
}

TEST_F(LevelClock, AFrozenClockStandsButItsMedalsAreStillChecked) {
    ASSERT_NO_FATAL_FAILURE(StartLevelOne("2", true));
    Frames(149);
    ASSERT_EQ(board->playUpdates, 150);
    board->timeFrozen = true;
    Frames(100);
    EXPECT_EQ(board->playUpdates, 150);
    EXPECT_FLOAT_EQ(board->playTime, 1.5f);
    EXPECT_EQ(Dropped(), std::vector<bool>(3, false));
    board->timeFrozen = false;
    Frames(51);
    EXPECT_EQ(board->playUpdates, 201);
    EXPECT_EQ(Dropped(), std::vector<bool>({true, false, false}));
    // A clock frozen from the start drops the medals whose times are already past.
    ASSERT_NO_FATAL_FAILURE(Open(1, true));
    board->goldUpdates = -100;
    board->silverUpdates = -130;
    board->bronzeUpdates = -160;
    board->timeFrozen = true;
    Click();
    EXPECT_EQ(board->playUpdates, 0);
    EXPECT_EQ(Dropped(), std::vector<bool>(3, true));
}

// The win sequence after the clock stands.
using LevelClockWin = LevelClock;

TEST_F(LevelClockWin, LevelZeroShowsItsStatisticsAfterFourSecondsOnceItHoldsAResultElseAfterTheMayor) {
    // Without a result the mayor speaks first and the statistics follow 2 s after his dialog. The
    // waits are read one update after the win, and in the update the mayor's dialog ends.
    const struct {
        bool done;
        float wait;
    } cases[] = {{true, 4.0f - 0.01f}, {false, 2.0f}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.done);
        ASSERT_NO_FATAL_FAILURE(Open(0, false, row.done));
        ASSERT_TRUE(board->levelStarted);
        // The intro speaks only to a player who has not finished the level.
        ASSERT_EQ(board->gameDialog != nullptr, !row.done);
        if (!row.done) {
            ASSERT_NO_FATAL_FAILURE(CloseGameDialog());
        }
        Win();
        Frame();
        EXPECT_TRUE(board->winSequenceStarted);
        if (!row.done) {
            ASSERT_NE(board->gameDialog, nullptr);
            EXPECT_EQ(board->gameDialog->GetFilePath(), "data/game_dialogs/level_0_mayor_dilaog.xml");
            EXPECT_FALSE(board->IsResultShown());
            ASSERT_NO_FATAL_FAILURE(CloseGameDialog());
        }
        EXPECT_TRUE(board->IsResultShown());
        EXPECT_NE(WinDialog(), nullptr);
        EXPECT_EQ(StoredResult(0), 3);
        const std::vector<float> waits = StarWaits();
        ASSERT_EQ(waits.size(), 3u);
        EXPECT_NEAR(waits[0], row.wait + 0.5f, 1e-4f);
        EXPECT_NEAR(waits[2], row.wait + 1.1f, 1e-4f);
    }
}

TEST_F(LevelClockWin, ADialogOpenAtTheWinOfLevelZeroEndsWithoutStartingTheStatisticsBeforeTheMayor) {
    ASSERT_NO_FATAL_FAILURE(Open(0, false));
    ASSERT_NE(board->gameDialog, nullptr) << "the level opens with its intro";
    Win();
    Frames(20);
    EXPECT_FALSE(board->winSequenceStarted) << "the win waits for the open dialog";
    board->gameDialog->Close();
    const auto mayorSpeaks = [this] {
        return board->gameDialog != nullptr &&
               board->gameDialog->GetFilePath() == "data/game_dialogs/level_0_mayor_dilaog.xml";
    };
    for (int32_t frame = 0; frame < 300 && !mayorSpeaks(); ++frame) {
        Frame();
        EXPECT_FALSE(board->IsResultShown()) << "the statistics wait for the mayor";
    }
    ASSERT_NE(board->gameDialog, nullptr);
    EXPECT_EQ(board->gameDialog->GetFilePath(), "data/game_dialogs/level_0_mayor_dilaog.xml");
    EXPECT_FALSE(board->IsResultShown());
    ASSERT_NO_FATAL_FAILURE(CloseGameDialog());
    EXPECT_TRUE(board->IsResultShown());
    EXPECT_EQ(StarWaits().size(), 3u) << "the stars fly once";
}

TEST_F(LevelClockWin, TheWinSequenceWaitsForTheOpenLevelDialogAndRunsOnce) {
    ASSERT_NO_FATAL_FAILURE(StartLevelOne("2", true));
    const size_t completedBefore =
            sound.callsOn("playSample", "sounds/level_completed/level_completed_0000.ogg").size();
    Win();
    // A dialog of the level holds the whole sequence back; any pointer stands for one here.
    board->gameDialog = reinterpret_cast<CGameDialog*>(board);
    board->UpdateLevelCompleted();
    EXPECT_FALSE(board->winSequenceStarted);
    board->gameDialog = nullptr;
    board->musicPlaylist = {"music/level_a.ogg"};
    Frames(3);
    EXPECT_TRUE(board->winSequenceStarted);
    EXPECT_TRUE(board->musicPlaylist.empty());
    EXPECT_TRUE(Lark::PathsEqual(app.GetCurrentMusicPath(), "music/no_music.ogg"));
    EXPECT_EQ(sound.callsOn("playSample", "sounds/level_completed/level_completed_0000.ogg").size(),
              completedBefore + 1);
}

TEST_F(LevelClockWin, ASecondCallForTheStatisticsShowsNoSecondDialogAndStoresNothingMore) {
    ASSERT_NO_FATAL_FAILURE(StartLevelOne("2", true));
    Frames(50);
    const int32_t starsBefore = profile->GetStars();
    Win();
    Frame();
    Lark::Dialog* const shown = WinDialog();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(StarWaits().size(), 3u);
    const float goldWait = board->goldMedal->updatePause;
    // As the end of another dialog would ask for them again.
    board->ShowWinStatistics(2.0f);
    EXPECT_EQ(WinDialog(), shown);
    EXPECT_EQ(StarWaits().size(), 3u);
    EXPECT_EQ(board->goldMedal->updatePause, goldWait);
    EXPECT_EQ(profile->GetStars(), starsBefore + 3);
    EXPECT_EQ(StoredResult(1), 3);
}

TEST_F(LevelClockWin, FireworksBurstInGroupsOfFourFromTheDrawsUntilTenSecondsAfterTheStatistics) {
    ASSERT_NO_FATAL_FAILURE(StartLevelOne("2", true));
    Win();
    // The statistics come in the first step of the sequence; only the fireworks draw after it.
    board->UpdateLevelCompleted();
    ASSERT_TRUE(board->IsResultShown());
    board->freeEmitters.clear();
    // First burst: two emitters, a red one and a green one; then one green one per burst.
    const std::vector<float> draws = {1, 12, 34, 51, 500, 400, 50};
    while (static_cast<int64_t>(app.GetRecordedRandoms().GetValues().size()) <
           app.GetRecordedRandoms().GetPosition() + 1) {
        app.RecordRandom(0);
    }
    for (const float draw : draws) {
        app.RecordRandom(draw);
    }
    app.SetReplaying(true);
    std::vector<int32_t> bursts;
    for (int32_t update = 1; update <= 1200; ++update) {
        const size_t plays = sound.callsOn("playSample", kFireworksSound).size();
        board->UpdateLevelCompleted();
        if (sound.callsOn("playSample", kFireworksSound).size() > plays) {
            bursts.push_back(update);
            sound.find(kFireworksSound)->playing = false;
        }
    }
    // 1.5 s to the first; four 0.25 s apart, 2 s between groups (one update either way, as the
    // steps of 0.01 s add up); none from 10 s on.
    ASSERT_EQ(bursts.size(), 13u);
    EXPECT_NEAR(bursts[0], 150, 1);
    for (size_t burst = 1; burst < bursts.size(); ++burst) {
        EXPECT_NEAR(bursts[burst] - bursts[burst - 1], burst % 4 == 0 ? 200 : 25, 1) << burst;
    }
    EXPECT_LT(bursts.back(), 1000);
    ASSERT_EQ(board->freeEmitters.size(), 14u);
    const platform::particles::ParticleEmitter& first = *board->freeEmitters[0].emitter;
    const platform::particles::ParticleEmitter& second = *board->freeEmitters[1].emitter;
    EXPECT_EQ(first.getName(), "fireworks_red");
    EXPECT_EQ(first.getPosition().x, 112);
    EXPECT_EQ(first.getPosition().y, 134);
    EXPECT_EQ(second.getName(), "fireworks_green");
    EXPECT_EQ(second.getPosition().x, 600);
    EXPECT_EQ(second.getPosition().y, 500);
    for (size_t emitter = 2; emitter < board->freeEmitters.size(); ++emitter) {
        const platform::particles::ParticleEmitter& later = *board->freeEmitters[emitter].emitter;
        EXPECT_EQ(later.getName(), "fireworks_green");
        EXPECT_EQ(later.getPosition().x, 100);
        EXPECT_EQ(later.getPosition().y, 100);
    }
}

}  // namespace

TEST_F(LevelClockWin, TheStatisticsSendTheThreatsAwayAndTheClosedDialogTakesTheStarsWithIt) {
    ASSERT_TRUE(PlayQuietLevel(3));
    board = Level();
    CPerson* const robber = FirstOfKind(&CPerson::isRobber);
    CPerson* const worker = FirstOfKind(&CPerson::isWorker);
    ASSERT_NE(robber, nullptr);
    ASSERT_NE(worker, nullptr);
    Win();
    Frame();
    ASSERT_TRUE(board->IsResultShown());
    EXPECT_NE(robber->fadingOut, 0);
    EXPECT_EQ(worker->fadingOut, 0);
    Frames(60);
    EXPECT_NE(robber->hidden, 0);
    EXPECT_EQ(worker->hidden, 0);
    for (const Lark::CDrawableObject* const medal : Medals()) {
        EXPECT_TRUE(medal->IsVisible());
    }
    board->LevelWinDialogClosed();
    for (const Lark::CDrawableObject* const medal : Medals()) {
        EXPECT_FALSE(medal->IsVisible());
    }
}
