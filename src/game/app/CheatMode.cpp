/*
 * Defines two global flags, both false when the program starts.
 */
#include "game/app/CheatMode.h"

namespace Lark {

bool gCheatMode = false;
bool gCheatInstantActions = false;

}  // namespace Lark
