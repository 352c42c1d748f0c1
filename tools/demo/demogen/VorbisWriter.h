#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Ogg Vorbis encoding for the demo content's sounds and music and for test inputs.
namespace demogen {

struct VorbisSettings {
    int channels = 2;
    int rate = 44100;
    // libvorbisenc's variable-bitrate quality, -0.1 (smallest) to 1.0 (best).
    float quality = 0.4f;
    // The logical stream's serial number; files made with the same inputs are the same bytes.
    int serial = 1;
};

// Encodes interleaved 16-bit samples (left first) into a complete Ogg Vorbis file. Empty when
// the settings are refused or samples is not a whole number of frames.
std::vector<uint8_t> encodeVorbis(std::span<const int16_t> samples, const VorbisSettings& settings);

}  // namespace demogen
