/*
 * Picks a customer's panel slot by asking the caller's isTaken from the lowest slot upward,
 * stopping at the first free one.
 */
#include "game/level/MinigameSlots.h"

namespace Lark {

int32_t FirstFreeMinigameSlot(const std::function<bool(int32_t)>& isTaken) {
    for (int32_t slot = 0; slot < kMinigameSlotCount; ++slot) {
        if (!isTaken(slot)) {
            return slot;
        }
    }
    return 0;
}

}  // namespace Lark
