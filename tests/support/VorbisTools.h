#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Ogg Vorbis files written and read by the command-line tools of vorbis-tools, for testing our
// decoding on another tool's files and against another tool's decoding.
namespace fixtures {

// The samples (interleaved 16-bit) encoded by oggenc with the given stream serial number; none
// when oggenc fails.
std::optional<std::string> oggencFile(const std::vector<int16_t>& samples, int channels, int rate, int serial);
// Files joined end to end by cat, as a chained Ogg file is made; none when cat fails.
std::optional<std::string> catFiles(const std::vector<std::string>& files);
// What oggdec decodes from the file, as interleaved 16-bit samples; none when oggdec refuses it.
std::optional<std::vector<int16_t>> oggdecSamples(const std::string& file);

}  // namespace fixtures
