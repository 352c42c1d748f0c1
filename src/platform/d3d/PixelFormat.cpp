/*
 * Converts pixels between their stored formats and a common 32-bit word, with alpha in the top
 * byte, then red, green and blue. One table supplies pixel sizes and separates colour from depth
 * formats. The row functions take their step from that table and convert pixel by pixel, except
 * where the stored form already is the common word. A new colour format needs a table entry and a
 * case in both pixel switches.
 */
#include "platform/d3d/PixelFormat.h"

#include <array>
#include <cstring>

namespace platform::d3d {

namespace {

// The number is the bytes per pixel and must match what the pixel functions read and write,
// because rows advance by it. The last flag marks depth formats.
constexpr std::array<PixelFormatInfo, 13> kFormats{{
        {Format::r8g8b8, "R8G8B8", 3, false, false},
        {Format::a8r8g8b8, "A8R8G8B8", 4, true, false},
        {Format::x8r8g8b8, "X8R8G8B8", 4, false, false},
        {Format::r5g6b5, "R5G6B5", 2, false, false},
        {Format::x1r5g5b5, "X1R5G5B5", 2, false, false},
        {Format::a1r5g5b5, "A1R5G5B5", 2, true, false},
        {Format::a4r4g4b4, "A4R4G4B4", 2, true, false},
        {Format::d16, "D16", 2, false, true},
        {Format::d15s1, "D15S1", 2, false, true},
        {Format::d24x8, "D24X8", 4, false, true},
        {Format::d32, "D32", 4, false, true},
        {Format::d24s8, "D24S8", 4, false, true},
        {Format::d24x4s4, "D24X4S4", 4, false, true},
}};

// Puts the low byte first, so bytes 0x34, 0x12 read as 0x1234; going byte by byte also needs no
// alignment.
uint32_t read16(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8);
}

void write16(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

uint32_t read32(const uint8_t* at) {
    uint32_t value;
    // Copied rather than read through a cast pointer, because a pixel's address need not be
    // aligned for a 32-bit word.
    std::memcpy(&value, at, 4);
    return value;
}

void write32(uint8_t* at, uint32_t value) {
    std::memcpy(at, &value, 4);
}

}  // namespace

// Returns null for a format not in the table, so callers must test. The pointer refers to the
// constant table and stays valid.
const PixelFormatInfo* findPixelFormat(Format format) {
    for (const PixelFormatInfo& info : kFormats) {
        if (info.format == format) {
            return &info;
        }
    }
    return nullptr;
}

bool isColorFormat(Format format) {
    const PixelFormatInfo* const info = findPixelFormat(format);
    return info != nullptr && !info->isDepth;
}

// Not the opposite of isColorFormat: a format missing from the table is neither.
bool isDepthFormat(Format format) {
    const PixelFormatInfo* const info = findPixelFormat(format);
    return info != nullptr && info->isDepth;
}

uint32_t rowPitch(Format format, uint32_t width) {
    const PixelFormatInfo* const info = findPixelFormat(format);
    if (info == nullptr) {
        return 0;
    }
    // Rounds the row up to a multiple of 4 bytes: 5 pixels of r8g8b8 take 15 bytes and get a pitch
    // of 16.
    return (width * static_cast<uint32_t>(info->bytesPerPixel) + 3) & ~3u;
}

uint64_t surfaceBytes(Format format, uint32_t width, uint32_t height) {
    // Widened before multiplying, so that the product is formed in 64 bits.
    return uint64_t{rowPitch(format, width)} * height;
}

uint32_t unpackPixel(Format format, const uint8_t* pixel) {
    switch (format) {
        case Format::a8r8g8b8:
            return read32(pixel);
        case Format::x8r8g8b8:
            // The unused top byte may hold anything, so it is forced to opaque.
            return read32(pixel) | 0xFF000000u;
        case Format::r8g8b8:
            return 0xFF000000u | (static_cast<uint32_t>(pixel[2]) << 16) | (static_cast<uint32_t>(pixel[1]) << 8) |
                   pixel[0];
        case Format::r5g6b5: {
            const uint32_t p = read16(pixel);
            return 0xFF000000u | (widen5(p >> 11) << 16) | (widen6((p >> 5) & 63) << 8) | widen5(p & 31);
        }
        case Format::x1r5g5b5:
        case Format::a1r5g5b5: {
            const uint32_t p = read16(pixel);
            // The top bit counts only for a1r5g5b5, giving alpha 255 or 0; x1r5g5b5 is opaque
            // whatever that bit holds.
            const uint32_t alpha = format == Format::x1r5g5b5 || (p & 0x8000) != 0 ? 0xFF000000u : 0;
            return alpha | (widen5((p >> 10) & 31) << 16) | (widen5((p >> 5) & 31) << 8) | widen5(p & 31);
        }
        case Format::a4r4g4b4: {
            const uint32_t p = read16(pixel);
            return (widen4(p >> 12) << 24) | (widen4((p >> 8) & 15) << 16) | (widen4((p >> 4) & 15) << 8) |
                   widen4(p & 15);
        }
        // Depth and unknown formats give 0 without reading the pixel.
        default:
            return 0;
    }
}

// Narrowing drops the low bits without rounding: red 0x87 stored in five bits becomes 16. Formats
// without a case leave the destination untouched.
void packPixel(Format format, uint32_t color, uint8_t* pixel) {
    const uint32_t a = color >> 24;
    const uint32_t r = (color >> 16) & 0xFF;
    const uint32_t g = (color >> 8) & 0xFF;
    const uint32_t b = color & 0xFF;
    switch (format) {
        case Format::a8r8g8b8:
            write32(pixel, color);
            break;
        case Format::x8r8g8b8:
            write32(pixel, color & 0x00FFFFFFu);
            break;
        case Format::r8g8b8:
            pixel[0] = static_cast<uint8_t>(b);
            pixel[1] = static_cast<uint8_t>(g);
            pixel[2] = static_cast<uint8_t>(r);
            break;
        case Format::r5g6b5:
            write16(pixel, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
            break;
        case Format::x1r5g5b5:
            write16(pixel, ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
            break;
        case Format::a1r5g5b5:
            // One bit of alpha remains, so 127 is stored as 0 and 128 as 1.
            write16(pixel, ((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
            break;
        case Format::a4r4g4b4:
            write16(pixel, ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
            break;
        default:
            break;
    }
}

void unpackRow(Format format, const uint8_t* from, uint32_t* to, int32_t count) {
    // This format already is the common word, so the whole row is copied at once.
    if (format == Format::a8r8g8b8) {
        std::memcpy(to, from, static_cast<size_t>(count) * 4);
        return;
    }
    const PixelFormatInfo* const info = findPixelFormat(format);
    // The step of 0 for an unknown format is harmless to the loop: unpackPixel reads nothing then
    // and the output is filled with zeros.
    const int32_t step = info != nullptr ? info->bytesPerPixel : 0;
    for (int32_t i = 0; i < count; ++i) {
        to[i] = unpackPixel(format, from + i * step);
    }
}

void packRow(Format format, const uint32_t* from, uint8_t* to, int32_t count) {
    if (format == Format::a8r8g8b8) {
        std::memcpy(to, from, static_cast<size_t>(count) * 4);
        return;
    }
    const PixelFormatInfo* const info = findPixelFormat(format);
    // For an unknown format packPixel writes nothing, so the destination row keeps its contents.
    const int32_t step = info != nullptr ? info->bytesPerPixel : 0;
    for (int32_t i = 0; i < count; ++i) {
        packPixel(format, from[i], to + i * step);
    }
}

}  // namespace platform::d3d
