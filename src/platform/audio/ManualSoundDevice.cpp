/*
 * Runs the mixer on the caller's thread on demand, and reads or changes the state of its voices
 * for the owner. Walking the voices is done under the mixer's mutex.
 */
#include "platform/audio/ManualSoundDevice.h"

#include <memory>
#include <mutex>

namespace platform::audio {

SoundDeviceMaker ManualSoundDevice::makerRecordingTo(ManualSoundDevice*& opened) {
    return [&opened](std::unique_ptr<SoundDevice>& device) {
        auto made = std::make_unique<ManualSoundDevice>();
        // Taken before the move, which leaves made empty. The device belongs to whoever receives
        // it, so opened dangles once that owner destroys it.
        opened = made.get();
        device = std::move(made);
        return kSoundOk;
    };
}

std::vector<int16_t> ManualSoundDevice::advance(uint32_t frames) {
    // Two samples a frame, left and right: 100 frames give 200 values.
    std::vector<int16_t> output(static_cast<size_t>(frames) * 2);
    getMixer().mix(output.data(), frames);
    framesMixed += frames;
    return output;
}

std::vector<ManualSoundDevice::BufferState> ManualSoundDevice::getBuffers() {
    SoundMixer& mixer = getMixer();
    const std::lock_guard<std::mutex> lock(mixer.getMutex());
    std::vector<BufferState> states;
    for (const SoundVoice* const voice : mixer.getVoices()) {
        BufferState state;
        state.format = voice->format;
        state.bytes = voice->storage->bytes;
        state.storage = voice->storage.get();
        // The upper 32 bits of the position count whole frames, so frame 10 with a blockAlign of 4
        // is byte 40.
        state.cursor = static_cast<uint32_t>(voice->position >> 32) * voice->format.blockAlign;
        state.playing = voice->playing;
        state.looping = voice->looping;
        state.lost = voice->lost;
        state.volume = voice->volume;
        state.pan = voice->pan;
        states.push_back(std::move(state));
    }
    return states;
}

void ManualSoundDevice::loseBuffers() {
    SoundMixer& mixer = getMixer();
    const std::lock_guard<std::mutex> lock(mixer.getMutex());
    for (SoundVoice* const voice : mixer.getVoices()) {
        voice->lost = true;
        voice->playing = false;
    }
}

}  // namespace platform::audio
