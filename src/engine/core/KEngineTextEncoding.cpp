/*
 * Decodes, encodes and counts code points in the six text encodings. Units hides the unit size and
 * byte order for reading, and storeUnit does the same for writing, so the code between them works
 * on plain unit values. The public overloads check their arguments, turn strings and views into an
 * encoding with a length, and share the same helpers. Zero-terminated text uses the length
 * kTerminated, and then only the zero unit stops a loop.
 */
#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/KEngineText.h"

namespace {

// As a length it lets has() accept practically every index; as a capacity it means that the buffer
// has no stated limit.
constexpr int32_t kTerminated = std::numeric_limits<int32_t>::max();
// Fits in one unit of every encoding, so a replacement never needs more room than the character it
// stands for.
constexpr uint32_t kReplacement = '?';

bool isHighSurrogate(uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
uint32_t combineSurrogates(uint32_t high, uint32_t low) {
    // Each half carries ten bits of the value above 0x10000: 0xD83D and 0xDE00 give 0x3D << 10 |
    // 0x200 = 0xF600, hence U+1F600.
    return 0x10000 + ((high - 0xD800) << 10 | (low - 0xDC00));
}

bool isKnownEncoding(int32_t encoding) {
    return encoding >= 0 && encoding <= 5;
}

// Units of a text in one encoding; length is kTerminated when only the zero unit ends it.
class Units {
public:
    // Keeps only the pointer, so the text must outlive this object.
    Units(int32_t encoding, const void* text, int32_t length)
        : encoding(encoding), bytes(static_cast<const uint8_t*>(text)), length(length) {}

    bool has(int32_t index) const { return index >= 0 && index < length; }
    int32_t end() const { return length; }

    // Does no bounds check: callers ask has() first or know that the index lies within the text.
    uint32_t at(int32_t index) const {
        const uint8_t* const unit = bytes + static_cast<size_t>(index) * unitSize(encoding);
        switch (encoding) {
            case 2: {
                char16_t value;
                // Copied instead of read through a cast pointer, since the text comes as untyped
                // bytes and may not be aligned for the unit.
                std::memcpy(&value, unit, sizeof value);
                return value;
            }
            case 3:
                // Built from single bytes, so the result does not depend on the machine's byte
                // order.
                return uint32_t{unit[0]} | uint32_t{unit[1]} << 8;
            case 4:
                return uint32_t{unit[0]} << 8 | uint32_t{unit[1]};
            case 5: {
                char32_t value;
                std::memcpy(&value, unit, sizeof value);
                return value;
            }
            default:
                return unit[0];
        }
    }

    static size_t unitSize(int32_t encoding) {
        if (encoding >= 2 && encoding <= 4) {
            return 2;
        }
        return encoding == 5 ? 4 : 1;
    }

private:
    int32_t encoding;
    const uint8_t* bytes;
    int32_t length;
};

// The number of continuation bytes a UTF-8 lead byte announces and its payload bits; lead bytes
// that announce nothing (ASCII, stray continuation bytes, 0xF8 and above) stand for themselves.
int32_t utf8Continuations(uint32_t lead, uint32_t& payload) {
    if ((lead & 0xE0) == 0xC0) {
        payload = lead & 0x1F;
        return 1;
    }
    if ((lead & 0xF0) == 0xE0) {
        payload = lead & 0x0F;
        return 2;
    }
    if ((lead & 0xF8) == 0xF0) {
        payload = lead & 0x07;
        return 3;
    }
    payload = lead;
    return 0;
}

// Needs a valid position. Each further byte adds six bits: E2 82 AC starts with payload 2, becomes
// 0x82 and then 0x20AC, and the position moves by 3.
uint32_t decodeUtf8Forward(const Units& units, int32_t& position) {
    const uint32_t lead = units.at(position);
    uint32_t value = 0;
    const int32_t continuations = utf8Continuations(lead, value);
    for (int32_t k = 1; k <= continuations; ++k) {
        if (!units.has(position + k)) {
            // Moving to the end rather than staying put lets a caller's loop finish on a sequence
            // cut short.
            position = units.end();
            return 0;
        }
        const uint32_t next = units.at(position + k);
        if (next == 0) {
            // Stops on the zero itself, not past it, so the next call sees the terminator.
            position += k;
            return 0;
        }
        value = value << 6 | (next & 0x3F);
    }
    position += continuations + 1;
    return value;
}

// A zero unit is returned as 0 and stepped over like any other, so a loop over terminated text has
// to stop at the first 0. Outside the text the position stays as it is.
uint32_t decodeForward(int32_t encoding, const Units& units, int32_t& position) {
    if (!units.has(position)) {
        return 0;
    }
    if (encoding == 1) {
        return decodeUtf8Forward(units, position);
    }
    const uint32_t unit = units.at(position);
    // In terminated text the unit after a high surrogate can be read, because the surrogate is not
    // zero and so at least the terminator follows.
    if (encoding >= 2 && encoding <= 4 && isHighSurrogate(unit) && units.has(position + 1)) {
        const uint32_t low = units.at(position + 1);
        if (isLowSurrogate(low)) {
            position += 2;
            return combineSurrogates(unit, low);
        }
    }
    // A surrogate without its partner is returned as it stands.
    position += 1;
    return unit;
}

// Leaves the position on the start of the code point it returns, so a forward step from there
// reads the same one again. A position at or before the start, or past the end, gives 0 and does
// not move.
uint32_t decodeBackward(int32_t encoding, const Units& units, int32_t& position) {
    if (position <= 0 || position > units.end()) {
        return 0;
    }
    if (encoding == 1) {
        int32_t start = position - 1;
        // Continuation bytes have the form 10xxxxxx: from position 3 in E2 82 AC the search passes
        // AC and 82 and stops at E2. The test start > 0 keeps it inside text that begins with
        // continuation bytes.
        while (start > 0 && (units.at(start) & 0xC0) == 0x80) {
            --start;
        }
        // Decoded through a copy, because the forward decoder moves its position past the sequence
        // or to the end.
        int32_t ahead = start;
        const uint32_t value = decodeUtf8Forward(units, ahead);
        position = start;
        return value;
    }
    const uint32_t unit = units.at(position - 1);
    // position >= 2 ensures that there is a unit before the low surrogate to look at.
    if (encoding >= 2 && encoding <= 4 && isLowSurrogate(unit) && position >= 2) {
        const uint32_t high = units.at(position - 2);
        if (isHighSurrogate(high)) {
            position -= 2;
            return combineSurrogates(high, unit);
        }
    }
    position -= 1;
    return unit;
}

// The units that encode the code point, at most four; returns how many.
int32_t encodeUnits(int32_t encoding, uint32_t cp, uint32_t (&units)[4]) {
    switch (encoding) {
        case 0:
            units[0] = cp < 256 ? cp : kReplacement;
            return 1;
        case 1:
            if (cp < 0x80) {
                units[0] = cp;
                return 1;
            }
            // The limits are the largest values that 11, 16 and 21 payload bits have to hold here.
            // U+20AC takes the three-byte form: E2, 82, AC.
            if (cp <= 0x7FF) {
                units[0] = 0xC0 | cp >> 6;
                units[1] = 0x80 | (cp & 0x3F);
                return 2;
            }
            if (cp <= 0xFFFF) {
                units[0] = 0xE0 | cp >> 12;
                units[1] = 0x80 | (cp >> 6 & 0x3F);
                units[2] = 0x80 | (cp & 0x3F);
                return 3;
            }
            if (cp <= 0x10FFFF) {
                units[0] = 0xF0 | cp >> 18;
                units[1] = 0x80 | (cp >> 12 & 0x3F);
                units[2] = 0x80 | (cp >> 6 & 0x3F);
                units[3] = 0x80 | (cp & 0x3F);
                return 4;
            }
            units[0] = kReplacement;
            return 1;
        case 2:
        case 3:
        case 4:
            // Values in the surrogate range also pass here and are written as single units.
            if (cp < 0x10000) {
                units[0] = cp;
                return 1;
            }
            if (cp <= 0x10FFFF) {
                // The low half needs no subtraction, since 0x10000 has its low ten bits clear:
                // U+1F600 gives 0xD83D and 0xDE00.
                units[0] = 0xD800 + ((cp - 0x10000) >> 10);
                units[1] = 0xDC00 + (cp & 0x3FF);
                return 2;
            }
            units[0] = kReplacement;
            return 1;
        case 5:
            units[0] = cp;
            return 1;
        default:
            // Zero units tell encodeChar that the encoding is unknown and make append add nothing.
            return 0;
    }
}

// The counterpart of Units::at: what is stored here reads back as the same unit. The index is in
// units, and the caller has checked the room.
void storeUnit(int32_t encoding, uint8_t* buffer, int32_t index, uint32_t unit) {
    uint8_t* const place = buffer + static_cast<size_t>(index) * Units::unitSize(encoding);
    switch (encoding) {
        case 2: {
            const auto value = static_cast<char16_t>(unit);
            std::memcpy(place, &value, sizeof value);
            break;
        }
        case 3:
            place[0] = static_cast<uint8_t>(unit);
            place[1] = static_cast<uint8_t>(unit >> 8);
            break;
        case 4:
            place[0] = static_cast<uint8_t>(unit >> 8);
            place[1] = static_cast<uint8_t>(unit);
            break;
        case 5: {
            const auto value = static_cast<char32_t>(unit);
            std::memcpy(place, &value, sizeof value);
            break;
        }
        default:
            place[0] = static_cast<uint8_t>(unit);
            break;
    }
}

// Whether a unit starts a code point, for counting.
bool startsCodePoint(int32_t encoding, uint32_t unit) {
    if (encoding == 1) {
        // Continuation bytes, 0x80 to 0xBF, are not counted, so E2 82 AC counts once.
        return unit < 0x80 || unit > 0xBF;
    }
    if (encoding >= 2 && encoding <= 4) {
        // A surrogate pair is counted at its low half, so that it counts once.
        return !isHighSurrogate(unit);
    }
    return true;
}

// Looks at each unit on its own instead of decoding, and ends at the length or at a zero unit.
int32_t countUnits(int32_t encoding, const Units& units) {
    int32_t count = 0;
    for (int32_t i = 0; units.has(i); ++i) {
        const uint32_t unit = units.at(i);
        if (unit == 0) {
            break;
        }
        if (startsCodePoint(encoding, unit)) {
            ++count;
        }
    }
    return count;
}

// Positions are 32-bit, so a larger view is treated as ending at the largest one.
int32_t viewLength(size_t size) {
    return static_cast<int32_t>(std::min<size_t>(size, static_cast<size_t>(kTerminated)));
}

// The string's unit type must match the encoding, because each unit is cast to it; the callers
// pair char with 0, char16_t with 2 and char32_t with 5.
template <class String>
void append(String& text, int32_t encoding, uint32_t codePoint) {
    uint32_t units[4];
    const int32_t count = encodeUnits(encoding, codePoint, units);
    for (int32_t i = 0; i < count; ++i) {
        text.push_back(static_cast<typename String::value_type>(units[i]));
    }
}

}  // namespace

// On false the encoding is left untouched; otherwise it is always set. FF FE 41 gives UTF-16LE,
// while FF FE alone stays 8-bit because nothing follows the mark.
bool KEngineText::detectEncoding(const void* data, int32_t length, int32_t& encoding) {
    if (data == nullptr || length <= 0) {
        return false;
    }
    const auto* const bytes = static_cast<const uint8_t*>(data);
    encoding = kEncoding8Bit;
    if (length > 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        encoding = kEncodingUtf16LE;
    } else if (length > 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        encoding = kEncodingUtf16BE;
    } else if (length > 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        encoding = kEncodingUtf8;
    }
    return true;
}

uint32_t KEngineText::decodeChar(int32_t encoding, const void* text, int32_t& position, bool forward) {
    return decodeChar(encoding, text, kTerminated, position, forward);
}

uint32_t KEngineText::decodeChar(int32_t encoding, const void* text, int32_t length, int32_t& position, bool forward) {
    // The position does not move in this case, so a loop has to end on the 0 and not on the
    // position.
    if (text == nullptr || !isKnownEncoding(encoding)) {
        return 0;
    }
    const Units units(encoding, text, length);
    return forward ? decodeForward(encoding, units, position) : decodeBackward(encoding, units, position);
}

void KEngineText::encodeChar(int32_t encoding, void* buffer, int32_t& count, uint32_t codePoint) {
    encodeChar(encoding, buffer, kTerminated, count, codePoint);
}

// Works out all units before storing the first one, so a code point is written whole or not at
// all.
bool KEngineText::encodeChar(int32_t encoding, void* buffer, int32_t capacity, int32_t& count, uint32_t codePoint) {
    uint32_t units[4];
    const int32_t needed = encodeUnits(encoding, codePoint, units);
    // Summed in 64 bits because count + needed could overflow 32 bits when count is near its
    // maximum.
    if (buffer == nullptr || needed == 0 || count < 0 || int64_t{count} + needed > capacity) {
        return false;
    }
    for (int32_t i = 0; i < needed; ++i) {
        storeUnit(encoding, static_cast<uint8_t*>(buffer), count + i, units[i]);
    }
    count += needed;
    return true;
}

int32_t KEngineText::countChars(int32_t encoding, const void* text) {
    if (text == nullptr || !isKnownEncoding(encoding)) {
        return 0;
    }
    return countUnits(encoding, Units(encoding, text, kTerminated));
}

// Passing the view's size as the length means that a view into a longer string is not read past
// its end.
uint32_t KEngineText::decodeChar(std::string_view text, int32_t& position, bool forward) {
    return decodeChar(kEncoding8Bit, text.data(), viewLength(text.size()), position, forward);
}

uint32_t KEngineText::decodeChar(std::u16string_view text, int32_t& position, bool forward) {
    return decodeChar(kEncodingUtf16, text.data(), viewLength(text.size()), position, forward);
}

uint32_t KEngineText::decodeChar(std::u32string_view text, int32_t& position, bool forward) {
    return decodeChar(kEncodingUtf32, text.data(), viewLength(text.size()), position, forward);
}

void KEngineText::encodeChar(std::string& text, uint32_t codePoint) {
    append(text, kEncoding8Bit, codePoint);
}

void KEngineText::encodeChar(std::u16string& text, uint32_t codePoint) {
    append(text, kEncodingUtf16, codePoint);
}

void KEngineText::encodeChar(std::u32string& text, uint32_t codePoint) {
    append(text, kEncodingUtf32, codePoint);
}

int32_t KEngineText::countChars(std::string_view text) {
    // Needs no null test: an empty view has length 0, so has() fails before its data is read.
    return countUnits(kEncoding8Bit, Units(kEncoding8Bit, text.data(), viewLength(text.size())));
}

int32_t KEngineText::countChars(std::u16string_view text) {
    return countUnits(kEncodingUtf16, Units(kEncodingUtf16, text.data(), viewLength(text.size())));
}

int32_t KEngineText::countChars(std::u32string_view text) {
    return countUnits(kEncodingUtf32, Units(kEncodingUtf32, text.data(), viewLength(text.size())));
}
