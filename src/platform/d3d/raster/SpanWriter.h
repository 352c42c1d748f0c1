#pragma once

#include <cstdint>

#include "platform/d3d/D3DValues.h"

namespace platform::d3d {

// Channel factor of a blend (0 to 255) for one channel: channel 3 is alpha, 0 to 2 blue, green,
// red. The destination reads as opaque when its format has no alpha.
uint32_t blendFactor(Blend factor, uint32_t channel, uint32_t source, uint32_t destination);
// One pixel blended: each channel min(255, round((s fs + d fd) / 255)).
uint32_t blendPixel(Blend sourceFactor, Blend destinationFactor, uint32_t source, uint32_t destination);

// Writes a row of shaded colours into a render target row: with blending off the colours replace
// the pixels, with it on they are blended with the pixels there; then they are narrowed into the
// target's format. A mask (one byte per pixel, 0 = leave the pixel) may skip pixels.
class SpanWriter {
public:
    void configure(Format target, bool blend, Blend source, Blend destination);

    // colours: count colours; row: the first target pixel.
    void write(const uint32_t* colors, const uint8_t* mask, int32_t count, uint8_t* row) const;

    // Whether colours replace the 32-bit pixels they land on (blending off, or one and zero).
    bool copies() const { return kind == Kind::copy32; }
    // Whether an opaque colour replaces the 32-bit pixel it lands on (a copy, or alpha blending).
    bool replacesUnderOpaque() const { return kind == Kind::copy32 || kind == Kind::alphaBlend32; }
    // Whether a colour of alpha 0 leaves the 32-bit pixel it lands on as it was (alpha blending,
    // additive blending).
    bool keepsUnderTransparent() const { return kind == Kind::alphaBlend32 || kind == Kind::additive32; }
    // What write gives for the colours texels[i] | alphaOr when copies(), or when
    // replacesUnderOpaque() and those colours are opaque, in one pass: no row of colours is built
    // first.
    void copyTexels(const uint32_t* texels, uint32_t alphaOr, int32_t count, uint8_t* row) const;

private:
    enum class Kind { copy32, alphaBlend32, additive32, general32, generalAnyFormat };

    Kind kind = Kind::generalAnyFormat;
    Format format = Format::unknown;
    int32_t bytes = 0;
    bool blending = false;
    Blend sourceFactor = Blend::one;
    Blend destinationFactor = Blend::zero;
    uint32_t keepMask = 0xFFFFFFFFu;  // 0x00FFFFFF for X8R8G8B8: its top byte is written as 0
    uint32_t readAlpha = 0;           // or-ed into target pixels read, 0xFF000000 when it has no alpha
};

}  // namespace platform::d3d
