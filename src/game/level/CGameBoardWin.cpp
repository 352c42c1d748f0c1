// The level's clock and medals, and its win: the fireworks, the statistics and the level-won dialog.

#include "game/level/CGameBoard.h"
#include "game/scenes/CDrawableObject.h"

namespace Lark {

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
