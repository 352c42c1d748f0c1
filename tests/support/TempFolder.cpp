/*
 * Makes a uniquely named folder for a test, builds and writes paths under it, and deletes it on
 * destruction.
 */
#include "support/TempFolder.h"

#include <fstream>
#include <stdexcept>
#include <vector>

#include <stdlib.h>

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vellmarsh-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    root = buffer.data();
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::string TempFolder::file(const std::string& name) const {
    return (root / name).string();
}

std::string TempFolder::write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path target = root / name;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Also catches a failed open.
    if (!out) {
        throw std::runtime_error("cannot write " + target.string());
    }
    return target.string();
}
