#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/CImageInfo.h"

namespace Lark {

// Numbered image sequences (base0000, base0001 ...) as loaded so far, by base path; a base
// without frame 0000 is kept as an empty list. Entries are never replaced.
extern std::map<std::string, std::vector<CImageInfo>> gNumberedFramesCache;

// The frames of a numbered sequence, from 0000 up to the first number that gives no image (at
// most 500 frames), loaded once per run. True when there is at least one.
bool LoadNumberedFrames(std::vector<CImageInfo>& frames, const std::string& base);
// The atlas index's record of the image; false when the index does not list it.
bool FindAtlasImage(CImageInfo& info, std::string_view name);

}  // namespace Lark
