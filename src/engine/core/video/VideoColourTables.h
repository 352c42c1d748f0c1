#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Integer tables that give the video colour conversion's bytes (VideoColourConversion.h) without
// floating point: each channel of a pixel is
//
//     clamp((lumaStep * Y + chroma term) >> kFractionBits, 0, 255)
//
// where the chroma terms of a sample are crTerms[Cr] + cbTerms[Cb], lane by lane. The tables are
// derived from the formulas once: for every Cr (red), Cb (blue) and (Cb, Cr) pair (green) the
// term is chosen inside the range that reproduces the formula's byte for all 256 luma values, and
// green's pair terms are split into a Cb and a Cr part. A few (Cb, Cr) pairs have no such term
// (the formula's single-precision luma does not step evenly): these are the exceptions, whose
// green bytes are kept per luma value. The mark lane tells them: its bit 2j + 1 is set exactly when
// the sample's pair is exception j (bit 2j of the Cb part plus bit 2j of the Cr part carries).
namespace video {

// The colour of one sample by the conversion's formulas: the definition the tables reproduce.
struct FormulaColour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};
FormulaColour formulaColour(uint8_t y, uint8_t cb, uint8_t cr);

class VideoColourTables {
public:
    static constexpr int32_t kFractionBits = 20;
    // Two mark bits each in a 32-bit lane.
    static constexpr size_t kMaxExceptions = 16;
    static constexpr uint32_t kExceptionBits = 0xAAAAAAAAu;

    // One sample's terms; the lane order lets one 4-lane addition give a pixel's chroma terms.
    struct alignas(16) Terms {
        int32_t red = 0;
        int32_t green = 0;
        int32_t mark = 0;
        int32_t blue = 0;
    };

    struct Exception {
        uint8_t cb = 0;
        uint8_t cr = 0;
        std::array<uint8_t, 256> green{};  // by luma value
    };

    // The tables, built on first use (a few milliseconds); safe from any thread.
    static const VideoColourTables& get();

    int32_t lumaStep = 0;
    std::array<Terms, 256> crTerms{};
    std::array<Terms, 256> cbTerms{};
    // In the order of their mark bits.
    std::vector<Exception> exceptions;

private:
    VideoColourTables();
    void buildRedAndBlue();
    void buildGreen();
    void markExceptions(const std::vector<uint16_t>& pairs);
};

// The index of the exception that a mark lane names (it has a bit of kExceptionBits set).
inline size_t exceptionIndex(uint32_t mark) {
    return static_cast<size_t>(__builtin_ctz(mark & VideoColourTables::kExceptionBits)) / 2;
}

}  // namespace video
