#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// PNG files of the demo content and of test and benchmark inputs, written by the engine's own
// encoder (8-bit RGBA, or RGB when every pixel is opaque).
namespace demogen {

// A PNG of width x height pixels given as R, G, B, A bytes, row by row from the top. Empty when
// the size does not match the bytes or libpng refuses the picture.
std::vector<uint8_t> encodeRgbaPng(uint32_t width, uint32_t height, std::span<const uint8_t> rgba);

// Writes the bytes to a new file beside the path and renames it over the path, so that a failed
// write leaves no half file. False when the file cannot be written.
bool writeFile(const std::string& path, std::span<const uint8_t> bytes);
bool writeFile(const std::string& path, const std::string& text);

// The same into a folder of the demo content, making the file's folders first. An empty file
// counts as a failure (a generator that made nothing failed). Reports a failure on standard
// error, naming the tool.
bool writeContent(const char* tool, const std::string& path, std::span<const uint8_t> bytes);
bool writeContent(const char* tool, const std::string& path, const std::string& text);

}  // namespace demogen
