/*
 * Fills the temporary program folder from the generated one, once the executable is known to be
 * there.
 */
#include "e2e/GameInstall.h"

#include <stdexcept>

namespace e2e {

GameInstall::GameInstall(const std::filesystem::path& generated) {
    if (!std::filesystem::is_regular_file(generated / "vellmarsh")) {
        throw std::runtime_error("no game at " + generated.string() + ": build the targets demo_content and vellmarsh");
    }
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(generated)) {
        // Only a top-level .stamp is left out: a subfolder is copied whole, with any .stamp inside
        // it.
        if (entry.path().filename() != ".stamp") {
            std::filesystem::copy(entry.path(), programFolder.path() / entry.path().filename(),
                                  std::filesystem::copy_options::recursive);
        }
    }
}

}  // namespace e2e
