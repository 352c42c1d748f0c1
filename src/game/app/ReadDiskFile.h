#pragma once

#include <cstddef>
#include <string>

namespace Lark {

// Reads a regular file from the disk (never from the archives) whole into bytes. False for a file
// that cannot be opened, is not a regular file, cannot be read or is larger than the limit.
bool ReadDiskFile(const std::string& path, size_t limit, std::string& bytes);

}  // namespace Lark
