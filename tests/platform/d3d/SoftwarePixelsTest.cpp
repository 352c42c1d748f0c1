#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d/PixelFormat.h"
#include "platform/d3d/raster/SpanWriter.h"

namespace software_pixels_test {

using namespace platform::d3d;

// Every 16-bit pixel widened and narrowed again is the pixel it was (the X format's unused bit
// comes back 0), so reading and writing a 16-bit target never drifts.
TEST(SoftwarePixels, SixteenBitPixelsSurviveWideningAndNarrowing) {
    for (const Format format : {Format::r5g6b5, Format::x1r5g5b5, Format::a1r5g5b5, Format::a4r4g4b4}) {
        for (uint32_t value = 0; value < 65536; ++value) {
            const uint8_t in[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
            uint8_t out[2] = {};
            packPixel(format, unpackPixel(format, in), out);
            const uint32_t kept = format == Format::x1r5g5b5 ? value & 0x7FFF : value;
            ASSERT_EQ(out[0] | (out[1] << 8), kept) << findPixelFormat(format)->name;
        }
    }
}

TEST(SoftwarePixels, WideningRepeatsTheTopBits) {
    const uint8_t white565[2] = {0xFF, 0xFF};
    EXPECT_EQ(unpackPixel(Format::r5g6b5, white565), 0xFFFFFFFFu);
    const uint8_t red[2] = {0x00, 0xF8};
    EXPECT_EQ(unpackPixel(Format::r5g6b5, red), 0xFFFF0000u);
    const uint8_t half[2] = {0x10, 0x84};  // r 16, g 32, b 16
    EXPECT_EQ(unpackPixel(Format::r5g6b5, half), 0xFF848284u);
    const uint8_t transparent[2] = {0xFF, 0x7F};
    EXPECT_EQ(unpackPixel(Format::a1r5g5b5, transparent), 0x00FFFFFFu);
    EXPECT_EQ(unpackPixel(Format::x1r5g5b5, transparent), 0xFFFFFFFFu);
    const uint8_t bgr[3] = {0x30, 0x20, 0x10};
    EXPECT_EQ(unpackPixel(Format::r8g8b8, bgr), 0xFF102030u);
    const uint8_t x8[4] = {0x30, 0x20, 0x10, 0x00};
    EXPECT_EQ(unpackPixel(Format::x8r8g8b8, x8), 0xFF102030u);
    EXPECT_EQ(rowPitch(Format::r8g8b8, 5), 16u);
    EXPECT_EQ(rowPitch(Format::r5g6b5, 3), 8u);
    EXPECT_EQ(surfaceBytes(Format::a8r8g8b8, 3, 2), 24u);
}

// The fast paths of 32-bit targets (plain alpha blending, additive blending) give what the
// general blend gives, for every alpha and destination value and a spread of source values.
TEST(SoftwarePixels, FastBlendPathsMatchTheGeneralBlend) {
    const std::array<uint32_t, 18> sources{0,   1,   2,   17,  63,  64,  100, 126, 127,
                                           128, 129, 180, 200, 230, 253, 254, 255, 77};
    std::vector<uint32_t> colors(256);
    std::vector<uint32_t> targets(256);
    for (const Blend destination : {Blend::invSrcAlpha, Blend::one}) {
        SpanWriter writer;
        writer.configure(Format::a8r8g8b8, true, Blend::srcAlpha, destination);
        for (uint32_t alpha = 0; alpha < 256; ++alpha) {
            for (const uint32_t source : sources) {
                for (uint32_t d = 0; d < 256; ++d) {
                    colors[d] = (alpha << 24) | (source << 16) | ((255 - source) << 8) | (source ^ 0x5A);
                    targets[d] = ((255 - d) << 24) | (d << 16) | ((d * 7) & 0xFF) << 8 | (255 - d);
                }
                const std::vector<uint32_t> before = targets;
                writer.write(colors.data(), nullptr, 256, reinterpret_cast<uint8_t*>(targets.data()));
                for (uint32_t d = 0; d < 256; ++d) {
                    ASSERT_EQ(targets[d], blendPixel(Blend::srcAlpha, destination, colors[d], before[d]))
                            << "alpha " << alpha << " source " << source << " destination " << d;
                }
            }
        }
    }
}

// Rows of every length around the block sizes (eight, four, then one pixel at a time), whose
// blocks mix transparent, opaque and translucent sources, blend as the general blend does, on
// targets with alpha and without (whose top byte is kept 0 and reads as opaque).
TEST(SoftwarePixels, AlphaBlendedRowsOfMixedBlocksMatchTheGeneralBlend) {
    uint32_t state = 2024;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state;
    };
    for (const Format format : {Format::a8r8g8b8, Format::x8r8g8b8}) {
        const uint32_t keep = format == Format::x8r8g8b8 ? 0x00FFFFFFu : 0xFFFFFFFFu;
        const uint32_t readAlpha = format == Format::x8r8g8b8 ? 0xFF000000u : 0;
        SpanWriter writer;
        writer.configure(format, true, Blend::srcAlpha, Blend::invSrcAlpha);
        for (int32_t count = 1; count <= 40; ++count) {
            for (int32_t round = 0; round < 8; ++round) {
                std::vector<uint32_t> colors(static_cast<size_t>(count));
                std::vector<uint32_t> targets(static_cast<size_t>(count));
                for (int32_t i = 0; i < count; ++i) {
                    // Whole blocks of one kind in some rounds, every kind mixed in others.
                    const uint32_t kind = round < 3 ? static_cast<uint32_t>(round) : next() % 3;
                    const uint32_t alpha = kind == 0 ? 0u : (kind == 1 ? 255u : 1 + next() % 254);
                    colors[static_cast<size_t>(i)] = alpha << 24 | (next() & 0x00FFFFFFu);
                    targets[static_cast<size_t>(i)] = next() & keep;
                }
                const std::vector<uint32_t> before = targets;
                writer.write(colors.data(), nullptr, count, reinterpret_cast<uint8_t*>(targets.data()));
                for (int32_t i = 0; i < count; ++i) {
                    const auto slot = static_cast<size_t>(i);
                    const uint32_t expected = (colors[slot] >> 24) == 0
                                                      ? before[slot]
                                                      : blendPixel(Blend::srcAlpha, Blend::invSrcAlpha, colors[slot],
                                                                   before[slot] | readAlpha) &
                                                                keep;
                    ASSERT_EQ(targets[slot], expected) << findPixelFormat(format)->name << ", " << count
                                                       << " pixels, round " << round << ", pixel " << i;
                }
            }
        }
    }
}

// Texels copied straight onto a row land as the row of their colours (each texel or-ed with the
// texture's alpha) would be written, on targets with alpha and without; only writers that replace
// 32-bit pixels copy.
TEST(SoftwarePixels, CopiedTexelsLandAsTheirWrittenRowWould) {
    struct Case {
        Format format;
        bool blend;
        Blend source;
        Blend destination;
        bool copies;
    };
    const std::array<Case, 6> cases{{
            {Format::a8r8g8b8, false, Blend::srcAlpha, Blend::invSrcAlpha, true},
            {Format::x8r8g8b8, false, Blend::srcAlpha, Blend::invSrcAlpha, true},
            {Format::a8r8g8b8, true, Blend::one, Blend::zero, true},
            {Format::x8r8g8b8, true, Blend::one, Blend::zero, true},
            {Format::a8r8g8b8, true, Blend::srcAlpha, Blend::invSrcAlpha, false},
            {Format::r5g6b5, false, Blend::one, Blend::zero, false},
    }};
    std::vector<uint32_t> texels(37);
    for (size_t i = 0; i < texels.size(); ++i) {
        texels[i] = static_cast<uint32_t>(i * 0x9E3779B9u);
    }
    for (const Case& c : cases) {
        SpanWriter writer;
        writer.configure(c.format, c.blend, c.source, c.destination);
        ASSERT_EQ(writer.copies(), c.copies) << findPixelFormat(c.format)->name;
        if (!c.copies) {
            continue;
        }
        for (const uint32_t alphaOr : {0u, 0xFF000000u}) {
            std::vector<uint32_t> colors(texels.size());
            for (size_t i = 0; i < texels.size(); ++i) {
                colors[i] = texels[i] | alphaOr;
            }
            std::vector<uint32_t> written(texels.size(), 0x12345678u);
            std::vector<uint32_t> copied = written;
            const auto count = static_cast<int32_t>(texels.size());
            writer.write(colors.data(), nullptr, count, reinterpret_cast<uint8_t*>(written.data()));
            writer.copyTexels(texels.data(), alphaOr, count, reinterpret_cast<uint8_t*>(copied.data()));
            EXPECT_EQ(copied, written) << findPixelFormat(c.format)->name << ", alpha or " << alphaOr;
        }
    }
}

}  // namespace software_pixels_test
