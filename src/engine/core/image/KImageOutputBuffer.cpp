/*
 * Holds encoder output in one array that is replaced by a larger one when full. Writers either
 * append or fill the array themselves and then report the count; the count stays within the
 * capacity, and the capacity stays zero without storage.
 */
#include "engine/core/image/KImageOutputBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

KImageOutputBuffer::KImageOutputBuffer(uint64_t capacity, std::optional<uint8_t> fill) {
    capacity = std::min(capacity, kMaxCapacity);
    storage = new (std::nothrow) uint8_t[capacity];
    if (storage == nullptr) {
        return;
    }
    capacityBytes = static_cast<uint32_t>(capacity);
    if (fill) {
        std::memset(storage, *fill, capacity);
    }
}

KImageOutputBuffer::~KImageOutputBuffer() {
    delete[] storage;
}

void KImageOutputBuffer::setCount(uint32_t written) {
    countBytes = std::min(written, capacityBytes);
}

bool KImageOutputBuffer::append(const uint8_t* bytes, size_t length) {
    // Summed in 64 bits so that a count near the limit cannot wrap and pass the check.
    const uint64_t needed = static_cast<uint64_t>(countBytes) + length;
    if (needed > capacityBytes && !grow(needed)) {
        return false;
    }
    if (length > 0) {
        std::memcpy(storage + countBytes, bytes, length);
    }
    countBytes = static_cast<uint32_t>(needed);
    return true;
}

bool KImageOutputBuffer::grow(uint64_t minimumCapacity) {
    if (minimumCapacity <= capacityBytes) {
        return true;
    }
    if (minimumCapacity > kMaxCapacity) {
        return false;
    }
    // At least doubles, so many small appends cause few copies: from 100 bytes, a need of 101
    // gives 200 and a need of 300 gives 300.
    const uint64_t capacity = std::min(std::max(minimumCapacity, uint64_t{capacityBytes} * 2), kMaxCapacity);
    uint8_t* const grown = new (std::nothrow) uint8_t[capacity];
    // The old array and its bytes are still in place after a failure.
    if (grown == nullptr) {
        return false;
    }
    if (countBytes > 0) {
        std::memcpy(grown, storage, countBytes);
    }
    delete[] storage;
    storage = grown;
    capacityBytes = static_cast<uint32_t>(capacity);
    return true;
}

uint8_t* KImageOutputBuffer::release() {
    uint8_t* const released = storage;
    storage = nullptr;
    capacityBytes = 0;
    countBytes = 0;
    return released;
}
