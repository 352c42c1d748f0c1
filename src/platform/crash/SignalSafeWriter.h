#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Builds text in a fixed buffer and writes it to a file descriptor with write(2): no allocation,
// no stdio, no locale, so it may run inside a signal handler. A full buffer is written out and
// reused.
class SignalSafeWriter {
public:
    explicit SignalSafeWriter(int fileDescriptor);
    ~SignalSafeWriter();
    SignalSafeWriter(const SignalSafeWriter&) = delete;
    SignalSafeWriter& operator=(const SignalSafeWriter&) = delete;

    SignalSafeWriter& text(const char* value);
    SignalSafeWriter& decimal(int64_t value);
    // "0x" and exactly the given number of upper-case hex digits (1 to 16).
    SignalSafeWriter& hex(uint64_t value, int digits);
    void flush();

private:
    void put(char character);

    int fileDescriptor;
    size_t used = 0;
    char buffer[512];
};

}  // namespace platform
