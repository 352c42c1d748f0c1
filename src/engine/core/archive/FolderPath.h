#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace archive {

// The name of an existing file or folder to read, for a path written on Windows: '\' is a
// separator, and when the path does not exist as written, each missing component is matched
// without regard to ASCII case (the smallest name wins when several match). None when nothing
// matches or the path is longer than the system takes.
std::optional<std::string> findForReading(std::string_view path);
// The same, with what stat() says of the name found in `status`: a path that exists as written,
// the usual case, is then looked at once.
std::optional<std::string> findForReading(std::string_view path, struct stat& status);

// The path with every '\' turned into '/', or none when it is longer than the system takes.
std::optional<std::string> systemPath(std::string_view path);

}  // namespace archive
