#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

#include "game/level/BuildingPanelFixture.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"

namespace {

using SheriffHouseCompletion = BuildingPanel;

// The house is finished by its builder's work, inside the level's walk over its persons, which is
// where the sheriff joins them. The persons' list is kept at its capacity before every frame, so
// that the sheriff's arrival moves it: a walk that held on to the old storage would read freed
// memory, which the sanitizer build reports.
TEST_F(SheriffHouseCompletion, ASheriffJoiningWhileThePersonsUpdateIsAppendedSafely) {
    Lark::CGameBoard& board = Board();
    CBuilding* const house = BuildingOfType("sheriff_house");
    ASSERT_NE(house, nullptr);
    ASSERT_FALSE(house->IsBuilt());
    ASSERT_FALSE(board.hasSheriff);
    SendWorkerTo(*house);
    CPerson* builder = nullptr;
    for (CPerson* const worker : PoolWorkers()) {
        if (worker->GetJob() == house) {
            builder = worker;
        }
    }
    ASSERT_NE(builder, nullptr);
    const size_t before = board.persons.size();
    int32_t frames = 0;
    while (!house->IsBuilt() && frames < 5000) {
        board.persons.shrink_to_fit();
        Frame();
        ++frames;
    }
    ASSERT_TRUE(house->IsBuilt()) << frames;
    EXPECT_TRUE(board.hasSheriff);
    ASSERT_EQ(board.persons.size(), before + 1);
    const CPerson& sheriff = *board.persons.back();
    EXPECT_NE(sheriff.isSheriff, 0);
    // The builder's work finished it: its job is over.
    EXPECT_NE(builder->GetJob(), house);
    for (int32_t frame = 0; frame < 50; ++frame) {
        board.persons.shrink_to_fit();
        Frame();
    }
    EXPECT_EQ(board.persons.size(), before + 1);
}

}  // namespace
