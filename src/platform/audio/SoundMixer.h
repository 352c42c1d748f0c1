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
};

// The software mixer behind a device: it adds every playing voice into 16-bit stereo output at
// the device's rate, resampling linearly and applying volume and pan, and moves their cursors.
// Voices are added and removed by their buffers; the output side calls mix from its own thread.
class SoundMixer {
public:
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
    // Whether a playing voice reads the storage. Mutex held.
    bool isPlaying(const SoundStorage& storage) const;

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
    void mixResampled(SoundVoice& voice, float* accumulator, uint32_t frames);

    const uint32_t outputRate;
    std::mutex mutex;
    std::vector<SoundVoice*> voices;
    std::vector<float> accumulator;
    bool outputStarted = false;
};

}  // namespace platform::audio
