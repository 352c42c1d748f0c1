/*
 * Holds the shared set of preload names, where a name added twice is kept once.
 */
#include "game/app/LevelPreloadNames.h"

namespace Lark {

std::set<std::string> gLevelPreloadNames;

}  // namespace Lark
