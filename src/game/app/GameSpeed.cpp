/*
 * Steps a speed setting through a ring of 0 to 10 on key presses and derives the extra updates and
 * the label from it. At speed 5, updates 5, 10 and 15 run the extra step and the label shows 160.
 */
#include "game/app/GameSpeed.h"

#include "framework/core/LarkFormat.h"

namespace Lark {

void GameSpeed::UpdateKeys(bool minusDown, bool plusDown, bool allowed) {
    if (!allowed) {
        return;
    }
    // Acting only on the change from up to down makes a held key count once.
    if (minusDown && !minusHeld) {
        speed = speed == kFastest ? 0 : speed + 1;
    }
    if (plusDown && !plusHeld) {
        speed = speed == 0 ? kFastest : speed - 1;
    }
    minusHeld = minusDown;
    plusHeld = plusDown;
}

bool GameSpeed::RunsExtraUpdate(uint32_t updateCount) const {
    return speed != 0 && updateCount % static_cast<uint32_t>(speed) == 0;
}

std::string GameSpeed::GetLabel() const {
    return speed != 0 ? Format("game speed - %i", 210 - 10 * speed) : std::string();
}

}  // namespace Lark
