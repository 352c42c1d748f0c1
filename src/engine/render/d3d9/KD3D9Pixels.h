#pragma once

#include <cstdint>

#include "platform/d3d/D3DValues.h"

// The pixel words of the Direct3D 9 back end. Picture words hold red in bits 0-7, green 8-15, blue
// 16-23 and alpha 24-31 (KImageBuffer's order); device colours (D3DCOLOR) hold alpha in bits 24-31,
// red 16-23, green 8-15 and blue 0-7.
class KD3D9Pixels {
public:
    // Each channel clamped to 0..1 (NaN counts as 0) before it is scaled by 255 and truncated, so
    // no channel spills into its neighbour.
    static uint32_t packColor(float r, float g, float b, float a);

    // Bytes per texel of one of the seven texture formats; 0 for any other format.
    static int32_t texelBytes(platform::d3d::Format format);
    // One picture word as a texel of the format, the high bits of each channel kept:
    // A8R8G8B8 and X8R8G8B8 take the whole word (X8R8G8B8 keeps the alpha byte too), R8G8B8 the
    // bytes blue, green, red, and the 16-bit formats the top 5, 6 or 4 bits of each channel.
    static void writeTexel(platform::d3d::Format format, uint32_t word, uint8_t* texel);
    // count words as consecutive texels of the format, as writeTexel writes each.
    static void writeRow(platform::d3d::Format format, const uint32_t* words, int32_t count, uint8_t* texels);

    // Whether a back buffer of the format can be captured (R8G8B8 to X1R5G5B5 and A1R5G5B5).
    static bool isCaptureFormat(platform::d3d::Format format);
    // One back-buffer pixel of a capture format as an opaque picture word; 16-bit channels are
    // shifted up without filling the low bits (0xF800 in R5G6B5 is red 248).
    static uint32_t readCapturePixel(platform::d3d::Format format, const uint8_t* pixel);
};
