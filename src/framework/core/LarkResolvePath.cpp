/*
 * Joins a relative path to a base folder purely as text, without asking the file system. Leading
 * "." and ".." parts are applied to the base until the first real name; everything after that name
 * is copied as it stands. The result has one kind of separator, except that a path with its own
 * drive is returned unchanged.
 */
#include <algorithm>

#include "framework/core/LarkPaths.h"

namespace Lark {

namespace {

constexpr std::string_view kPathSeparators = "\\/";

bool HasDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':';
}

// Applies one ".." to a folder that ends in a separator: its last name is taken off, unless
// that name is ".." itself, which can only climb further.
void ClimbOut(std::string& folder, char separator) {
    // The folder must not be empty here. Without its last separator "a/b/" is "a/b", the name
    // starts at 2 and "a/" remains; "../" grows to "../../".
    const std::string_view inner = std::string_view(folder).substr(0, folder.size() - 1);
    const size_t earlier = inner.find_last_of(kPathSeparators);
    const size_t nameStart = earlier == std::string_view::npos ? 0 : earlier + 1;
    if (inner.substr(nameStart) == "..") {
        folder += "..";
        folder += separator;
    } else {
        folder.resize(nameStart);
    }
}

}  // namespace

std::string ResolvePath(std::string_view relative, std::string_view base) {
    if (HasDrive(relative)) {
        return std::string(relative);
    }
    // One backslash in either path makes the whole result use backslashes.
    const bool backslashes = relative.find('\\') != std::string_view::npos || base.find('\\') != std::string_view::npos;
    const char separator = backslashes ? '\\' : '/';
    const char otherSeparator = backslashes ? '/' : '\\';

    std::string_view drive;
    std::string folder(base);
    if (HasDrive(base)) {
        drive = base.substr(0, 2);
        folder.erase(0, 2);
    }
    if (!folder.empty() && kPathSeparators.find(folder.back()) == std::string_view::npos) {
        folder += separator;
    }

    // For "../img/a.png" on "data/gfx" the folder goes from "data/gfx/" to "data/" to "data/img/",
    // and the rest "a.png" is appended. A last part with no separator after it is never
    // interpreted, even if it is "..".
    std::string_view rest = relative;
    while (!folder.empty()) {
        const size_t split = rest.find_first_of(kPathSeparators);
        if (split == std::string_view::npos) {
            break;
        }
        const std::string_view part = rest.substr(0, split);
        rest.remove_prefix(split + 1);
        // An empty part means a leading or doubled separator: the path restarts at the root, but
        // keeps the drive of the base.
        if (part.empty()) {
            folder.assign(1, separator);
            break;
        }
        if (part == ".") {
            continue;
        }
        if (part == "..") {
            ClimbOut(folder, separator);
            continue;
        }
        folder += part;
        folder += separator;
        break;
    }

    std::string result;
    result.reserve(drive.size() + folder.size() + rest.size());
    result.append(drive).append(folder).append(rest);
    std::replace(result.begin(), result.end(), otherSeparator, separator);
    return result;
}

}  // namespace Lark
