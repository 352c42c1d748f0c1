/*
 * Checks the string helpers for case mapping, conversion between 8-bit and 16-bit strings, and
 * splitting into tokens. The helpers work unit by unit with no locale or Unicode tables: only
 * ASCII letters change case, and widening copies byte values. The split cases run from a table of
 * text, delimiters and expected tokens.
 */
#include <gtest/gtest.h>

#include "framework/core/LarkStrings.h"

namespace {

TEST(LarkStrings, CaseMappingChangesOnlyAsciiLetters) {
    EXPECT_EQ(Lark::ToUpper(u"abc-XYZ_09 \u00e9\u0436"), u"ABC-XYZ_09 \u00e9\u0436");
    EXPECT_EQ(Lark::ToLower(u"ABC-xyz_09 \u00c9\u0416"), u"abc-xyz_09 \u00c9\u0416");
    // '@', '[', '`' and '{' lie directly beside the letter ranges, so a bound that is off by one
    // would change them.
    EXPECT_EQ(Lark::ToUpper("a@z[`{\xe9"), "A@Z[`{\xe9");
    EXPECT_EQ(Lark::ToLower("A@Z[`{\xc9"), "a@z[`{\xc9");
    EXPECT_EQ(Lark::ToUpperCopy(u"True"), u"TRUE");
    EXPECT_EQ(Lark::ToUpperCopy("yes"), "YES");
    EXPECT_EQ(Lark::ToLowerCopy(u"XML"), u"xml");
    EXPECT_EQ(Lark::ToLowerCopy("Data/Levels"), "data/levels");
    EXPECT_EQ(Lark::ToUpper(u""), u"");
}

TEST(LarkStrings, WideningMapsEveryByteToTheSameValue) {
    std::string everyByte;
    std::u16string expected;
    // Starts at 0, so an embedded null character must survive both directions.
    for (int i = 0; i < 256; ++i) {
        everyByte.push_back(static_cast<char>(i));
        expected.push_back(static_cast<char16_t>(i));
    }
    EXPECT_EQ(Lark::WidenString(everyByte), expected);
    EXPECT_EQ(Lark::WidenText(everyByte), expected);
    EXPECT_EQ(Lark::NarrowString(expected), everyByte);
}

TEST(LarkStrings, NarrowingFailsWholeForCharactersAbove255) {
    EXPECT_EQ(Lark::NarrowString(u"caf\u00e9"), "caf\xe9");
    // One character above 255 empties the whole result, which then looks the same as narrowing an
    // empty string.
    EXPECT_EQ(Lark::NarrowString(u"ab\u0100cd"), "");
    EXPECT_EQ(Lark::NarrowString(u"\u0436"), "");
    EXPECT_EQ(Lark::NarrowString(u"\xff"), "\xff");
    EXPECT_EQ(Lark::NarrowString(u""), "");
    EXPECT_EQ(Lark::NarrowString(std::u16string(u"a\0b", 3)), std::string("a\0b", 3));
}

struct SplitCase {
    std::u16string text;
    std::u16string delimiters;
    std::vector<std::u16string> tokens;
};

TEST(LarkStrings, SplitTokensTable) {
    // Empty delimiters mean ASCII white space; a no-break space does not split. Runs of delimiters
    // and those at the edges give no empty tokens, and blanks stay inside a token when other
    // delimiters are named.
    const SplitCase cases[] = {
            {u"  a  b ", u" ", {u"a", u"b"}},
            {u"  a  b ", u"", {u"a", u"b"}},
            {u"one\ttwo\nthree\r\n four\v\ffive", u"", {u"one", u"two", u"three", u"four", u"five"}},
            {u"a,b;;c,", u",;", {u"a", u"b", u"c"}},
            {u"abc", u",", {u"abc"}},
            {u",,,", u",", {}},
            {u"   ", u"", {}},
            {u"", u",", {}},
            {u"", u"", {}},
            {u"x\u00a0y", u"", {u"x\u00a0y"}},
            {u"1 2,3", u",", {u"1 2", u"3"}},
    };
    for (const SplitCase& c : cases) {
        std::vector<std::u16string> tokens;
        Lark::SplitTokens(c.text, tokens, c.delimiters);
        EXPECT_EQ(tokens, c.tokens) << Lark::NarrowString(c.text);
    }
}

TEST(LarkStrings, SplitTokensAppends) {
    // The output vector is added to, not cleared, so callers who reuse one must empty it
    // themselves.
    std::vector<std::u16string> tokens = {u"kept"};
    Lark::SplitTokens(u"a b", tokens, u" ");
    Lark::SplitTokens(u"   ", tokens, u" ");
    Lark::SplitTokens(u"c", tokens, u"");
    EXPECT_EQ(tokens, (std::vector<std::u16string>{u"kept", u"a", u"b", u"c"}));
}

}  // namespace
