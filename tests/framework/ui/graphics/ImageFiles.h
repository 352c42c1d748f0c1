#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small picture files made with the formats' own encoders (libpng, libjpeg, libwebp), for the
// image tests. Pixels are words with red in the low byte and alpha in the high one.
std::string pngFile(int32_t width, int32_t height, const std::vector<uint32_t>& pixels);
std::string webpFile(int32_t width, int32_t height, const std::vector<uint32_t>& pixels);
// Opaque grey JPEG of one level.
std::string jpegFile(int32_t width, int32_t height, uint8_t level);
