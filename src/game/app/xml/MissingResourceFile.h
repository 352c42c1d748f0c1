#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "game/app/xml/MissingResources.h"

namespace Lark {

// Writes, while it lives, every resource the game asks for and does not find to a file, one
// "<kind> <name>" line each, written out at once so that a run that is killed keeps its lines.
// Scripted runs of the real game name the file in VELLMARSH_MISSING_RESOURCES; the game writes
// nothing otherwise. The hook before it is back afterwards.
class MissingResourceFile {
public:
    // The file the variable names, emptied; none when the variable is unset or empty, or the file
    // cannot be written.
    static std::unique_ptr<MissingResourceFile> FromEnvironment();
    // none when the file cannot be written.
    static std::unique_ptr<MissingResourceFile> Open(const std::string& path);
    ~MissingResourceFile();
    MissingResourceFile(const MissingResourceFile&) = delete;
    MissingResourceFile& operator=(const MissingResourceFile&) = delete;

private:
    explicit MissingResourceFile(std::FILE* file);

    std::FILE* file;  // owned; closed by the destructor
    MissingResourceHook previous;
};

}  // namespace Lark
