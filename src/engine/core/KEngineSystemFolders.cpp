/*
 * Checks folder and file paths, turns their backslashes into slashes and passes them to the
 * platform layer. The conversion keeps the length, so testing the limit before it is enough.
 */
#include <algorithm>

#include "engine/core/KEngineSystem.h"
#include "platform/system/Folders.h"

namespace {

// Windows data names folders with '\'; the system takes '/'.
std::string systemPath(std::string_view path) {
    std::string converted(path);
    std::replace(converted.begin(), converted.end(), '\\', '/');
    return converted;
}

}  // namespace

// Narrows each unit to one byte and goes on through createFolder. A unit of 256 or more has no
// such byte, so the whole path is refused rather than altered: U+00E9 becomes byte 0xE9, U+0416
// gives false.
bool KEngineSystem::createFolderW(std::u16string_view path) {
    std::string narrow;
    narrow.reserve(path.size());
    for (const char16_t unit : path) {
        if (unit >= 256) {
            return false;
        }
        narrow.push_back(static_cast<char>(unit));
    }
    return createFolder(narrow);
}

bool KEngineSystem::createFolder(std::string_view path) {
    if (path.empty() || path.size() > platform::kMaxPathLength) {
        return false;
    }
    return platform::createFolder(systemPath(path));
}

bool KEngineSystem::fileExists(std::string_view path) {
    if (path.empty() || path.size() > platform::kMaxPathLength) {
        return false;
    }
    return platform::pathExists(systemPath(path));
}

void KEngineSystem::enumerateFolder(const char* folder, FolderCallback callback, void* userData) {
    if (folder == nullptr || callback == nullptr) {
        return;
    }
    const std::string_view path(folder);
    if (path.size() > platform::kMaxPathLength) {
        return;
    }
    // The callback's result is passed through, so its false ends the walk.
    platform::walkFolder(systemPath(path),
                         [&](const char* name, bool isFolder) { return callback(name, isFolder, userData); });
}
