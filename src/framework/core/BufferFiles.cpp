#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/KEngineFiles.h"
#include "framework/core/Buffer.h"
#include "framework/core/LarkPaths.h"
#include "framework/core/LarkStrings.h"

namespace Lark {

namespace {

bool writeAll(int descriptor, const uint8_t* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(descriptor, bytes, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

// A fresh file beside the target, so that the rename over it stays within one file system.
std::string temporaryName(const std::string& target) {
    static std::atomic<uint32_t> counter{0};
    return target + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

bool ReadFileToBuffer(std::u16string_view path, Buffer& buffer) {
    const std::string narrow = NarrowString(path);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (narrow.empty() || !KEngineFiles::loadFile(narrow, data, size)) {
        return false;
    }
    const std::unique_ptr<uint8_t[]> loaded(data);
    buffer.Clear();
    buffer.SetData(loaded.get(), size);
    return true;
}

bool WriteBufferToFile(std::u16string_view path, const Buffer& buffer) {
    std::string target = NarrowString(path);
    std::replace(target.begin(), target.end(), '\\', '/');
    if (target.empty() || target.back() == '/') {
        return false;
    }
    if (const std::string folder = PathFolder(target, false); !folder.empty()) {
        MakeDirs(folder);
    }
    const std::string temporary = temporaryName(target);
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return false;
    }
    const bool written = writeAll(descriptor, buffer.GetDataPtr(), buffer.GetDataLen()) && ::fsync(descriptor) == 0;
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace Lark
