#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Lark {

// The path as the disk takes it: every '\' turned into '/'.
std::string DiskPath(std::string_view path);

// Reads a regular file from the disk (never from the archives) whole, appending to bytes. False
// for a file that cannot be opened, is not a regular file, cannot be read, or would take bytes
// past the limit.
[[nodiscard]] bool ReadDiskFile(const std::string& path, size_t limit, std::string& bytes);

}  // namespace Lark
