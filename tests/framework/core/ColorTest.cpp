/*
 * Checks how Lark::Color converts between four separate components and one packed 32-bit value
 * with alpha in the top byte, then red, green and blue. The constructor tests go through
 * ExpectComponents, while the packing test compares whole values and single bytes. Components are
 * held as plain integers and are not limited to 0..255, which affects packing.
 */
#include <gtest/gtest.h>

#include "framework/core/Color.h"

namespace {

void ExpectComponents(const Lark::Color& color, int red, int green, int blue, int alpha) {
    EXPECT_EQ(color.red, red);
    EXPECT_EQ(color.green, green);
    EXPECT_EQ(color.blue, blue);
    EXPECT_EQ(color.alpha, alpha);
}

struct PackedCase {
    uint32_t packed;
    int red, green, blue, alpha;
};

TEST(Color, PackedConstructorTable) {
    // An alpha byte of 0 is read as opaque, so 0x00FF8000 gets alpha 255, while 0x01000000 keeps
    // its alpha of 1. In 0x12345678 the bytes fall out as alpha 0x12, red 0x34, green 0x56 and
    // blue 0x78.
    const PackedCase cases[] = {
            {0x00FF8000u, 255, 128, 0, 255},   {0x80FF8000u, 255, 128, 0, 128}, {0xFF000000u, 0, 0, 0, 255},
            {0x00000000u, 0, 0, 0, 255},       {0x01000000u, 0, 0, 0, 1},       {0x12345678u, 0x34, 0x56, 0x78, 0x12},
            {0xFFFFFFFFu, 255, 255, 255, 255},
    };
    for (const PackedCase& c : cases) {
        ExpectComponents(Lark::Color(static_cast<int>(c.packed)), c.red, c.green, c.blue, c.alpha);
    }
}

TEST(Color, OtherConstructors) {
    ExpectComponents(Lark::Color(), 0, 0, 0, 255);
    // The separate alpha wins: the 0xAB in the packed value is dropped in favour of 7.
    ExpectComponents(Lark::Color(static_cast<int>(0xAB102030u), 7), 0x10, 0x20, 0x30, 7);
    ExpectComponents(Lark::Color(1, 2, 3), 1, 2, 3, 255);
    ExpectComponents(Lark::Color(1, 2, 3, 4), 1, 2, 3, 4);
    // Values outside the byte range are stored as given, with no clamping.
    ExpectComponents(Lark::Color(-1, 300, 3, -4), -1, 300, 3, -4);
    ExpectComponents(Lark::Color(Lark::ColorRGB{9, 8, 7}), 9, 8, 7, 255);
    ExpectComponents(Lark::Color::Black, 0, 0, 0, 255);
    ExpectComponents(Lark::Color::White, 255, 255, 255, 255);
}

TEST(Color, ToPackedTable) {
    // Alpha 0 packs as a zero byte, which the packed constructor would read back as 255, so a
    // fully transparent colour does not survive the round trip. In the spill rows, red 256 shifted
    // by 16 bits lands in the alpha byte, and blue -1 sets all the bits.
    const std::pair<Lark::Color, uint32_t> cases[] = {
            {Lark::Color(255, 128, 0, 128), 0x80FF8000u},
            {Lark::Color(255, 255, 255, 255), 0xFFFFFFFFu},
            {Lark::Color(0, 0, 0, 255), 0xFF000000u},
            {Lark::Color(1, 2, 3, 0), 0x00010203u},
            // Out-of-range components spill into their neighbours.
            {Lark::Color(256, 0, 0, 0), 0x01000000u},
            {Lark::Color(0, 0, -1, 0), 0xFFFFFFFFu},
    };
    for (const auto& [color, packed] : cases) {
        EXPECT_EQ(static_cast<uint32_t>(color.ToPacked()), packed);
    }
    const Lark::Color color(255, 128, 0, 128);
    const auto packed = static_cast<uint32_t>(color.ToPacked());
    EXPECT_EQ(packed >> 24, 128u);
    EXPECT_EQ((packed >> 16) & 0xFF, 255u);
    EXPECT_EQ((packed >> 8) & 0xFF, 128u);
    EXPECT_EQ(packed & 0xFF, 0u);
    // Holds because the alpha is 128 and not 0.
    EXPECT_EQ(Lark::Color(color.ToPacked()), color);
}

TEST(Color, EqualityComparesAllFourComponents) {
    const Lark::Color base(10, 20, 30, 40);
    EXPECT_TRUE(base == Lark::Color(10, 20, 30, 40));
    EXPECT_FALSE(base != Lark::Color(10, 20, 30, 40));
    // Each colour differs from the base in a single component, so a comparison that skipped one
    // would fail here.
    for (const Lark::Color& other : {Lark::Color(11, 20, 30, 40), Lark::Color(10, 21, 30, 40),
                                     Lark::Color(10, 20, 31, 40), Lark::Color(10, 20, 30, 41)}) {
        EXPECT_FALSE(base == other);
        EXPECT_TRUE(base != other);
    }
}

}  // namespace
