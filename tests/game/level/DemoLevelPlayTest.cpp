#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/LarkFormat.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/GameAppStarter.h"
#include "game/app/LevelPreloadNames.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameBoard.h"
#include "game/level/DemoLevelPlayFixture.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CAnimationCache.h"
#include "game/scenes/CDrawableObject.h"
#include "game/scenes/CParticleDevice.h"
#include "game/scenes/CScreenFader.h"
#include "game/world/CBuilding.h"
#include "support/AppEnvironment.h"
#include "support/DemoProgramFolder.h"
#include "support/MissingResourceLog.h"

TEST_F(DemoLevelPlay, EveryLevelLoadsPlaysAndIsTornDownByTheNextSwitch) {
    MissingResourceLog missing;
    for (int32_t level = 0; level < 40; ++level) {
        const std::string path = Lark::Format("data/levels/level_%i.xml", level);
        QuietProfile(level);
        app.LoadBoard(path);
        Lark::CGameBoard* const board = Level();
        ASSERT_NE(board, nullptr) << path;
        EXPECT_TRUE(board->IsLoading()) << path;
        EXPECT_EQ(board->GetBoardType(), 1);
        ASSERT_TRUE(PlayUntilLoaded()) << path;
        EXPECT_TRUE(board->soundsStarted) << path;
        EXPECT_FALSE(board->buildingOrder.empty()) << path;
        EXPECT_EQ(board->levelStarted, level == 0) << path;
        for (int32_t pass = 0; pass < 50; ++pass) {
            Frame();
        }
    }
    app.LoadBoard("data/levels/level_0.xml");
    Frame();
    const std::vector<std::string> unexpected = missing.unexpected();
    EXPECT_TRUE(unexpected.empty()) << ::testing::PrintToString(unexpected);
}

TEST_F(DemoLevelPlay, LevelOneStartsAtOnceForANewPlayerAndWithItsSignOnceTutored) {
    MakeAnnAtLevel(app, 1);
    app.LoadBoard("data/levels/level_1.xml");
    ASSERT_TRUE(PlayUntilLoaded());
    EXPECT_TRUE(Level()->levelStarted);
    EXPECT_EQ(Level()->clickToStart, nullptr);
    EXPECT_TRUE(Level()->tutorialRunning);

    app.GetActiveUser()->SetFlag("game_tutor_completed", "yes");
    app.LoadBoard("data/levels/level_1.xml");
    ASSERT_TRUE(PlayUntilLoaded());
    EXPECT_FALSE(Level()->levelStarted);
    ASSERT_NE(Level()->clickToStart, nullptr);
    EXPECT_FALSE(Level()->tutorialRunning);
}

TEST_F(DemoLevelPlay, EachDemoLevelStartsWithItsWorld) {
    struct Expected {
        int32_t level;
        size_t buildings;
        // Workers at the camp plus one main person per camp, placed persons, a sheriff.
        int32_t persons;
        int32_t upgradeButtons;
        size_t sorted;
        size_t over;
    };
    const std::vector<Expected> levels = {
            {0, 4, 2, 0, 0, 0}, {1, 2, 3, 0, 1, 1}, {2, 3, 3, 0, 0, 0}, {3, 3, 6, 1, 0, 0}, {4, 2, 3, 0, 0, 0},
    };
    for (const Expected& row : levels) {
        QuietProfile(row.level);
        app.LoadBoard(Lark::Format("data/levels/level_%i.xml", row.level));
        ASSERT_TRUE(PlayUntilLoaded()) << row.level;
        Lark::CGameBoard& board = *Level();
        EXPECT_EQ(board.buildingOrder.size(), row.buildings) << row.level;
        EXPECT_EQ(static_cast<int32_t>(board.persons.size()), row.persons) << row.level;
        EXPECT_EQ(static_cast<int32_t>(board.upgradeButtons.size()), row.upgradeButtons) << row.level;
        int32_t id = 100;
        for (CBuilding* const building : board.buildingOrder) {
            if (building->upgradeButton != nullptr) {
                EXPECT_EQ(building->upgradeButton->GetId(), id++) << row.level;
            }
        }
        EXPECT_EQ(board.sortedObjects.size(), row.sorted) << row.level;
        EXPECT_EQ(board.overObjects.size(), row.over) << row.level;
        // Producers, animals and customers stay scene objects until the level makes them.
        int32_t trees = 0;
        for (const Lark::CDrawableObject* const object : board.objects) {
            trees += object->GetName() == "pine_tree" || object->GetName() == "fruits_bush" ? 1 : 0;
            EXPECT_FALSE(object->pathObject) << row.level;
        }
        EXPECT_EQ(trees > 0, row.level != 0) << row.level;
        if (row.level == 0) {
            for (const std::unique_ptr<CPerson>& person : board.persons) {
                EXPECT_EQ(person->residence, nullptr);
                EXPECT_NE(person->isWorker, 0);
            }
            EXPECT_EQ(board.mainBuilding, nullptr);
        } else {
            ASSERT_NE(board.mainBuilding, nullptr) << row.level;
            EXPECT_EQ(board.mainBuilding->typeName, "camp");
            EXPECT_EQ(board.CountPersonsOfKind("main_person"), 1) << row.level;
        }
    }
}
