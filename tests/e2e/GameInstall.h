#pragma once

#include <filesystem>
#include <string>

#include "support/TempFolder.h"

namespace e2e {

// The game as a player has it, made for one test: a temporary copy of the program folder that
// the target demo_content lays out (the vellmarsh executable included) and an empty home folder,
// whose per-user folder (home/.local/share/Corvane/Vellmarsh) the game makes at its first start.
// Every GameProcess started on it shares both, so later starts see what earlier ones left.
class GameInstall {
public:
    // The per-user folder under the home folder, as the game names it.
    static constexpr const char* kUserFolder = ".local/share/Corvane/Vellmarsh";

    // Copies the generated program folder; throws when it is missing.
    explicit GameInstall(const std::filesystem::path& generated = VELLMARSH_DEMO_GAME);
    GameInstall(const GameInstall&) = delete;
    GameInstall& operator=(const GameInstall&) = delete;

    const std::filesystem::path& program() const { return programFolder.path(); }
    const std::filesystem::path& home() const { return homeFolder.path(); }
    std::filesystem::path userFolder() const { return homeFolder.path() / kUserFolder; }
    std::filesystem::path executable() const { return programFolder.path() / "vellmarsh"; }
    // Where the runs keep their output and traces.
    const std::filesystem::path& scratch() const { return scratchFolder.path(); }

private:
    TempFolder programFolder;
    TempFolder homeFolder;
    TempFolder scratchFolder;
};

}  // namespace e2e
