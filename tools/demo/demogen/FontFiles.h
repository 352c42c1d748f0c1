#pragma once

#include <string>

namespace demogen {

// The path of an installed font file of that name, searched in the standard font folders: the
// "fonts" folder of $XDG_DATA_HOME (or ~/.local/share) and of each folder of $XDG_DATA_DIRS (or
// /usr/local/share and /usr/share), with their subfolders. "" when none holds it.
std::string findFontFile(const std::string& fileName);

}  // namespace demogen
