#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/audio/SoundBuffer.h"
#include "platform/audio/SoundMixer.h"
#include "platform/audio/SoundTypes.h"
#include "platform/window/WindowTypes.h"

namespace platform::audio {

// The sound device: it makes the primary buffer and the secondary buffers, and mixes every
// playing buffer into its output (16-bit stereo at kOutputRate). The output is SDL2 audio in
// the game and a hand-driven clock in the tests (ManualSoundDevice). Buffers may outlive it;
// they then play nowhere.
class SoundDevice {
public:
    static constexpr uint32_t kOutputRate = 44100;

    virtual ~SoundDevice() = default;
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Records the level and the window (none: the desktop). The output does not depend on
    // either: every buffer is heard whichever window has the focus.
    SoundResult setCooperativeLevel(WindowHandle window, int32_t level);
    int32_t getCooperativeLevel() const { return cooperativeLevel; }

    // The primary buffer (flag kCapsPrimaryBuffer, no size, no format), or a silent secondary
    // buffer of the given size and format at full volume, centred, cursor at 0. Fails with
    // kSoundInvalidParam for a wrong description size, a size outside kBufferSizeMin ..
    // kBufferSizeMax or not a whole number of frames, or a format that isPlayableFormat refuses.
    SoundResult createSoundBuffer(const SoundBufferDescription& description, std::unique_ptr<SoundBuffer>& buffer);
    // A new buffer over the same bytes, with the original's format, volume and pan, its own cursor
    // and stopped.
    SoundResult duplicateSoundBuffer(const SoundBuffer& original, std::unique_ptr<SoundBuffer>& duplicate);

protected:
    SoundDevice();

    SoundMixer& getMixer() { return *mixer; }

private:
    const std::shared_ptr<SoundMixer> mixer;
    int32_t cooperativeLevel = 0;
};

// What opening the default device does: the SDL2 device unless a test installed another maker.
// A maker leaves the device empty and says why when there is no output.
using SoundDeviceMaker = std::function<SoundResult(std::unique_ptr<SoundDevice>& device)>;

SoundResult createSoundDevice(std::unique_ptr<SoundDevice>& device);
// Installs a maker (empty: the SDL2 device again) and returns the one it replaces.
SoundDeviceMaker setSoundDeviceMaker(SoundDeviceMaker maker);

}  // namespace platform::audio
