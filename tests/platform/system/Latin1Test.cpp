/*
 * Checks the conversion between Latin-1 and UTF-8 with tables of byte strings: the first runs both
 * ways, the second only from UTF-8, since a question mark cannot be turned back.
 */
#include <gtest/gtest.h>

#include "platform/system/Latin1.h"

TEST(Latin1, ConvertsBothWays) {
    const struct {
        std::string latin1;
        std::string utf8;
    } cases[] = {
            {"", ""},
            {"plain ASCII", "plain ASCII"},
            {"caf\xE9", "caf\xC3\xA9"},
            {"\xFF\x80", "\xC3\xBF\xC2\x80"},
    };
    // Bytes from 80 up become two: E9 splits into its top two bits, C0 + 3 = C3, and its low six,
    // 80 + 29 = A9 in hexadecimal.
    for (const auto& c : cases) {
        EXPECT_EQ(platform::latin1ToUtf8(c.latin1), c.utf8);
        EXPECT_EQ(platform::utf8ToLatin1(c.utf8), c.latin1);
    }
}

TEST(Latin1, OutsideLatin1AndMalformedBecomeQuestionMarks) {
    const struct {
        std::string utf8;
        std::string latin1;
    } cases[] = {
            {"\xD0\x96", "?"},  // Cyrillic Zhe
            {"a\xE2\x82\xAC"
             "b",
             "a?b"},                    // euro sign
            {"\xF0\x9F\x98\x80", "?"},  // outside the basic plane
            {"\x80x", "?x"},            // stray continuation byte
            {"\xC3", "?"},              // cut short
            {"\xC3x", "?x"},            // bad continuation
            {"\xFF\xFE", "??"},
    };
    // A well-formed character gives one mark whatever its length, while FF FE gives two. After a
    // broken start the next byte is kept, so C3 x becomes "?x".
    for (const auto& c : cases) {
        EXPECT_EQ(platform::utf8ToLatin1(c.utf8), c.latin1);
    }
}
