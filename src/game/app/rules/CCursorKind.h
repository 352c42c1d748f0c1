#pragma once

#include <cstdint>

// The game's mouse-cursor kinds, named as the rules and the cursor pictures name them
// ("hammer_2" is CursorHammer2). The framework accepts kinds up to 18.
enum CCursorKind : int32_t {
    CursorFish = 0,
    CursorHammer = 1,
    CursorHammer2 = 2,
    CursorMoney = 3,
    CursorPointer = 4,
    CursorPointer2 = 5,
    CursorResearchPoint = 6,
    CursorRevolver = 7,
    CursorShovel = 8,
    CursorShovelSnow = 9,
    CursorAx = 10,
    CursorKindCount = 11,
};
