#pragma once

#include <cstdint>
#include <string>

#include "game/app/rules/CCursorKind.h"

namespace Lark {

// The rules of one resource producer type (trees, berry bushes ...). Times are seconds.
struct CProducerSettings {
    float interactionTime = 10.0f;
    // Negative: never charges again.
    float chargeTime = 10.0f;
    std::string resourceName;
    int32_t resourceCount = 10;
    int32_t spawnResourceBatchCount = 1;
    std::string interactionAnimName;
    std::u16string drawName;
    int32_t chargeAfterNUsings = 1;
    bool canBeRobberTarget = false;
    float spawnShiftX = 0;
    float spawnShiftY = 0;
    CCursorKind cursorType = CursorPointer;
};

}  // namespace Lark
