#pragma once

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

    TempFolder folder;
    FileRegistryScope files;
    CapturingLogSink log;
    SoundDeviceScope scope;
};
