#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/d3d9/KD3D9Formats.h"
#include "engine/render/d3d9/KD3D9Pixels.h"

using platform::d3d::Format;

// Colours outside 0..1 are clamped before packing: 1.5 red stays red instead of carrying into the
// alpha bits, and NaN counts as 0.
TEST(KD3D9Pixels, PacksClampedColours) {
    EXPECT_EQ(KD3D9Pixels::packColor(1, 0.5f, 0, 1), 0xFFFF7F00u);
    EXPECT_EQ(KD3D9Pixels::packColor(1.5f, 0, 0, 0), 0x00FF0000u);
    EXPECT_EQ(KD3D9Pixels::packColor(-1, 2, std::numeric_limits<float>::quiet_NaN(), 0.2f), 0x3300FF00u);
    EXPECT_EQ(KD3D9Pixels::packColor(std::numeric_limits<float>::infinity(), 0, 0, 1), 0xFFFF0000u);
}

// Each of the seven formats keeps the top bits of each channel of a picture word (red low).
TEST(KD3D9Pixels, WritesTexelsOfEveryFormat) {
    const uint32_t word = 0x80'40'C0'F8u;  // alpha 0x80, blue 0x40, green 0xC0, red 0xF8
    struct Case {
        Format format;
        std::array<uint8_t, 4> bytes;
    };
    const Case cases[] = {
            {Format::a8r8g8b8, {0x40, 0xC0, 0xF8, 0x80}}, {Format::x8r8g8b8, {0x40, 0xC0, 0xF8, 0x80}},
            {Format::r8g8b8, {0x40, 0xC0, 0xF8, 0}},      {Format::r5g6b5, {0x08, 0xFE, 0, 0}},  // 11111 110000 01000
            {Format::x1r5g5b5, {0x08, 0x7F, 0, 0}},       {Format::a1r5g5b5, {0x08, 0xFF, 0, 0}},
            {Format::a4r4g4b4, {0xC4, 0x8F, 0, 0}},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 4> texel{};
        KD3D9Pixels::writeTexel(c.format, word, texel.data());
        EXPECT_EQ(texel, c.bytes) << static_cast<int32_t>(c.format);
        EXPECT_GT(KD3D9Pixels::texelBytes(c.format), 0);
    }
    EXPECT_EQ(KD3D9Pixels::texelBytes(Format::d16), 0);
}

// A row of words lands as the same texels, one after the other, as writeTexel writes each, in
// every format, for rows long and short (the 32-bit formats take a row loop of their own).
TEST(KD3D9Pixels, WritesRowsAsTexelByTexel) {
    std::vector<uint32_t> words;
    uint32_t state = 99;
    for (int32_t i = 0; i < 37; ++i) {
        state = state * 1664525u + 1013904223u;
        words.push_back(state);
    }
    for (const Format format : {Format::a8r8g8b8, Format::x8r8g8b8, Format::r8g8b8, Format::r5g6b5, Format::x1r5g5b5,
                                Format::a1r5g5b5, Format::a4r4g4b4}) {
        const auto bytes = static_cast<size_t>(KD3D9Pixels::texelBytes(format));
        for (const size_t count : {size_t{1}, size_t{3}, size_t{8}, words.size()}) {
            std::vector<uint8_t> row(count * bytes + 4, 0xEE);
            std::vector<uint8_t> expected(count * bytes + 4, 0xEE);
            KD3D9Pixels::writeRow(format, words.data(), static_cast<int32_t>(count), row.data());
            for (size_t x = 0; x < count; ++x) {
                KD3D9Pixels::writeTexel(format, words[x], expected.data() + x * bytes);
            }
            EXPECT_EQ(row, expected) << static_cast<int32_t>(format) << ", " << count << " texels";
        }
    }
}

// The capture shifts 16-bit channels up without filling the low bits; R8G8B8 is read as three
// bytes; the alpha is always opaque.
TEST(KD3D9Pixels, ReadsCapturedPixels) {
    struct Case {
        Format format;
        std::array<uint8_t, 4> bytes;
        uint32_t expected;
    };
    const Case cases[] = {
            {Format::r5g6b5, {0x00, 0xF8, 0, 0}, 0xFF0000F8u},
            {Format::r5g6b5, {0xE0, 0x07, 0, 0}, 0xFF00FC00u},
            {Format::x1r5g5b5, {0x1F, 0x7C, 0, 0}, 0xFFF800F8u},
            {Format::a1r5g5b5, {0xE0, 0x03, 0, 0}, 0xFF00F800u},
            {Format::x8r8g8b8, {0x30, 0x20, 0x10, 0x00}, 0xFF302010u},
            {Format::a8r8g8b8, {0x30, 0x20, 0x10, 0x7F}, 0xFF302010u},
            {Format::r8g8b8, {0x30, 0x20, 0x10, 0xEE}, 0xFF302010u},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(KD3D9Pixels::isCaptureFormat(c.format));
        EXPECT_EQ(KD3D9Pixels::readCapturePixel(c.format, c.bytes.data()), c.expected)
                << static_cast<int32_t>(c.format);
    }
    EXPECT_FALSE(KD3D9Pixels::isCaptureFormat(Format::a4r4g4b4));
}

// The format of a picture from its options and what the device takes.
TEST(KD3D9Formats, ChoosesThePictureFormat) {
    KD3D9Formats::Support all;
    all.flags.fill(true);
    KD3D9Formats::Support none;
    KD3D9Formats::Support without24 = all;
    without24.set(Format::r8g8b8, false);
    struct Case {
        bool hiQuality;
        bool useAlpha;
        bool binaryAlpha;
        const KD3D9Formats::Support& support;
        Format expected;
    };
    const Case cases[] = {
            {false, false, false, all, Format::r5g6b5},        {false, false, false, none, Format::x1r5g5b5},
            {false, true, false, all, Format::a4r4g4b4},       {false, true, true, all, Format::a1r5g5b5},
            {false, true, true, none, Format::a4r4g4b4},       {true, false, false, all, Format::r8g8b8},
            {true, false, false, without24, Format::x8r8g8b8}, {true, false, false, none, Format::x1r5g5b5},
            {true, true, false, all, Format::a8r8g8b8},        {true, true, true, none, Format::a4r4g4b4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KD3D9Formats::choose(c.hiQuality, c.useAlpha, c.binaryAlpha, c.support), c.expected)
                << c.hiQuality << c.useAlpha << c.binaryAlpha;
    }
    EXPECT_STREQ(KD3D9Formats::getName(Format::a4r4g4b4), "A4R4G4B4");
    EXPECT_EQ(KD3D9Formats::indexOf(Format::d16), -1);
    EXPECT_EQ(KD3D9Formats::colorDepthOf(Format::x8r8g8b8), 32);
    EXPECT_EQ(KD3D9Formats::colorDepthOf(Format::a8r8g8b8), 16);
}
