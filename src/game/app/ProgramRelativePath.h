#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Lark {

// The path of a file chosen in the debug board loader, relative to the program folder, as the
// board loader takes it (8-bit, '/' separators). None for a path outside the program folder, for
// the folder itself, or for one that cannot be narrowed to 8 bits. Both paths are absolute; '.'
// and '..' parts are resolved by their text, without asking the file system.
std::optional<std::string> ProgramRelativePath(std::u16string_view chosen, std::u16string_view programFolder);

}  // namespace Lark
