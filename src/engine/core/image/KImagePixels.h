#pragma once

#include <cstdint>
#include <memory>

// Limits and helpers shared by the codecs. Every size read from a file passes through
// imagePixelCount before anything is allocated for it.

// The largest image any codec decodes, in pixels.
inline constexpr uint64_t kImageMaxPixels = uint64_t{1} << 28;

// width x height, or -1 when a side is negative or the product is above kImageMaxPixels.
int64_t imagePixelCount(int64_t width, int64_t height);

// A pixel array for the image, or none when the size is refused or memory runs out.
std::unique_ptr<uint32_t[]> allocateImagePixels(int64_t width, int64_t height);

// True when an encoder can read the record: sides not negative, at most kImageMaxPixels, and
// pixels present whenever there is at least one.
bool imageEncodable(int32_t width, int32_t height, const uint32_t* pixels);

constexpr uint32_t packPixel(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
    return red | (green << 8) | (blue << 16) | (alpha << 24);
}

// Little-endian fields of file headers; the caller has checked the bounds.
inline uint16_t readLe16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}
inline uint32_t readLe32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
           (static_cast<uint32_t>(at[3]) << 24);
}
inline void writeLe16(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}
inline void writeLe32(uint8_t* at, uint32_t value) {
    writeLe16(at, value);
    writeLe16(at + 2, value >> 16);
}
