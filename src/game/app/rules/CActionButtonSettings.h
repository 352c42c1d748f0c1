#pragma once

#include <cstdint>
#include <string>

#include "game/app/rules/CActionKind.h"

// One command of a building type's info panel. Its costs run gold, wood, coal, food, unlike the
// building's own cost fields.
struct CActionButtonSettings {
    CActionKind kind = ActionAddWorker;
    int32_t goldCost = 0;
    int32_t woodCost = 0;
    int32_t coalCost = 0;
    int32_t foodCost = 0;
    // What a trade command yields, and how much, in how many pick-ups.
    std::string produceName;
    int32_t produceCount = 0;
    int32_t spawnResourceBatchCount = 1;
};
