#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/level/CGameBoard.h"
#include "game/level/DemoLevelPlayFixture.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"

// The crew of a demo level finds its way home to the camp.
namespace {

// What the test saw of one walker: the passes at which it stood idle at the far tree and left it,
// and whether it walked into the camp.
struct Walk {
    int32_t arrived = -1;
    int32_t left = -1;
    int32_t home = -1;
};

TEST_F(DemoLevelPlay, OnLevelTwoAWorkerAndTheMainPersonIdleAtTheFarTreeForTheirStayAndWalkBackIntoTheCamp) {
    ASSERT_TRUE(PlayQuietLevel(2));
    Lark::CGameBoard& board = *Level();
    CBuilding* const camp = board.GetMainBuilding();
    ASSERT_NE(camp, nullptr);
    CPerson* const worker = FirstOfKind(&CPerson::isWorker);
    CPerson* const hero = FirstOfKind(&CPerson::isMainPerson);
    ASSERT_TRUE(worker != nullptr && hero != nullptr);
    ASSERT_EQ(worker->state, CPerson::InResidence);
    CWayPoint* const treePoint = OpenWayToFarTree();
    ASSERT_NE(treePoint, nullptr);
    ASSERT_TRUE(board.CanReachFromMainBuilding(treePoint, nullptr, false));
    std::map<std::string, int32_t> inside = camp->personsInside;
    worker->WalkToWayPoint(treePoint, 0, 0);
    hero->WalkToWayPoint(treePoint, 0, 0);
    ASSERT_EQ(worker->state, CPerson::WalkToPoint);
    ASSERT_EQ(hero->state, CPerson::WalkToPoint);

    std::map<CPerson*, Walk> walks;
    const auto watch = [&](CPerson* person, int32_t pass) {
        Walk& walk = walks[person];
        const bool atTree = person->x == treePoint->x && person->y == treePoint->y;
        if (walk.arrived < 0 && person->state == CPerson::Idle && atTree) {
            walk.arrived = pass;
        } else if (walk.arrived >= 0 && walk.left < 0 && person->state != CPerson::Idle) {
            walk.left = pass;
            EXPECT_EQ(person->state, CPerson::WalkToJob);
            EXPECT_EQ(person->GetJob(), camp);
        } else if (walk.left >= 0 && walk.home < 0 && person->state == CPerson::InResidence) {
            walk.home = pass;
        }
    };
    for (int32_t pass = 0; pass < 6000 && (walks[worker].home < 0 || walks[hero].home < 0); ++pass) {
        Step();
        watch(worker, pass);
        watch(hero, pass);
    }
    for (CPerson* const person : {worker, hero}) {
        const Walk& walk = walks[person];
        ASSERT_GE(walk.arrived, 0) << person->kindName;
        ASSERT_GT(walk.left, walk.arrived) << person->kindName;
        // Each stood idle for its kind's stay time, two seconds, before it set out.
        EXPECT_NEAR(walk.left - walk.arrived, 200, 2) << person->kindName;
        ASSERT_GT(walk.home, walk.left) << person->kindName;
        EXPECT_EQ(person->residence, camp) << person->kindName;
        EXPECT_EQ(person->GetJob(), nullptr) << person->kindName;
    }
    EXPECT_EQ(camp->personsInside, inside);
}

}  // namespace
