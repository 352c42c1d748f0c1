#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/KResourceInfo.h"

class KResourceArchive;
class KResourceFile;

// The registry of data files: the archives added at start-up, asked oldest first, and behind
// them the plain folder. Paths may use '/' or '\'; a path that starts with the data path is
// looked up in the archives without it. Main thread only.
class KEngineFiles {
public:
    // Result codes.
    static constexpr int32_t kOk = 0;
    static constexpr int32_t kNotFound = 1003;
    static constexpr int32_t kCannotOpen = 1004;

    // Flag bit 0 of addArchive: the archive is optional, so nothing is logged when it is missing.
    static constexpr int32_t kOptionalArchive = 1;

    // Opens a zip, else a tar archive, and puts it last on the list: 0, or 1004. The password
    // (none or empty for no password) is used by zip archives only.
    static int32_t addArchive(std::string_view path, int32_t flags, const char* password);

    static bool getFileInfo(std::string_view path, KResourceInfo& info);
    // The whole file in a new array that the caller frees with delete[]. Out values are left
    // alone on failure.
    [[nodiscard]] static bool loadFile(std::string_view path, uint8_t*& data, uint32_t& size);
    // 0 with a new file that the caller closes with closeFile, or 1003 with none.
    static int32_t openFile(std::string_view path, KResourceFile*& file);
    // Deletes the file and clears the pointer; nothing when it is none.
    static void closeFile(KResourceFile*& file);

    // Puts an opened archive last on the list; the registry owns it from now on.
    static void linkArchive(std::unique_ptr<KResourceArchive> archive);
    static int32_t getArchiveCount();
    // Deletes every archive, oldest first, then the folder archive. Files still open on a tar
    // archive read nothing afterwards.
    static void closeAllArchives();
    // Makes the folder archive when there is none: a step of the engine's start chain.
    static void createFolderArchive();
};
