#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Writes the bytes to a temporary file beside the target, flushes it to disk, renames it over the
// target and flushes the folder, so that a failed write or a power cut never loses the file that
// was there. A target that is a symbolic link is followed: the file it points to is replaced and
// the link stays. The new file keeps the old one's permission bits (new files get the usual
// 0666 less the umask). The folder must exist. False (with the temporary file removed) when any
// step fails.
//
// The temporary file has one name per target (see replacementName), so a writer killed mid-write
// leaves at most one, which the next write of the same target replaces. Writers of one target
// take turns through a lock on that file.
bool replaceFile(const std::string& target, const uint8_t* bytes, size_t size);

// The temporary file's name for a target's file name: within the longest name a folder takes
// whenever the target's name is, and the same on every call.
std::string replacementName(const std::string& fileName);

// The most numbered names moveAside tries after the plain one.
constexpr int kMaxAsideNumber = 999;

// Moves a file (or whatever holds the name) out of the way of a write without losing it: renames
// it, within its folder, to the first of path + suffix, path + suffix + ".1" ... ".999" that is
// free, never replacing what holds a name. A symbolic link is followed as replaceFile follows it,
// so what the next write would replace is what moves. The new path, or "" when nothing is there,
// every name is taken, or the rename fails.
std::string moveAside(const std::string& path, std::string_view suffix);

}  // namespace platform
