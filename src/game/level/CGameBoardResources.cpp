// Resources of the level: the four counters, and what flies and floats when they change.

#include "game/level/CGameBoard.h"

namespace Lark {

int32_t CGameBoard::GetResourceCount(const std::string& name) {
    if (name == "gold") {
        return gold;
    }
    if (name == "food") {
        return food;
    }
    if (name == "wood") {
        return wood;
    }
    if (name == "coal") {
        return coal;
    }
    return 0;
}

// No floating texts, spawned resources or flying icons exist until the level collects resources.
void CGameBoard::UpdateFloatingTexts() {
}

void CGameBoard::UpdateSpawnedResources() {
}

void CGameBoard::UpdateFlyingIcons() {
}

}  // namespace Lark
