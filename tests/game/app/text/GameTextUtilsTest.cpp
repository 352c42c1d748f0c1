/*
 * Checks how text is cut into words, numbers and lines. The four splitters that cut at runs of
 * blanks get the same input and must agree on the word count, so a word that is no number still
 * yields an entry, 0. The wide splitter follows a different rule for blanks. The line reader is
 * run over a real file until it returns an empty string.
 */
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/text/GameTextUtils.h"
#include "support/TempFolder.h"

namespace {

TEST(GameTextUtils, SplitWordsAtRunsOfBlanks) {
    struct Case {
        std::string text;
        std::vector<std::string> words;
        std::vector<int32_t> ints;
        std::vector<float> floats;
    };
    const std::vector<Case> cases = {
            {"a  b ", {"a", "b"}, {0, 0}, {0.0f, 0.0f}},
            {" a", {"", "a"}, {0, 0}, {0.0f, 0.0f}},
            {" 4 5", {"", "4", "5"}, {0, 4, 5}, {0.0f, 4.0f, 5.0f}},
            {"1.5 -2.25 x 7e1", {"1.5", "-2.25", "x", "7e1"}, {1, -2, 0, 7}, {1.5f, -2.25f, 0.0f, 70.0f}},
            {"", {}, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words;
        std::vector<int32_t> ints;
        std::vector<float> floats;
        std::set<std::string> set;
        Lark::SplitWords(c.text, words);
        Lark::SplitInts(c.text, ints);
        Lark::SplitFloats(c.text, floats);
        Lark::SplitWordsToSet(c.text, set);
        EXPECT_EQ(words, c.words) << c.text;
        EXPECT_EQ(ints, c.ints) << c.text;
        EXPECT_EQ(floats, c.floats) << c.text;
        EXPECT_EQ(set, std::set<std::string>(c.words.begin(), c.words.end())) << c.text;
    }
}

// Just one blank separates two wide words. Further blanks open the next word, so "a" and "b" with
// three blanks between give "a" and "  b"; a leading blank stays in the word, and a trailing one
// adds none.
TEST(GameTextUtils, SplitWideWordsKeepsExtraBlanks) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> words;
    };
    const std::vector<Case> cases = {
            {u"a   b", {u"a", u"  b"}},
            {u"a b", {u"a", u"b"}},
            {u"ab cd ", {u"ab", u"cd"}},
            {u" x", {u" x"}},
            {u"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::u16string> words;
        Lark::SplitWideWords(c.text, words);
        EXPECT_EQ(words, c.words);
    }
    EXPECT_EQ(Lark::GetFirstWord(u"12 Hello there"), u"12");
    EXPECT_EQ(Lark::GetFirstWord(u"alone"), u"alone");
}

TEST(GameTextUtils, ReadTextLineFollowsTheLineRules) {
    const TempFolder folder;
    const std::string path = folder.write("lines.txt", "\n\nfirst\r\nA\\nB\n\tx\nn\\\nlast");
    FILE* const file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::vector<std::string> lines;
    // An empty string ends the loop, which works only because the reader skips blank lines: the
    // two leading ones must not look like the end.
    for (std::string line = Lark::ReadTextLine(file); !line.empty(); line = Lark::ReadTextLine(file)) {
        lines.push_back(line);
    }
    std::fclose(file);
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "A\nB", "    x", "n\\", "last"}));
}

}  // namespace
