// Goals, clock and medals of the level, and its win.

#include "game/level/CGameBoard.h"
#include "game/scenes/CDrawableObject.h"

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

void CGameBoard::UpdateLevelCompleted() {
}

void CGameBoard::UpdateTimerAndMedals() {
}

void CGameBoard::UpdateHudFades() {
}

void CGameBoard::ShowWinStatistics(float /*delay*/) {
}

void CGameBoard::DrawExtras(Graphics* g, float alpha) {
    for (CDrawableObject* const medal : {goldMedal, silverMedal, bronzeMedal}) {
        if (medal != nullptr) {
            medal->SetAlpha(alpha * medalAlpha * 255);
            medal->DrawDirect(g, this);
        }
    }
}

}  // namespace Lark
