/*
 * Opens SDL's default audio output and lets SDL call fillOutput, which passes each request on to
 * the device's mixer. The destructor closes the output and then releases the audio subsystem.
 */
#include "platform/audio/SdlSoundDevice.h"

#include <SDL2/SDL.h>

namespace platform::audio {

SoundResult SdlSoundDevice::open(std::unique_ptr<SoundDevice>& device) {
    device.reset();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return kSoundNoDriver;
    }
    // From here on the destructor balances SDL_InitSubSystem, also when opening fails; output is
    // then 0 and there is nothing to close.
    std::unique_ptr<SdlSoundDevice> opened(new SdlSoundDevice());
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(kOutputRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kPeriodFrames;
    wanted.callback = fillOutput;
    wanted.userdata = &opened->getMixer();
    SDL_AudioSpec obtained{};
    // The last 0 allows no changes, so SDL converts for the hardware and the mixer keeps writing
    // the wanted format.
    opened->output = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (opened->output == 0) {
        opened.reset();
        return kSoundNoDriver;
    }
    // SDL opens a device paused; the callback starts after this.
    SDL_PauseAudioDevice(opened->output, 0);
    device = std::move(opened);
    return kSoundOk;
}

SdlSoundDevice::~SdlSoundDevice() {
    if (output != 0) {
        SDL_CloseAudioDevice(output);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSoundDevice::fillOutput(void* mixer, Uint8* stream, int length) {
    // length is in bytes and a stereo 16-bit frame takes 4, so 4096 bytes are 1024 frames.
    static_cast<SoundMixer*>(mixer)->mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(length) / 4);
}

}  // namespace platform::audio
