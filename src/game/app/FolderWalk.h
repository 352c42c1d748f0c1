#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Lark {

// Walks a folder of loose files (never the resource archives) and every folder below it, in
// name order (byte-wise) within each folder, so that every walk of the same tree meets the files
// in the same order. Hidden entries (names starting with '.') are passed over, links to folders
// are not followed, and folders that do not exist or cannot be read contribute nothing.
class FolderWalk {
public:
    // Called for each regular file (or link to one) with the folder as the walk spelled it
    // (the starting folder as given, then "/" and each folder's name) and the file's name.
    using FileVisitor = std::function<void(const std::string& folder, const std::string& name)>;

    void Walk(const std::string& folder, const FileVisitor& visit);

    // The folders the walks have tried to list so far.
    int64_t GetFoldersListed() const { return foldersListed; }

private:
    int64_t foldersListed = 0;
};

// The file's name without the text from its last '.'; the whole name when it has no '.'.
std::string FileStem(const std::string& name);

}  // namespace Lark
