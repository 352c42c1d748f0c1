#pragma once

#include "platform/audio/ManualSoundDevice.h"
#include "platform/audio/SoundDevice.h"

// Starts the engine's sound afresh for a test, over a device of the chosen kind that the first
// KSound opens, and shuts it down again at the end. The test deletes its sounds before that.
class SoundDeviceScope {
public:
    enum class Kind { manual, none, sdl };

    explicit SoundDeviceScope(Kind kind = Kind::manual);
    ~SoundDeviceScope();
    SoundDeviceScope(const SoundDeviceScope&) = delete;
    SoundDeviceScope& operator=(const SoundDeviceScope&) = delete;

    // The manual device; valid once a KSound has opened it.
    platform::audio::ManualSoundDevice& device();

private:
    platform::audio::ManualSoundDevice* manual = nullptr;
    platform::audio::SoundDeviceMaker previous;
};
