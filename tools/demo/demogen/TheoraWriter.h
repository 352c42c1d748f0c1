#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "demo/demogen/VorbisWriter.h"

// Ogg Theora encoding, with optional Vorbis sound, for the demo content's video and for test
// inputs.
namespace demogen {

enum class ChromaSampling { yuv420, yuv422, yuv444 };

struct TheoraSettings {
    // The coded frame: multiples of 16, at most 1048560 each.
    uint32_t frameWidth = 64;
    uint32_t frameHeight = 48;
    // The picture shown, inside the coded frame; a width or height of 0 takes the frame's.
    uint32_t pictureWidth = 0;
    uint32_t pictureHeight = 0;
    uint32_t pictureX = 0;
    uint32_t pictureY = 0;
    uint32_t fpsNumerator = 25;
    uint32_t fpsDenominator = 1;
    ChromaSampling sampling = ChromaSampling::yuv420;
    // libtheoraenc's quality, 0 (smallest) to 63 (best).
    int quality = 63;
    // A key frame at least this often.
    uint32_t keyframeInterval = 16;
    // The logical stream's serial number; it differs from the Vorbis stream's.
    int serial = 2;
};

// The three planes of one frame at the coded size, rows top first without padding; the chroma
// planes are subsampled as the settings say.
struct TheoraFrame {
    std::vector<uint8_t> y;
    std::vector<uint8_t> cb;
    std::vector<uint8_t> cr;
};

// Width and height of a chroma plane for the settings.
uint32_t chromaWidth(const TheoraSettings& settings);
uint32_t chromaHeight(const TheoraSettings& settings);

// A frame of one colour.
TheoraFrame solidFrame(const TheoraSettings& settings, uint8_t y, uint8_t cb, uint8_t cr);

// Encodes the frames into a complete Ogg Theora file. Empty when the settings are refused or a
// frame's planes have the wrong sizes.
std::vector<uint8_t> encodeTheora(std::span<const TheoraFrame> frames, const TheoraSettings& settings);

// The same with a Vorbis stream of the samples (interleaved 16-bit, left first) beside the video:
// both streams' first pages, then their other header pages, then the data pages of both in the
// order of their end times.
std::vector<uint8_t> encodeTheoraWithSound(std::span<const TheoraFrame> frames, const TheoraSettings& settings,
                                           std::span<const int16_t> samples, const VorbisSettings& sound);

}  // namespace demogen
