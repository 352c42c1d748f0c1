/*
 * Draws a filled rectangle and text through Graphics into a real OpenGL window of 64 x 64 pixels
 * and reads the pixels back. The checks pair the area that must be filled with pixels just beyond
 * its edges, so a shift or a wrong size by one pixel shows. A test clears the window first, then
 * sets font, colour, translation or clip before the draw call they should affect.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "engine/core/KEngineText.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "support/DescribedFontFiles.h"
#include "support/FileRegistryScope.h"
#include "support/GlTestWindow.h"
#include "support/TempFolder.h"
#include "support/TextStateScope.h"
#include "support/WindowApp.h"

namespace graphics_text_display_test {

// Rectangles and a described font's text drawn through the drawing context on the real OpenGL
// back end and read back pixel by pixel.

using Lark::Color;
using Lark::Graphics;

namespace {

constexpr int32_t kSide = 64;

class TextDisplay : public ::testing::Test {
protected:
    // The members are built before this body runs, so textState already exists when the encoding
    // changes.
    TextDisplay() { KEngineText::setBitmapFontEncoding(KEngineText::kEncodingUtf16); }
    ~TextDisplay() override { Graphics::EndRenderTarget(); }

    // Pixels of the rectangle that are not the colour.
    int32_t others(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) const {
        int32_t count = 0;
        for (const uint32_t pixel : test.read(x, y, width, height)) {
            // Compares with nearPixel rather than for equality; a result of 0 means the whole area
            // has the colour.
            count += nearPixel(pixel, colour) ? 0 : 1;
        }
        return count;
    }

    TextStateScope textState;
    TempFolder folder;
    // Order matters: files needs folder's path, and app below needs test's window.
    FileRegistryScope files{folder.path().string()};
    GlTestWindow test{kSide, kSide};
    WindowApp app{test.window(), kSide, kSide};
};

}  // namespace

TEST_F(TextDisplay, FilledRectangleAndGlyphCellsInTheirColours) {
    ASSERT_TRUE(test.isOpen());
    Lark::LarkFont font(Lark::WidenString(UniformFont::write(folder)));
    Graphics g(nullptr);
    test.clear(0, 0, 0);
    g.SetColor(Color(255, 0, 0, 255));
    g.FillRect(4, 4, 10, 6);
    g.SetFont(&font);
    g.SetColor(Color(0, 255, 0, 255));
    // Set after the rectangle, so it moves only the text: 18 + 2 = 20.
    g.TranslateF(2, 0);
    g.DrawString(u"ab", 18, 30);
    EXPECT_EQ(others(4, 4, 10, 6, rgba(255, 0, 0)), 0);
    EXPECT_EQ(test.pixel(14, 4), rgba(0, 0, 0));
    EXPECT_EQ(test.pixel(4, 10), rgba(0, 0, 0));
    // Two glyph cells of 10 x 16, the page's white tinted green.
    EXPECT_EQ(others(20, 30, 20, 16, rgba(0, 255, 0)), 0);
    EXPECT_EQ(test.pixel(19, 30), rgba(0, 0, 0));
    EXPECT_EQ(test.pixel(40, 30), rgba(0, 0, 0));
    EXPECT_EQ(test.pixel(20, 46), rgba(0, 0, 0));
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

TEST_F(TextDisplay, TextOutsideTheClipIsCutByTheScissor) {
    ASSERT_TRUE(test.isOpen());
    Lark::LarkFont font(Lark::WidenString(UniformFont::write(folder)));
    Graphics g(nullptr);
    test.clear(0, 0, 0);
    g.SetFont(&font);
    g.SetColor(Color(255, 255, 255, 255));
    // The right edge at 25 cuts through "b", which covers x 20 to 29: its left half is drawn, its
    // right half stays black.
    g.SetClipRect(0, 0, 25, kSide);
    g.DrawString(u"abc", 10, 10);
    EXPECT_EQ(others(10, 10, 15, 16, rgba(255, 255, 255)), 0);
    EXPECT_EQ(others(25, 10, 15, 16, rgba(0, 0, 0)), 0);
}

}  // namespace graphics_text_display_test
