#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KEngineText.h"
#include "engine/core/KTextFace.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "support/CallLog.h"
#include "support/DescribedFontFiles.h"
#include "support/FileRegistryScope.h"
#include "support/RecordingApp.h"
#include "support/RecordingGraphic.h"
#include "support/TempFolder.h"
#include "support/TextStateScope.h"

using Lark::Color;
using Lark::Graphics;
using Lark::LarkFont;
using Lark::Rect;

namespace {

// One glyph as the engine drew it: the character (known from its cell on the uniform font's
// page), where, and in which tint.
struct DrawnGlyph {
    char32_t character;
    float x;
    float y;
    Color tint;

    bool operator==(const DrawnGlyph&) const = default;
};

std::ostream& operator<<(std::ostream& out, const DrawnGlyph& glyph) {
    return out << "'" << static_cast<char>(glyph.character) << "' at " << glyph.x << "," << glyph.y << " in "
               << glyph.tint.red << "," << glyph.tint.green << "," << glyph.tint.blue << "," << glyph.tint.alpha;
}

int32_t component(double fraction) {
    return static_cast<int32_t>(std::lround(fraction * 255));
}

// Text on the drawing context with the uniform font (every character 10 pixels wide, ascent 12,
// height 16; its face's own line height is 0, so wrapped lines lie the line spacing apart), on
// the recording back end. The bitmap-font encoding is UTF-16, as the application sets it.
class GraphicsTextTest : public ::testing::Test {
protected:
    GraphicsTextTest() {
        KEngineText::setBitmapFontEncoding(KEngineText::kEncodingUtf16);
        EXPECT_TRUE(UniformFont::openRecorded(font, folder));
        g.SetFont(&font);
        g.SetColor(Color(10, 20, 30, 255));
    }

    RecordingGraphic& page() { return static_cast<RecordingGraphic&>(*font.GetPage(0)->GetGraphic()); }

    // The glyphs drawn since the trace began.
    std::vector<DrawnGlyph> drawn() const {
        std::vector<DrawnGlyph> glyphs;
        Color tint;
        for (const RecordedCall& call : trace.log.calls()) {
            if (call.name == "page.setTint") {
                tint = Color(component(call.number(0)), component(call.number(1)), component(call.number(2)),
                             component(call.number(3)));
            } else if (call.name == "batch.addBlendedScaled") {
                glyphs.push_back(DrawnGlyph{UniformFont::characterAt(static_cast<float>(call.number(0)),
                                                                     static_cast<float>(call.number(1))),
                                            static_cast<float>(call.number(4)), static_cast<float>(call.number(5)),
                                            tint});
            }
        }
        return glyphs;
    }

    // The characters drawn since the trace began.
    std::u32string characters() const {
        std::u32string text;
        for (const DrawnGlyph& glyph : drawn()) {
            text += glyph.character;
        }
        return text;
    }

    // Lines drawn: the y of each line's first glyph.
    std::vector<float> lineTops() const {
        std::vector<float> tops;
        for (const DrawnGlyph& glyph : drawn()) {
            if (tops.empty() || tops.back() != glyph.y) {
                tops.push_back(glyph.y);
            }
        }
        return tops;
    }

    TextStateScope textState;
    TempFolder folder;
    FileRegistryScope files{folder.path().string()};
    RecordingApp app;
    LarkFont font;
    Graphics g{nullptr};
    CallTrace trace;
};

std::vector<DrawnGlyph> row(const std::u32string& text, float x, float y, const Color& tint) {
    std::vector<DrawnGlyph> glyphs;
    for (const char32_t c : text) {
        glyphs.push_back(DrawnGlyph{c, x, y, tint});
        x += 10;
    }
    return glyphs;
}

}  // namespace

TEST_F(GraphicsTextTest, AStringIsDrawnAtItsTranslatedPositionInTheColour) {
    g.TranslateF(3.5f, 2);
    g.DrawString(u"Hi", 10, 20);
    EXPECT_EQ(drawn(), row(U"Hi", 13.5f, 22, Color(10, 20, 30, 255)));
    EXPECT_EQ(page().calls.last("setBlendMode")->text(), "setBlendMode(1)");
    g.SetDrawMode(Graphics::DrawModeAdditive);
    g.DrawString(u"x", 0, 0);
    EXPECT_EQ(page().calls.last("setBlendMode")->text(), "setBlendMode(0)");
    EXPECT_EQ(trace.log.names({"window.setClipRect", "batch.addBlendedScaled"}).front(), "window.setClipRect");
}

TEST_F(GraphicsTextTest, StringsOutsideTheClipEmptyOrWithoutAFaceDrawNothing) {
    g.SetClipRect(0, 0, 50, 50);
    g.DrawString(u"far", 60, 10);
    g.DrawString(u"far", 10, -16);  // the box ends where the clip begins
    g.DrawString(u"", 10, 10);
    g.DrawStringClipped(u"far", 60, 10);
    g.DrawStringClipped(u"", 10, 10);
    LarkFont empty;
    g.SetFont(&empty);
    g.DrawString(u"abc", 0, 0);
    EXPECT_EQ(g.DrawStringJustified(u"abc", 0, 0, 100, 0, true, 0, -1, Graphics::kCurrentColor), -1);
    g.SetFont(nullptr);
    g.DrawString(u"abc", 0, 0);
    EXPECT_EQ(g.DrawColorMarkupString(u"abc", 0, 0, Graphics::kCurrentColor), 0);
    EXPECT_EQ(g.DrawWrappedText(u"abc", 0, 0, 100, -1, -1, true), 0);
    EXPECT_EQ(g.DrawWrappedTextFit(Rect{0, 0, 100, 100}, u"abc", -1, -1, true), 0);
    EXPECT_TRUE(drawn().empty());
    g.SetFont(&font);
    g.DrawString(u"near", 40, 10);  // partly inside: drawn, the scissor cuts it
    EXPECT_EQ(characters(), U"near");
}

TEST_F(GraphicsTextTest, AClippedStringIsCutAtTheVisibleBox) {
    g.SetClipRect(0, 0, 25, 100);
    g.DrawStringClipped(u"abcd", 0, 5);
    // Glyphs that begin right of the box's right edge (25) are not drawn.
    for (const DrawnGlyph& glyph : drawn()) {
        EXPECT_LT(glyph.x, 25) << glyph;
    }
    EXPECT_EQ(characters().substr(0, 2), U"ab");
}

TEST_F(GraphicsTextTest, ColourMarkup) {
    const Color before(10, 20, 30, 200);
    const Color red(255, 0, 0, 200);
    const Color passed(0x11, 0x22, 0x33, 200);
    const struct {
        std::u16string text;
        std::vector<std::pair<std::u32string, Color>> pieces;  // drawn one after the other from x
        int32_t width;
        Color after;
    } cases[] = {
            {u"a^FF0000^b^oldclr^c", {{U"a", before}, {U"b", red}, {U"c", passed}}, 30, passed},
            {u"50^^", {{U"50^", before}}, 30, before},
            {u"x^12", {{U"x", before}}, 10, before},
            {u"^ff8000^lo", {{U"lo", Color(255, 128, 0, 200)}}, 20, Color(255, 128, 0, 200)},
            {u"a^zz00G0^b", {{U"a", before}, {U"b", Color(0, 0, 0, 200)}}, 20, Color(0, 0, 0, 200)},
            {u"a^oXXXXX^b", {{U"a", before}, {U"b", Color(0, 0, 0, 200)}}, 20, Color(0, 0, 0, 200)},
            {u"a^FF0000^", {{U"a", before}}, 10, red},
            {u"a^FF0000", {{U"a", before}}, 10, before},
            {u"^", {}, 0, before},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(Lark::NarrowString(each.text));
        g.SetColor(before);
        trace.log.clear();
        EXPECT_EQ(g.DrawColorMarkupString(each.text, 5, 7, 0x80112233u), each.width);
        std::vector<DrawnGlyph> expected;
        float x = 5;
        for (const auto& [piece, tint] : each.pieces) {
            const std::vector<DrawnGlyph> glyphs = row(piece, x, 7, tint);
            expected.insert(expected.end(), glyphs.begin(), glyphs.end());
            x += static_cast<float>(piece.size()) * 10;
        }
        EXPECT_EQ(drawn(), expected);
        EXPECT_EQ(g.GetColor(), each.after);
        EXPECT_FALSE(g.GetColorMarkup()) << "the flag is restored";
    }
}

TEST_F(GraphicsTextTest, WithoutMarkupACaretIsACharacter) {
    EXPECT_EQ(g.DrawStringJustified(u"a^FF0000^b", 0, 0, -1, -1, true, 0, -1, Graphics::kCurrentColor), 100);
    EXPECT_EQ(characters(), U"a^FF0000^b");
    // The current colour stands in for "oldclr" when the colour given is -1.
    g.SetColorMarkup(true);
    g.SetColor(Color(1, 2, 3, 4));
    g.DrawStringJustified(u"^000000^^oldclr^", 0, 0, -1, -1, true, 0, -1, Graphics::kCurrentColor);
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 4));
}

TEST_F(GraphicsTextTest, JustificationWithinAWidth) {
    const struct {
        int32_t justification;
        float x;
    } cases[] = {{-1, 0}, {0, 30}, {1, 60}, {5, 0}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.justification);
        trace.log.clear();
        EXPECT_EQ(g.DrawStringJustified(u"abcd", 0, 0, 100, each.justification, true, 0, -1, Graphics::kCurrentColor),
                  40);
        ASSERT_FALSE(drawn().empty());
        EXPECT_EQ(drawn().front().x, each.x);
    }
    // Odd spare widths are halved toward zero, and a text wider than the width starts left of x.
    trace.log.clear();
    g.DrawStringJustified(u"abc", 0, 0, 35, 0, true, 0, -1, Graphics::kCurrentColor);
    EXPECT_EQ(drawn().front().x, 2);
    trace.log.clear();
    g.DrawStringJustified(u"abc", 0, 0, 20, 1, true, 0, -1, Graphics::kCurrentColor);
    EXPECT_EQ(drawn().front().x, -10);
    // Measuring draws nothing.
    trace.log.clear();
    EXPECT_EQ(g.DrawStringJustified(u"abcd", 0, 0, 100, 0, false, 0, -1, Graphics::kCurrentColor), 40);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(GraphicsTextTest, ARangeOfTheText) {
    const struct {
        int32_t start, length;
        std::u32string drawnText;
    } cases[] = {{1, 2, U"bc"}, {2, -1, U"cde"}, {3, 99, U"de"}, {5, 1, U""}, {9, 1, U""}, {-4, 1, U"a"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(::testing::Message() << each.start << "," << each.length);
        trace.log.clear();
        EXPECT_EQ(g.DrawStringJustified(u"abcde", 0, 0, -1, -1, true, each.start, each.length, Graphics::kCurrentColor),
                  static_cast<int32_t>(each.drawnText.size()) * 10);
        EXPECT_EQ(characters(), each.drawnText);
    }
}

TEST_F(GraphicsTextTest, WrappedTextBreaksBetweenWords) {
    // "aaaa bbbb" is 90 pixels; a third word does not fit in 95.
    const struct {
        std::u16string text;
        int32_t width;
        int32_t lines;
    } cases[] = {
            {u"aaaa bbbb cccc", 95, 2}, {u"aaaa bbbb cccc", 140, 1}, {u"aaaa bbbb cccc", 45, 3},
            {u"aaaa\nbbbb", 500, 2},    {u"aaaaaaaaaaaa", 50, 1},  // a word wider than the line keeps a line of its own
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(Lark::NarrowString(each.text));
        // Lines lie the ascent (12) apart; the answer adds the ascent once more.
        EXPECT_EQ(g.GetWrappedTextHeight(each.text, each.width, -1, -1), each.lines * 12);
        EXPECT_EQ(g.GetWrappedTextHeightR(each.text, Rect{7, 9, each.width, 1}, 5, -1), (each.lines - 1) * 5 + 12);
    }
    EXPECT_EQ(g.GetWrappedTextHeight(u"", 100, -1, -1), 12);
    g.SetFont(nullptr);
    EXPECT_EQ(g.GetWrappedTextHeight(u"aaaa", 100, -1, -1), 0);
    EXPECT_EQ(g.GetWrappedTextHeightR(u"aaaa", Rect{0, 0, 100, 0}, -1, -1), 0);
}

TEST_F(GraphicsTextTest, WrappedTextIsDrawnLineByLineAndRestoresTheLineSpacing) {
    KTextFace* const face = font.GetTextFace();
    face->setLineSpacing(3);
    g.TranslateF(0.9f, 0);
    EXPECT_EQ(g.DrawWrappedText(u"aaaa bbbb cccc", 10, 20, 95, -1, -1, true), 24);
    EXPECT_EQ(face->getLineSpacing(), 3);
    EXPECT_EQ(characters(), U"aaaa bbbbcccc");  // the blank at the break is left out
    EXPECT_EQ(lineTops(), (std::vector<float>{20, 32}));
    EXPECT_EQ(drawn().front().x, 10);  // the box's corner: the translation truncated
    EXPECT_EQ(drawn()[5].x, 60);

    trace.log.clear();
    EXPECT_EQ(g.DrawWrappedText(u"aaaa bbbb cccc", 10, 20, 95, 30, -1, true), 42);
    EXPECT_EQ(lineTops(), (std::vector<float>{20, 50}));
}

TEST_F(GraphicsTextTest, WrappedTextAlignment) {
    const struct {
        int32_t justification;
        float first;   // x of "aaaa bbbb" (90 wide)
        float second;  // x of "cc" (20 wide)
    } cases[] = {{-1, 0, 0}, {0, 5, 40}, {1, 10, 80}, {7, 0, 0}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.justification);
        trace.log.clear();
        g.DrawWrappedText(u"aaaa bbbb cc", 0, 0, 100, -1, each.justification, true);
        const std::vector<DrawnGlyph> glyphs = drawn();
        ASSERT_EQ(glyphs.size(), 11u);
        EXPECT_EQ(glyphs[0].x, each.first);
        EXPECT_EQ(glyphs[9].x, each.second);
    }
}

TEST_F(GraphicsTextTest, WrappedTextStartsAtTheVisibleCornerOfItsBox) {
    g.SetClipRect(30, 0, 500, 500);
    g.DrawWrappedText(u"aaaa", 0, 0, 100, -1, -1, true);
    EXPECT_EQ(drawn().front().x, 30);
    trace.log.clear();
    g.SetClipRect(0, 100, 500, 500);
    EXPECT_EQ(g.DrawWrappedText(u"aaaa bbbb", 0, 0, 50, -1, -1, true), 24);  // the box is 12 high
    EXPECT_TRUE(drawn().empty());
}

TEST_F(GraphicsTextTest, FittingDropsWordsFromTheEnd) {
    const struct {
        std::u16string text;
        int32_t width;
        int32_t height;
        std::u32string drawnText;
        int32_t result;
    } cases[] = {
            {u"aaaa bbbb cccc dddd", 95, 20, U"aaaa bbbb", 12},
            {u"aaaa bbbb cccc dddd", 95, 30, U"aaaa bbbbcccc dddd", 24},
            {u"aaaa bbbb cccc dddd", 95, 0, U"aaaa bbbbcccc dddd", 24},  // no height: no fitting
            {u"aaaa bbbb cccc", 95, -5, U"aaaa bbbbcccc", 24},
            // The text is cut at the end of the word before, whatever blanks follow it.
            {u"aaaa bbbb cccc   ", 95, 20, U"aaaa bbbb", 12},
            {u"aaaa  bbbb \t cccc   dd ", 105, 20, U"aaaa  bbbb", 12},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(Lark::NarrowString(each.text));
        trace.log.clear();
        EXPECT_EQ(g.DrawWrappedTextFit(Rect{0, 0, each.width, each.height}, each.text, -1, -1, true), each.result);
        EXPECT_EQ(characters(), each.drawnText);
    }
    // A rectangle lower than one line drops every word, and nothing more.
    for (const std::u16string text : {u"aaaa bbbb", u" aaaa bbbb "}) {
        trace.log.clear();
        EXPECT_EQ(g.DrawWrappedTextFit(Rect{0, 0, 95, 5}, text, -1, -1, true), 12);
        EXPECT_TRUE(drawn().empty());
    }
    EXPECT_EQ(g.DrawWrappedTextFit(Rect{0, 0, 0, 50}, u"aaaa", -1, -1, true), 0);
}

TEST_F(GraphicsTextTest, WrappedTextReadsUtf16WhateverTheFaceEncoding) {
    // Before the application sets the encodings, a bitmap face reads 8-bit text: the text is
    // handed to it in that encoding.
    KEngineText::restoreTextDefaults();
    LarkFont eightBit(Lark::WidenString(UniformFont::write(folder, "eight")));
    g.SetFont(&eightBit);
    ASSERT_EQ(eightBit.GetTextFace()->getEncoding(), KEngineText::kEncoding8Bit);
    EXPECT_EQ(g.GetWrappedTextHeight(u"aaaa bbbb cccc", 95, -1, -1), 24);
    EXPECT_EQ(eightBit.StringWidth(u"aaaa"), 40);
}

namespace {

// The lines of the words broken greedily at blanks, each line measured whole with the font.
std::vector<std::u16string> greedyLines(LarkFont& font, const std::vector<std::u16string>& words, int32_t width) {
    std::vector<std::u16string> lines;
    for (const std::u16string& word : words) {
        if (!lines.empty() && font.StringWidth(lines.back() + u" " + word) <= width) {
            lines.back() += u" " + word;
        } else {
            lines.push_back(word);
        }
    }
    return lines;
}

}  // namespace

TEST(GraphicsDejaVuText, WrappedHeightsFollowTheWordsThatFit) {
    const std::u16string path = u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    TextStateScope textState;
    RecordingApp app;
    LarkFont font(path);
    if (font.StringWidth(u"x") <= 0) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    font.SetSize(12);
    Graphics g(nullptr);
    g.SetFont(&font);
    const std::u16string text =
            u"The quick brown fox jumps over the lazy dog while five wizards box quietly "
            u"and a jolly sphinx of black quartz judges my vow";
    std::vector<std::u16string> words;
    Lark::SplitTokens(text, words, u"");
    const int32_t lineHeight = font.GetTextFace()->getHeight();
    ASSERT_GT(lineHeight, 0);
    ASSERT_EQ(font.GetAscent(), 0) << "a TrueType font reads no ascent: lines touch";
    for (const int32_t width : {120, 171, 230, 333, 1000}) {
        SCOPED_TRACE(width);
        const std::vector<std::u16string> lines = greedyLines(font, words, width);
        EXPECT_EQ(g.GetWrappedTextHeight(text, width, -1, -1), static_cast<int32_t>(lines.size()) * lineHeight);
        // Fitted into two lines: the words of the first two.
        const Rect twoLines{0, 0, width, 2 * lineHeight};
        const int32_t fitted = g.DrawWrappedTextFit(twoLines, text, -1, -1, false);
        EXPECT_EQ(fitted, std::min<int32_t>(2, static_cast<int32_t>(lines.size())) * lineHeight);
    }
}
