/*
 * Loads the demo levels in the running game and checks what they contain, how they start, and that
 * they can be replaced by one another. The EveryDemoLevel suites walk through ten levels each and
 * collect missing resources on the way. The later tests look closer at the first few levels: the
 * start of level 1 with and without its tutorial, the counts of buildings and persons on levels 0
 * to 4, and a walk on level 2 followed by one recorded drawing of the world. A load replaces the
 * board, so Level must be asked again after each one.
 */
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
#include "game/persons/CPathFinder.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CAnimationCache.h"
#include "game/scenes/CDrawableObject.h"
#include "game/scenes/CParticleDevice.h"
#include "game/scenes/CScreenFader.h"
#include "game/scenes/SceneObjectFixture.h"
#include "game/world/CBuilding.h"
#include "support/AppEnvironment.h"
#include "support/DemoProgramFolder.h"
#include "support/MissingResourceLog.h"

namespace {

// Every demo level in turn, each switch tearing the level before it down, and the last switch
// back to level 0. The forty levels are played ten to a suite, so that no single test program
// under ctest plays them all.
class EveryDemoLevel : public DemoLevelPlay {
protected:
    // Plays the ten levels from first on: 20 covers 20 to 29. A failed ASSERT leaves only this
    // helper, not the test that called it, so the tests do nothing after the call.
    void PlayInTurn(int32_t first) {
        // Made before the first load and read after the last switch, so it covers the loading,
        // playing and teardown of all ten levels.
        MissingResourceLog missing;
        for (int32_t level = first; level < first + 10; ++level) {
            const std::string path = Lark::Format("data/levels/level_%i.xml", level);
            QuietProfile(level);
            app.LoadBoard(path);
            Lark::CGameBoard* const board = Level();
            ASSERT_NE(board, nullptr) << path;
            // No pass has run since LoadBoard: the new board is there at once, while its world is
            // loaded over the passes that follow.
            EXPECT_TRUE(board->IsLoading()) << path;
            EXPECT_EQ(board->GetBoardType(), 1);
            ASSERT_TRUE(PlayUntilLoaded()) << path;
            EXPECT_TRUE(board->soundsStarted) << path;
            EXPECT_FALSE(board->buildingOrder.empty()) << path;
            // With the quiet profile only level 0 starts by itself. Level 1 waits too, as its
            // tutorial counts as completed.
            EXPECT_EQ(board->levelStarted, level == 0) << path;
            for (int32_t pass = 0; pass < 50; ++pass) {
                Frame();
            }
        }
        // Without this switch the tenth level would not be torn down by another load, and its
        // teardown would escape the log.
        app.LoadBoard("data/levels/level_0.xml");
        Frame();
        const std::vector<std::string> unexpected = missing.unexpected();
        EXPECT_TRUE(unexpected.empty()) << ::testing::PrintToString(unexpected);
    }
};

// The class name is the suite name in googletest, so one empty class per ten levels lets each
// group be run on its own.
class DemoLevelsFrom0 : public EveryDemoLevel {};
class DemoLevelsFrom10 : public EveryDemoLevel {};
class DemoLevelsFrom20 : public EveryDemoLevel {};
class DemoLevelsFrom30 : public EveryDemoLevel {};

TEST_F(DemoLevelsFrom0, EachLoadsPlaysAndIsTornDownByTheNextSwitch) {
    PlayInTurn(0);
}

TEST_F(DemoLevelsFrom10, EachLoadsPlaysAndIsTornDownByTheNextSwitch) {
    PlayInTurn(10);
}

TEST_F(DemoLevelsFrom20, EachLoadsPlaysAndIsTornDownByTheNextSwitch) {
    PlayInTurn(20);
}

TEST_F(DemoLevelsFrom30, EachLoadsPlaysAndIsTornDownByTheNextSwitch) {
    PlayInTurn(30);
}

}  // namespace

TEST_F(DemoLevelPlay, LevelOneStartsAtOnceForANewPlayerAndWithItsSignOnceTutored) {
    // QuietProfile would mark the tutorial as completed, so the new player's profile is made
    // directly.
    MakeAnnAtLevel(app, 1);
    app.LoadBoard("data/levels/level_1.xml");
    ASSERT_TRUE(PlayUntilLoaded());
    EXPECT_TRUE(Level()->levelStarted);
    EXPECT_EQ(Level()->clickToStart, nullptr);
    EXPECT_TRUE(Level()->tutorialRunning);

    // The same user plays the level again with only this flag changed, so the different start
    // comes from the flag.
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
    // The row {3, 3, 6, 1, 0, 0} reads: level 3 has three buildings, six persons and one upgrade
    // button, and nothing in the sorted and over lists.
    const std::vector<Expected> levels = {
            {0, 4, 2, 0, 0, 0}, {1, 2, 3, 0, 1, 1}, {2, 3, 3, 0, 0, 0}, {3, 3, 6, 1, 0, 0}, {4, 2, 3, 0, 0, 0},
    };
    for (const Expected& row : levels) {
        ASSERT_TRUE(PlayQuietLevel(row.level)) << row.level;
        Lark::CGameBoard& board = *Level();
        EXPECT_EQ(board.buildingOrder.size(), row.buildings) << row.level;
        EXPECT_EQ(static_cast<int32_t>(board.persons.size()), row.persons) << row.level;
        EXPECT_EQ(static_cast<int32_t>(board.upgradeButtons.size()), row.upgradeButtons) << row.level;
        // Button ids count up from 100 in building order, and buildings without a button use up no
        // number: two buttons get 100 and 101, even with a plain building between them.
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
            // The conditional takes the whole || as its test, so each tree or bush adds 1 and any
            // other object adds 0.
            trees += object->GetName() == "pine_tree" || object->GetName() == "fruits_bush" ? 1 : 0;
            EXPECT_FALSE(object->pathObject) << row.level;
        }
        EXPECT_EQ(trees > 0, row.level != 0) << row.level;
        // Level 0 has no main building, so its persons are workers without a residence.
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

TEST_F(DemoLevelPlay, OnLevelTwoTheCrewWalksTheGraphToTheFarTreeAndIsDrawnInDepthOrder) {
    ASSERT_TRUE(PlayQuietLevel(2));
    Lark::CGameBoard& board = *Level();
    CBuilding* const camp = board.GetMainBuilding();
    ASSERT_NE(camp, nullptr);
    CPerson* const worker = FirstOfKind(&CPerson::isWorker);
    CPerson* const hero = FirstOfKind(&CPerson::isMainPerson);
    CPerson* const wolf = FirstOfKind(&CPerson::isWolf);
    ASSERT_TRUE(worker != nullptr && hero != nullptr && wolf != nullptr);
    EXPECT_EQ(worker->residence, camp);
    CWayPoint* const treePoint = OpenWayToFarTree();
    ASSERT_NE(treePoint, nullptr);
    // Taken before the orders, because the worker leaves the camp's count as soon as it is ordered
    // out, before any pass runs.
    const int32_t inside = camp->personsInside["worker"];
    worker->WalkToWayPoint(treePoint, 0, 0);
    hero->WalkToWayPoint(treePoint, 0, 0);
    EXPECT_EQ(camp->personsInside["worker"], inside - 1);
    EXPECT_EQ(worker->state, CPerson::WalkToPoint);
    EXPECT_EQ(hero->state, CPerson::WalkToPoint);

    // On the way each passes over every way point of the route.
    std::vector<CWayPoint*> route;
    // The route is worked out from where the worker stands after the order and before the first
    // step. More than four way points make sure that the check below follows a real walk.
    ASSERT_TRUE(board.pathFinder->FindPath(board.FindNearestWayPoint(worker->x, worker->y, 150, nullptr), treePoint,
                                           route, false));
    ASSERT_GT(route.size(), 4u);
    std::vector<bool> passed(route.size(), false);
    // Ends at a pass where both are idle together, so the second has to arrive before the first
    // one's stay is over. If the limit runs out instead, the state checks below fail.
    for (int32_t pass = 0; pass < 3000 && (worker->state != CPerson::Idle || hero->state != CPerson::Idle); ++pass) {
        Step();
        for (size_t index = 0; index < route.size(); ++index) {
            const float dx = worker->x - route[index]->x;
            const float dy = worker->y - route[index]->y;
            // Once set, a mark stays set. The 2 is a squared distance, about 1.4 in length: an
            // offset of (1, 0.9) gives 1.81 and counts, while (1, 1) gives 2 and does not.
            passed[index] = passed[index] || dx * dx + dy * dy < 2;
        }
    }
    EXPECT_EQ(passed, std::vector<bool>(route.size(), true));
    for (const CPerson* const person : {worker, hero}) {
        EXPECT_EQ(person->state, CPerson::Idle);
        // Exact comparison: a walker must end on the way point itself, not merely near it.
        EXPECT_EQ(person->x, treePoint->x);
        EXPECT_EQ(person->y, treePoint->y);
    }

    // The sorted pass draws what stands higher first: the camp, the wolf, then the two walkers.
    RecordingGraphics g;
    // Drawn straight into the recorder with no update before it, so the recorded order and the
    // sort values compared below belong to the same state of the world.
    board.DrawWorld(&g);
    // Index of the first recorded call that uses the image, or -1 when it was not drawn.
    const auto firstDraw = [&](Lark::LarkImage* image) {
        for (size_t index = 0; index < g.calls.size(); ++index) {
            if (g.calls[index].image == image) {
                return static_cast<int64_t>(index);
            }
        }
        return int64_t{-1};
    };
    const int64_t campAt = firstDraw(app.GetImage("images/buildings/camp/stay/camp", false).image);
    // Persons are recognised by the first frame of their current set, so one drawn with another
    // image would count as not drawn.
    const int64_t wolfAt = firstDraw(wolf->currentSet->GetFrame(0).image);
    const int64_t workerAt = firstDraw(worker->currentSet->GetFrame(0).image);
    const int64_t heroAt = firstDraw(hero->currentSet->GetFrame(0).image);
    EXPECT_LT(camp->GetSortY(), wolf->GetSortY());
    EXPECT_LT(wolf->GetSortY(), worker->GetSortY());
    // This one check for zero is enough for all four: if the camp is at 3 and the wolf is missing
    // at -1, the next comparison fails, and so on down the chain.
    EXPECT_GE(campAt, 0);
    EXPECT_LT(campAt, wolfAt);
    EXPECT_LT(wolfAt, workerAt);
    // Both walkers stand on the same way point, so their sort values are not compared; only the
    // drawing order is, worker before main person.
    EXPECT_LT(workerAt, heroAt);
}
