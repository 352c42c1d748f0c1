/*
 * Passes seek, tell and read to a C stdio stream that the object owns, and turns each stdio
 * failure or a missing stream into a status code.
 */
#include "engine/core/archive/KResourceFileDirect.h"

#include <limits>

KResourceFileDirect::KResourceFileDirect(FILE* stream) : stream(stream) {
}

int32_t KResourceFileDirect::seek(int32_t origin, int32_t offset) {
    if (!stream || fseeko(stream.get(), offset, origin) != 0) {
        return kReadFailed;
    }
    return kOk;
}

int32_t KResourceFileDirect::tell(int32_t& position) {
    if (!stream) {
        return kReadFailed;
    }
    const off_t where = ftello(stream.get());
    // The interface holds positions in 32 bits, so an offset above 2147483647 is refused instead
    // of cut down.
    if (where < 0 || where > std::numeric_limits<int32_t>::max()) {
        return kReadFailed;
    }
    position = static_cast<int32_t>(where);
    return kOk;
}

int32_t KResourceFileDirect::read(void* buffer, uint32_t length) {
    if (length == 0) {
        return kOk;
    }
    if (!stream || buffer == nullptr) {
        return kReadFailed;
    }
    return std::fread(buffer, 1, length, stream.get()) == length ? kOk : kReadFailed;
}
