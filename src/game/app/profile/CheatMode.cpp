#include "game/app/profile/CheatMode.h"

namespace Lark {

bool gCheatMode = false;

}  // namespace Lark
