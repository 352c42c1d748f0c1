#pragma once

#include <cstdint>

// The commands of a building's info panel, by the names the rules give them.
enum CActionKind : int32_t {
    ActionAddWorker = 0,
    ActionRemoveWorker = 1,
    ActionUpgrade = 2,
    ActionBuyFood1 = 3,
    ActionBuyFood2 = 4,
    ActionBuyFood3 = 5,
    ActionBuyWood1 = 6,
    ActionBuyWood2 = 7,
    ActionBuyWood3 = 8,
    ActionBuyWorker = 9,
    // No order; never read from the rules.
    ActionNone = 10,
};
