#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/KResourceArchive.h"

// A POSIX ustar archive with GNU "././@LongLink" long names. The stream stays open while the
// archive lives and every file of the archive reads through it, so tar files are read from one
// thread at a time.
class KResourceArchiveTar final : public KResourceArchive {
public:
    KResourceArchiveTar();

    // Answers 1003 when the file cannot be opened; otherwise 0, even when no entry was found.
    // Flags and password are not used.
    int32_t openArchive(const char* path, int32_t flags, const char* password) override;
    bool enumerateFolder(std::string_view prefix, FolderCallback callback, void* userData) override;
    bool getFileInfo(std::string_view path, KResourceInfo& info) override;
    KResourceFile* openFile(std::string_view path) override;
    [[nodiscard]] bool loadFile(std::string_view path, uint8_t*& data, uint32_t& size) override;

    int32_t getEntryCount() const { return static_cast<int32_t>(entries.size()); }
    // The name of an entry in archive order; index below getEntryCount.
    const std::string& getEntryName(int32_t index) const { return entries[static_cast<size_t>(index)].name; }

private:
    struct Entry {
        std::string name;
        int64_t dataOffset = 0;
        uint32_t size = 0;
        int64_t modificationTime = 0;
        bool isFolder = false;
    };

    // Where the first entry of a folded name sits in the list, of any kind and among files only.
    struct FirstEntries {
        static constexpr size_t kNone = SIZE_MAX;
        size_t any = kNone;
        size_t file = kNone;
    };

    void close();
    void readEntries(const char* path, int64_t fileSize);
    void indexEntries();
    // The first entry of that name in file order; with filesOnly, folders are passed over.
    const Entry* find(std::string_view path, bool filesOnly) const;

    static KObjectList instances;
    std::shared_ptr<FILE> stream;
    std::vector<Entry> entries;
    // Folded name -> its first entries, so that look-ups need no walk.
    std::unordered_map<std::string, FirstEntries> firstByName;
};
