/*
 * Checks the justified text from the inside out: TakeWord cuts words, BreakTextIntoLines packs
 * them into lines, BuildJustifiedLine works out the gaps, and DrawJustifiedText draws the result
 * with a reveal percentage and keeps the layout in a global cache. The font advances 10 for each
 * character, blanks included, so the expected widths and positions can be counted by hand.
 * Positions and colours are read back from the glyphs the font recorded.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/Graphics.h"
#include "game/app/text/GameJustifiedText.h"
#include "support/MonoImageFont.h"
#include "support/RecordingApp.h"
#include "support/ShownText.h"

using Lark::Color;
using Lark::Graphics;

namespace {

std::vector<std::string> Shown(const std::vector<std::u16string>& texts) {
    std::vector<std::string> shown;
    for (const std::u16string& text : texts) {
        shown.push_back(shownText(text));
    }
    return shown;
}

// The cache is global and remembers the font of its last layout, which here belongs to one test's
// fixture. Clearing it on both sides keeps a layout from reaching another test.
class GameJustifiedTextTest : public ::testing::Test {
protected:
    GameJustifiedTextTest() { Lark::gJustifiedTextCache = {}; }
    // The body runs before the members are destroyed, so the cache lets go of the font while it
    // still exists.
    ~GameJustifiedTextTest() override { Lark::gJustifiedTextCache = {}; }

    // Declared before mono, which takes its address, so that it is built first and destroyed last.
    RecordingApp app;
    MonoImageFont mono{&app};
    Graphics g{nullptr};
};

TEST_F(GameJustifiedTextTest, WordsKeepRunsOfBlanksAndTheirLineBreak) {
    struct Case {
        std::u16string text;
        int32_t start;
        std::u16string word;
    };
    // The start may stand on the blank that separates two words: from 2 in "ab cd" that blank is
    // dropped and cd is returned. A run of two before ab is kept whole, a line break closes the
    // word and stays in it, and a start past the end gives an empty word.
    const std::vector<Case> cases = {
            {u"  ab cd", 0, u"  ab"}, {u" ab", 0, u"ab"}, {u"ab cd", 2, u"cd"}, {u"ab\ncd", 0, u"ab\n"},
            {u"ab \ncd", 2, u"\n"},   {u"ab ", 2, u""},   {u"ab  ", 2, u" "},   {u"ab", 5, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownText(Lark::TakeWord(c.text, c.start)), shownText(c.word)) << shownText(c.text) << " " << c.start;
    }
}

TEST_F(GameJustifiedTextTest, LinesTakeTheWordsThatFit) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> lines;
    };
    // The closing blank does not count towards the width: "aa bb" takes exactly 50 and fits,
    // though its line is stored with a sixth character. A word too wide for a line also ends the
    // layout further on, so xx is lost after "aa ".
    const std::vector<Case> cases = {
            {u"aa bb cc dd", {u"aa bb ", u"cc dd "}},
            {u"aaaaa bb", {u"aaaaa ", u"bb "}},
            {u"aa\nbb", {u"aa\n", u"bb "}},
            {u"a   b", {u"a   b "}},
            // A first word wider than the width ends the layout.
            {u"abcdefghijk xx", {}},
            {u"aa abcdefghijk xx", {u"aa "}},
            // Only a dropped blank after the last line break.
            {u"ab\n ", {u"ab\n"}},
            {u"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Shown(Lark::BreakTextIntoLines(c.text, mono.get(), 50)), Shown(c.lines)) << shownText(c.text);
    }
}

TEST_F(GameJustifiedTextTest, LinesSpreadToTheWidthExceptTheLastAndThoseClosedByABreak) {
    // The last word loses its blank, so the line measures 8 characters or 80; the 5 left of 85 are
    // shared by two gaps, 2.5 each.
    const Lark::CJustifiedLine spread = Lark::BuildJustifiedLine(u"aa bb cc ", mono.get(), 85);
    EXPECT_EQ(Shown(spread.words), (std::vector<std::string>{"aa ", "bb ", "cc"}));
    EXPECT_EQ(spread.total, 80);
    EXPECT_FLOAT_EQ(spread.gap, 2.5f);
    EXPECT_FALSE(spread.noSpread);
    // The line break is stored as a blank, so noSpread is what still tells that the line was
    // closed by one.
    const Lark::CJustifiedLine closed = Lark::BuildJustifiedLine(u"aa bb\n", mono.get(), 85);
    EXPECT_EQ(shownText(closed.text), "aa bb ");
    EXPECT_TRUE(closed.noSpread);

    struct Case {
        std::u16string text;
        std::vector<float> xs;
        std::vector<float> baselines;
    };
    // Words start at whole positions: bb would begin at 132.5 and is drawn at 132, while cc gets
    // both gaps and begins at 165. The second line lies 30 lower, and a line's closing blank is
    // not drawn.
    const std::vector<Case> cases = {
            // The first line spreads by 2.5 a gap; the last keeps single spacing.
            {u"aa bb cc dd ee",
             {100, 110, 120, 132, 142, 152, 165, 175, 100, 110, 120, 130, 140},
             {200, 200, 200, 200, 200, 200, 200, 200, 230, 230, 230, 230, 230}},
            {u"aa b\ncc dd",
             {100, 110, 120, 130, 100, 110, 120, 130, 140},
             {200, 200, 200, 200, 230, 230, 230, 230, 230}},
    };
    for (const Case& c : cases) {
        // The return value is the number of lines.
        EXPECT_EQ(Lark::DrawJustifiedText(&g, c.text, 100, 200, 30, 85, mono.get(), 100), 2);
        std::vector<float> xs;
        std::vector<float> baselines;
        for (const MonoImageFont::Glyph& glyph : mono.drawn()) {
            xs.push_back(glyph.x);
            baselines.push_back(glyph.baseline);
        }
        EXPECT_EQ(xs, c.xs) << shownText(c.text);
        EXPECT_EQ(baselines, c.baselines) << shownText(c.text);
    }
}

TEST_F(GameJustifiedTextTest, TheRevealFrontFadesOverTenCharacters) {
    // One line of 20 characters (the closing blank included); 19 are drawn.
    const std::u16string text = u"abcdefghijklmnopqrs";
    g.SetColor(Color(10, 20, 30, 255));
    EXPECT_EQ(Lark::DrawJustifiedText(&g, text, 0, 0, 20, 1000, mono.get(), 100), 1);
    std::vector<MonoImageFont::Glyph> glyphs = mono.drawn();
    ASSERT_EQ(glyphs.size(), 19u);
    for (const MonoImageFont::Glyph& glyph : glyphs) {
        EXPECT_EQ(glyph.color, Color(10, 20, 30, 255));
    }

    // 25 % reveals 5: the characters after the sixth fade in tenths and the seventeenth on are
    // not drawn.
    g.SetColor(Color(10, 20, 30, 255));
    Lark::DrawJustifiedText(&g, text, 0, 0, 20, 1000, mono.get(), 25);
    glyphs = mono.drawn();
    ASSERT_EQ(glyphs.size(), 16u);
    for (int32_t j = 0; j < 16; ++j) {
        // Whole-number steps: character 6 has 255 - 25 = 230, and character 15 has 255 - 255 = 0,
        // so the last of the 16 glyphs is drawn but invisible.
        const int32_t alpha = j <= 5 ? 255 : 255 - (j - 5) * 255 / 10;
        EXPECT_EQ(glyphs[static_cast<size_t>(j)].color.alpha, alpha) << j;
    }
    // The draw leaves the last glyph's alpha in the graphics, so the colour has to be set again
    // before the next visible draw.
    EXPECT_EQ(g.GetColor().alpha, 0);

    // Percentages far outside 0..100 draw everything or nothing visible.
    g.SetColor(Color(10, 20, 30, 255));
    Lark::DrawJustifiedText(&g, text, 0, 0, 20, 1000, mono.get(), 1e30f);
    EXPECT_EQ(mono.drawn().size(), 19u);
    Lark::DrawJustifiedText(&g, text, 0, 0, 20, 1000, mono.get(), -1e30f);
    EXPECT_TRUE(mono.drawn().empty());
}

TEST_F(GameJustifiedTextTest, TheLayoutIsKeptPerTextFontAndWidth) {
    const std::u16string text = u"aa bb cc dd";
    // Without graphics the text is only laid out and its lines counted. The total of 12 is the 11
    // characters and the closing blank.
    EXPECT_EQ(Lark::DrawJustifiedText(nullptr, text, 0, 0, 20, 1000, mono.get(), 100), 1);
    EXPECT_EQ(Lark::gJustifiedTextCache.total, 12);
    // The same text at another width must be laid out anew; the repeated call has to give the same
    // count.
    EXPECT_EQ(Lark::DrawJustifiedText(nullptr, text, 0, 0, 20, 50, mono.get(), 100), 2);
    EXPECT_EQ(Lark::DrawJustifiedText(nullptr, text, 0, 0, 20, 50, mono.get(), 100), 2);
    EXPECT_TRUE(mono.drawn().empty());
    MonoImageFont other(&app);
    // Both fonts measure alike, so the count of 2 would not reveal a layout kept for the wrong
    // font; the font in the cache does.
    EXPECT_EQ(Lark::DrawJustifiedText(nullptr, text, 0, 0, 20, 50, other.get(), 100), 2);
    EXPECT_EQ(Lark::gJustifiedTextCache.font, other.get());
    // One word of 110 in a width of 50 leaves no line at all.
    EXPECT_EQ(Lark::DrawJustifiedText(nullptr, u"abcdefghijk", 0, 0, 20, 50, mono.get(), 100), 0);
}

}  // namespace
