#pragma once

#include <cstdint>

// What an archive or the folder knows of one of its files.
struct KResourceInfo {
    bool isFolder = false;
    bool inArchive = false;
    // Seconds since 1970-01-01 00:00 UTC.
    int64_t modificationTime = 0;
    // Bytes.
    uint32_t size = 0;
};
