// The level-0 mini-game and the level tutorials.

#include "game/level/CGameBoard.h"

namespace Lark {

// No customers, hints or robber tutorial run until the level has them.
void CGameBoard::UpdateMinigame() {
}

void CGameBoard::UpdateIdleHint() {
}

void CGameBoard::UpdateMinigameHint() {
}

void CGameBoard::UpdateRobberTutorial() {
}

}  // namespace Lark
