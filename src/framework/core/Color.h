#pragma once

#include <cstdint>

namespace Lark {

// Red, green and blue of a colour without alpha, as colour tables list them.
struct ColorRGB {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
};

// A colour of four components, 0 to 255 by convention; nothing clamps them. Packed colours are
// 0xAARRGGBB.
class Color {
public:
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    int32_t alpha = 255;

    static const Color Black;
    static const Color White;

    // Opaque black.
    constexpr Color() = default;
    // A packed colour whose top byte is 0 is opaque: 0xFF8000 is (255, 128, 0, 255).
    constexpr Color(int packed) : Color(packed, Byte(packed, 24) == 0 ? 255 : Byte(packed, 24)) {}
    // The packed colour's top byte is ignored.
    constexpr Color(int packedRGB, int alpha)
        : red(Byte(packedRGB, 16)), green(Byte(packedRGB, 8)), blue(Byte(packedRGB, 0)), alpha(alpha) {}
    constexpr Color(int red, int green, int blue) : red(red), green(green), blue(blue) {}
    constexpr Color(int red, int green, int blue, int alpha) : red(red), green(green), blue(blue), alpha(alpha) {}
    constexpr Color(const ColorRGB& rgb) : red(rgb.red), green(rgb.green), blue(rgb.blue) {}

    // 0xAARRGGBB for components in range; components out of range spill into their neighbours.
    int ToPacked() const;

    bool operator==(const Color& other) const = default;

private:
    static constexpr int32_t Byte(int packed, int shift) {
        return static_cast<int32_t>((static_cast<uint32_t>(packed) >> shift) & 0xFFu);
    }
};

}  // namespace Lark
