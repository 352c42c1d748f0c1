/*
 * Holds helpers for reading archives: filtering entry names by folder, allocating entry buffers,
 * reading at absolute offsets and working out seek targets. A refused allocation or a failed read
 * comes back as null or false.
 */
#include "engine/core/archive/ArchiveSupport.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <new>

#include <unistd.h>

#include "engine/core/AsciiCase.h"

namespace archive {

bool reportIfBelow(std::string_view name, bool isFolder, std::string_view prefix,
                   KResourceArchive::FolderCallback callback, void* userData) {
    if (name.size() < prefix.size() || !sameIgnoringAsciiCase(name.substr(0, prefix.size()), prefix)) {
        // True means that the walk goes on, so an entry that is passed over must not answer false.
        return true;
    }
    std::string_view rest = name.substr(prefix.size());
    bool skipped = false;
    while (!rest.empty() && rest.front() == '/') {
        rest.remove_prefix(1);
        skipped = true;
    }
    if (rest.empty()) {
        return true;
    }
    const size_t slash = rest.find('/');
    // With the prefix "data/", the name "data/a.png" reports "a.png" and "data/sub/" reports
    // "sub/", while "data/sub/a.png" has an inner slash and is passed over.
    const bool below = slash == std::string_view::npos || (slash == rest.size() - 1 && !skipped);
    if (!below) {
        return true;
    }
    const std::string reported(rest);
    return callback(reported.c_str(), isFolder, userData);
}

uint8_t* allocateEntry(uint64_t size) {
    if (size > kMaxEntrySize) {
        return nullptr;
    }
    return new (std::nothrow) uint8_t[size];
}

bool readAt(FILE* file, int64_t offset, void* bytes, uint64_t count) {
    const int descriptor = fileno(file);
    auto* into = static_cast<uint8_t*>(bytes);
    while (count > 0) {
        // pread may deliver fewer bytes than asked, hence the loop, and it leaves the descriptor's
        // own position alone.
        const ssize_t got = pread(descriptor, into, count, offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the end of the file; the buffer may be partly filled by then.
        if (got <= 0) {
            return false;
        }
        into += got;
        offset += got;
        count -= static_cast<uint64_t>(got);
    }
    return true;
}

int32_t clampPosition(int64_t position) {
    return static_cast<int32_t>(
            std::clamp<int64_t>(position, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t seekPosition(int32_t position, uint32_t size, int32_t origin, int32_t offset) {
    switch (origin) {
        case 1:
            // Added in 64 bits and then clamped: 2147483647 plus 1 stays 2147483647 instead of
            // overflowing.
            return clampPosition(int64_t{position} + offset);
        case 2:
            return clampPosition(int64_t{size} + offset);
        default:
            return offset;
    }
}

}  // namespace archive
