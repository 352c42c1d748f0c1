#pragma once

#include <set>
#include <string>

namespace Lark {

// The resource names the level being built preloads behind its loading screen: the whole
// animation list, then the image groups of the persons, animals and building types its objects
// use. The level board fills it; the board preloading reads it.
extern std::set<std::string> gLevelPreloadNames;

}  // namespace Lark
