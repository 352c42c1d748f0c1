#include "game/app/profile/CheatMode.h"

namespace Lark {

bool gCheatMode = false;
bool gCheatInstantActions = false;

}  // namespace Lark
