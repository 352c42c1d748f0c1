#pragma once

#include <memory>
#include <string>

#include "game/app/maths/CFloatPoint.h"

namespace Lark {
class CBaseBoard;
}

// The layout boards of buildings and producers: small boards of their own, updated and drawn by
// their owner, whose coordinates start at the top-left of the object's level scene object.
//
// A layout board read from the objects file and moved to the offset, drawing its free emitters
// with itself. A file that is missing or cannot be read gives an empty board and one log line
// naming it; a readable file without objects is an empty layout and says nothing.
std::unique_ptr<Lark::CBaseBoard> LoadLayoutBoardFile(const std::string& path, CFloatPoint offset);
