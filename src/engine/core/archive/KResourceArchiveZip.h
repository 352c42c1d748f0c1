#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <unzip.h>

#include "engine/core/KResourceArchive.h"

// A zip archive read with minizip, optionally with a password for traditionally encrypted
// entries. Entries are inflated whole when they are loaded or opened; a damaged entry (CRC
// mismatch, short data, a size over the cap) fails to load.
class KResourceArchiveZip final : public KResourceArchive {
public:
    KResourceArchiveZip();

    // 0, or 1004 when the file is not a zip archive. Flags are not used.
    int32_t openArchive(const char* path, int32_t flags, const char* password) override;
    bool enumerateFolder(std::string_view prefix, FolderCallback callback, void* userData) override;
    // Folder entries are found too but reported as files; the time is the entry's local DOS time.
    bool getFileInfo(std::string_view path, KResourceInfo& info) override;
    KResourceFile* openFile(std::string_view path) override;
    [[nodiscard]] bool loadFile(std::string_view path, uint8_t*& data, uint32_t& size) override;

    int32_t getEntryCount() const { return static_cast<int32_t>(entries.size()); }
    // The name of an entry in archive order; index below getEntryCount.
    const std::string& getEntryName(int32_t index) const { return entries[static_cast<size_t>(index)].name; }

private:
    struct Entry {
        std::string name;
        bool isFolder = false;
        unz_file_info info{};
        unz_file_pos position{};
        // The local DOS time in seconds, converted at the first query: without TZ, every mktime
        // consults the system's time-zone file again.
        mutable std::optional<int64_t> modificationTime;
    };
    struct Closer {
        void operator()(void* handle) const { unzClose(handle); }
    };

    void close();
    void readEntries();
    // The first entry of that name in directory order.
    const Entry* find(std::string_view path) const;
    std::unique_ptr<uint8_t[]> inflate(const Entry& entry);

    static KObjectList instances;
    std::unique_ptr<void, Closer> zip;
    std::string password;
    std::vector<Entry> entries;
    // Folded name -> index of its first entry, so that look-ups need no walk.
    std::unordered_map<std::string, size_t> firstByName;
};
