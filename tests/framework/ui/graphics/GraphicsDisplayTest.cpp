/*
 * Draws small pictures through the drawing context into a real OpenGL window and compares the
 * pixels read back with colours computed for each position. The fixture owns the window and the
 * application, and each test clears the window to black, draws, then checks both the picture's
 * area and pixels just outside it. A drawing into an image makes that image the current target
 * until a drawing to the screen ends it, and the fixture's destructor ends any target still in
 * effect.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/KGraphic.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "support/GlTestWindow.h"
#include "support/WindowApp.h"

namespace graphics_display_test {

// Scenes drawn through the drawing context on the real OpenGL back end and read back pixel by
// pixel.

using Lark::Graphics;
using Lark::LarkImage;
using Lark::Rect;

namespace {

constexpr int32_t kSide = 64;
constexpr uint32_t kBlack = rgba(0, 0, 0);

// Neighbours differ by 29 in red across a row and by 53 in green down a column, modulo 256. That
// is far more than the comparison tolerates, so a shifted, flipped or turned picture shows up as
// mismatches.
uint32_t pattern(int32_t x, int32_t y) {
    return rgba(static_cast<uint32_t>(x * 29 + 7) & 0xFF, static_cast<uint32_t>(y * 53 + 11) & 0xFF,
                static_cast<uint32_t>(x * y * 5) & 0xFF);
}

std::unique_ptr<LarkImage> pictureOf(int32_t width, int32_t height,
                                     const std::function<uint32_t(int32_t, int32_t)>& color) {
    // Filled row by row from the top, so pixel (x, y) lies at y * width + x.
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            pixels.push_back(color(x, y));
        }
    }
    auto image = std::make_unique<LarkImage>();
    image->SetBits(pixels.data(), width, height);
    return image;
}

class GraphicsDisplay : public ::testing::Test {
protected:
    GraphicsDisplay() : test(kSide, kSide), app(test.window(), kSide, kSide) {}
    // Runs before the members are destroyed, so the target is ended while the window still exists.
    ~GraphicsDisplay() override { Graphics::EndRenderTarget(); }

    // Pixels of the rectangle that differ from the expected colours by more than one step.
    int32_t mismatches(int32_t x, int32_t y, int32_t width, int32_t height,
                       const std::function<uint32_t(int32_t, int32_t)>& expected) const {
        // Read in one block. The expected colour is asked for with coordinates relative to the
        // rectangle, not to the window.
        const std::vector<uint32_t> frame = test.read(x, y, width, height);
        int32_t count = 0;
        for (int32_t row = 0; row < height; ++row) {
            for (int32_t column = 0; column < width; ++column) {
                if (!nearPixel(frame[static_cast<size_t>(row * width + column)], expected(column, row))) {
                    ++count;
                }
            }
        }
        return count;
    }

    // Declared before the application, which is constructed from its window.
    GlTestWindow test;
    WindowApp app;
};

}  // namespace

TEST_F(GraphicsDisplay, PlainImageAtItsPlace) {
    ASSERT_TRUE(test.isOpen());
    auto image = pictureOf(8, 6, pattern);
    Graphics g(nullptr);
    test.clear(0, 0, 0);
    g.DrawImage(image.get(), 4, 5);
    g.TranslateF(20, 30);
    g.DrawImage(image.get(), 10, 0);
    // The first drawing stays at (4, 5), while the second lands at 20 + 10 = 30 and 30 + 0 = 30.
    // Columns 3 and 12 border the first picture, which covers 4 to 11.
    EXPECT_EQ(mismatches(4, 5, 8, 6, pattern), 0);
    EXPECT_EQ(mismatches(30, 30, 8, 6, pattern), 0);
    EXPECT_EQ(test.pixel(3, 5), kBlack);
    EXPECT_EQ(test.pixel(12, 5), kBlack);
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

TEST_F(GraphicsDisplay, QuarterTurnCounterClockwise) {
    ASSERT_TRUE(test.isOpen());
    auto image = pictureOf(8, 4, pattern);
    Graphics g(nullptr);
    test.clear(0, 0, 0);
    g.DrawImageRotatedCentered(image.get(), 20, 20, 90, nullptr);
    // Turned in place about its middle (24, 22): 4 wide and 8 high, the picture's right edge on top.
    EXPECT_EQ(mismatches(22, 18, 4, 8, [](int32_t x, int32_t y) { return pattern(7 - y, x); }), 0);
    // Both pixels lie inside the unturned 8 x 4 area but outside the turned one, which covers
    // columns 22 to 25.
    EXPECT_EQ(test.pixel(21, 20), kBlack);
    EXPECT_EQ(test.pixel(26, 20), kBlack);
}

TEST_F(GraphicsDisplay, NineSliceKeepsTheCorners) {
    ASSERT_TRUE(test.isOpen());
    // Nine cells of 4 x 4, each of its own colour.
    const auto cellColor = [](int32_t column, int32_t row) {
        return rgba(static_cast<uint32_t>(40 + column * 90), static_cast<uint32_t>(40 + row * 90),
                    static_cast<uint32_t>(200 - column * 30 - row * 30));
    };
    auto image = pictureOf(12, 12, [&](int32_t x, int32_t y) { return cellColor(x / 4, y / 4); });
    Graphics g(nullptr);
    // With smoothing on, stretched cells would blend with their neighbours at the seams and miss
    // the exact colours.
    g.SetLinearFiltering(false);
    test.clear(0, 0, 0);
    g.DrawNineSliceImage(Rect{0, 0, 12, 12}, Rect{10, 10, 40, 20}, image.get());
    // The corners stay 4 x 4 and the middle takes the rest: 40 - 8 = 32 columns, from 14 to 46,
    // and 20 - 8 = 12 rows, from 14 to 26.
    const int32_t columns[] = {10, 14, 46, 50};
    const int32_t rows[] = {10, 14, 26, 30};
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            const int32_t width = columns[column + 1] - columns[column];
            const int32_t height = rows[row + 1] - rows[row];
            EXPECT_EQ(mismatches(columns[column], rows[row], width, height,
                                 [&](int32_t, int32_t) { return cellColor(column, row); }),
                      0)
                    << "cell " << column << ", " << row;
        }
    }
    EXPECT_EQ(test.pixel(9, 15), kBlack);
    EXPECT_EQ(test.pixel(50, 15), kBlack);
}

TEST_F(GraphicsDisplay, AnimationCelOfAStrip) {
    ASSERT_TRUE(test.isOpen());
    // Four cels of 6 x 6 stacked in one column.
    auto image = pictureOf(6, 24, pattern);
    image->SetRows(4);
    Lark::AnimInfo info;
    info.frameDelay = 10;
    info.Compute(4, 0, 0);
    image->SetAnimInfo(info);
    Graphics g(nullptr);
    test.clear(0, 0, 0);
    // Time 25 with a delay of 10 selects cel 2, whose rows start at 2 x 6 = 12 in the strip.
    g.DrawImageAnim(image.get(), 12, 12, 25);
    EXPECT_EQ(mismatches(12, 12, 6, 6, [](int32_t x, int32_t y) { return pattern(x, y + 12); }), 0);
    // The row just below the cel stays black, so nothing of the next cel is drawn.
    EXPECT_EQ(test.pixel(12, 18), kBlack);
}

TEST_F(GraphicsDisplay, DrawingIntoAnImageThenOntoTheScreen) {
    ASSERT_TRUE(test.isOpen());
    auto canvas = std::make_unique<LarkImage>();
    canvas->Create(16, 16);
    // The canvas needs a render target before anything can be drawn into it, and it is cleared so
    // that only the picture shows later.
    ASSERT_TRUE(canvas->GetGraphic()->createRenderTarget(16, 16, true, true, false));
    canvas->GetGraphic()->clearRenderTarget();
    auto image = pictureOf(8, 6, pattern);
    test.clear(0, 0, 0);
    Graphics into(canvas.get());
    into.DrawImage(image.get(), 2, 3);
    EXPECT_EQ(Lark::gCurrentTargetImage, canvas.get());

    Graphics screen(nullptr);
    screen.SetLinearFiltering(false);
    screen.DrawImage(canvas.get(), 30, 30);  // ends the canvas's target first
    EXPECT_EQ(Lark::gCurrentTargetImage, nullptr);
    // The picture sits at (2, 3) in the canvas and the canvas at (30, 30), hence (32, 33). An
    // upside-down canvas would put it at row 37 instead, since its rows 3 to 8 would become 7 to
    // 12.
    EXPECT_EQ(mismatches(32, 33, 8, 6, pattern), 0);

    EXPECT_EQ(test.pixel(31, 33), kBlack);
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

}  // namespace graphics_display_test
