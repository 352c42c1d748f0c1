/*
 * Reads whole files in chunks of 64 KiB under a size limit; callers turn the separators with
 * DiskPath first, as ReadDiskFile takes the path as it is.
 */
#include "game/app/xml/ReadDiskFile.h"

#include <algorithm>
#include <cstdio>

#include "platform/system/RegularFile.h"

namespace Lark {

std::string DiskPath(std::string_view path) {
    std::string diskPath(path);
    std::replace(diskPath.begin(), diskPath.end(), '\\', '/');
    return diskPath;
}

bool ReadDiskFile(const std::string& path, size_t limit, std::string& bytes) {
    FILE* const file = platform::openRegularFile(path.c_str());
    if (file == nullptr) {
        return false;
    }
    char chunk[65536];
    size_t count = 0;
    bool fits = true;
    while (fits && (count = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        // What bytes held on entry counts towards the limit, and a total of exactly limit passes.
        // A chunk that would go over is left out, but earlier chunks stay in bytes after a false
        // result.
        fits = bytes.size() + count <= limit;
        bytes.append(chunk, fits ? count : 0);
    }
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and
    // has to be asked before fclose.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return fits && !failed;
}

}  // namespace Lark
