#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Contrast as WCAG 2 defines it, between colour words with red in the low byte: the ratio of the
// lighter colour's relative luminance plus 0.05 to the darker one's, from 1 to 21.
namespace wcag {

// Text wants this ratio against what lies behind it, large text (24 pixels and more) the lower one.
constexpr double kTextContrast = 4.5;
constexpr double kLargeTextContrast = 3.0;
constexpr int32_t kLargeTextPixels = 24;

inline double LinearChannel(uint32_t word, int32_t shift) {
    const double c = static_cast<double>((word >> shift) & 0xFFu) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double RelativeLuminance(uint32_t word) {
    return 0.2126 * LinearChannel(word, 0) + 0.7152 * LinearChannel(word, 8) + 0.0722 * LinearChannel(word, 16);
}

inline double ContrastRatio(uint32_t first, uint32_t second) {
    const double a = RelativeLuminance(first) + 0.05;
    const double b = RelativeLuminance(second) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

// The same for colours written 0xRRGGBB.
inline double ContrastRatioOfRgb(uint32_t first, uint32_t second) {
    const auto word = [](uint32_t rgb) {
        return (rgb >> 16 & 0xFFu) | (rgb & 0xFF00u) | (rgb & 0xFFu) << 16;
    };
    return ContrastRatio(word(first), word(second));
}

}  // namespace wcag
