/*
 * Opens a path for reading, checks what was opened and wraps the descriptor in a stdio stream,
 * which then owns it; a failure after the open closes the descriptor.
 */
#include "platform/system/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FILE* openRegularFile(const char* path) {
    if (path == nullptr) {
        return nullptr;
    }
    const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat status {};
    // O_NONBLOCK serves only the open; the flags are read first so that clearing it keeps the
    // others.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(descriptor);
        return nullptr;
    }
    FILE* const stream = ::fdopen(descriptor, "rb");
    if (stream == nullptr) {
        ::close(descriptor);
    }
    return stream;
}

}  // namespace platform
