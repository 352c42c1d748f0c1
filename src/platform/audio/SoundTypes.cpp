/*
 * Derives the dependent fields of a PCM format and checks whether a format is one the mixer can
 * read.
 */
#include "platform/audio/SoundTypes.h"

namespace platform::audio {

SoundFormat makePcmFormat(uint32_t channels, uint32_t samplesPerSecond, uint32_t bitsPerSample) {
    SoundFormat format;
    format.formatTag = kFormatPcm;
    format.channels = static_cast<uint16_t>(channels);
    format.samplesPerSecond = samplesPerSecond;
    format.bitsPerSample = static_cast<uint16_t>(bitsPerSample);
    // 2 channels of 16 bits give 4 bytes per frame, and at 44100 a byte rate of 176400.
    format.blockAlign = static_cast<uint16_t>(uint64_t{channels} * bitsPerSample / 8);
    format.averageBytesPerSecond = samplesPerSecond * format.blockAlign;
    return format;
}

bool isPlayableFormat(const SoundFormat& format) {
    // The byte rate and extraSize are not checked, so a format differing only there is still
    // accepted.
    return format.formatTag == kFormatPcm && (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
           format.blockAlign == format.channels * format.bitsPerSample / 8 && format.samplesPerSecond >= kRateMin &&
           format.samplesPerSecond <= kRateMax;
}

}  // namespace platform::audio
