#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/app/GameAppStarter.h"
#include "game/level/CGameBoard.h"
#include "game/level/LevelInputFixture.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CResourceProducer.h"

// The level's hint arrows on the demo's first level, as a player meets them: the idle hint of the
// tutorial and the hint to add workers to a building raised in several visits.
namespace {

class LevelTutorials : public LevelInputPlay {
protected:
    Lark::CDrawableObject* Arrow() { return Level()->tutorialArrow; }
    bool ArrowShows() { return Arrow() != nullptr && Arrow()->IsFadingIn(); }
    // Passes until the arrow starts to show; the number run (limit when it never does).
    int32_t PassesUntilArrow(int32_t limit) {
        for (int32_t pass = 1; pass <= limit; ++pass) {
            Frame();
            if (ArrowShows()) {
                return pass;
            }
        }
        return limit;
    }
    // Whether the arrow stands 90 pixels above the object (its animation moves it about there).
    static bool Over(const Lark::CDrawableObject& arrow, const CInteractionObj& object) {
        return arrow.center == CFloatPoint{object.posX, object.posY - 90};
    }
};

TEST_F(LevelTutorials, AnIdleTutorialPointsAtWorkToDoAndTheOrderHidesTheArrow) {
    MakeAnnAtLevel(app, 1);
    app.LoadBoard("data/levels/level_1.xml");
    ASSERT_TRUE(PlayUntilLoaded());
    Lark::CGameBoard& board = *Level();
    ASSERT_TRUE(board.tutorialRunning);
    ASSERT_NE(Arrow(), nullptr);
    // No hint while the tutorial's dialog speaks: the player skips it.
    ASSERT_TRUE(SkipDialog());
    ASSERT_TRUE(board.tutorialRunning);
    // 3.5 s of nothing to do.
    const int32_t waited = PassesUntilArrow(1000);
    EXPECT_GE(waited, 350);
    EXPECT_LE(waited, 353);
    CInteractionObj* target = nullptr;
    for (const std::unique_ptr<CResourceProducer>& producer : board.producerOrder) {
        if (Over(*Arrow(), *producer)) {
            target = producer.get();
        }
    }
    for (CBuilding* const building : board.buildingOrder) {
        if (Over(*Arrow(), *building)) {
            target = building;
        }
    }
    ASSERT_NE(target, nullptr) << Arrow()->center.x << ", " << Arrow()->center.y;
    EXPECT_TRUE(target->CanInteract(false, false, false));

    // The order the arrow asks for.
    for (int32_t pass = 0; pass < 30; ++pass) {
        Frame();
    }
    Press(static_cast<int32_t>(target->posX), static_cast<int32_t>(target->posY) - 10);
    EXPECT_TRUE(Arrow()->IsFadingOut());
    EXPECT_EQ(board.hintTimer, 0);
}

TEST_F(LevelTutorials, TheFifthSelectionOfABuildingRaisedInVisitsPointsAtTheAddWorkerButton) {
    for (const bool longTime : {false, true}) {
        SCOPED_TRACE(longTime ? "raised in visits" : "raised at once");
        ASSERT_TRUE(PlayQuietLevel(1));
        CBuilding* const farm = BuildingOfType("farm");
        ASSERT_NE(farm, nullptr);
        ASSERT_FALSE(farm->IsBuilt());
        farm->settings.longTimeBuildingProcces = longTime;
        for (int32_t press = 1; press <= 4; ++press) {
            Press(Centre(*farm));
            ASSERT_FALSE(ArrowShows()) << press;
        }
        Press(Centre(*farm));
        EXPECT_EQ(ArrowShows(), longTime);
        if (longTime) {
            EXPECT_EQ(Arrow()->center, (CFloatPoint{710, 615}));
            EXPECT_TRUE(Level()->arrowFixed);
            // The next press lets it go.
            Press(20, 120);
            EXPECT_TRUE(Arrow()->IsFadingOut());
            EXPECT_FALSE(Level()->arrowFixed);
        }
    }
}

}  // namespace
