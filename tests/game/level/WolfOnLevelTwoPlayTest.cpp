#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/Point.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/profile/CUserProfile.h"
#include "game/level/CGameBoard.h"
#include "game/level/LevelInputFixture.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CBaseBoard.h"
#include "game/world/CBuilding.h"
#include "game/world/PrimitiveRecorder.h"

// The wolf of the demo's level 2 met as a player meets it: presses the widget manager hands to
// the level send a worker past the wolf's post and the main person at the wolf, and what the board
// draws of the wolf and of the order waiting for it is read back from its drawing of the world.
namespace {

// The far pine tree beyond the wolf's post (level_2_objects.xml).
constexpr int32_t kFarTreeX = 880;
constexpr int32_t kFarTreeY = 560;

class WolfOnLevelTwo : public LevelInputPlay {
protected:
    // Level 2 with its wolf at its post; the player has met a wolf before, so no tutorial waits
    // for the wolf's first encounter.
    void SetUp() override {
        ASSERT_TRUE(PlayQuietLevel(2));
        app.GetActiveUser()->SetFlag("hero_was_interact_with_wolf", "yes");
        board = Level();
        wolf = FirstOfKind(&CPerson::isWolf);
        hero = FirstOfKind(&CPerson::isMainPerson);
        ASSERT_TRUE(wolf != nullptr && hero != nullptr);
        const CWayPoint* const post = board->FindWayPointById(10);
        ASSERT_NE(post, nullptr);
        ASSERT_EQ(wolf->GetPosition(), (CFloatPoint{post->x, post->y}));
    }

    // What the board draws of its world now.
    std::vector<PrimitiveRecorder::Call> DrawnWorld() {
        PrimitiveRecorder recorder;
        board->DrawWorld(&recorder);
        return recorder.calls;
    }

    // The draws from the wolf's atlas, which holds the wolf's frames alone.
    std::vector<PrimitiveRecorder::Call> WolfDrawn() {
        std::vector<PrimitiveRecorder::Call> found;
        const Lark::LarkImage* const atlas = wolf->currentSet->GetFrame(0).image;
        for (const PrimitiveRecorder::Call& call : DrawnWorld()) {
            if (call.image != nullptr && call.image == atlas) {
                found.push_back(call);
            }
        }
        return found;
    }

    // The draws of the queue marker about the wolf (the camp shows one too while a worker heads
    // home); a transformed draw is placed by the picture's middle.
    std::vector<PrimitiveRecorder::Call> MarkersAtWolf() {
        std::vector<PrimitiveRecorder::Call> found;
        const Lark::CImageInfo& marker = wolf->queueMarkerImage;
        for (const PrimitiveRecorder::Call& call : DrawnWorld()) {
            if (call.image != nullptr && call.image == marker.image && call.source == marker.sourceRect &&
                std::hypot(call.x1 - wolf->x, call.y1 - wolf->y) < 50) {
                found.push_back(call);
            }
        }
        return found;
    }

    Lark::CGameBoard* board = nullptr;
    CPerson* wolf = nullptr;
    CPerson* hero = nullptr;
};

TEST_F(WolfOnLevelTwo, AWorkerSentPastTheWolfFleesAndThePressedWolfRunsFromTheMainPersonIntoItsHiddenDen) {
    ASSERT_EQ(WolfDrawn().size(), 1u) << "the wolf shows at its post";
    ASSERT_TRUE(RepairTheBridge());

    // The far tree's way leads past the wolf's post: the worker sent there runs away.
    const std::vector<CPerson*> workers = PoolWorkers();
    Press(kFarTreeX, kFarTreeY);
    CPerson* fleeing = nullptr;
    ASSERT_TRUE(StepUntil(
            [&] {
                for (CPerson* const worker : workers) {
                    if (worker->running != 0) {
                        fleeing = worker;
                    }
                }
                return fleeing != nullptr;
            },
            3000))
            << "no worker flees";
    EXPECT_LE(std::hypot(fleeing->x - wolf->x, fleeing->y - wolf->y), 100.0f);
    EXPECT_EQ(fleeing->animationName, "fright");
    EXPECT_EQ(fleeing->GetJob(), nullptr) << "the tree's order is given up";

    // A press on the wolf sends the main person, and the wolf carries the order's marker.
    ASSERT_TRUE(StepUntil([&] { return wolf->IsIdle() && wolf->IsAtPost(); }, 3000));
    EXPECT_TRUE(MarkersAtWolf().empty());
    PressOn(*wolf);
    ASSERT_EQ(hero->GetJob(), wolf->ownTarget.get());
    ASSERT_TRUE(StepUntil([&] { return hero->IsWalkingToJob(); }, 50));
    const std::vector<PrimitiveRecorder::Call> markers = MarkersAtWolf();
    ASSERT_EQ(markers.size(), 1u) << "the marker shows while the main person heads for the wolf";
    EXPECT_EQ(markers[0].x1, wolf->x);
    EXPECT_EQ(markers[0].y1, wolf->y);

    // Scared, the wolf runs to its den, where nothing of it is drawn.
    ASSERT_TRUE(StepUntil([&] { return wolf->state == CPerson::BeingHandled; }, 3000)) << "the hero never arrives";
    EXPECT_LE(std::hypot(hero->x - wolf->x, hero->y - wolf->y), 100.0f);
    ASSERT_TRUE(StepUntil([&] { return !wolf->IsAtPost(); }, 3000));
    EXPECT_TRUE(StepUntil([&] { return !WolfDrawn().empty() && wolf->x > 800; }, 3000)) << "the wolf is seen running";
    ASSERT_TRUE(StepUntil([&] { return wolf->IsIdle(); }, 3000));
    const CWayPoint* const den = board->FindWayPointById(9);
    EXPECT_EQ(wolf->GetPosition(), (CFloatPoint{den->x, den->y}));
    EXPECT_TRUE(WolfDrawn().empty()) << "the den hides the wolf";
    EXPECT_TRUE(MarkersAtWolf().empty());
}

TEST_F(WolfOnLevelTwo, APressOnTheWolfWhileTheMainPersonIsBusyQueuesAnOrderWhoseMarkerShowsAtTheWolf) {
    ASSERT_TRUE(RepairTheBridge());
    ASSERT_TRUE(StepUntil([&] { return !hero->IsBusy(false); }, 3000));
    EXPECT_TRUE(MarkersAtWolf().empty()) << "no order, no marker";

    hero->busyTimer = 1000;
    PressOn(*wolf);
    ASSERT_EQ(board->orderQueue.size(), 1u);
    ASSERT_EQ(board->orderQueue[0].target, wolf->ownTarget.get());
    std::vector<PrimitiveRecorder::Call> markers = MarkersAtWolf();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].x1, wolf->x);
    EXPECT_EQ(markers[0].y1, wolf->y);
    EXPECT_EQ(markers[0].mode, Lark::Graphics::DrawModeNormal);
    EXPECT_FALSE(markers[0].tinted);

    // Shaken with the scene.
    Lark::gScreenShake = {5, -2};
    markers = MarkersAtWolf();
    Lark::gScreenShake = {};
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].x1, wolf->x + 5);
    EXPECT_EQ(markers[0].y1, wolf->y - 2);

    // A second press takes the order back, and the marker with it.
    PressOn(*wolf);
    EXPECT_TRUE(board->orderQueue.empty());
    EXPECT_TRUE(MarkersAtWolf().empty());
}

}  // namespace
