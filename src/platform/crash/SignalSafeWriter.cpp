/*
 * Turns strings and numbers into characters that pass one at a time through put into the buffer.
 * They reach the descriptor when the buffer is full, on flush or on destruction; the descriptor
 * itself is not closed here.
 */
#include "platform/crash/SignalSafeWriter.h"

#include <cerrno>

#include <unistd.h>

namespace platform {

SignalSafeWriter::SignalSafeWriter(int fileDescriptor) : fileDescriptor(fileDescriptor) {
}

SignalSafeWriter::~SignalSafeWriter() {
    flush();
}

SignalSafeWriter& SignalSafeWriter::text(const char* value) {
    if (value == nullptr) {
        return *this;
    }
    for (const char* at = value; *at != '\0'; ++at) {
        put(*at);
    }
    return *this;
}

SignalSafeWriter& SignalSafeWriter::decimal(int64_t value) {
    // Worked on the magnitude as unsigned, so the most negative value needs no special case.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // The largest magnitude, 2^63, has 19 digits. They come out lowest first, so -120 is stored as
    // 0, 2, 1 and read backwards.
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        put('-');
    }
    while (count > 0) {
        put(digits[--count]);
    }
    return *this;
}

SignalSafeWriter& SignalSafeWriter::hex(uint64_t value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    digits = digits < 1 ? 1 : (digits > 16 ? 16 : digits);
    put('0');
    put('x');
    // Digits above the requested count are dropped: 0x1A3 with 2 digits gives 0xA3.
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        put(kDigits[(value >> shift) & 0xF]);
    }
    return *this;
}

void SignalSafeWriter::flush() {
    size_t written = 0;
    while (written < used) {
        const ssize_t result = write(fileDescriptor, buffer + written, used - written);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            break;
        }
        written += static_cast<size_t>(result);
    }
    // Reset even when a failed write gave up the rest, so that put has room again.
    used = 0;
}

void SignalSafeWriter::put(char character) {
    if (used == sizeof buffer) {
        flush();
    }
    buffer[used++] = character;
}

}  // namespace platform
