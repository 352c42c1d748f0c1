#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/KResourceArchive.h"

// Helpers shared by the archive readers.
namespace archive {

// The largest entry an archive loads into memory: larger sizes in a directory are not trusted.
constexpr uint32_t kMaxEntrySize = 512u << 20;

// Reports an entry to the callback when its name lies directly below the prefix: the rest after
// the prefix, less its leading '/', when it holds no '/', or only a last one and no leading '/'
// had to be skipped. Returns false when the callback asked to stop.
bool reportIfBelow(std::string_view name, bool isFolder, std::string_view prefix,
                   KResourceArchive::FolderCallback callback, void* userData);

// Reports every entry (with fields name and isFolder) that lies directly below the prefix, in
// order, until the callback asks to stop; false then. Without a callback there is nothing to do.
template <class Entries>
bool reportEntriesBelow(const Entries& entries, std::string_view prefix, KResourceArchive::FolderCallback callback,
                        void* userData) {
    if (callback == nullptr) {
        return true;
    }
    for (const auto& entry : entries) {
        if (!reportIfBelow(entry.name, entry.isFolder, prefix, callback, userData)) {
            return false;
        }
    }
    return true;
}

// A new array of size bytes, not cleared (the caller fills every byte or discards it), or none
// when the size is over the cap or memory runs out.
uint8_t* allocateEntry(uint64_t size);

// Reads count bytes at offset of an open file without moving its stream position, so threads may
// read entries of one archive at once. False unless every byte came.
[[nodiscard]] bool readAt(FILE* file, int64_t offset, void* bytes, uint64_t count);

// The position after a seek of an archive file (origin 1 from the position, 2 from the end, any
// other from the start), held within 32 bits.
int32_t seekPosition(int32_t position, uint32_t size, int32_t origin, int32_t offset);
int32_t clampPosition(int64_t position);

}  // namespace archive
