#include "support/DemoProgramFolder.h"

#include <stdexcept>

namespace {

bool copyProgramFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!std::filesystem::is_directory(from)) {
        throw std::runtime_error("no program folder at " + from.string() + ": build the target demo_content");
    }
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        if (name == DemoProgramFolder::kExecutable || name == ".stamp") {
            continue;
        }
        std::filesystem::copy(entry.path(), to / name, std::filesystem::copy_options::recursive);
    }
    return true;
}

}  // namespace

DemoProgramFolder::DemoProgramFolder(const std::filesystem::path& generated)
    : copied(copyProgramFolder(generated, program.path())),
      files(program.path().string()),
      working(program.path()),
      dataHome("XDG_DATA_HOME", user.path().c_str()) {
}
