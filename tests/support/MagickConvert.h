#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Image files written by ImageMagick's convert, for testing our codecs on another tool's output.
namespace fixtures {

// A binary PPM picture (P6) of the pixels (red in bits 0-7, green 8-15, blue 16-23; alpha is
// not kept), row by row from the top.
std::string ppmPicture(int32_t width, int32_t height, const std::vector<uint32_t>& pixels);

// Runs `convert input <options> <output>` with the input bytes (a format convert tells by its
// content) and returns what it wrote. The output names the format, e.g. "BMP3:out.bmp"; none when
// convert fails.
std::optional<std::vector<uint8_t>> magickConvert(const std::string& input, const std::string& options,
                                                  const std::string& output);

}  // namespace fixtures
