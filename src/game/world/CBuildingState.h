#pragma once

#include <cstdint>

// Where a building stands in its life; each state has its own layout (not built and building: a
// stage's place and process layouts; idle: the built, upgraded or empty look).
enum class CBuildingState : int32_t {
    NotBuilt = 0,
    Building = 1,
    Broken = 2,
    Repairing = 3,
    Idle = 4,
    Working = 5,
    Delivering = 6,
    WaitingForInputs = 7,
    Upgrading = 8,
};
