#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/sound/KSound.h"
#include "platform/audio/ManualSoundDevice.h"
#include "support/CapturingLogSink.h"
#include "support/FileRegistryScope.h"
#include "support/SoundDeviceScope.h"
#include "support/TempFolder.h"

// A data folder for sound files, a fresh sound engine over a device of the test's choice and the
// engine log.
class SoundTestBase : public ::testing::Test {
protected:
    using BufferState = platform::audio::ManualSoundDevice::BufferState;

    explicit SoundTestBase(SoundDeviceScope::Kind kind = SoundDeviceScope::Kind::manual)
        : files(folder.path().string()), scope(kind) {}

    std::string write(const std::string& name, const std::string& bytes) { return folder.write(name, bytes); }
    platform::audio::ManualSoundDevice& device() { return scope.device(); }
    std::vector<BufferState> buffers() { return device().getBuffers(); }
    // Output frames that move a buffer of 16-bit stereo at the output rate by bytes.
    void advanceBytes(uint32_t bytes) { device().advance(bytes / 4); }

    // Plays a started stream in passes of the sound thread, 20 ms of output each, until it stops
    // or maxFrames are out, and returns the output.
    std::vector<int16_t> hearStream(KSound& sound, uint32_t maxFrames) {
        constexpr uint32_t kPassFrames = 882;
        std::vector<int16_t> output;
        while (sound.isPlaying() && output.size() / 2 < maxFrames) {
            const std::vector<int16_t> pass = device().advance(kPassFrames);
            output.insert(output.end(), pass.begin(), pass.end());
            KSound::serviceActiveStreams();
        }
        return output;
    }

    // What the device puts out for samples at its own rate played at the engine's full volume
    // (-12 hundredths of a decibel): left and right, mono on both sides.
    static std::vector<int16_t> heardAtFullVolume(const std::vector<int16_t>& samples, int channels) {
        const auto gain = static_cast<float>(std::pow(10.0, -12 / 2000.0));
        std::vector<int16_t> heard;
        for (size_t i = 0; i < samples.size(); ++i) {
            const auto level = static_cast<int16_t>(std::lrint(static_cast<float>(samples[i]) * gain));
            heard.insert(heard.end(), channels == 1 ? 2 : 1, level);
        }
        return heard;
    }

    TempFolder folder;
    FileRegistryScope files;
    CapturingLogSink log;
    SoundDeviceScope scope;
};
