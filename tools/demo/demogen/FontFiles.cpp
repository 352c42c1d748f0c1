/*
 * Looks for a font by file name on disk, walking the data folders named by the environment in
 * order of preference. fontFolders builds the list anew on each call, the user's own folder first,
 * and findFontFile returns the first match, so a user's copy wins over a system-wide one of the
 * same name.
 */
#include "demo/demogen/FontFiles.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace demogen {

namespace {

std::vector<std::filesystem::path> fontFolders() {
    std::vector<std::filesystem::path> folders;
    const char* const home = std::getenv("HOME");
    const char* const dataHome = std::getenv("XDG_DATA_HOME");
    // Only absolute paths count: a relative XDG_DATA_HOME is passed over and HOME is tried
    // instead.
    if (dataHome != nullptr && dataHome[0] == '/') {
        folders.emplace_back(std::filesystem::path(dataHome) / "fonts");
    } else if (home != nullptr && home[0] == '/') {
        folders.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
    }
    const char* const dataDirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream dirs(dataDirs != nullptr && dataDirs[0] != '\0' ? dataDirs : "/usr/local/share:/usr/share");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && dir[0] == '/') {
            folders.emplace_back(std::filesystem::path(dir) / "fonts");
        }
    }
    return folders;
}

}  // namespace

std::string findFontFile(const std::string& fileName) {
    for (const std::filesystem::path& folder : fontFolders()) {
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) {
            continue;
        }
        const auto options = std::filesystem::directory_options::skip_permission_denied;
        // The error_code forms keep an unreadable folder from throwing: an error ends the walk of
        // this folder and the search goes on with the next.
        for (auto it = std::filesystem::recursive_directory_iterator(folder, options, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->path().filename() == fileName && it->is_regular_file(error)) {
                return it->path().string();
            }
        }
    }
    return "";
}

}  // namespace demogen
