// In-level dialogs.

#include "game/level/CGameBoard.h"

namespace Lark {

// No dialog opens until the level has its dialogs, so none is running to end.
bool CGameBoard::UpdateGameDialog() {
    return gameDialog == nullptr;
}

}  // namespace Lark
