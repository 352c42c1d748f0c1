/*
 * Answers questions about the file system and the user's folders through POSIX calls, with /proc
 * for the executable's path. The functions share no state and do not call one another, so they can
 * be used in any order. Failures come back as an empty optional, false or an empty string, except
 * that the time resolution falls back to its coarsest value.
 */
#include "platform/system/Folders.h"

#include <cstdlib>
#include <vector>

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {

std::optional<std::string> executablePath() {
    std::vector<char> buffer(kMaxPathLength + 1);
    // readlink adds no terminator and does not report truncation, so the buffer is one byte longer
    // than the longest path and a completely full one counts as cut off.
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) {
        return std::nullopt;
    }
    return std::string(buffer.data(), static_cast<size_t>(length));
}

bool createFolder(const std::string& path) {
    return mkdir(path.c_str(), 0777) == 0;
}

bool pathExists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

bool walkFolder(const std::string& path, const std::function<bool(const char* name, bool isFolder)>& visit) {
    DIR* const folder = opendir(path.c_str());
    if (folder == nullptr) {
        return false;
    }
    while (const dirent* const entry = readdir(folder)) {
        bool isFolder = entry->d_type == DT_DIR;
        // Some file systems report no type, and a link's own type says nothing of its target. stat
        // follows the link, so a link to a folder counts as a folder and a dangling one does not.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat status {};
            const std::string full = path + "/" + entry->d_name;
            isFolder = stat(full.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        }
        // Stopping early still returns true; false is kept for a folder that did not open.
        if (!visit(entry->d_name, isFolder)) {
            break;
        }
    }
    closedir(folder);
    return true;
}

int64_t fileTimeResolutionNanoseconds(const std::string& path) {
    // Local file systems whose times come from the kernel's coarse clock, a tick of at most 10 ms.
    constexpr int64_t kKernelClock = 20'000'000;
    constexpr int64_t kCoarsest = 2'000'000'000;
    constexpr unsigned long kKernelStamped[] = {
            0xEF53,      // ext2, ext3, ext4
            0x01021994,  // tmpfs
            0x858458F6,  // ramfs
            0x58465342,  // XFS
            0x9123683E,  // Btrfs
            0xF2F52010,  // F2FS
            0x794C7630,  // overlayfs
    };
    struct statfs system {};
    if (statfs(path.c_str(), &system) != 0) {
        return kCoarsest;
    }
    for (const unsigned long type : kKernelStamped) {
        if (static_cast<unsigned long>(system.f_type) == type) {
            return kKernelClock;
        }
    }
    return kCoarsest;
}

std::string applicationDataFolder() {
    const char* const dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        std::string folder = dataHome;
        // The size test keeps a lone "/" from becoming empty; "/data//" becomes "/data".
        while (folder.size() > 1 && folder.back() == '/') {
            folder.pop_back();
        }
        return folder;
    }
    std::string home;
    // The password entry is asked only when HOME is missing or not absolute.
    if (const char* const homeVariable = std::getenv("HOME"); homeVariable != nullptr && homeVariable[0] == '/') {
        home = homeVariable;
    } else if (const passwd* const entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        home = entry->pw_dir;
    }
    if (home.empty()) {
        return "";
    }
    while (home.size() > 1 && home.back() == '/') {
        home.pop_back();
    }
    // A home of "/" is dropped here, which gives "/.local/share" instead of "//.local/share".
    return (home == "/" ? "" : home) + "/.local/share";
}

std::string fontsFolder() {
    return "/usr/share/fonts/truetype/";
}

}  // namespace platform
