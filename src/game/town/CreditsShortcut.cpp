/*
 * Turns the name of a scene object into a web address and hands it to a callback. OpenShortcut
 * asks FindShortcutAddress, which checks the name, resolves the file's path, reads a bounded
 * amount and leaves the parsing to ReadShortcutAddress. A failure at any step ends as an empty
 * optional, and the opener is then not called.
 */
#include "game/town/CreditsShortcut.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "game/town/ShortcutFile.h"
#include "platform/system/RegularFile.h"

namespace Lark {

namespace {

constexpr const char* kShortcutExtension = ".url";

bool IsShortcutNameCharacter(char c) {
    // Neither a dot nor a slash passes, so a name cannot carry a folder or an extension of its
    // own.
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether the path lies inside the folder; both are canonical.
bool LiesInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // Compares whole path components: with the folder /game, /game/logo.url leaves "logo.url" over
    // and passes, /game2/logo.url differs at the first name, and /game itself has nothing left and
    // fails.
    const auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folderEnd == folder.end() && pathAt != path.end();
}

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// At most limit + 1 bytes, so that a longer file shows as too long; none when unreadable.
std::optional<std::string> ReadBounded(const std::filesystem::path& path, size_t limit) {
    const std::unique_ptr<FILE, FileCloser> file(platform::openRegularFile(path.c_str()));
    if (file == nullptr) {
        return std::nullopt;
    }
    // With a limit of 4096 up to 4097 bytes are read, and the parser refuses a text of 4097.
    std::string text(limit + 1, '\0');
    const size_t count = std::fread(text.data(), 1, text.size(), file.get());
    if (std::ferror(file.get()) != 0) {
        return std::nullopt;
    }
    text.resize(count);
    return text;
}

}  // namespace

bool IsShortcutName(std::string_view objectName) {
    return !objectName.empty() && objectName.size() <= kMaxShortcutNameLength &&
           std::all_of(objectName.begin(), objectName.end(), IsShortcutNameCharacter);
}

std::optional<std::string> FindShortcutAddress(const std::string& programFolder, std::string_view objectName) {
    if (!IsShortcutName(objectName) || programFolder.empty()) {
        return std::nullopt;
    }
    std::error_code error;
    // The folder is resolved too, since LiesInside compares components and a link in the folder's
    // own path would make them differ.
    const std::filesystem::path folder = std::filesystem::canonical(programFolder, error);
    if (error) {
        return std::nullopt;
    }
    // Every link on the way is followed before the file is opened, and the file opened is the
    // resolved one.
    const std::filesystem::path file =
            std::filesystem::canonical(folder / (std::string(objectName) + kShortcutExtension), error);
    if (error || !LiesInside(file, folder)) {
        return std::nullopt;
    }
    const std::optional<std::string> text = ReadBounded(file, kMaxShortcutFileSize);
    if (!text) {
        return std::nullopt;
    }
    return ReadShortcutAddress(*text);
}

bool OpenShortcut(const std::string& programFolder, std::string_view objectName, const ShortcutOpener& opener) {
    const std::optional<std::string> address = FindShortcutAddress(programFolder, objectName);
    // An empty std::function would throw when called, so it counts as no opener.
    if (!address || !opener) {
        return false;
    }
    opener(*address);
    return true;
}

}  // namespace Lark
