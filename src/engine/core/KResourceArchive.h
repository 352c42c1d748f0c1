#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/KObjectListable.h"
#include "engine/core/KResourceInfo.h"

class KResourceFile;

// A place that holds data files: the plain folder, a tar or a zip archive. Paths inside
// archives use '/'; names are compared without regard to ASCII case.
class KResourceArchive : public KObjectListable {
public:
    // Called for every entry reported by enumerateFolder; returning false stops the walk.
    using FolderCallback = bool (*)(const char* name, bool isFolder, void* userData);

    // Result codes of openArchive.
    static constexpr int32_t kOk = 0;
    static constexpr int32_t kNoArchive = 1000;
    static constexpr int32_t kNotFound = 1003;
    static constexpr int32_t kCannotOpen = 1004;

    ~KResourceArchive() override = default;

    // Reads the archive's directory; 0 or an error code. Any earlier state is closed first.
    virtual int32_t openArchive(const char* path, int32_t flags, const char* password) = 0;
    // Reports the names directly below the prefix; false when the callback stopped the walk.
    virtual bool enumerateFolder(std::string_view prefix, FolderCallback callback, void* userData) = 0;
    // True when the path was found; the info is left alone otherwise.
    virtual bool getFileInfo(std::string_view path, KResourceInfo& info) = 0;
    // A new file that the caller owns, or none.
    virtual KResourceFile* openFile(std::string_view path) = 0;
    // The whole file in a new array that the caller frees with delete[]. Out values are left
    // alone on failure.
    [[nodiscard]] virtual bool loadFile(std::string_view path, uint8_t*& data, uint32_t& size) = 0;

protected:
    explicit KResourceArchive(KObjectList& list) : KObjectListable(list) {}
};
