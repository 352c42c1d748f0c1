#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "LevelBoardFixture.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/LevelPreloadNames.h"
#include "game/scenes/CButterfly.h"
#include "game/scenes/CDrawableObject.h"

using Lark::CGameBoard;

namespace {

// What the steps that run show after a stretch of updates.
struct Observed {
    size_t loadPosition = 0;
    bool soundsStarted = false;
    float butterflyX = 0;
    float sceneAge = 0;
    float pulseTimer = 0;
    bool levelStarted = false;
};

Observed Observe(const CGameBoard& board) {
    Observed seen;
    seen.loadPosition = board.namePosition;
    seen.soundsStarted = board.soundsStarted;
    seen.butterflyX = board.butterflies.empty() ? 0 : board.butterflies.front()->x;
    for (const Lark::CDrawableObject* const object : board.objects) {
        if (object->GetName() == "flag") {
            seen.sceneAge = object->age;
        }
    }
    seen.pulseTimer = board.pulseTimer;
    seen.levelStarted = board.levelStarted;
    return seen;
}

}  // namespace

class LevelBoardGuards : public LevelBoardTest {
protected:
    LevelBoardGuards() {
        WriteObjects("data/levels/objects.xml",
                     "<Object image=\"images/levels/common/flag\" center_pos=\"150 250\" render_queue=\"1\"/>");
        program.write("images/levels/common/flag.png", std::string());
    }
    std::string Level(int32_t number) {
        return WriteLevel(number,
                          "background=\"data/levels/objects.xml\" min_butterlys_count=\"1\" "
                          "max_butterlys_count=\"1\"");
    }
};

TEST_F(LevelBoardGuards, EachGuardStopsTheStepsAfterIt) {
    struct Row {
        const char* guard;
        int32_t level;
        std::function<void()> arrange;
        bool soundsStart;
        bool sceneMoves;
        bool pulseRuns;
        bool started;
    };
    const std::vector<Row> rows = {
            {"window inactive", 2, [this] { SetWindowActive(false); }, false, false, false, false},
            {"options dialog open", 2, [this] { app.ShowOptionsDialog(false, true); }, true, true, false, false},
            {"level 1 not yet started", 1, [] {}, true, true, true, false},
            {"level 0 started at once", 0, [] {}, true, true, true, true},
    };
    for (const Row& row : rows) {
        MakeProfile({{"game_tutor_completed", "yes"}}, {});
        const std::unique_ptr<CGameBoard> board = Make(Level(row.level));
        ASSERT_TRUE(LoadThrough(*board)) << row.guard;
        row.arrange();
        const Observed before = Observe(*board);
        Step(*board, 200);
        const Observed after = Observe(*board);
        EXPECT_EQ(after.soundsStarted, row.soundsStart) << row.guard;
        EXPECT_EQ(after.butterflyX != before.butterflyX, row.sceneMoves) << row.guard;
        EXPECT_EQ(after.sceneAge > before.sceneAge, row.sceneMoves) << row.guard;
        EXPECT_EQ(after.pulseTimer != before.pulseTimer, row.pulseRuns) << row.guard;
        EXPECT_EQ(after.levelStarted, row.started) << row.guard;
        SetWindowActive(true);
        app.GetWidgetManager()->KillDialog(1, true, true);
    }
}

TEST_F(LevelBoardGuards, WhileLoadingOnlyThePreloadingAdvancesAlsoWithTheWindowInactive) {
    for (int32_t name = 0; name < 25; ++name) {
        program.write("images/extra/picture_" + std::to_string(name) + ".png", std::string());
    }
    const std::unique_ptr<CGameBoard> board = Make(Level(2));
    board->preloadNames.clear();
    for (int32_t name = 0; name < 25; ++name) {
        board->preloadNames.push_back("images/extra/picture_" + std::to_string(name));
    }
    SetWindowActive(false);
    int32_t updates = 0;
    while (board->namePosition == 0 && updates < 500) {
        Step(*board);
        ++updates;
    }
    EXPECT_EQ(board->namePosition, 10u);
    EXPECT_FALSE(board->soundsStarted);
    EXPECT_TRUE(board->butterflies.empty());
    EXPECT_TRUE(board->loadScreenShown);
}

TEST_F(LevelBoardGuards, TheFirstPressStartsALevelWithItsClickToStartSign) {
    MakeProfile({{"game_tutor_completed", "yes"}}, {});
    const std::unique_ptr<CGameBoard> board = Make(Level(1));
    ASSERT_TRUE(LoadThrough(*board));
    ASSERT_NE(board->clickToStart, nullptr);
    EXPECT_FALSE(board->levelStarted);
    board->MouseDown(300, 300, 1);
    EXPECT_TRUE(board->levelStarted);
    EXPECT_TRUE(board->clickToStart->IsFadingOut());
}

TEST_F(LevelBoardTest, TheClockAndMedalsStartHiddenInNormalModeAndShownInHardMode) {
    const std::string path = WriteLevel(3, "");
    struct Case {
        bool profile;
        const char* hardMode;
        float alpha;
    };
    for (const Case& row : std::vector<Case>{{false, "", 0}, {true, "no", 0}, {true, "yes", 1}, {true, "YES", 0}}) {
        if (row.profile) {
            MakeProfile({{"hard_mode", row.hardMode}}, {});
        }
        const std::unique_ptr<CGameBoard> board = Make(path);
        EXPECT_EQ(board->hardMode, row.alpha == 1) << row.hardMode;
        EXPECT_FLOAT_EQ(board->timePanelAlpha, row.alpha) << row.hardMode;
        EXPECT_FLOAT_EQ(board->medalAlpha, row.alpha) << row.hardMode;
    }
}

TEST_F(LevelBoardTest, TheLevelOpensWithTheTutorialTheSignOrAtOnce) {
    struct Case {
        int32_t level;
        bool profile;
        const char* tutored;
        std::vector<int32_t> results;
        bool started;
        bool sign;
        bool tutorial;
        bool hintArrow;
    };
    const std::vector<Case> cases = {
            // Without a profile first: the rows after make one.
            {1, false, "", {}, false, true, false, false},   {0, false, "", {}, true, false, false, true},
            {1, true, "no", {}, true, false, true, false},   {1, true, "yes", {}, false, true, false, false},
            {0, true, "no", {}, true, false, false, true},   {0, true, "no", {0}, true, false, false, false},
            {4, true, "yes", {}, false, true, false, false},
    };
    for (const Case& row : cases) {
        if (row.profile) {
            MakeProfile({{"game_tutor_completed", row.tutored}}, row.results);
        }
        const std::unique_ptr<CGameBoard> board = Make(WriteLevel(row.level, ""));
        ASSERT_TRUE(LoadThrough(*board));
        const std::string what = std::to_string(row.level) + " " + row.tutored;
        EXPECT_EQ(board->levelStarted, row.started) << what;
        EXPECT_EQ(board->clickToStart != nullptr, row.sign) << what;
        EXPECT_EQ(board->tutorialRunning, row.tutorial) << what;
        EXPECT_EQ(board->arrowHintMode, row.hintArrow) << what;
        EXPECT_EQ(board->tutorialArrow != nullptr, row.tutorial || row.hintArrow) << what;
        const std::vector<std::pair<Lark::CDrawableObject*, float>> medals = {
                {board->goldMedal, 389}, {board->silverMedal, 424}, {board->bronzeMedal, 461}};
        for (const auto& [medal, y] : medals) {
            ASSERT_NE(medal, nullptr) << what;
            EXPECT_EQ(medal->GetPosition(), (CFloatPoint{972, y})) << what;
            EXPECT_FALSE(medal->scalesWithScene) << what;
        }
    }
}

TEST_F(LevelBoardTest, FiftyLevelsAreBuiltLoadedAndTornDown) {
    WriteObjects("data/levels/objects.xml",
                 "<Object image=\"images/markers/path\" center_pos=\"10 10\" id=\"1\" linked_to_id=\"2\"/>"
                 "<Object image=\"images/markers/path\" center_pos=\"90 10\" id=\"2\" linked_to_id=\"1\"/>"
                 "<Object image=\"images/levels/common/tree_sort\" center_pos=\"50 50\"/>"
                 "<Object image=\"images/levels/common/roof_over_object\" center_pos=\"60 50\"/>");
    const std::string path = WriteLevel(2, "background=\"data/levels/objects.xml\"");
    for (int32_t round = 0; round < 50; ++round) {
        const std::unique_ptr<CGameBoard> board = Make(path);
        ASSERT_TRUE(LoadThrough(*board));
        Step(*board, 3);
        EXPECT_EQ(board->personWayPoints.size(), 2u);
        EXPECT_EQ(board->sortedObjects.size(), 1u);
        EXPECT_EQ(board->overObjects.size(), 1u);
        EXPECT_EQ(Lark::gPreloadNames, &Lark::gLevelPreloadNames);
    }
}
