/*
 * Moves a Buffer's contents between memory and disk: reading goes through the engine's file
 * loader, writing through the platform's file replacement.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/KEngineFiles.h"
#include "framework/core/Buffer.h"
#include "framework/core/LarkPaths.h"
#include "framework/core/LarkStrings.h"
#include "platform/system/FileReplace.h"

namespace Lark {

bool ReadFileToBuffer(std::u16string_view path, Buffer& buffer) {
    const std::string narrow = NarrowString(path);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (narrow.empty() || !KEngineFiles::loadFile(narrow, data, size)) {
        return false;
    }
    // The loaded array belongs to this function and is freed on return, after SetData has copied
    // it.
    const std::unique_ptr<uint8_t[]> loaded(data);
    // SetData leaves the cursors where they were, so without Clear a reused buffer would start
    // reading partway in.
    buffer.Clear();
    buffer.SetData(loaded.get(), size);
    return true;
}

bool WriteBufferToFile(std::u16string_view path, const Buffer& buffer) {
    std::string target = NarrowString(path);
    // With one kind of separator, the test for a trailing slash also catches a path ending in a
    // backslash.
    std::replace(target.begin(), target.end(), '\\', '/');
    if (target.empty() || target.back() == '/') {
        return false;
    }
    if (const std::string folder = PathFolder(target, false); !folder.empty()) {
        MakeDirs(folder);
    }
    return platform::replaceFile(target, buffer.GetDataPtr(), buffer.GetDataLen());
}

}  // namespace Lark
