#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Folder services over POSIX. Paths are byte strings handed to the system as they are.
namespace platform {

// The full path of the running executable; none when the system cannot tell.
std::optional<std::string> executablePath();

// True only when the folder was created now (an existing one gives false). Permissions follow
// the umask, as the user's default rights.
bool createFolder(const std::string& path);

// True for an existing file or folder.
bool pathExists(const std::string& path);

// Calls visit(name, isFolder) for every entry, "." and ".." included, in the system's order,
// until it returns false. False when the folder cannot be opened.
bool walkFolder(const std::string& path, const std::function<bool(const char* name, bool isFolder)>& visit);

// How far apart two changes inside the folder must lie for the folder's times to tell them apart:
// a margin over one tick of the kernel's clock on the local file systems that stamp their times
// from it, two seconds (the coarsest file system clock) on any other or when the folder cannot be
// asked.
int64_t fileTimeResolutionNanoseconds(const std::string& path);

// $XDG_DATA_HOME when it is absolute, else $HOME/.local/share, else the home folder of the
// password entry followed by /.local/share; without a trailing '/'. "" when none can be found.
std::string applicationDataFolder();

// The system's TrueType fonts folder, with a trailing '/'.
std::string fontsFolder();

// The longest path the system takes.
constexpr size_t kMaxPathLength = 4095;

}  // namespace platform
