#include "e2e/GameInstall.h"

#include <fstream>
#include <stdexcept>

#include "platform/window/Utf16Text.h"

namespace e2e {

GameInstall::GameInstall(const std::filesystem::path& generated) {
    if (!std::filesystem::is_regular_file(generated / "vellmarsh")) {
        throw std::runtime_error("no game at " + generated.string() + ": build the targets demo_content and vellmarsh");
    }
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(generated)) {
        if (entry.path().filename() != ".stamp") {
            std::filesystem::copy(entry.path(), programFolder.path() / entry.path().filename(),
                                  std::filesystem::copy_options::recursive);
        }
    }
}

void GameInstall::SetTitle(const std::string& title) const {
    const std::u16string line = u"\r\n-1 " + platform::utf8ToUtf16(title) + u"\r\n";
    std::string bytes;
    for (const char16_t unit : line) {
        bytes += static_cast<char>(unit & 0xff);
        bytes += static_cast<char>(unit >> 8);
    }
    std::ofstream out(programFolder.path() / "data/gametexts.txt", std::ios::binary | std::ios::app);
    out << bytes;
    if (!out) {
        throw std::runtime_error("cannot set the title in " + programFolder.path().string());
    }
    currentTitle = title;
}

}  // namespace e2e
