#pragma once

#include <filesystem>
#include <string>

#include "support/EnvironmentScope.h"
#include "support/FileRegistryScope.h"
#include "support/TempFolder.h"
#include "support/WorkingFolderScope.h"

// The demo's program folder for a test that runs game code on it: a copy of the generated folder
// (without the executable) in a temporary folder, made the engine's data path and the working
// folder, with the per-user folder ($XDG_DATA_HOME) pointed at a second, empty temporary folder.
// The game writes into its program folder (caches, converted animations), so a test never runs
// on the shared generated tree. Everything is as before when the scope ends.
class DemoProgramFolder {
public:
    // The name of the executable, which is not copied.
    static constexpr const char* kExecutable = "vellmarsh";

    explicit DemoProgramFolder(const std::filesystem::path& generated);
    // Copies the generated folder (without the executable and the build's stamp) into the folder;
    // throws when there is no generated folder. For tests that set up the rest themselves.
    static void CopyInto(const std::filesystem::path& generated, const std::filesystem::path& folder);
    DemoProgramFolder(const DemoProgramFolder&) = delete;
    DemoProgramFolder& operator=(const DemoProgramFolder&) = delete;

    const std::filesystem::path& path() const { return program.path(); }
    // The per-user data root the game's folders are made under.
    const std::filesystem::path& userData() const { return user.path(); }

private:
    TempFolder program;
    TempFolder user;
    // Filled before the scopes below are made.
    bool copied;
    FileRegistryScope files;
    WorkingFolderScope working;
    EnvironmentScope dataHome;
};
