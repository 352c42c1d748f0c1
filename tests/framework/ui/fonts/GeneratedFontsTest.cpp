/*
 * Loads the image fonts generated at build time and checks them by their measures and glyph
 * rectangles, not their pixels. One test loads each listed descriptor and expects no message box
 * from the application; another holds the test font to its fixed advance of 10 pixels; the last
 * compares an image font with the described font of the same glyphs, character by character.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ImageFontFiles.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/FontData.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/graphics/Graphics.h"

using Lark::ImageFont;

// The image fonts that tools/demo/make_fonts rendered from DejaVu at build time.
namespace {

class GeneratedFontsTest : public ImageFontTestBase, public ::testing::Test {};

// Every character of the game's fonts: printable ASCII without the backslash.
std::u16string Printable() {
    std::u16string text;
    // Runs from the space, 32, to the tilde, 126; without the backslash that makes 94 characters.
    for (char16_t c = 32; c < 127; ++c) {
        if (c != u'\\') {
            text += c;
        }
    }
    return text;
}

}  // namespace

TEST_F(GeneratedFontsTest, EveryFontLoadsWithoutAReport) {
    for (const char* name : {"simplefont.txt", "hint_font.txt", "digits_font.txt", "hudfont.txt", "mainmenufont.txt",
                             "hud_headerFont.txt", "dialog_font.txt", "letterFont.txt", "testfont.txt"}) {
        ImageFont font(&app, GeneratedFont(name));
        EXPECT_TRUE(font.GetFontData().IsInitialized()) << name;
        // Messages() empties the boxes, but it runs only when the check fails, so one font's
        // report is not blamed on the next.
        EXPECT_TRUE(app.messageBoxes.empty()) << name << ": " << ::testing::PrintToString(Messages());
        EXPECT_GT(font.GetAscent(), 0) << name;
        EXPECT_GT(font.GetHeight(), font.GetAscent()) << name;
        EXPECT_GT(font.StringWidth(u"0123456789"), 0) << name;
    }
}

TEST_F(GeneratedFontsTest, TheTestFontAdvancesTenPixelsACharacter) {
    ImageFont font(&app, GeneratedFont("testfont.txt"));
    ASSERT_TRUE(font.GetFontData().IsInitialized()) << ::testing::PrintToString(Messages());
    EXPECT_EQ(font.GetDefaultPointSize(), 16);
    EXPECT_EQ(font.GetFontData().GetLayers().size(), 2u);
    EXPECT_EQ(font.GetActiveLayers().size(), 2u);
    const std::u16string text = Printable() + u"\u00e9\u00fc\u00c6\u0416\u0436\u044f\u0401";
    for (const char16_t c : text) {
        EXPECT_EQ(font.CharWidth(c), 10) << static_cast<int32_t>(c);
    }
    // The sum would differ if spacing or kerning applied between neighbours.
    EXPECT_EQ(font.StringWidth(text), static_cast<int32_t>(10 * text.size()));
    EXPECT_EQ(font.CharWidth(u'\\'), 0);
    EXPECT_EQ(font.CharWidth(u'\u4e00'), 0);
    // Both layers draw every glyph, the shadow two pixels down and right.
    Lark::Graphics g(nullptr);
    std::vector<Lark::Rect> rects;
    int32_t width = 0;
    font.DrawStringEx(&g, 0, 20, u"Hi", Lark::Color(), Lark::Rect{}, &rects, &width);
    EXPECT_EQ(width, 20);
    // Two characters in two layers give four rectangles, listed character by character: [0] and
    // [1] belong to H, [2] and [3] to i.
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(rects[1].x, rects[0].x + 2);
    EXPECT_EQ(rects[1].y, rects[0].y + 2);
    EXPECT_EQ(rects[2].x, rects[0].x + 10);
}

TEST_F(GeneratedFontsTest, TheDescribedFontOfTheSameGlyphsAgrees) {
    ImageFont font(&app, GeneratedFont("simplefont.txt"));
    Lark::LarkFont described(Lark::WidenString(GeneratedFont("simplefont.xml")));
    ASSERT_NE(described.GetTextFace(), nullptr);
    for (const char16_t c : Printable()) {
        EXPECT_EQ(font.CharWidth(c), described.CharWidth(c)) << static_cast<char>(c);
    }
    EXPECT_EQ(font.GetHeight(), described.GetHeight());
    EXPECT_EQ(font.GetAscent(), described.GetAscent());
}
