#pragma once

#include "engine/core/KResourceArchive.h"

// The plain folder behind every archive. Paths are the system's, with '\' taken as '/'; a name
// that does not exist as written is matched without regard to case (data made on Windows mixes
// case). Never opened and never on the registry's list.
class KResourceArchiveDirect final : public KResourceArchive {
public:
    KResourceArchiveDirect();

    // Answers 1000: the folder is not an archive file.
    int32_t openArchive(const char* path, int32_t flags, const char* password) override;
    // Reports nothing and answers true.
    bool enumerateFolder(std::string_view prefix, FolderCallback callback, void* userData) override;
    bool getFileInfo(std::string_view path, KResourceInfo& info) override;
    // Files only, not folders.
    KResourceFile* openFile(std::string_view path) override;
    [[nodiscard]] bool loadFile(std::string_view path, uint8_t*& data, uint32_t& size) override;

private:
    static KObjectList instances;
};
