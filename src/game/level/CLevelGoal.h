#pragma once

#include <cstdint>
#include <string>

namespace Lark {

// What a level asks of the player before it is won, as its level file gives it. The goal's
// progress and its completion effect join it when the level counts its goals.
struct CLevelGoal {
    enum Type : int32_t {
        BuildBuildings = 0,
        CollectResources = 1,
        BuyWorkers = 2,
        CompleteMinigame = 3,
        PutOutForest = 4,
    };

    Type type = BuildBuildings;
    // The amount to reach.
    int32_t needCount = 0;
    // A building type or a resource name; empty for the workers goal.
    std::string needName;
    // The least upgrade level of the buildings counted.
    int32_t needUpgradeLevel = 1;
    // The goal's line before its counts are put in; empty when the file names no text.
    std::u16string textTemplate;
};

}  // namespace Lark
