// Abilities, the supply plane and its parcels.

#include "game/level/CGameBoard.h"

namespace Lark {

// No ability buttons, plane or parcels exist until the level has its abilities.
void CGameBoard::UpdateAbilities() {
}

void CGameBoard::UpdatePlane() {
}

void CGameBoard::UpdateParcels() {
}

void CGameBoard::DrawAbilityButtons(Graphics* /*g*/) {
}

}  // namespace Lark
