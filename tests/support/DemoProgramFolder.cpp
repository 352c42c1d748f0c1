/*
 * Gives a test its own copy of the program folder and points the engine, the working folder and
 * the user data at temporary folders.
 */
#include "support/DemoProgramFolder.h"

#include <stdexcept>

namespace {

// Returns a value only so that the copying can run as a member initialiser, between the temporary
// folders and the scopes.
bool copyProgramFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    DemoProgramFolder::CopyInto(from, to);
    return true;
}

}  // namespace

void DemoProgramFolder::CopyInto(const std::filesystem::path& generated, const std::filesystem::path& folder) {
    if (!std::filesystem::is_directory(generated)) {
        throw std::runtime_error("no program folder at " + generated.string() + ": build the target demo_content");
    }
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(generated)) {
        const std::string name = entry.path().filename().string();
        if (name == kExecutable || name == ".stamp") {
            continue;
        }
        // Subfolders are copied whole, as the names are checked at the top level only. A file
        // already present in the target makes copy throw.
        std::filesystem::copy(entry.path(), folder / name, std::filesystem::copy_options::recursive);
    }
}

DemoProgramFolder::DemoProgramFolder(const std::filesystem::path& generated)
    : copied(copyProgramFolder(generated, program.path())),
      files(program.path().string()),
      working(program.path()),
      dataHome("XDG_DATA_HOME", user.path().c_str()) {
}
