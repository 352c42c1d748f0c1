#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "ImageFontFiles.h"
#include "framework/ui/fonts/FontData.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "support/FileRegistryScope.h"
#include "support/GlTestWindow.h"
#include "support/TempFolder.h"
#include "support/WindowApp.h"

// The generated test font drawn through the drawing context on the real OpenGL back end and read
// back pixel by pixel.

using Lark::Color;
using Lark::Graphics;
using Lark::ImageFont;

namespace {

constexpr int32_t kWidth = 96;
constexpr int32_t kHeight = 48;
constexpr int32_t kGrey = 128;

class ImageFontDisplay : public ::testing::Test {
protected:
    ~ImageFontDisplay() override { Graphics::EndRenderTarget(); }

    // The bounding box of the pixels that pass the test; empty (width 0) when none does.
    template <typename Test>
    Lark::Rect Box(const std::vector<uint32_t>& pixels, Test test) const {
        int32_t left = kWidth;
        int32_t top = kHeight;
        int32_t right = -1;
        int32_t bottom = -1;
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                if (test(pixels[static_cast<size_t>(y * kWidth + x)])) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return right < 0 ? Lark::Rect{} : Lark::Rect{left, top, right - left + 1, bottom - top + 1};
    }

    TempFolder folder;
    FileRegistryScope files{folder.path().string()};
    GlTestWindow test{kWidth, kHeight};
    WindowApp app{test.window(), kWidth, kHeight};
};

int32_t Red(uint32_t pixel) {
    return static_cast<int32_t>(pixel & 0xFF);
}

}  // namespace

TEST_F(ImageFontDisplay, GlyphsAndTheirShadowLandInTheirCells) {
    ASSERT_TRUE(test.isOpen());
    ImageFont font(&app, GeneratedFont("testfont.txt"));
    ASSERT_TRUE(font.GetFontData().IsInitialized());
    Graphics g(nullptr);
    const float grey = kGrey / 255.0f;
    test.clear(grey, grey, grey);
    g.SetColor(Color(255, 255, 255, 255));
    constexpr int32_t x = 20;
    constexpr int32_t baseline = 30;
    font.DrawStringG(&g, x, baseline, u"IIII");
    const std::vector<uint32_t> pixels = test.read(0, 0, kWidth, kHeight);
    EXPECT_EQ(GlTestWindow::takeError(), 0u);

    // The white glyphs lie within their four cells of 10 pixels, between the line's top and bottom.
    const Lark::Rect lit = Box(pixels, [](uint32_t p) { return Red(p) > kGrey + 60; });
    ASSERT_GT(lit.width, 0);
    EXPECT_GE(lit.x, x);
    EXPECT_LE(lit.x + lit.width, x + 40);
    EXPECT_GE(lit.y, baseline - font.GetAscent());
    EXPECT_LE(lit.y + lit.height, baseline + font.GetDescent() + 1);
    // The shadow, half-transparent black two pixels down and right, shows beside them.
    const Lark::Rect shaded = Box(pixels, [](uint32_t p) { return Red(p) < kGrey - 30; });
    ASSERT_GT(shaded.width, 0);
    EXPECT_EQ(shaded.x + shaded.width, lit.x + lit.width + 2);
    EXPECT_EQ(shaded.y + shaded.height, lit.y + lit.height + 2);
    // Every cell after the first (whose left neighbour casts no shadow into it) shows the same
    // glyph: the advance is exactly 10 pixels.
    for (int32_t cell = 2; cell < 4; ++cell) {
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t column = 0; column < 10; ++column) {
                const size_t first = static_cast<size_t>(y * kWidth + x + 10 + column);
                ASSERT_TRUE(nearPixel(pixels[first + static_cast<size_t>((cell - 1) * 10)], pixels[first], 2))
                        << "cell " << cell << " at " << column << ", " << y;
            }
        }
    }
}
