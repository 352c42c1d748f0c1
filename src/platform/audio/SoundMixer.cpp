/*
 * Turns the playing voices into 16-bit stereo, one block per call of mix. Under the mutex, mix
 * sums the voices into a float accumulator, lets the fading tails add theirs, and then clamps the
 * sum to samples. A voice first goes through its fade-in in addFrames and then on at full level,
 * in whole runs when its rate equals the output's and interpolated otherwise. Starting, stopping
 * and moving a voice only change its state and leave a tail where one is needed; the sound itself
 * is made in mix. Cursors are 32.32 fixed point, so the upper half is the frame index.
 */
#include "platform/audio/SoundMixer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace platform::audio {

namespace {

static_assert(std::endian::native == std::endian::little, "16-bit samples are read in machine order");

// One buffer frame per output frame, in 32.32 fixed point.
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
        // Scaled to the 16-bit range: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512. For
        // mono, Channels - 1 is 0, so both sides read the same sample.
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
    // 2000 hundredths of a decibel are a factor of ten: -2000 gives 0.1 and -600 about 0.5.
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
        // The remainder keeps the overshoot, so the loop stays in time: in a buffer of 4 frames,
        // position 5.5 goes on at 1.5. It also covers a step longer than the whole buffer.
        voice.position %= end;
        return true;
    }
    voice.playing = false;
    voice.position = 0;
    return false;
}

// Adds frames of the voice one output frame at a time, resampled linearly, each scaled by
// level(i) besides the voice's gains; ends early where a voice that does not loop ends. Returns
// the frames added.
template <typename Level>
uint32_t addFrames(SoundVoice& voice, float* out, uint32_t frames, Level level) {
    uint32_t i = 0;
    for (; i < frames && wrapAtEnd(voice); ++i) {
        const uint32_t index = static_cast<uint32_t>(voice.position >> 32);
        uint32_t following = index + 1;
        // The last frame blends into the first one when looping; otherwise it blends with itself,
        // which holds its level and keeps the read inside the bytes.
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
        const float scale = level(i);
        out[2 * i] += (left + (nextLeft - left) * fraction) * voice.gainLeft * scale;
        out[2 * i + 1] += (right + (nextRight - right) * fraction) * voice.gainRight * scale;
        voice.position += voice.step;
    }
    // A voice that has just used up its last frame stops here, so playing is already false when
    // mixVoice looks at it.
    wrapAtEnd(voice);
    return i;
}

// Below this a level is silence as far as a click goes (about -60 dB of full scale).
constexpr float kQuietLevel = 32.0f;

// Whether going between silence and the frame is no larger a step than the waveform's own from
// that frame to the next (past the end of a voice that does not loop comes silence).
bool atZeroCrossing(const SoundVoice& voice, uint32_t index) {
    float left = 0.0f;
    float right = 0.0f;
    float nextLeft = 0.0f;
    float nextRight = 0.0f;
    readFrameOfFormat(voice, index, left, right);
    if (index + 1 < voice.frames || voice.looping) {
        readFrameOfFormat(voice, index + 1 < voice.frames ? index + 1 : 0, nextLeft, nextRight);
    }
    // A level of 1000 followed by 2500 passes, since the waveform itself steps by 1500; 1000
    // followed by 1200 does not. Both sides must pass.
    return std::fabs(left) <= std::max(std::fabs(nextLeft - left), kQuietLevel) &&
           std::fabs(right) <= std::max(std::fabs(nextRight - right), kQuietLevel);
}

}  // namespace

// At 44100 this gives 220 frames. The minimum of 1 keeps the ramp from being empty at rates below
// 200.
SoundMixer::SoundMixer(uint32_t outputRate) : outputRate(outputRate), rampFrames(std::max(outputRate / 200, 1u)) {
}

void SoundMixer::addVoice(SoundVoice* voice) {
    voices.push_back(voice);
}

void SoundMixer::removeVoice(SoundVoice* voice) {
    // Tails of the voice stay: each has its own copy of the voice and a share in the storage, so
    // it can fade out after the buffer is gone.
    voices.erase(std::remove(voices.begin(), voices.end(), voice), voices.end());
}

bool SoundMixer::isPlaying(const SoundStorage& storage) const {
    // Storage is compared by address, so a playing duplicate counts too, and a stopped voice
    // counts until its tail has faded.
    return std::any_of(voices.begin(), voices.end(),
                       [&](const SoundVoice* voice) { return voice->playing && voice->storage.get() == &storage; }) ||
           std::any_of(tails.begin(), tails.end(),
                       [&](const SoundTail& tail) { return tail.voice.storage.get() == &storage; });
}

void SoundMixer::startVoice(SoundVoice& voice) {
    // Starting a voice that already plays must not reset rampDone, or it would fade in again in
    // the middle of its sound.
    if (!voice.playing) {
        voice.playing = true;
        // Decided where the mixer first reads it: the bytes may be handed out until then.
        voice.rampDone = kRampUndecided;
    }
}

void SoundMixer::stopVoice(SoundVoice& voice) {
    if (voice.playing) {
        fadeOutFromCursor(voice);
        voice.playing = false;
    }
}

void SoundMixer::moveVoice(SoundVoice& voice, uint64_t position) {
    // A move within the same frame causes no jump and needs no ramp. Otherwise the tail is made
    // first, because it copies the old position.
    if (voice.playing && position >> 32 != voice.position >> 32) {
        fadeOutFromCursor(voice);
        voice.rampDone = kRampUndecided;
    }
    voice.position = position;
}

void SoundMixer::fadeOutFromCursor(const SoundVoice& voice) {
    // With rampDone undecided or 0 the voice has not been heard since it started or moved, and
    // bytes locked in place may be changing under the caller's hands.
    if (voice.rampDone == kRampUndecided || voice.rampDone == 0 || voice.frames == 0 || voice.storage->lockedInPlace) {
        return;
    }
    // The frame heard last, before the cursor.
    uint32_t last = static_cast<uint32_t>(voice.position >> 32);
    if (last == 0 && !voice.looping) {
        return;
    }
    // For a looping voice at frame 0, the frame heard last is the final one of the buffer.
    last = (last == 0 ? voice.frames : last) - 1;
    if (atZeroCrossing(voice, last)) {
        return;
    }
    // The tail starts at the level the fade-in had reached: after 110 of 220 ramp frames it fades
    // from 110/221 over 110 frames, not from full level.
    SoundTail tail{voice, voice.rampDone};
    tail.voice.playing = true;
    tails.push_back(std::move(tail));
}

void SoundMixer::setOutputStarted(bool started) {
    const std::lock_guard<std::mutex> lock(mutex);
    outputStarted = started;
}

uint64_t SoundMixer::stepFor(uint32_t rate) const {
    // A rate of 22050 at an output of 44100 gives 2^31, half a frame per output frame. Widening
    // first keeps the shift from losing bits.
    return (static_cast<uint64_t>(rate) << 32) / outputRate;
}

void SoundMixer::applyLevels(SoundVoice& voice) {
    const float gain = gainOf(voice.volume);
    // Pan only attenuates the side it moves away from: 600 leaves the right gain alone and halves
    // the left, and 10000 silences the left.
    voice.gainLeft = gain * (voice.pan > 0 ? gainOf(-voice.pan) : 1.0f);
    voice.gainRight = gain * (voice.pan < 0 ? gainOf(voice.pan) : 1.0f);
}

void SoundMixer::mix(int16_t* output, uint32_t frames) {
    const std::lock_guard<std::mutex> lock(mutex);
    accumulator.assign(static_cast<size_t>(frames) * 2, 0.0f);
    if (outputStarted) {
        for (SoundVoice* const voice : voices) {
            // A voice locked in place still counts as playing but is skipped, so its cursor waits
            // for the unlock. The test of frames keeps wrapAtEnd from taking a remainder by zero.
            if (voice->playing && voice->frames > 0 && !voice->storage->lockedInPlace) {
                mixVoice(*voice, accumulator.data(), frames);
            }
        }
        mixTails(accumulator.data(), frames);
    }
    for (size_t i = 0; i < accumulator.size(); ++i) {
        // Clamped only after everything is summed, so loud voices can still cancel each other; a
        // sum of 40000 becomes 32767 instead of wrapping to a negative sample.
        const float level = std::clamp(accumulator[i], -32768.0f, 32767.0f);
        output[i] = static_cast<int16_t>(std::lrint(level));
    }
}

void SoundMixer::mixVoice(SoundVoice& voice, float* out, uint32_t frames) {
    if (voice.rampDone == kRampUndecided) {
        // At a zero crossing the fade-in is counted as already done, and the voice starts at full
        // level.
        voice.rampDone = atZeroCrossing(voice, static_cast<uint32_t>(voice.position >> 32)) ? rampFrames : 0;
    }
    uint32_t done = 0;
    if (voice.rampDone < rampFrames) {
        const uint32_t first = voice.rampDone;
        const float denominator = static_cast<float>(rampFrames + 1);
        // With 220 ramp frames the levels run from 1/221 to 220/221. A ramp cut off by the end of
        // the block goes on from rampDone in the next one.
        done = addFrames(voice, out, std::min(frames, rampFrames - first),
                         [&](uint32_t i) { return static_cast<float>(first + i + 1) / denominator; });
        voice.rampDone += done;
    }
    if (done == frames || !voice.playing) {
        return;
    }
    out += static_cast<size_t>(done) * 2;
    if (voice.step == kUnitStep) {
        mixUnitStep(voice, out, frames - done);
    } else {
        addFrames(voice, out, frames - done, [](uint32_t) { return 1.0f; });
    }
}

void SoundMixer::mixUnitStep(SoundVoice& voice, float* out, uint32_t frames) {
    uint32_t done = 0;
    while (done < frames && wrapAtEnd(voice)) {
        const uint32_t first = static_cast<uint32_t>(voice.position >> 32);
        // Each run ends at the block's or the buffer's end. For 441 frames from frame 200 of a
        // looping buffer of 300, the runs are 100, 300 and 41.
        const uint32_t count = std::min(frames - done, voice.frames - first);
        addRunOfFormat(voice, first, count, out + static_cast<size_t>(done) * 2);
        voice.position += static_cast<uint64_t>(count) << 32;
        done += count;
    }
    wrapAtEnd(voice);
}

void SoundMixer::mixTails(float* out, uint32_t frames) {
    const float denominator = static_cast<float>(rampFrames + 1);
    for (SoundTail& tail : tails) {
        // The tail is kept with its framesLeft unchanged and goes on fading after the unlock.
        if (tail.voice.storage->lockedInPlace) {
            continue;
        }
        const uint32_t left = tail.framesLeft;
        const uint32_t count = std::min(frames, left);
        const uint32_t added = addFrames(tail.voice, out, count,
                                         [&](uint32_t i) { return static_cast<float>(left - i) / denominator; });
        // Fewer frames than asked means the sound reached its own end, so nothing is left to fade.
        tail.framesLeft = added < count ? 0 : left - count;
    }
    std::erase_if(tails, [](const SoundTail& tail) { return tail.framesLeft == 0; });
}

}  // namespace platform::audio
