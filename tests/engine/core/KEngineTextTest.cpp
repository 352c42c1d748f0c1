/*
 * Checks how KEngineText detects, decodes, encodes and counts text, mostly against tables of small
 * inputs. A table gives text as numbers, one per unit of the encoding; bytesOf turns them into
 * memory bytes, and terminated adds the zero unit that ends text passed without a length.
 * Positions and counts are in units, not bytes, and the calls move them through a reference
 * argument, so the tests check both the value and where the position ends. The last tests read
 * encoded text back in both directions and try the string overloads.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KEngineText.h"

namespace {

// Text in an encoding's own units, as the bytes of memory, followed by a zero unit.
std::string bytesOf(int32_t encoding, const std::vector<uint32_t>& units) {
    // Encodings 2 and 5 copy the unit as the machine stores it, while 3 and 4 fix the byte order
    // themselves: 0xD83D becomes 3D D8 in encoding 3 and D8 3D in encoding 4. Other numbers, the
    // unknown 6 included, get one byte per unit.
    std::string bytes;
    auto add = [&](const void* data, size_t size) {
        bytes.append(static_cast<const char*>(data), size);
    };
    for (const uint32_t unit : units) {
        if (encoding == 2) {
            const auto value = static_cast<char16_t>(unit);
            add(&value, 2);
        } else if (encoding == 3) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        } else if (encoding == 4) {
            bytes += static_cast<char>(unit >> 8);
            bytes += static_cast<char>(unit & 0xFF);
        } else if (encoding == 5) {
            const auto value = static_cast<char32_t>(unit);
            add(&value, 4);
        } else {
            bytes += static_cast<char>(unit);
        }
    }
    return bytes;
}

std::string terminated(int32_t encoding, std::vector<uint32_t> units) {
    // A std::string ends in a single zero byte of its own, too short to end text whose units have
    // two or four bytes, so a whole zero unit is added.
    units.push_back(0);
    return bytesOf(encoding, units);
}

// One decodeChar call and its result. Both positions count units: the pair 0xD83D, 0xDE00 read
// from 0 ends at 2, though it fills four bytes.
struct DecodeCase {
    int32_t encoding;
    std::vector<uint32_t> units;
    int32_t start;
    uint32_t codePoint;
    int32_t end;
};

std::string describe(const DecodeCase& test) {
    std::string text = "encoding " + std::to_string(test.encoding) + ", units";
    for (const uint32_t unit : test.units) {
        text += " " + std::to_string(unit);
    }
    return text + ", from " + std::to_string(test.start);
}

}  // namespace

TEST(KEngineText, DetectsByteOrderMarksFollowedByData) {
    struct Case {
        std::string bytes;
        bool answer;
        int32_t encoding;
    };
    // The explicit lengths keep zero bytes at which a plain literal would be cut. A mark with
    // nothing after it gives encoding 0, like unmarked text; with data behind it, it gives 3, 4 or
    // 1.
    const Case cases[] = {
            {"", false, -1},
            {"\xFF\xFE", true, 0},
            {std::string("\xFF\xFE\x41\x00", 4), true, 3},
            {"\xFE\xFF", true, 0},
            {std::string("\xFE\xFF\x00\x41", 4), true, 4},
            {"\xEF\xBB\xBF", true, 0},
            {"\xEF\xBB\xBF\x41", true, 1},
            {"AB", true, 0},
    };
    for (const Case& test : cases) {
        int32_t encoding = -1;
        EXPECT_EQ(KEngineText::detectEncoding(test.bytes.data(), static_cast<int32_t>(test.bytes.size()), encoding),
                  test.answer);
        // The start value of -1 shows whether the call wrote its output: empty data must leave it
        // in place.
        EXPECT_EQ(encoding, test.encoding) << test.bytes.size();
    }
    int32_t encoding = -1;
    EXPECT_FALSE(KEngineText::detectEncoding(nullptr, 4, encoding));
    EXPECT_FALSE(KEngineText::detectEncoding("ab", -1, encoding));
}

TEST(KEngineText, DecodesForward) {
    // 0xC3, 0xA9 gives (3 << 6) | 0x29 = 0xE9, and 0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600. In the empty row the terminator itself is decoded, which returns 0 and
    // still moves the position to 1, so a caller's loop has to stop on the 0.
    const DecodeCase cases[] = {
            {0, {0xE9}, 0, 0xE9, 1},
            {0, {}, 0, 0, 1},
            {1, {0x41}, 0, 0x41, 1},
            {1, {0xC3, 0xA9}, 0, 0xE9, 2},
            {1, {0xE2, 0x82, 0xAC}, 0, 0x20AC, 3},
            {1, {0xF0, 0x9F, 0x98, 0x80}, 0, 0x1F600, 4},
            {1, {0x41, 0xE2, 0x82, 0xAC}, 1, 0x20AC, 4},
            {1, {0x80}, 0, 0x80, 1},  // stray bytes stand for themselves
            {1, {0xFF}, 0, 0xFF, 1},
            {1, {0xE2, 0x82}, 0, 0, 2},  // cut by the terminator, which is not passed
            {1, {0xE2}, 0, 0, 1},
            {1, {0xF0, 0x9F, 0x98}, 0, 0, 3},
            {2, {0x41}, 0, 0x41, 1},
            {2, {0xD83D, 0xDE00}, 0, 0x1F600, 2},
            {2, {0xD83D, 0x41}, 0, 0xD83D, 1},  // a lone high surrogate
            {2, {0xD83D}, 0, 0xD83D, 1},
            {2, {0xDE00, 0x41}, 0, 0xDE00, 1},
            {3, {0xD83D, 0xDE00}, 0, 0x1F600, 2},
            {3, {0x20AC}, 0, 0x20AC, 1},
            {4, {0xD83D, 0xDE00}, 0, 0x1F600, 2},
            {4, {0x20AC}, 0, 0x20AC, 1},
            {5, {0x1F600}, 0, 0x1F600, 1},
            {6, {0x41}, 0, 0, 0},  // unknown encodings decode nothing
    };
    for (const DecodeCase& test : cases) {
        const std::string text = terminated(test.encoding, test.units);
        int32_t position = test.start;
        EXPECT_EQ(KEngineText::decodeChar(test.encoding, text.data(), position, true), test.codePoint)
                << describe(test);
        EXPECT_EQ(position, test.end) << describe(test);
    }
}

TEST(KEngineText, DecodesBackwardWithoutPassingTheStart) {
    // Here start lies just after the character and end is its first unit; at 0 or below, nothing
    // is read and the position stays. For 0x80, 0x80 no lead byte is found, so the result is 0x80
    // with the position back at 0. A low surrogate without a high one before it comes back alone.
    const DecodeCase cases[] = {
            {0, {0x61, 0x62}, 2, 0x62, 1},
            {0, {0x61}, 0, 0, 0},
            {1, {0x61, 0xC3, 0xA9}, 3, 0xE9, 1},
            {1, {0xE2, 0x82, 0xAC}, 3, 0x20AC, 0},
            {1, {0xF0, 0x9F, 0x98, 0x80}, 4, 0x1F600, 0},
            {1, {0x80, 0x80}, 2, 0x80, 0},
            {1, {0x41}, 0, 0, 0},
            {2, {0xD83D, 0xDE00}, 2, 0x1F600, 0},
            {2, {0xDE00}, 1, 0xDE00, 0},
            {2, {0x41, 0xDE00}, 2, 0xDE00, 1},
            {2, {0x41}, 0, 0, 0},
            {3, {0x41, 0xD83D, 0xDE00}, 3, 0x1F600, 1},
            {4, {0xD83D, 0xDE00}, 2, 0x1F600, 0},
            {5, {0x41, 0x1F600}, 2, 0x1F600, 1},
            {5, {0x41}, -1, 0, -1},
    };
    for (const DecodeCase& test : cases) {
        const std::string text = terminated(test.encoding, test.units);
        int32_t position = test.start;
        EXPECT_EQ(KEngineText::decodeChar(test.encoding, text.data(), position, false), test.codePoint)
                << describe(test);
        EXPECT_EQ(position, test.end) << describe(test);
    }
}

TEST(KEngineText, BoundedDecodingStopsAtTheEndOfTheData) {
    const DecodeCase cases[] = {
            {1, {0xE2, 0x82}, 0, 0, 2},  // cut off by the end: nothing, and the position at the end
            {1, {0xC3}, 0, 0, 1},        {1, {0x41}, 1, 0, 1},        {1, {0x41}, -1, 0, -1},
            {2, {0xD83D}, 0, 0xD83D, 1}, {4, {0xD83D}, 0, 0xD83D, 1}, {0, {0x41, 0x42}, 2, 0, 2},
    };
    for (const DecodeCase& test : cases) {
        // No zero unit is added here, so the length, counted in units, is what has to stop the
        // decoder.
        const std::string text = bytesOf(test.encoding, test.units);
        const auto length = static_cast<int32_t>(test.units.size());
        int32_t position = test.start;
        EXPECT_EQ(KEngineText::decodeChar(test.encoding, text.data(), length, position, true), test.codePoint)
                << describe(test);
        EXPECT_EQ(position, test.end) << describe(test);
    }
    const std::string text = bytesOf(1, {0x41, 0x42});
    int32_t position = 3;
    EXPECT_EQ(KEngineText::decodeChar(1, text.data(), 2, position, false), 0u);
    EXPECT_EQ(position, 3);
}

TEST(KEngineText, EncodesEachCodePoint) {
    struct Case {
        int32_t encoding;
        uint32_t codePoint;
        std::vector<uint32_t> units;
    };
    // The values lie on both sides of each change in UTF-8 length, such as 0x7FF and 0x800. For
    // 0x110000, encodings 1, 2 and 4 store a question mark, while encoding 5 stores the number
    // unchanged. The surrogate 0xD800 is not refused in encoding 1.
    const Case cases[] = {
            {0, 0x41, {0x41}},
            {0, 0xFF, {0xFF}},
            {0, 0x100, {'?'}},
            {1, 0x7F, {0x7F}},
            {1, 0x80, {0xC2, 0x80}},
            {1, 0x7FF, {0xDF, 0xBF}},
            {1, 0x800, {0xE0, 0xA0, 0x80}},
            {1, 0xD800, {0xED, 0xA0, 0x80}},
            {1, 0xFFFF, {0xEF, 0xBF, 0xBF}},
            {1, 0x10000, {0xF0, 0x90, 0x80, 0x80}},
            {1, 0x10FFFF, {0xF4, 0x8F, 0xBF, 0xBF}},
            {1, 0x110000, {'?'}},
            {2, 0x20AC, {0x20AC}},
            {2, 0x1F600, {0xD83D, 0xDE00}},
            {2, 0x110000, {'?'}},
            {3, 0x1F600, {0xD83D, 0xDE00}},
            {4, 0x20AC, {0x20AC}},
            {4, 0x1F600, {0xD83D, 0xDE00}},
            {4, 0x110000, {'?'}},
            {5, 0x1F600, {0x1F600}},
            {5, 0x110000, {0x110000}},
            {6, 0x41, {}},
    };
    for (const Case& test : cases) {
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        int32_t count = 1;
        KEngineText::encodeChar(test.encoding, buffer, count, test.codePoint);
        const std::string expected = bytesOf(test.encoding, test.units);
        // Bytes per unit, which is also the byte offset of unit 1, where writing began: 0x1F600 in
        // encoding 3 makes 4 bytes from 2 units, so 2. The lower bound avoids dividing by zero for
        // encoding 6, which expects no units.
        const size_t unitSize = expected.size() / std::max<size_t>(test.units.size(), 1);
        EXPECT_EQ(count, 1 + static_cast<int32_t>(test.units.size())) << test.encoding << " " << test.codePoint;
        EXPECT_EQ(std::string(buffer + unitSize, expected.size()), expected) << test.encoding << " " << test.codePoint;
    }
}

TEST(KEngineText, BoundedEncodingNeedsRoom) {
    char buffer[4] = {'#', '#', '#', '#'};
    // With 2 of 4 bytes used, the three bytes of 0x20AC do not fit and not even a part may be
    // written; the two of 0xE9 fill the buffer exactly.
    int32_t count = 2;
    EXPECT_FALSE(KEngineText::encodeChar(1, buffer, 4, count, 0x20AC));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::string(buffer, 4), "####");
    EXPECT_TRUE(KEngineText::encodeChar(1, buffer, 4, count, 0xE9));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(std::string(buffer, 4), "##\xC3\xA9");
    char16_t units[2] = {};
    // A surrogate pair from index 1 would need three units, so the first call fails. The second
    // one landing in units[1] also shows that the failure left the count at 1.
    count = 1;
    EXPECT_FALSE(KEngineText::encodeChar(2, units, 2, count, 0x1F600));
    EXPECT_TRUE(KEngineText::encodeChar(2, units, 2, count, 0x263A));
    EXPECT_EQ(units[1], u'\u263A');
}

TEST(KEngineText, CountsCodePointsBeforeTheTerminator) {
    struct Case {
        int32_t encoding;
        std::vector<uint32_t> units;
        int32_t count;
    };
    // The ten bytes of the second row hold characters of one, two, three and four bytes, so 4.
    // Stray continuation bytes are not counted, although decodeChar returns them as themselves; a
    // lone low surrogate does count.
    const Case cases[] = {
            {0, {0x61, 0xE9, 0x80}, 3},     {1, {0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}, 4},
            {1, {0x80, 0x80}, 0},           {1, {0xFF}, 1},
            {2, {0xD83D, 0xDE00, 0x41}, 2}, {2, {0xDE00, 0xDE00}, 2},
            {3, {0xD83D, 0xDE00, 0x41}, 2}, {4, {0xD83D, 0xDE00, 0x41}, 2},
            {5, {0x1F600, 0x41, 0x42}, 3},  {6, {0x41}, 0},
    };
    for (const Case& test : cases) {
        // A unit after the terminator is not counted.
        const std::string text = terminated(test.encoding, test.units) + bytesOf(test.encoding, {0x41, 0});
        EXPECT_EQ(KEngineText::countChars(test.encoding, text.data()), test.count) << test.encoding;
    }
}

TEST(KEngineText, EveryEncodingRoundTrips) {
    const std::vector<uint32_t> codePoints = {0x41,   0x7F,   0xE9,    0x7FF,   0x800,
                                              0x20AC, 0xFFFD, 0x10000, 0x1F600, 0x10FFFF};
    for (int32_t encoding = 1; encoding <= 5; ++encoding) {
        // Ten code points of at most four bytes take no more than 40 bytes, so zeros remain behind
        // them and end the text for countChars.
        std::vector<char> buffer(64, 0);
        int32_t count = 0;
        for (const uint32_t codePoint : codePoints) {
            KEngineText::encodeChar(encoding, buffer.data(), count, codePoint);
        }
        EXPECT_EQ(KEngineText::countChars(encoding, buffer.data()), static_cast<int32_t>(codePoints.size()));
        int32_t position = 0;
        for (const uint32_t codePoint : codePoints) {
            EXPECT_EQ(KEngineText::decodeChar(encoding, buffer.data(), position, true), codePoint) << encoding;
        }
        EXPECT_EQ(position, count);
        // Continues from where the forward pass ended, so both directions must agree on where each
        // character begins.
        for (auto it = codePoints.rbegin(); it != codePoints.rend(); ++it) {
            EXPECT_EQ(KEngineText::decodeChar(encoding, buffer.data(), position, false), *it) << encoding;
        }
        EXPECT_EQ(position, 0);
    }
}

TEST(KEngineText, StringOverloadsUseEncodingsZeroTwoAndFive) {
    std::u16string wide;
    KEngineText::encodeChar(wide, 0x1F600);
    KEngineText::encodeChar(wide, 0x41);
    // The escape takes exactly eight digits, so the final A is a separate letter and the string
    // has three units.
    EXPECT_EQ(wide, u"\U0001F600A");
    EXPECT_EQ(KEngineText::countChars(std::u16string_view(wide)), 2);
    int32_t position = 0;
    EXPECT_EQ(KEngineText::decodeChar(std::u16string_view(wide), position, true), 0x1F600u);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(KEngineText::decodeChar(std::u16string_view(wide), position, false), 0x1F600u);

    std::string narrow;
    KEngineText::encodeChar(narrow, 0xE9);
    KEngineText::encodeChar(narrow, 0x20AC);
    EXPECT_EQ(narrow, "\xE9?");
    // The view is five long, but counting ends at the embedded zero.
    EXPECT_EQ(KEngineText::countChars(std::string_view("ab\0cd", 5)), 2);
    position = 2;
    EXPECT_EQ(KEngineText::decodeChar(std::string_view("ab"), position, true), 0u);
    EXPECT_EQ(position, 2);

    std::u32string wider;
    KEngineText::encodeChar(wider, 0x1F600);
    EXPECT_EQ(wider, U"\U0001F600");
    EXPECT_EQ(KEngineText::countChars(std::u32string_view(U"xyz")), 3);
    position = 1;
    EXPECT_EQ(KEngineText::decodeChar(std::u32string_view(U"xyz"), position, false), U'x');
}
