// TEMPORARY: empty bodies so that the three parts of the worker-orders work link apart. The
// input part moves each into its own file and deletes this file.
#include "game/level/CGameBoard.h"

namespace Lark {

void CGameBoard::MouseMove(int32_t, int32_t) {
}
void CGameBoard::KeyDown(int32_t) {
}
void CGameBoard::ButtonPress(int32_t) {
}
void CGameBoard::StartleAnimalUnderMouse() {
}
void CGameBoard::HideTutorialArrow() {
}

}  // namespace Lark
