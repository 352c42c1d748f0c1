#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/maths/CWayPoint.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameBoard.h"
#include "game/level/LevelWinFixture.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"
#include "game/world/CInteractionObj.h"
#include "game/world/CResourceProducer.h"
#include "game/world/CSpawnedResource.h"

namespace level_three_win_play_test {

// The demo's third level won as a returning player wins it, in normal mode: the bear on the only
// road east shuts the robber in until the main person has fed it; the sheriff of the house built
// beyond it arrests the robber, who leaves a drop where he fades; the farm is upgraded through
// its floating button, and the food of the farm and the bushes, picked up by the pointer, wins.
namespace {

constexpr const char* kLevelCompletedSound = "sounds/level_completed/level_completed_0000.ogg";
constexpr const char* kWayBlockedSound = "sounds/way_blocked.ogg";
// Level 3's way points: the bear holds the road east, the robber hides at its far end, the hero
// feeds the bear from the west.
constexpr int32_t kRoadEast = 5;
constexpr int32_t kHideout = 9;
constexpr int32_t kFeedingPoint = 4;
constexpr int32_t kFoodGoal = 60;
// Empty ground of the hills, west of the camp.
constexpr int32_t kGroundX = 60;
constexpr int32_t kGroundY = 600;

class LevelThreeWin : public LevelWinPlay {
protected:
    // Most passes only update, as the game's loop does when it falls behind (at most ten updates
    // in a row): the robber's first look out comes up to 41 s into the level. The introductions
    // of the abilities and the robber's tutorial open while the level plays, whenever their time
    // comes: the player skips them.
    void SetUp() override {
        drawEvery = 10;
        skipDialogs = true;
    }

    // A press where the person shows: its frame is centred on its place.
    void PressOn(const CPerson& person) { Press(static_cast<int32_t>(person.x), static_cast<int32_t>(person.y)); }

    // The passes until the robber has looked for a target once: his rest ends after his stay
    // time, and a look that finds nothing starts it again.
    bool PlayUntilTheRobberLooksOut(const CPerson& robber, int32_t limit) {
        float rested = robber.idleTimer;
        return PlayUntil(
                [&] {
                    const bool looked = robber.idleTimer < rested;
                    rested = robber.idleTimer;
                    return looked;
                },
                limit);
    }

    // As a player keeps the work going, every second: the object is pressed again when nobody
    // works at it, walks to it or waits in the queue for it (a worker the robber scared gives his
    // job up).
    void KeepOrdered(CInteractionObj& object, int32_t pass) {
        if (pass % 100 == 0 && !board->IsTargetedByCrew(&object) && !board->IsQueuedTarget(&object)) {
            Press(Centre(object));
        }
    }
    static Lark::Point Centre(const CInteractionObj& object) {
        if (const auto* const producer = dynamic_cast<const CResourceProducer*>(&object)) {
            return LevelWinPlay::Centre(*producer);
        }
        return LevelWinPlay::Centre(dynamic_cast<const CBuilding&>(object));
    }
};

TEST_F(LevelThreeWin, TheFedBearLetsTheRobberOutTheSheriffArrestsHimAndTheUpgradedFarmAndFoodWin) {
    ASSERT_NO_FATAL_FAILURE(OpenLevel(3));
    CPerson* const bear = FirstOfKind(&CPerson::isBear);
    CPerson* const robber = FirstOfKind(&CPerson::isRobber);
    CPerson* const hero = FirstOfKind(&CPerson::isMainPerson);
    CBuilding* const house = BuildingOfType("sheriff_house");
    CBuilding* const farm = BuildingOfType("farm");
    const std::vector<CResourceProducer*> bushes = Producers("fruits_bush");
    ASSERT_TRUE(bear != nullptr && robber != nullptr && hero != nullptr && house != nullptr && farm != nullptr);
    ASSERT_EQ(bushes.size(), 2u);
    ASSERT_EQ(bear->heldWayPoint, board->FindWayPointById(kRoadEast));
    EXPECT_EQ(bear->heldWayPoint->blocked, 1);
    ASSERT_EQ(robber->wayPoints.size(), 1u);
    const CWayPoint& hideout = *robber->wayPoints.front();
    ASSERT_EQ(&hideout, board->FindWayPointById(kHideout));
    ASSERT_EQ(board->food, 30);
    ASSERT_EQ(board->gold, 70);
    ASSERT_EQ(board->wood, 40);
    ASSERT_EQ(bear->feedCost, 20);
    ASSERT_FALSE(house->IsBuilt());
    ASSERT_EQ(farm->GetLevel(), 1);
    // The level opens with its story and starts at once; a press on the ground does no harm.
    Press(kGroundX, kGroundY);
    ASSERT_TRUE(board->levelStarted);
    // The player skips the story, which would take the presses that follow.
    ASSERT_TRUE(SkipDialog()) << "the story does not end";

    // The farm's floating button orders its upgrade; a worker carries it out.
    ASSERT_NE(farm->upgradeButton, nullptr);
    ASSERT_TRUE(farm->upgradeButton->IsVisible());
    Press(*farm->upgradeButton);
    EXPECT_EQ(board->gold, 50);
    EXPECT_EQ(board->wood, 30);
    ASSERT_TRUE(PlayUntil([&] { return farm->GetLevel() == 2; })) << "the farm is not upgraded";
    EXPECT_TRUE(board->goals[1].done);
    EXPECT_FALSE(farm->upgradeButton->IsVisible());

    // The house's site lies beyond the bear: a press on it sends nobody.
    Press(Centre(*house));
    EXPECT_EQ(Plays(kWayBlockedSound), 1u);
    EXPECT_FALSE(board->IsTargetedByCrew(house));
    EXPECT_EQ(board->gold, 50);

    // The robber rests at his hideout and looks out: every way passes the bear.
    ASSERT_TRUE(PlayUntilTheRobberLooksOut(*robber, 5000));
    EXPECT_TRUE(robber->IsIdle() && robber->IsAtPost());
    EXPECT_EQ(robber->GetPosition(), (CFloatPoint{hideout.x, hideout.y}));

    // The main person feeds the bear: the food goes at the press; the bear leaves the road.
    PressOn(*bear);
    EXPECT_EQ(board->food, 10);
    EXPECT_EQ(hero->GetJob(), bear->ownTarget.get());
    ASSERT_TRUE(PlayUntil([&] { return bear->heldWayPoint->blocked == 0; }));
    const CWayPoint& feedingPoint = *board->FindWayPointById(kFeedingPoint);
    EXPECT_EQ(hero->GetPosition(), (CFloatPoint{feedingPoint.x, feedingPoint.y}));

    // At his next look the robber finds his way out; a dialog open at his look sends him back to
    // rest for his cool-down time.
    ASSERT_TRUE(PlayUntil([&] { return robber->IsWalkingToJob(); }));
    ASSERT_NE(robber->GetJob(), nullptr);
    EXPECT_TRUE(robber->GetJob()->IsRobberTarget(false));

    // The sheriff's house is built, pressed again whenever its builder ran from the robber, whose
    // road west passes the site: the player sends the hero after the robber whenever he is out.
    int32_t pass = 0;
    ASSERT_TRUE(PlayUntil(
            [&] {
                if (pass % 100 == 50 && robber->IsActiveRobber() && robber->beingDealtWith == 0 &&
                    board->FindFreeMainPerson() != nullptr) {
                    PressOn(*robber);
                }
                KeepOrdered(*house, pass++);
                return house->IsBuilt();
            },
            2 * kStepLimit))
            << "the sheriff's house is not built";
    EXPECT_TRUE(board->goals[0].done);
    EXPECT_EQ(board->gold, 20);
    EXPECT_EQ(board->wood, 10);

    // Its sheriff goes after the robber and arrests him; the robber fades and leaves a drop
    // where he faded, and rests at his hideout again.
    CPerson* const sheriff = FirstOfKind(&CPerson::isSheriff);
    ASSERT_NE(sheriff, nullptr);
    const size_t dropsBefore = board->spawnedResources.size();
    bool sheriffSent = false;
    ASSERT_TRUE(PlayUntil(
            [&] {
                sheriffSent = sheriffSent || sheriff->GetJob() == robber->ownTarget.get();
                return robber->state == CPerson::FadeOut;
            },
            2 * kStepLimit))
            << "no arrest";
    EXPECT_TRUE(sheriffSent);
    CFloatPoint faded = robber->GetPosition();
    ASSERT_TRUE(PlayUntil([&] {
        if (robber->state == CPerson::FadeOut) {
            faded = robber->GetPosition();
            return false;
        }
        return true;
    }));
    ASSERT_EQ(board->spawnedResources.size(), dropsBefore + 1);
    const CSpawnedResource& loot = *board->spawnedResources.back();
    EXPECT_EQ((CFloatPoint{loot.startX, loot.startY}), faded);
    EXPECT_TRUE(robber->IsIdle() && robber->IsAtPost());
    EXPECT_EQ(robber->GetPosition(), (CFloatPoint{hideout.x, hideout.y}));
    EXPECT_FALSE(board->levelWon);

    // The farm is manned and the bushes picked; the food picked up wins.
    Press(Centre(*farm));
    ASSERT_EQ(board->selectedObject, farm);
    ASSERT_TRUE(board->addWorkerButton->IsVisible());
    Press(*board->addWorkerButton);
    pass = 0;
    ASSERT_TRUE(PlayPickingUpUntil(
            [&] {
                for (CResourceProducer* const bush : bushes) {
                    if (bush->state == CResourceProducer::Ready) {
                        KeepOrdered(*bush, pass);
                    }
                }
                ++pass;
                return board->levelWon;
            },
            4 * kStepLimit))
            << "food " << board->food << " of " << kFoodGoal;
    EXPECT_GE(board->food, kFoodGoal);
    EXPECT_TRUE(board->goals[2].done);

    // The win: the sound once, and the result saved at once in the players' file.
    Frame();
    EXPECT_EQ(Plays(kLevelCompletedSound), 1u);
    ASSERT_NE(WinDialog(), nullptr);
    const std::unique_ptr<Lark::CUserProfile> saved = SavedPlayer(user.path() / "profiles.xml", u"Ann");
    ASSERT_NE(saved, nullptr);
    int32_t result = -1;
    EXPECT_TRUE(saved->GetLevelResult(3, &result));
    EXPECT_EQ(result, 3);
    EXPECT_EQ(saved->GetStars(), starsBefore + 3);
}

}  // namespace

}  // namespace level_three_win_play_test
