/*
 * Makes a chosen path relative to the program folder purely by text. With the folder /game, the
 * file /game/data/../boards/a.xml gives "boards/a.xml".
 */
#include "game/app/ProgramRelativePath.h"

#include <filesystem>

#include "framework/core/LarkStrings.h"

namespace Lark {

std::optional<std::string> ProgramRelativePath(std::u16string_view chosen, std::u16string_view programFolder) {
    const std::string narrowChosen = NarrowString(chosen);
    const std::string narrowFolder = NarrowString(programFolder);
    if (narrowChosen.empty() || narrowFolder.empty()) {
        return std::nullopt;
    }
    const std::filesystem::path file = std::filesystem::path(narrowChosen).lexically_normal();
    const std::filesystem::path folder = std::filesystem::path(narrowFolder).lexically_normal();
    if (!file.is_absolute() || !folder.is_absolute()) {
        return std::nullopt;
    }
    const std::filesystem::path relative = file.lexically_relative(folder);
    // An empty result means the paths share no root. Only a first part of exactly ".." leads
    // outside, so a file named "..a" still counts as inside.
    if (relative.empty() || relative == "." || *relative.begin() == "..") {
        return std::nullopt;
    }
    return relative.generic_string();
}

}  // namespace Lark
