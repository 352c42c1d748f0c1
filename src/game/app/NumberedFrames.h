#pragma once

#include <string>
#include <vector>

#include "game/app/CImageInfo.h"

namespace Lark {

// The frames base0000, base0001 ... of a numbered image sequence, kept for the run; true when at
// least one was found.
bool LoadNumberedFrames(std::vector<CImageInfo>& frames, const std::string& base);

}  // namespace Lark
