/*
 * Presents one entry as a window of the archive's stream that begins at dataOffset. The position
 * is kept here, so seek and tell do no I/O and still answer once the stream is gone; read alone
 * locks it.
 */
#include "engine/core/archive/KResourceFileTar.h"

#include <algorithm>
#include <cstring>

#include "engine/core/archive/ArchiveSupport.h"

KResourceFileTar::KResourceFileTar(std::weak_ptr<FILE> stream, int64_t dataOffset, uint32_t size)
    : stream(std::move(stream)), dataOffset(dataOffset), size(size) {
}

int32_t KResourceFileTar::seek(int32_t origin, int32_t offset) {
    position = archive::seekPosition(position, size, origin, offset);
    return kOk;
}

int32_t KResourceFileTar::tell(int32_t& where) {
    where = position;
    return kOk;
}

int32_t KResourceFileTar::read(void* buffer, uint32_t length) {
    const std::shared_ptr<FILE> file = stream.lock();
    if (!file) {
        return kNoFile;
    }
    // Starting exactly at the end succeeds and leaves the buffer alone, but the position still
    // moves past the end, so the next non-empty read fails.
    if (length == 0 || position == static_cast<int64_t>(size)) {
        position = archive::clampPosition(int64_t{position} + length);
        return kOk;
    }
    auto* bytes = static_cast<uint8_t*>(buffer);
    int64_t at = position;
    uint64_t wanted = length;
    if (at < 0) {
        const uint64_t zeros = std::min<uint64_t>(wanted, static_cast<uint64_t>(-at));
        std::memset(bytes, 0, zeros);
        bytes += zeros;
        wanted -= zeros;
        at += static_cast<int64_t>(zeros);
    }
    // Moved before the outcome is known, so a read that fails below advances too.
    position = archive::clampPosition(int64_t{position} + length);
    if (wanted == 0) {
        return kOk;
    }
    if (at >= static_cast<int64_t>(size)) {
        return kReadFailed;
    }
    const uint64_t available = std::min<uint64_t>(wanted, static_cast<uint64_t>(size - at));
    if (!archive::readAt(file.get(), dataOffset + at, bytes, available)) {
        return kReadFailed;
    }
    return available == wanted ? kOk : kReadFailed;
}
