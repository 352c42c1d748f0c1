#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/SoundTypes.h"

namespace platform::audio {

// The bytes of a buffer, shared with its duplicates.
struct SoundStorage {
    std::vector<uint8_t> bytes;
    // Set while a lock hands out the bytes themselves: the mixer does not read them meanwhile.
    bool lockedInPlace = false;
};

// One buffer as the mixer sees it. Duplicates share the storage; everything else is their own.
// Every field, and the storage, is guarded by the mixer's mutex.
struct SoundVoice {
    std::shared_ptr<SoundStorage> storage;
    SoundFormat format;
    uint32_t frames = 0;  // bytes->size() / format.blockAlign
    // Play cursor in frames, 32.32 fixed point, and its step per output frame.
    uint64_t position = 0;
    uint64_t step = 0;
    bool playing = false;
    bool looping = false;
    bool lost = false;
    int32_t volume = kVolumeMax;
    int32_t pan = 0;
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    // Output frames of the fade-in done since the voice started or its cursor moved: the mixer's
    // ramp length once it plays at its level, kRampUndecided until the mixer first reads it.
    uint32_t rampDone = 0;
};

// What is still heard of a voice after it stopped, its cursor moved or its buffer went: a copy
// reading on from where the voice was, fading out.
struct SoundTail {
    SoundVoice voice;
    uint32_t framesLeft = 0;
};

// The software mixer behind a device: it adds every playing voice into 16-bit stereo output at
// the device's rate, resampling linearly and applying volume and pan, and moves their cursors.
// Voices are added and removed by their buffers; the output side calls mix from its own thread.
//
// A voice that starts, stops or jumps away from a zero crossing would put a step into the output
// that its waveform does not have, heard as a click. So its level ramps over about 5 ms instead:
// it fades in where it starts, and what it played fades out on its own where it stopped, while the
// voice itself is stopped at once with its cursor where the stop found it.
class SoundMixer {
public:
    static constexpr uint32_t kRampUndecided = 0xFFFFFFFFu;

    explicit SoundMixer(uint32_t outputRate);
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    uint32_t getOutputRate() const { return outputRate; }

    // The lock that guards every voice; buffers hold it while they read or change theirs.
    std::mutex& getMutex() { return mutex; }

    // Voices stay the caller's; a voice is removed before it is destroyed. Mutex held.
    void addVoice(SoundVoice* voice);
    void removeVoice(SoundVoice* voice);
    // Every voice, for the test device's lost-buffer injection. Mutex held.
    const std::vector<SoundVoice*>& getVoices() const { return voices; }
    // Whether a playing voice, or a fading remainder of one, reads the storage. Mutex held.
    bool isPlaying(const SoundStorage& storage) const;

    // Starts a stopped voice from its cursor. Mutex held.
    void startVoice(SoundVoice& voice);
    // Stops a playing voice; its cursor stays. Mutex held.
    void stopVoice(SoundVoice& voice);
    // Moves the cursor (32.32 frames); a playing voice goes on from there. Mutex held.
    void moveVoice(SoundVoice& voice, uint64_t position);
    // Output frames of a ramp: 5 ms.
    uint32_t getRampFrames() const { return rampFrames; }

    // Nothing is heard, and no cursor moves, until the primary buffer starts the output.
    void setOutputStarted(bool started);

    // Fills frames x 2 samples (left, right) of output. Takes the mutex.
    void mix(int16_t* output, uint32_t frames);

    // The step of a voice at the given rate, and the gains of a volume and pan (hundredths of a
    // decibel): 10^(v / 2000) per channel, exactly 0 at -10000.
    uint64_t stepFor(uint32_t rate) const;
    static void applyLevels(SoundVoice& voice);

private:
    void mixVoice(SoundVoice& voice, float* accumulator, uint32_t frames);
    void mixUnitStep(SoundVoice& voice, float* accumulator, uint32_t frames);
    void mixTails(float* accumulator, uint32_t frames);
    // Leaves what the voice played so far fading out from its cursor, unless it stops at a zero
    // crossing or nothing of it was heard yet.
    void fadeOutFromCursor(const SoundVoice& voice);

    const uint32_t outputRate;
    const uint32_t rampFrames;
    std::mutex mutex;
    std::vector<SoundVoice*> voices;
    std::vector<SoundTail> tails;
    std::vector<float> accumulator;
    bool outputStarted = false;
};

}  // namespace platform::audio
