#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/Graphics.h"
#include "game/app/text/GameMarkupText.h"
#include "support/MonoImageFont.h"
#include "support/RecordingApp.h"
#include "support/ShownText.h"

using Lark::Color;
using Lark::Graphics;
using Lark::Rect;

namespace {

constexpr Color kDefault(10, 20, 30, 200);

class GameMarkupTextTest : public ::testing::Test {
protected:
    GameMarkupTextTest() { g.SetColor(kDefault); }

    RecordingApp app;
    MonoImageFont mono{&app};
    Graphics g{nullptr};
};

TEST_F(GameMarkupTextTest, ColourSwitchesTakeNoRoom) {
    struct Case {
        std::u16string text;
        int32_t width;
        std::u16string drawn;
        std::vector<Color> colors;
    };
    const Color red(255, 0, 0, kDefault.alpha);
    const Color black(0, 0, 0, kDefault.alpha);
    const std::vector<Case> cases = {
            {u"^FF0000xred^oldclrx back",
             80,
             u"red back",
             {red, red, red, kDefault, kDefault, kDefault, kDefault, kDefault}},
            {u"50^^", 30, u"50^", {kDefault, kDefault, kDefault}},
            // Lower-case digits; a character that is no digit counts 0.
            {u"^00ff0Gxa", 10, u"a", {Color(0, 255, 0, kDefault.alpha)}},
            // A switch with fewer than eight characters left ends the text there.
            {u"ab^FF00", 20, u"ab", {kDefault, kDefault}},
            // A name beginning with o that is not "oldclr" is black.
            {u"^orange!x", 10, u"x", {black}},
    };
    for (const Case& c : cases) {
        g.SetColor(kDefault);
        EXPECT_EQ(Lark::DrawMarkupString(mono.get(), &g, c.text, 0, 50, 0, 2, true, 0, -1, -1), c.width)
                << shownText(c.text);
        const std::vector<MonoImageFont::Glyph> glyphs = mono.drawn();
        std::u16string drawn;
        std::vector<Color> colors;
        for (const MonoImageFont::Glyph& glyph : glyphs) {
            drawn += glyph.character;
            colors.push_back(glyph.color);
            EXPECT_EQ(glyph.baseline, 50);
        }
        EXPECT_EQ(shownText(drawn), shownText(c.drawn));
        EXPECT_EQ(colors, c.colors) << shownText(c.text);
        // Measuring draws nothing.
        EXPECT_EQ(Lark::DrawMarkupString(mono.get(), &g, c.text, 0, 50, 0, 2, false, 0, -1, -1), c.width);
        EXPECT_TRUE(mono.drawn().empty());
    }
}

TEST_F(GameMarkupTextTest, JustificationPlacesTheRangeInTheWidth) {
    struct Case {
        int32_t justification;
        float firstX;
    };
    for (const Case c : {Case{0, 135}, Case{1, 170}, Case{2, 100}, Case{-1, 100}}) {
        EXPECT_EQ(
                Lark::DrawMarkupString(mono.get(), &g, u"x^FF0000-abc", 100, 0, 100, c.justification, true, 1, -1, -1),
                30);
        const std::vector<MonoImageFont::Glyph> glyphs = mono.drawn();
        ASSERT_EQ(glyphs.size(), 3u);
        EXPECT_EQ(glyphs[0].x, c.firstX) << c.justification;
        EXPECT_EQ(glyphs[2].x, c.firstX + 20);
    }
}

TEST_F(GameMarkupTextTest, TheLimitCutsTheRange) {
    const std::u16string text = u"0123456789abcdefghij";
    EXPECT_EQ(Lark::DrawMarkupStringLimited(mono.get(), &g, text, 0, 0, 0, 2, true, 10, 5, -1, 12), 20);
    EXPECT_EQ(mono.drawnText(), u"ab");
    EXPECT_EQ(Lark::DrawMarkupStringLimited(mono.get(), &g, text, 0, 0, 0, 2, true, 10, 5, -1, 10), -1);
    EXPECT_EQ(Lark::DrawMarkupStringLimited(mono.get(), &g, text, 0, 0, 0, 2, true, 10, 5, -1, 100), 50);
    EXPECT_EQ(mono.drawnText(), u"abcde");
    // A range that runs to the end is limited as well.
    EXPECT_EQ(Lark::DrawMarkupStringLimited(mono.get(), &g, text, 0, 0, 0, 2, true, 18, -1, -1, 19), 10);
    EXPECT_EQ(mono.drawnText(), u"i");
}

// Lines as drawn: the characters of each baseline, with the x of its first glyph.
struct Line {
    std::u16string text;
    float x;
    float baseline;

    bool operator==(const Line&) const = default;
};

void PrintTo(const Line& line, std::ostream* out) {
    *out << "{" << shownText(line.text) << " at " << line.x << ", " << line.baseline << "}";
}

class GameWrappedTextTest : public GameMarkupTextTest {
protected:
    std::vector<Line> Lines() {
        std::vector<Line> lines;
        for (const MonoImageFont::Glyph& glyph : mono.drawn()) {
            if (lines.empty() || lines.back().baseline != glyph.baseline) {
                lines.push_back(Line{u"", glyph.x, glyph.baseline});
            }
            lines.back().text += glyph.character;
        }
        return lines;
    }
};

TEST_F(GameWrappedTextTest, LinesBreakAtBlanksLineBreaksAndInsideLongWords) {
    struct Case {
        std::u16string text;
        int32_t width;
        std::vector<Line> lines;
        int32_t height;
    };
    // Lines from the ascent down by the spacing of 20; the height ends at the last line's descent.
    const std::vector<Case> cases = {
            {u"aaa bbb ccc", 50, {{u"aaa", 110, 116}, {u"bbb", 110, 136}, {u"ccc", 110, 156}}, 60},
            // The line ends at the last blank before the overflow, which it keeps.
            {u"aa  bb", 30, {{u"aa ", 100, 116}, {u"bb", 105, 136}}, 40},
            {u"abcdefghijkl", 50, {{u"abcde", 100, 116}, {u"fghij", 100, 136}, {u"kl", 115, 156}}, 60},
            // A character wider than the rectangle still gets a line.
            {u"abc", 5, {{u"a", 98, 116}, {u"b", 98, 136}, {u"c", 98, 156}}, 60},
            {u"ab\ncd", 100, {{u"ab", 140, 116}, {u"cd", 140, 136}}, 40},
            // A closing line break adds a line.
            {u"ab\n", 100, {{u"ab", 140, 116}}, 40},
            {u"ab", 100, {{u"ab", 140, 116}}, 20},
            // Colour switches take no room.
            {u"^FF0000xaaaaa", 50, {{u"aaaaa", 100, 116}}, 20},
            {u"", 50, {}, 0},
    };
    for (const Case& c : cases) {
        int32_t maxWidth = -1;
        const int32_t height = Lark::DrawWordWrappedText(mono.get(), &g, Rect{100, 100, c.width, 500}, c.text, -1, 0,
                                                         &maxWidth, -1, nullptr);
        EXPECT_EQ(height, c.height) << shownText(c.text);
        EXPECT_EQ(Lines(), c.lines) << shownText(c.text);
        EXPECT_EQ(g.GetColor(), kDefault);
    }
}

TEST_F(GameWrappedTextTest, ReportsWidthsAndStopsAtTheLimit) {
    int32_t maxWidth = -1;
    int32_t lastWidth = 0;
    Lark::DrawWordWrappedText(mono.get(), &g, Rect{0, 0, 60, 500}, u"aaaa bb cccccccc", 20, 2, &maxWidth, -1,
                              &lastWidth);
    EXPECT_EQ(Lines(), (std::vector<Line>{{u"aaaa", 0, 16}, {u"bb", 0, 36}, {u"cccccc", 0, 56}, {u"cc", 0, 76}}));
    // A line that ends at a blank counts up to the character that overflowed it.
    EXPECT_EQ(maxWidth, 70);
    EXPECT_EQ(lastWidth, 20);

    // A start offset moves the first line only.
    lastWidth = 30;
    Lark::DrawWordWrappedText(mono.get(), &g, Rect{0, 0, 60, 500}, u"aa bb", 20, 2, nullptr, -1, &lastWidth);
    EXPECT_EQ(Lines(), (std::vector<Line>{{u"aa", 30, 16}, {u"bb", 0, 36}}));

    Lark::DrawWordWrappedText(mono.get(), &g, Rect{0, 0, 50, 500}, u"aaa bbb ccc", 20, 2, nullptr, 5, nullptr);
    EXPECT_EQ(Lines(), (std::vector<Line>{{u"aaa", 0, 16}, {u"b", 0, 36}}));
}

TEST_F(GameWrappedTextTest, LinesAboveTheClipAreSkipped) {
    // Baselines (translation + line) 26, 46, 66, 86 and 106: a line is drawn when its baseline
    // lies at or below the clip's top; the glyphs of "aa" reach from 10 to 30, into the clip.
    for (const int32_t clipTop : {26, 27}) {
        g.translateY = 0;
        g.SetClipRect(0, clipTop, 200, 100);
        g.Translate(0, 10);
        Lark::DrawWordWrappedText(mono.get(), &g, Rect{0, 0, 30, 500}, u"aa bb cc dd ee", 20, 2, nullptr, -1, nullptr);
        const std::u16string drawn = mono.drawnText();
        EXPECT_EQ(drawn.find(u'a') != std::u16string::npos, clipTop == 26) << shownText(drawn);
        EXPECT_NE(drawn.find(u"bbccddee"), std::u16string::npos) << shownText(drawn);
    }
}

}  // namespace
