// An internet-shortcut file read as text and through the program folder's shortcut lookup. Aborts
// when the reading breaks its promises: an address comes only from text within the size cap, is a
// web address taken from the text itself, and the file gives the same answer as its text.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include <unistd.h>

#include "game/town/CreditsShortcut.h"
#include "game/town/ShortcutFile.h"

namespace {

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// A folder of this process holding the input as "fuzz.url"; removed at exit.
class ScratchFolder {
public:
    ScratchFolder()
        : folder(std::filesystem::temp_directory_path() /
                 ("vellmarsh-fuzz-shortcut_file-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(folder);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    void write(std::string_view bytes) const {
        std::ofstream out(folder / "fuzz.url", std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string path() const { return folder.string(); }

private:
    std::filesystem::path folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFolder scratch;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> address = Lark::ReadShortcutAddress(text);
    if (address) {
        Check(size <= Lark::kMaxShortcutFileSize);
        Check(Lark::IsWebAddress(*address));
        Check(address->size() <= Lark::kMaxWebAddressLength);
        Check(text.find(*address) != std::string_view::npos);
    }
    scratch.write(text);
    Check(Lark::FindShortcutAddress(scratch.path(), "fuzz") == address);
    return 0;
}
