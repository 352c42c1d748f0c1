/*
 * Visits the files of a folder tree in a repeatable order. Walk lists one folder completely, sorts
 * it, and then goes through the entries, calling itself for folders and the visitor for files.
 * Because files and folders are sorted together, a.png, folder b and c.png are met as a.png, the
 * contents of b, then c.png. Listing before visiting also means that files a visitor adds to the
 * folder are not met in that pass.
 */
#include "game/app/FolderWalk.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace Lark {

namespace {

namespace fs = std::filesystem;

struct Entry {
    std::string name;
    bool isFolder = false;
};

// The entries worth visiting, sorted by name; none when the folder cannot be listed.
std::vector<Entry> ListFolder(const std::string& folder) {
    std::vector<Entry> entries;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') {
            continue;
        }
        std::error_code kindError;
        // The link test is separate because status follows links and would report a link to a
        // folder as a folder; following one could make the walk loop forever.
        const bool isLink = it->is_symlink(kindError);
        const fs::file_status status = it->status(kindError);
        if (kindError) {
            continue;  // a dangling link or an entry gone meanwhile
        }
        if (fs::is_directory(status)) {
            if (!isLink) {
                entries.push_back({std::move(name), true});
            }
        } else if (fs::is_regular_file(status)) {
            entries.push_back({std::move(name), false});
        }
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

}  // namespace

void FolderWalk::Walk(const std::string& folder, const FileVisitor& visit) {
    ++foldersListed;
    for (const Entry& entry : ListFolder(folder)) {
        if (entry.isFolder) {
            Walk(folder + "/" + entry.name, visit);
        } else {
            visit(folder, entry.name);
        }
    }
}

std::string FileStem(const std::string& name) {
    // Only the last extension goes: "a.b.png" gives "a.b", and ".png" gives an empty stem.
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace Lark
