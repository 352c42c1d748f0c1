#pragma once

#include <cstdint>
#include <memory>

#include <SDL2/SDL_audio.h>

#include "platform/audio/SoundDevice.h"

namespace platform::audio {

// The device over SDL2 audio: SDL's audio thread pulls the mixer's output a period at a time
// (1024 frames, 23 ms). With SDL_AUDIODRIVER=dummy the output is consumed in real time and
// heard nowhere.
class SdlSoundDevice final : public SoundDevice {
public:
    static constexpr uint16_t kPeriodFrames = 1024;

    // Opens the default output: kSoundNoDriver and no device when SDL has none.
    static SoundResult open(std::unique_ptr<SoundDevice>& device);

    // Closes the output; SDL's audio thread has ended when it returns.
    ~SdlSoundDevice() override;

private:
    SdlSoundDevice() = default;
    static void fillOutput(void* mixer, Uint8* stream, int length);

    SDL_AudioDeviceID output = 0;
};

}  // namespace platform::audio
