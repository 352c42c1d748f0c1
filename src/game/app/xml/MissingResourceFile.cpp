/*
 * Turns reports of missing resources into lines of a text file by holding a hook for the lifetime
 * of one object. The hook it displaced hears nothing meanwhile and is put back by the destructor,
 * so nested objects have to be destroyed in the reverse order of their creation.
 */
#include "game/app/xml/MissingResourceFile.h"

#include <cstdlib>
#include <utility>

namespace Lark {

namespace {

constexpr const char* kVariable = "VELLMARSH_MISSING_RESOURCES";
// A run that asks for the same missing names over and over stops writing past this size.
constexpr long kMaxFileSize = 4 * 1024 * 1024;

}  // namespace

std::unique_ptr<MissingResourceFile> MissingResourceFile::FromEnvironment() {
    const char* const path = std::getenv(kVariable);
    if (path == nullptr || *path == '\0') {
        return nullptr;
    }
    return Open(path);
}

std::unique_ptr<MissingResourceFile> MissingResourceFile::Open(const std::string& path) {
    std::FILE* const file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<MissingResourceFile>(new MissingResourceFile(file));
}

MissingResourceFile::MissingResourceFile(std::FILE* file)
    : file(file), previous(SetMissingResourceHook([file](std::string_view kind, std::string_view name) {
          // The size is tested before the write, so the last line may run past the limit.
          if (std::ftell(file) > kMaxFileSize) {
              return;
          }
          std::fprintf(file, "%.*s %.*s\n", static_cast<int>(kind.size()), kind.data(), static_cast<int>(name.size()),
                       name.data());
          std::fflush(file);
      })) {
}

MissingResourceFile::~MissingResourceFile() {
    // The hook goes first because it holds the raw file pointer; a report after fclose would write
    // to a closed file.
    SetMissingResourceHook(std::move(previous));
    std::fclose(file);
}

}  // namespace Lark
