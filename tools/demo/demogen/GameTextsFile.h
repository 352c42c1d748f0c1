#pragma once

#include <optional>
#include <string>

namespace demogen {

// The text table as the game reads it, from its UTF-8 source: UTF-16 little-endian after the
// bytes FF FE, every line ended by CR LF. None when the source is not valid UTF-8 or holds a
// character outside the basic plane (one UTF-16 unit per character) or a byte-order mark.
std::optional<std::string> gameTextsFile(const std::string& utf8);

}  // namespace demogen
