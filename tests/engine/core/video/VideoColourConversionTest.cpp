#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/image/KImagePixels.h"
#include "engine/core/video/VideoColourConversion.h"

using video::VideoPicture;

namespace {

// Planes with a value of their own for every sample, so that a sample read from the wrong place
// shows.
struct Planes {
    Planes(int32_t width, int32_t height, int32_t chromaWidth, int32_t chromaHeight) {
        const int32_t sizes[3][2] = {{width, height}, {chromaWidth, chromaHeight}, {chromaWidth, chromaHeight}};
        for (int32_t p = 0; p < 3; ++p) {
            // A stride wider than the plane, as decoders give.
            const int32_t stride = sizes[p][0] + 3;
            bytes[p].resize(static_cast<size_t>(stride * sizes[p][1]));
            for (size_t i = 0; i < bytes[p].size(); ++i) {
                bytes[p][i] = static_cast<uint8_t>(16 + (i * (p + 7) + p * 40) % 220);
            }
            picture.planes[p] = {bytes[p].data(), stride, sizes[p][0], sizes[p][1]};
        }
        picture.width = width;
        picture.height = height;
    }

    uint8_t sample(int32_t plane, int32_t x, int32_t y) const {
        return bytes[plane][static_cast<size_t>(y * picture.planes[plane].stride + x)];
    }

    std::array<std::vector<uint8_t>, 3> bytes;
    VideoPicture picture;
};

uint32_t convertOne(uint8_t y, uint8_t cb, uint8_t cr, uint8_t alpha = 255) {
    const Planes one(1, 1, 1, 1);
    VideoPicture picture = one.picture;
    picture.planes[0].data = &y;
    picture.planes[1].data = &cb;
    picture.planes[2].data = &cr;
    uint32_t pixel = 0;
    video::convertFrame(picture, &pixel, alpha);
    return pixel;
}

}  // namespace

TEST(VideoColourConversionTest, WorkedValues) {
    struct Case {
        uint8_t y, cb, cr;
        uint32_t r, g, b;
    };
    // R = (Y' + 1.402 V') 255, G = (Y' - 0.3441 U' - 0.7141 V') 255, B = (Y' + 1.772 U') 255,
    // truncated and clamped: e.g. Y 126, Cb 100, Cr 160 gives 179.155, 113.037, 71.600.
    const Case cases[] = {
            {16, 128, 128, 0, 0, 0},        {235, 128, 128, 255, 255, 255}, {126, 100, 160, 179, 113, 71},
            {81, 90, 240, 254, 0, 0},       {200, 50, 60, 105, 255, 56},    {60, 200, 210, 182, 0, 196},
            {145, 54, 34, 0, 255, 0},       {41, 240, 110, 0, 0, 255},      {0, 0, 0, 0, 135, 0},
            {255, 255, 255, 255, 125, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convertOne(c.y, c.cb, c.cr), packPixel(c.r, c.g, c.b, 255))
                << int(c.y) << " " << int(c.cb) << " " << int(c.cr);
    }
    EXPECT_EQ(convertOne(126, 100, 160, 0), packPixel(179, 113, 71, 0)) << "a video with a companion";
}

TEST(VideoColourConversionTest, ChromaIsReadWithThePlanesOwnSubsampling) {
    struct Case {
        const char* name;
        int32_t chromaWidth, chromaHeight, shiftX, shiftY;
    };
    const Case cases[] = {{"4:2:0", 6, 4, 1, 1}, {"4:2:2", 6, 8, 1, 0}, {"4:4:4", 12, 8, 0, 0}};
    for (const Case& c : cases) {
        Planes planes(12, 8, c.chromaWidth, c.chromaHeight);
        // An odd picture at an offset: 5 x 3 at (2, 3).
        planes.picture.x = 2;
        planes.picture.y = 3;
        planes.picture.width = 5;
        planes.picture.height = 3;
        std::vector<uint32_t> pixels(5 * 3 + 1, 0xDEADBEEF);
        video::convertFrame(planes.picture, pixels.data(), 255);
        for (int32_t row = 0; row < 3; ++row) {
            for (int32_t column = 0; column < 5; ++column) {
                const uint8_t y = planes.sample(0, 2 + column, 3 + row);
                const int32_t chromaX = (2 >> c.shiftX) + (column >> c.shiftX);
                const int32_t chromaY = (3 >> c.shiftY) + (row >> c.shiftY);
                EXPECT_EQ(pixels[static_cast<size_t>(row * 5 + column)],
                          convertOne(y, planes.sample(1, chromaX, chromaY), planes.sample(2, chromaX, chromaY)))
                        << c.name << " at " << column << "," << row;
            }
        }
        EXPECT_EQ(pixels.back(), 0xDEADBEEFu) << c.name << ": nothing beyond the picture";
    }
}

TEST(VideoColourConversionTest, AlphaComesFromLumaAndCr) {
    const std::array<uint32_t, 256> table = video::buildAlphaTable();
    for (uint32_t i = 0; i < 256; ++i) {
        ASSERT_EQ(table[i], i << 24);
    }
    struct Case {
        uint8_t y, cr;
        uint32_t alpha;
    };
    // Black is transparent and video white opaque; alpha follows the red term of the colour.
    const Case cases[] = {{16, 128, 0}, {235, 128, 255}, {126, 160, 179}, {0, 128, 0}, {255, 255, 255}};
    for (const Case& c : cases) {
        Planes planes(2, 2, 1, 1);
        std::array<uint8_t, 4> luma{c.y, c.y, c.y, c.y};
        uint8_t cb = 77;
        uint8_t cr = c.cr;
        planes.picture.planes[0] = {luma.data(), 2, 2, 2};
        planes.picture.planes[1] = {&cb, 1, 1, 1};
        planes.picture.planes[2] = {&cr, 1, 1, 1};
        std::array<uint32_t, 4> pixels{};
        video::convertAlpha(planes.picture, pixels.data(), table);
        for (const uint32_t pixel : pixels) {
            EXPECT_EQ(pixel, c.alpha << 24) << int(c.y) << " " << int(c.cr);
        }
    }
}
