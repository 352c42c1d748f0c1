#pragma once

#include <string>

#include "game/level/LevelWinFixture.h"

class CResourceProducer;

// The demo's first level played through presses: the level as it shows itself, and the steps by
// which a player wins it.
class LevelOnePlay : public LevelWinPlay {
protected:
    // No check here looks at a drawn frame: the game's loop drawing after several updates, as it
    // does when it falls behind, plays the level just the same.
    void SetUp() override { drawEvery = 10; }

    // Level 1 as it shows itself, waiting for the press that starts it.
    void OpenLevelOne(bool hard = false);

    // The tree's picture (its layout's object of its own name).
    static std::string LookOf(const CResourceProducer& tree);

    // The steps of the win, each from where the one before it leaves the level. A tree is chopped
    // and its wood picked up, which makes the farm's 20 wood.
    void ChopATreeForTheFarm();
    // The farm is built with that wood, then selected, and a worker goes into it from the HUD.
    void BuildAndManTheFarm();
    // The bushes are picked; their food and the farm's crops are picked up until the level is won.
    void PickFoodUntilWon();
};
