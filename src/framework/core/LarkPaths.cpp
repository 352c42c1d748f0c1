/*
 * Splits paths as plain text and passes existence checks and folder creation to the engine.
 * Templates hold the splitting rules, so narrow and wide callers get the same cuts. The extension
 * is found by comparing a file name with and without its stripped ending, so it follows the same
 * last-dot rule. Only the fonts folder is remembered between calls.
 */
#include "framework/core/LarkPaths.h"

#include "engine/core/KEngineSystem.h"
#include "framework/core/LarkStrings.h"
#include "platform/system/Folders.h"

namespace Lark {

namespace {

template <typename CharT>
bool IsSeparator(CharT c) {
    return c == '\\' || c == '/';
}

template <typename CharT>
constexpr CharT kSeparators[] = {'\\', '/'};

template <typename CharT>
size_t LastSeparator(std::basic_string_view<CharT> path) {
    // The length is given because the array has no ending zero.
    return path.find_last_of(std::basic_string_view<CharT>(kSeparators<CharT>, 2));
}

template <typename CharT>
std::basic_string<CharT> FileNameOf(std::basic_string_view<CharT> path, bool stripExtension) {
    const size_t separator = LastSeparator(path);
    const size_t start = separator == std::basic_string_view<CharT>::npos ? 0 : separator + 1;
    // Cutting the folders off first keeps a dot in a folder name from counting: "a.b/c" gives "c"
    // even when the extension is stripped.
    std::basic_string_view<CharT> name = path.substr(start);
    if (stripExtension) {
        const size_t dot = name.find_last_of(CharT('.'));
        if (dot != std::basic_string_view<CharT>::npos) {
            name = name.substr(0, dot);
        }
    }
    return std::basic_string<CharT>(name);
}

template <typename CharT>
std::basic_string<CharT> FolderOf(std::basic_string_view<CharT> path, bool keepSlash) {
    const size_t separator = LastSeparator(path);
    if (separator == std::basic_string_view<CharT>::npos) {
        return {};
    }
    // For "a/b" this gives "a/" with the slash kept and "a" without it.
    return std::basic_string<CharT>(path.substr(0, keepSlash ? separator + 1 : separator));
}

template <typename CharT, typename CreateFolder>
void MakeEveryFolder(std::basic_string_view<CharT> path, CreateFolder createFolder) {
    // Parents come before children: "a/b/c" asks for "a", "a/b" and then "a/b/c". A path that
    // starts with a separator passes an empty prefix first.
    for (size_t i = 0; i < path.size(); ++i) {
        if (IsSeparator(path[i])) {
            createFolder(path.substr(0, i));
        }
    }
    createFolder(path);
}

}  // namespace

bool PathExists(std::string_view path) {
    return KEngineSystem::fileExists(path);
}

bool PathExists(std::u16string_view path) {
    return KEngineSystem::fileExists(NarrowString(path));
}

void MakeDirs(std::string_view path) {
    MakeEveryFolder(path, [](std::string_view folder) { KEngineSystem::createFolder(folder); });
}

void MakeDirs(std::u16string_view path) {
    MakeEveryFolder(path, [](std::u16string_view folder) { KEngineSystem::createFolderW(folder); });
}

std::string PathFileName(std::string_view path, bool stripExtension) {
    return FileNameOf(path, stripExtension);
}

std::u16string PathFileName(std::u16string_view path, bool stripExtension) {
    return FileNameOf(path, stripExtension);
}

std::string PathFolder(std::string_view path, bool keepSlash) {
    return FolderOf(path, keepSlash);
}

std::u16string PathFolder(std::u16string_view path, bool keepSlash) {
    return FolderOf(path, keepSlash);
}

std::string StripTrailingSlash(std::string_view path) {
    if (!path.empty() && IsSeparator(path.back())) {
        path.remove_suffix(1);
    }
    return std::string(path);
}

std::u16string PathExtension(std::u16string_view path) {
    const std::string narrow = NarrowString(path);
    const std::string name = PathFileName(narrow, false);
    const std::string stem = PathFileName(narrow, true);
    // Equal lengths mean there was no dot to strip. For "b.tar.gz" the stem is "b.tar", and
    // skipping its 5 characters plus the dot leaves "gz".
    if (name.size() <= stem.size()) {
        return {};
    }
    return WidenString(std::string_view(name).substr(stem.size() + 1));
}

std::u16string GetFontsFolder() {
    static std::u16string cached;
    // An empty answer is not kept, so the platform is asked again on the next call until it names
    // a folder.
    if (cached.empty()) {
        std::string folder = platform::fontsFolder();
        if (!folder.empty()) {
            // One trailing separator is removed first so that adding '/' does not double it.
            cached = WidenString(StripTrailingSlash(folder)) + u'/';
        }
    }
    return cached;
}

}  // namespace Lark
