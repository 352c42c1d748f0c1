#pragma once

#include <cstdint>

#include "platform/d3d/D3DValues.h"

// What the device knows of each format: its size, whether it has alpha, and how its pixels turn
// into 32-bit colours (alpha in bits 24-31, red 16-23, green 8-15, blue 0-7) and back.
//
// Widening repeats the top bits into the low ones (5 bits 0x1F become 255), so white stays white
// and a pixel read and written again is unchanged; narrowing drops the low bits. Formats without
// alpha read as opaque; the unused bits of the X formats are written as 0.
namespace platform::d3d {

struct PixelFormatInfo {
    Format format = Format::unknown;
    const char* name = "";
    int32_t bytesPerPixel = 0;
    bool hasAlpha = false;
    bool isDepth = false;
};

// The record of a format, or null for formats this device does not know.
const PixelFormatInfo* findPixelFormat(Format format);

bool isColorFormat(Format format);
bool isDepthFormat(Format format);
// The largest side of any surface, so that every byte count fits comfortably.
inline constexpr uint32_t kMaxSurfaceSide = 16384;
// Bytes from one row to the next: whole rows of 4 bytes.
uint32_t rowPitch(Format format, uint32_t width);
// The bytes a surface of that size takes (pitch times height), 0 for an unknown format.
uint64_t surfaceBytes(Format format, uint32_t width, uint32_t height);

uint32_t unpackPixel(Format format, const uint8_t* pixel);
void packPixel(Format format, uint32_t color, uint8_t* pixel);
void unpackRow(Format format, const uint8_t* from, uint32_t* to, int32_t count);
void packRow(Format format, const uint32_t* from, uint8_t* to, int32_t count);

// Channel widening and narrowing used by the pixel paths.
constexpr uint32_t widen5(uint32_t v) {
    return (v << 3) | (v >> 2);
}
constexpr uint32_t widen6(uint32_t v) {
    return (v << 2) | (v >> 4);
}
constexpr uint32_t widen4(uint32_t v) {
    return v * 17;
}

}  // namespace platform::d3d
