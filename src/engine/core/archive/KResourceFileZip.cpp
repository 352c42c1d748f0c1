/*
 * Serves reads by copying from a buffer the object owns, so no archive is needed after
 * construction. The position may lie outside the buffer; read decides what such places yield.
 */
#include "engine/core/archive/KResourceFileZip.h"

#include <algorithm>
#include <cstring>

#include "engine/core/archive/ArchiveSupport.h"

KResourceFileZip::KResourceFileZip(std::unique_ptr<uint8_t[]> bytes, uint32_t size)
    : bytes(std::move(bytes)), size(size) {
}

int32_t KResourceFileZip::seek(int32_t origin, int32_t offset) {
    position = archive::seekPosition(position, size, origin, offset);
    return kOk;
}

int32_t KResourceFileZip::tell(int32_t& where) {
    where = position;
    return kOk;
}

int32_t KResourceFileZip::read(void* buffer, uint32_t length) {
    auto* out = static_cast<uint8_t*>(buffer);
    uint64_t wanted = length;
    if (position < 0 && wanted > 0) {
        // Widened before negating, because the lowest int32_t has no positive counterpart.
        const uint64_t zeros = std::min<uint64_t>(wanted, static_cast<uint64_t>(-int64_t{position}));
        std::memset(out, 0, zeros);
        out += zeros;
        wanted -= zeros;
        position = 0;
    }
    if (wanted == 0) {
        return kOk;
    }
    if (position >= static_cast<int64_t>(size)) {
        std::memset(out, 0, wanted);
        position = archive::clampPosition(int64_t{position} + static_cast<int64_t>(wanted));
        return kReadFailed;
    }
    // A read that crosses the end still succeeds: with size 10, position 8 and length 5, two bytes
    // are copied, three are zeroed and the position becomes 13.
    const uint64_t available = std::min<uint64_t>(wanted, size - static_cast<uint64_t>(position));
    std::memcpy(out, bytes.get() + position, available);
    std::memset(out + available, 0, wanted - available);
    position = archive::clampPosition(int64_t{position} + static_cast<int64_t>(wanted));
    return kOk;
}
