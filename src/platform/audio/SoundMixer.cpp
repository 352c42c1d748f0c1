#include "platform/audio/SoundMixer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace platform::audio {

namespace {

static_assert(std::endian::native == std::endian::little, "16-bit samples are read in machine order");

constexpr uint64_t kUnitStep = uint64_t{1} << 32;
constexpr float kFraction = 1.0f / 4294967296.0f;

// Left and right of one frame as 16-bit levels; 8-bit samples are unsigned around 128 and mono
// goes to both sides.
template <int Bits, int Channels>
inline void readFrame(const uint8_t* bytes, uint32_t index, float& left, float& right) {
    if constexpr (Bits == 16) {
        int16_t samples[Channels];
        std::memcpy(samples, bytes + static_cast<size_t>(index) * Channels * 2, sizeof(samples));
        left = samples[0];
        right = samples[Channels - 1];
    } else {
        const uint8_t* const frame = bytes + static_cast<size_t>(index) * Channels;
        left = static_cast<float>((frame[0] - 128) * 256);
        right = static_cast<float>((frame[Channels - 1] - 128) * 256);
    }
}

template <int Bits, int Channels>
void addRun(const uint8_t* bytes, uint32_t first, uint32_t count, float gainLeft, float gainRight, float* out) {
    for (uint32_t i = 0; i < count; ++i) {
        float left = 0.0f;
        float right = 0.0f;
        readFrame<Bits, Channels>(bytes, first + i, left, right);
        out[2 * i] += left * gainLeft;
        out[2 * i + 1] += right * gainRight;
    }
}

void addRunOfFormat(const SoundVoice& voice, uint32_t first, uint32_t count, float* out) {
    const uint8_t* const bytes = voice.storage->bytes.data();
    const bool stereo = voice.format.channels == 2;
    if (voice.format.bitsPerSample == 16) {
        if (stereo) {
            addRun<16, 2>(bytes, first, count, voice.gainLeft, voice.gainRight, out);
        } else {
            addRun<16, 1>(bytes, first, count, voice.gainLeft, voice.gainRight, out);
        }
    } else if (stereo) {
        addRun<8, 2>(bytes, first, count, voice.gainLeft, voice.gainRight, out);
    } else {
        addRun<8, 1>(bytes, first, count, voice.gainLeft, voice.gainRight, out);
    }
}

void readFrameOfFormat(const SoundVoice& voice, uint32_t index, float& left, float& right) {
    const uint8_t* const bytes = voice.storage->bytes.data();
    const bool stereo = voice.format.channels == 2;
    if (voice.format.bitsPerSample == 16) {
        stereo ? readFrame<16, 2>(bytes, index, left, right) : readFrame<16, 1>(bytes, index, left, right);
    } else {
        stereo ? readFrame<8, 2>(bytes, index, left, right) : readFrame<8, 1>(bytes, index, left, right);
    }
}

float gainOf(int32_t centibels) {
    if (centibels <= kVolumeMin) {
        return 0.0f;
    }
    return static_cast<float>(std::pow(10.0, centibels / 2000.0));
}

// Called when the cursor has reached the end: a looping voice goes on from the start, any other
// stops and rewinds. Returns whether the voice still plays.
bool wrapAtEnd(SoundVoice& voice) {
    const uint64_t end = static_cast<uint64_t>(voice.frames) << 32;
    if (voice.position < end) {
        return true;
    }
    if (voice.looping) {
        voice.position %= end;
        return true;
    }
    voice.playing = false;
    voice.position = 0;
    return false;
}

}  // namespace

SoundMixer::SoundMixer(uint32_t outputRate) : outputRate(outputRate) {
}

void SoundMixer::addVoice(SoundVoice* voice) {
    voices.push_back(voice);
}

void SoundMixer::removeVoice(SoundVoice* voice) {
    voices.erase(std::remove(voices.begin(), voices.end(), voice), voices.end());
}

bool SoundMixer::isPlaying(const SoundStorage& storage) const {
    return std::any_of(voices.begin(), voices.end(),
                       [&](const SoundVoice* voice) { return voice->playing && voice->storage.get() == &storage; });
}

void SoundMixer::setOutputStarted(bool started) {
    const std::lock_guard<std::mutex> lock(mutex);
    outputStarted = started;
}

uint64_t SoundMixer::stepFor(uint32_t rate) const {
    return (static_cast<uint64_t>(rate) << 32) / outputRate;
}

void SoundMixer::applyLevels(SoundVoice& voice) {
    const float gain = gainOf(voice.volume);
    voice.gainLeft = gain * (voice.pan > 0 ? gainOf(-voice.pan) : 1.0f);
    voice.gainRight = gain * (voice.pan < 0 ? gainOf(voice.pan) : 1.0f);
}

void SoundMixer::mix(int16_t* output, uint32_t frames) {
    const std::lock_guard<std::mutex> lock(mutex);
    accumulator.assign(static_cast<size_t>(frames) * 2, 0.0f);
    if (outputStarted) {
        for (SoundVoice* const voice : voices) {
            if (voice->playing && voice->frames > 0 && !voice->storage->lockedInPlace) {
                mixVoice(*voice, accumulator.data(), frames);
            }
        }
    }
    for (size_t i = 0; i < accumulator.size(); ++i) {
        const float level = std::clamp(accumulator[i], -32768.0f, 32767.0f);
        output[i] = static_cast<int16_t>(std::lrint(level));
    }
}

void SoundMixer::mixVoice(SoundVoice& voice, float* out, uint32_t frames) {
    if (voice.step == kUnitStep) {
        mixUnitStep(voice, out, frames);
    } else {
        mixResampled(voice, out, frames);
    }
}

void SoundMixer::mixUnitStep(SoundVoice& voice, float* out, uint32_t frames) {
    uint32_t done = 0;
    while (done < frames && wrapAtEnd(voice)) {
        const uint32_t first = static_cast<uint32_t>(voice.position >> 32);
        const uint32_t count = std::min(frames - done, voice.frames - first);
        addRunOfFormat(voice, first, count, out + static_cast<size_t>(done) * 2);
        voice.position += static_cast<uint64_t>(count) << 32;
        done += count;
    }
    wrapAtEnd(voice);
}

void SoundMixer::mixResampled(SoundVoice& voice, float* out, uint32_t frames) {
    for (uint32_t i = 0; i < frames && wrapAtEnd(voice); ++i) {
        const uint32_t index = static_cast<uint32_t>(voice.position >> 32);
        uint32_t following = index + 1;
        if (following >= voice.frames) {
            following = voice.looping ? 0 : index;
        }
        float left = 0.0f;
        float right = 0.0f;
        float nextLeft = 0.0f;
        float nextRight = 0.0f;
        readFrameOfFormat(voice, index, left, right);
        readFrameOfFormat(voice, following, nextLeft, nextRight);
        const float fraction = static_cast<float>(voice.position & 0xFFFFFFFFu) * kFraction;
        out[2 * i] += (left + (nextLeft - left) * fraction) * voice.gainLeft;
        out[2 * i + 1] += (right + (nextRight - right) * fraction) * voice.gainRight;
        voice.position += voice.step;
    }
    wrapAtEnd(voice);
}

}  // namespace platform::audio
