#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/SoundDevice.h"

namespace platform::audio {

// A device whose clock moves only when its owner says so: advance mixes the given number of
// output frames at once, on the caller's thread, and moves every cursor by as much. Tests use it
// to hear exactly what was played and to see refills happen at known cursor positions.
class ManualSoundDevice final : public SoundDevice {
public:
    ManualSoundDevice() = default;

    // A maker for setSoundDeviceMaker that opens a manual device and points opened at it (the
    // pointer must outlive the maker).
    static SoundDeviceMaker makerRecordingTo(ManualSoundDevice*& opened);

    // Mixes frames of output (left and right 16-bit samples) and returns them.
    std::vector<int16_t> advance(uint32_t frames);
    // Output frames mixed so far.
    uint64_t getFramesMixed() const { return framesMixed; }

    // What a test can see of a secondary buffer.
    struct BufferState {
        SoundFormat format;
        std::vector<uint8_t> bytes;
        const void* storage = nullptr;  // the same for a buffer and its duplicates
        uint32_t cursor = 0;            // play cursor in bytes
        bool playing = false;
        bool looping = false;
        bool lost = false;
        int32_t volume = 0;
        int32_t pan = 0;
    };
    // Every secondary buffer alive, oldest first.
    std::vector<BufferState> getBuffers();

    // Takes the memory of every buffer that exists now, as a display change does: they stop,
    // their status shows kStatusBufferLost, and play and lock fail with kSoundBufferLost. Buffers
    // made afterwards are sound.
    void loseBuffers();

private:
    uint64_t framesMixed = 0;
};

}  // namespace platform::audio
