/*
 * Builds WAV and Ogg Vorbis files in memory as starting inputs, varying chunk order, sample width,
 * channel count and length.
 */
#include "fixtures/SoundFixtures.h"
#include "support/FuzzSeeds.h"

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace

std::vector<FuzzSeed> makeFuzzSeeds() {
    using namespace fixtures;
    const std::string data = sampleBytes(rampSamples(64, 2));
    const std::string format = waveFormatChunk(2, 22050, 16);
    // "data-first.wav" puts the format chunk after the data it describes, with a LIST chunk
    // between them whose 3-byte body has an odd length, for which RIFF calls for a pad byte.
    return {
            {"plain.wav", bytesOf(waveFile(2, 22050, 16, data))},
            {"data-first.wav", bytesOf(waveFile(waveChunk("data", data) + waveChunk("LIST", "odd") + format))},
            {"mono8.wav", bytesOf(waveFile(1, 8000, 8, std::string(100, '\x90')))},
            {"short.ogg", bytesOf(vorbisFile(sineSamples(2000, 1, 22050, 440.0), 1, 22050))},
            {"stereo.ogg", bytesOf(vorbisFile(sineSamples(20000, 2, 44100, 220.0), 2, 44100))},
    };
}
