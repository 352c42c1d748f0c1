/*
 * Swaps the engine's sound device maker for the length of a test, shutting KSound down before each
 * swap so the next sound opens its device afresh.
 */
#include "support/SoundDeviceScope.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/sound/KSound.h"

using namespace platform::audio;

SoundDeviceScope::SoundDeviceScope(Kind kind) {
    KSound::shutdown();
    SoundDeviceMaker maker;
    if (kind == Kind::manual) {
        maker = ManualSoundDevice::makerRecordingTo(manual);
    } else if (kind == Kind::none) {
        // Leaves no device and reports a missing driver; for Kind::sdl the maker stays empty.
        maker = [](std::unique_ptr<SoundDevice>& device) {
            device.reset();
            return kSoundNoDriver;
        };
    }
    previous = setSoundDeviceMaker(std::move(maker));
}

SoundDeviceScope::~SoundDeviceScope() {
    KSound::shutdown();
    setSoundDeviceMaker(std::move(previous));
}

ManualSoundDevice& SoundDeviceScope::device() {
    EXPECT_NE(manual, nullptr) << "no KSound has opened the device yet";
    return *manual;
}
