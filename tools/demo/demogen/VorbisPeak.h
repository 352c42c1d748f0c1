#pragma once

#include <cstdint>
#include <optional>
#include <span>

// What lossy encoding left of a sound's level.
namespace demogen {

// The loudest sample a decoder gives back from a complete Ogg Vorbis file, as a fraction of full
// scale; none when the file does not decode.
std::optional<double> decodedPeak(std::span<const uint8_t> file);

}  // namespace demogen
