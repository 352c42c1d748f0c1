// A sound file of any bytes loaded as a WAV sample, an Ogg sample and an Ogg stream over a
// hand-driven device, then played: the chunk walk, the in-memory vorbisfile reader and the
// refills.
#include <cstdint>
#include <memory>

#include "engine/core/sound/KSound.h"
#include "files/FuzzFiles.h"
#include "platform/audio/ManualSoundDevice.h"

namespace {

platform::audio::ManualSoundDevice* device = nullptr;

void installDevice() {
    platform::audio::setSoundDeviceMaker(platform::audio::ManualSoundDevice::makerRecordingTo(device));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzfiles::ScratchFile wave("sound", ".wav");
    static const fuzzfiles::ScratchFile ogg("sound", ".ogg");
    static const bool installed = (installDevice(), true);
    (void)installed;

    KSound sample;
    if (sample.loadSample(wave.write(data, size).c_str(), 80, true, 2)) {
        sample.playSample();
        device->advance(512);
    }
    if (sample.loadSample(ogg.write(data, size).c_str(), 80, false, 1)) {
        sample.playSample();
        device->advance(512);
    }
    KSound stream;
    if (stream.loadStream(ogg.write(data, size).c_str())) {
        stream.playStream(true);
        for (int pass = 0; pass < 4 && stream.isPlaying(); ++pass) {
            device->advance(8192);
            KSound::serviceActiveStreams();
        }
    }
    return 0;
}
