#pragma once

#include <cstdint>
#include <functional>

namespace Lark {

// The wish panels of the mini-game's customers stand in ten slots, one above the other.
constexpr int32_t kMinigameSlotCount = 10;

// The first slot from 0 up that isTaken leaves free; 0 when every slot is taken, so that a further
// panel shares the lowest one.
int32_t FirstFreeMinigameSlot(const std::function<bool(int32_t)>& isTaken);

}  // namespace Lark
