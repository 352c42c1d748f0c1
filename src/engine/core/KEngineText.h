#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Engine text: zero-terminated strings in one of six encodings, chosen per call.
//   0 8-bit (one byte per code point), 1 UTF-8, 2 UTF-16 in machine order, 3 UTF-16LE,
//   4 UTF-16BE, 5 UTF-32 in machine order.
// Positions and counts are in units of the encoding: bytes for 0 and 1, 16-bit units for 2 to 4,
// 32-bit units for 5. Encodings outside 0-5 decode nothing, encode nothing and count 0.
class KEngineText {
public:
    static constexpr int32_t kEncoding8Bit = 0;
    static constexpr int32_t kEncodingUtf8 = 1;
    static constexpr int32_t kEncodingUtf16 = 2;
    static constexpr int32_t kEncodingUtf16LE = 3;
    static constexpr int32_t kEncodingUtf16BE = 4;
    static constexpr int32_t kEncodingUtf32 = 5;

    // The encoding a byte-order mark at the start announces (the mark is not skipped), 8-bit when
    // there is none. A mark counts only when at least one byte follows it. False for no data.
    static bool detectEncoding(const void* data, int32_t length, int32_t& encoding);

    // The code point at the position, moving the position past it (forward) or onto its start
    // (backward). 0 at the terminator, and when a UTF-8 sequence is cut by the terminator. Never
    // reads past the terminator or before the start: a backward step from position 0 gives 0 and
    // leaves the position alone.
    static uint32_t decodeChar(int32_t encoding, const void* text, int32_t& position, bool forward);
    // The same over data of length units that need not be terminated: never reads at or past
    // the length. A sequence cut off by the end gives 0 and moves the position to the end.
    static uint32_t decodeChar(int32_t encoding, const void* text, int32_t length, int32_t& position, bool forward);

    // Writes the code point's units at count and advances count; "?" stands for a code point the
    // encoding cannot hold. The buffer must have room for 4 bytes (UTF-8), 2 units (UTF-16) or
    // 1 unit; no terminator is written.
    static void encodeChar(int32_t encoding, void* buffer, int32_t& count, uint32_t codePoint);
    // The same into a buffer of capacity units: false, and nothing written, when it has no room.
    static bool encodeChar(int32_t encoding, void* buffer, int32_t capacity, int32_t& count, uint32_t codePoint);

    // The number of code points before the terminator.
    static int32_t countChars(int32_t encoding, const void* text);

    // Strings as encodings 0 (narrow), 2 (UTF-16) and 5 (UTF-32); a view ends at its size or at
    // a zero unit, whichever comes first.
    static uint32_t decodeChar(std::string_view text, int32_t& position, bool forward);
    static uint32_t decodeChar(std::u16string_view text, int32_t& position, bool forward);
    static uint32_t decodeChar(std::u32string_view text, int32_t& position, bool forward);
    static void encodeChar(std::string& text, uint32_t codePoint);
    static void encodeChar(std::u16string& text, uint32_t codePoint);
    static void encodeChar(std::u32string& text, uint32_t codePoint);
    static int32_t countChars(std::string_view text);
    static int32_t countChars(std::u16string_view text);
    static int32_t countChars(std::u32string_view text);
};
