// Goals of the level and what completing them sets off.

#include "game/level/CGameBoard.h"

namespace Lark {

// The goals are counted, the clock runs and the win sequence plays once the level has them; until
// then a level stands at its start.
void CGameBoard::UpdateGoals(float /*x*/, float /*y*/, bool /*force*/) {
}

void CGameBoard::OnFirePutOut(float x, float y) {
    ++firesPutOut;
    FadeSoundsByPath(firesPutOut == 1 ? "sounds/level_39_fire/fire_1" : "sounds/level_39_fire/fire_2", true, 0, 1.0f);
    UpdateGoals(x, y, false);
}

void CGameBoard::UpdateGoalList() {
}

}  // namespace Lark
