#include "game/app/CheatMode.h"

namespace Lark {

bool gCheatMode = false;

}  // namespace Lark
