#include <vector>

#include <gtest/gtest.h>

#include "engine/render/opengl/KGlPixelCopy.h"

namespace kgl_pixel_copy_test {

namespace {

constexpr uint32_t word(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | g << 8 | b << 16 | a << 24;
}

constexpr uint32_t kClear = word(9, 9, 9, 0);
constexpr uint32_t kRed = word(255, 0, 0, 255);
constexpr uint32_t kBlue = word(0, 0, 255, 255);

std::vector<uint32_t> convert(const std::vector<uint32_t>& pixels, int32_t width, int32_t height, bool useAlpha,
                              std::optional<uint32_t> key = std::nullopt) {
    std::vector<uint32_t> staging(pixels.size(), 0xDEADBEEF);
    copyPixelsBleeding(KGlPixels{pixels.data(), width, height}, useAlpha, key, KGlCopyRect{0, 0, width, height, 0, 0},
                       staging, width, height);
    return staging;
}

}  // namespace

// A transparent pixel takes the colour of its first opaque neighbour, below before above.
TEST(KGlPixelCopy, TransparentPixelsBleedTheirNeighbours) {
    const std::vector<uint32_t> column = {kBlue, kClear, kRed};
    EXPECT_EQ(convert(column, 1, 3, true)[1], word(255, 0, 0, 0));
    const std::vector<uint32_t> upward = {kBlue, kClear, kClear};
    EXPECT_EQ(convert(upward, 1, 3, true)[1], word(0, 0, 255, 0));
    EXPECT_EQ(convert(upward, 1, 3, true)[2], kClear & 0xFFFFFFu) << "no opaque neighbour: keeps its colour";

    // The order after below and above: above left, above right, below left, below right, left, right.
    struct Case {
        int32_t x;
        int32_t y;
    };
    const Case order[] = {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {0, 1}, {2, 1}};
    for (size_t first = 0; first < std::size(order); ++first) {
        std::vector<uint32_t> grid(9, kClear);
        for (size_t i = first; i < std::size(order); ++i) {
            grid[static_cast<size_t>(order[i].y * 3 + order[i].x)] = word(static_cast<uint32_t>(i * 10), 1, 2, 255);
        }
        EXPECT_EQ(convert(grid, 3, 3, true)[4], word(static_cast<uint32_t>(first * 10), 1, 2, 0)) << first;
    }
    // Without useAlpha the words pass unchanged.
    EXPECT_EQ(convert(column, 1, 3, false), column);
}

// The transparent colour makes a pixel transparent, and such pixels lend their colour to nobody.
TEST(KGlPixelCopy, TheKeyColourIsTransparent) {
    const uint32_t keyed = word(1, 2, 3, 255);
    const std::vector<uint32_t> row = {keyed, kClear, word(7, 7, 7, 255)};
    const std::vector<uint32_t> out = convert(row, 3, 1, true, 0x030201u);
    EXPECT_EQ(out[0], word(1, 2, 3, 0)) << "its only neighbour is transparent: it keeps its colour";
    EXPECT_EQ(out[1], word(7, 7, 7, 0));
    EXPECT_EQ(out[2], word(7, 7, 7, 255));
}

// Masks give the alpha by their green channel; a smaller mask leaves the rest transparent.
TEST(KGlPixelCopy, MasksGiveTheAlpha) {
    const std::vector<uint32_t> picture = {word(10, 20, 30, 255), word(40, 50, 60, 255), word(70, 80, 90, 255)};
    const std::vector<uint32_t> mask = {word(0, 200, 0, 255), word(255, 0, 255, 255)};
    std::vector<uint32_t> staging(3, 0);
    copyPixelsWithMask(KGlPixels{picture.data(), 3, 1}, KGlPixels{mask.data(), 2, 1}, std::nullopt,
                       KGlCopyRect{0, 0, 3, 1, 0, 0}, staging, 3, 1);
    EXPECT_EQ(staging[0], word(10, 20, 30, 200));
    EXPECT_EQ(staging[1], word(10, 20, 30, 0));
    EXPECT_EQ(staging[2], word(70, 80, 90, 0)) << "past the mask: transparent, nothing opaque beside it";
}

// Rectangles are clipped to the picture and to the staging buffer: nothing is read or written
// outside either.
TEST(KGlPixelCopy, RectanglesAreClippedOnBothSides) {
    const std::vector<uint32_t> picture(4, kRed);
    std::vector<uint32_t> staging(9, 0);
    copyPixelsBleeding(KGlPixels{picture.data(), 2, 2}, false, std::nullopt, KGlCopyRect{-5, -5, 50, 50, 1, 1}, staging,
                       3, 3);
    const std::vector<uint32_t> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(staging, expected) << "the clipped start lies past the staging buffer";
    copyPixelsBleeding(KGlPixels{picture.data(), 2, 2}, false, std::nullopt, KGlCopyRect{0, 0, 50, 50, 2, 2}, staging,
                       3, 3);
    EXPECT_EQ(staging[8], kRed);
    EXPECT_EQ(staging[7], 0u);
    std::vector<uint32_t> tooSmall(2, 0);
    copyPixelsBleeding(KGlPixels{picture.data(), 2, 2}, false, std::nullopt, KGlCopyRect{0, 0, 2, 2, 0, 0}, tooSmall, 3,
                       3);
    EXPECT_EQ(tooSmall, (std::vector<uint32_t>{0, 0}));
}

}  // namespace kgl_pixel_copy_test
