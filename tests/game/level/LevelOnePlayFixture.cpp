/*
 * Wins level 1 in steps that press on the level's objects and then run the main loop until the
 * board shows the result. The steps share the board and must run in order: the wood from the tree
 * pays for the farm, and the food goal comes last. A failed assertion only returns from its own
 * step, so callers wrap the steps in ASSERT_NO_FATAL_FAILURE.
 */
#include "game/level/LevelOnePlayFixture.h"

#include <vector>

#include <gtest/gtest.h>

#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CResourceProducer.h"

void LevelOnePlay::OpenLevelOne(bool hard) {
    ASSERT_NO_FATAL_FAILURE(OpenLevel(1, hard));
    ASSERT_FALSE(board->levelStarted);
}

std::string LevelOnePlay::LookOf(const CResourceProducer& tree) {
    // A layout without an object of that name gives "(none)", so a comparison fails with a
    // readable text.
    const Lark::CDrawableObject* const object = tree.layoutBoard->FindObjectByName("pine_tree");
    return object != nullptr ? object->fileName : "(none)";
}

void LevelOnePlay::ChopATreeForTheFarm() {
    const std::vector<CResourceProducer*> trees = Producers("pine_tree");
    ASSERT_EQ(trees.size(), 3u);
    ASSERT_EQ(board->wood, 10);
    CResourceProducer& tree = *trees.back();
    Press(Centre(tree));
    ASSERT_TRUE(HasWorker(tree)) << "no worker heads for the tree";
    ASSERT_TRUE(PlayUntil([&] { return tree.useCount == 1; })) << "the tree is not chopped";
    // The level starts with 10 wood and the tree brings 10 more, which makes the 20 the farm
    // takes.
    ASSERT_TRUE(PlayPickingUpUntil([&] { return board->wood == 20; })) << "its wood is not picked up";
}

void LevelOnePlay::BuildAndManTheFarm() {
    CBuilding* const farm = BuildingOfType("farm");
    ASSERT_NE(farm, nullptr);
    Press(Centre(*farm));
    // The price is taken with the order, before the farm is built: 20 wood falls to 0.
    EXPECT_EQ(board->wood, 0);
    ASSERT_TRUE(PlayPickingUpUntil([&] { return farm->IsBuilt(); })) << "the farm is not built";
    EXPECT_EQ(board->goals[0].done, true) << "the farm's goal";
    // The first press ordered the building; now that the farm stands, the same press selects it
    // and brings up the worker button.
    Press(Centre(*farm));
    ASSERT_EQ(board->selectedObject, farm);
    ASSERT_NE(board->addWorkerButton, nullptr);
    ASSERT_TRUE(board->addWorkerButton->IsVisible());
    Press(*board->addWorkerButton);
}

void LevelOnePlay::PickFoodUntilWon() {
    constexpr int32_t kFoodGoal = 40;
    const std::vector<CResourceProducer*> bushes = Producers("fruits_bush");
    ASSERT_EQ(bushes.size(), 2u);
    for (CResourceProducer* const bush : bushes) {
        Press(Centre(*bush));
        // A bush may have to wait for a free worker, so a place in the queue counts as well.
        EXPECT_TRUE(HasWorker(*bush) || board->IsQueuedTarget(bush)) << "nobody is sent to the bush";
    }
    ASSERT_TRUE(PlayPickingUpUntil([&] { return board->levelWon; }, 4 * kStepLimit))
            << "food " << board->food << " of " << kFoodGoal;
    EXPECT_GE(board->food, kFoodGoal);
    EXPECT_EQ(board->goals[1].done, true) << "the food goal";
}
