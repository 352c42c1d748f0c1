/*
 * Checks the text SignalSafeWriter produces for decimal, hex and long strings by letting it write
 * into a pipe and comparing what comes out.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/crash/SignalSafeWriter.h"

namespace {

// Whatever a writer puts into a pipe, read back after the writer is gone.
template <typename Write>
std::string captured(Write write) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    {
        // Nothing reads until the writer is destroyed, so the text must fit into the pipe or the
        // write would block.
        platform::SignalSafeWriter writer(ends[1]);
        write(writer);
    }
    // Without this close the read loop would never see end of file and would hang.
    close(ends[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got = read(ends[0], buffer, sizeof buffer); got > 0; got = read(ends[0], buffer, sizeof buffer)) {
        text.append(buffer, static_cast<size_t>(got));
    }
    close(ends[0]);
    return text;
}

TEST(SignalSafeWriter, FormatsDecimalNumbers) {
    const struct {
        int64_t value;
        const char* text;
    } cases[] = {
            {0, "0"},
            {7, "7"},
            {-1, "-1"},
            {1234567890, "1234567890"},
            {INT64_MAX, "9223372036854775807"},
            {INT64_MIN, "-9223372036854775808"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(captured([&](platform::SignalSafeWriter& out) { out.decimal(entry.value); }), entry.text);
    }
}

TEST(SignalSafeWriter, FormatsHexWithTheAskedNumberOfDigits) {
    // Digits are a width, not a minimum: 0xABC at 2 keeps the low digits BC. Asking for 0 still
    // gives one digit, and 20 is held to 16.
    const struct {
        uint64_t value;
        int digits;
        const char* text;
    } cases[] = {
            {0xC0000005, 8, "0xC0000005"},
            {0x28, 16, "0x0000000000000028"},
            {0xABC, 2, "0xBC"},
            {0xF, 0, "0xF"},
            {UINT64_MAX, 20, "0xFFFFFFFFFFFFFFFF"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(captured([&](platform::SignalSafeWriter& out) { out.hex(entry.value, entry.digits); }), entry.text);
    }
}

TEST(SignalSafeWriter, TextLongerThanTheBufferArrivesWhole) {
    const std::string line(5000, 'x');
    // A null text adds nothing and keeps the chain going, so the result is 5001 characters.
    EXPECT_EQ(captured([&](platform::SignalSafeWriter& out) { out.text(line.c_str()).text(nullptr).text("!"); }),
              line + "!");
}

}  // namespace
