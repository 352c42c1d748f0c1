// Mixing 32 playing buffers (16-bit stereo at the output rate, full volume, centred) into 1 s of
// output: the sound device's mixer against SDL_MixAudioFormat adding the same 32 sources one
// after another. The sources stay small enough that neither side clips, so "matches" is 1 when
// both outputs are the same samples.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "platform/audio/ManualSoundDevice.h"

namespace {

using namespace platform::audio;

constexpr int kBuffers = 32;
constexpr uint32_t kFrames = 44100;

const std::vector<std::vector<int16_t>>& sources() {
    static const std::vector<std::vector<int16_t>> made = [] {
        std::vector<std::vector<int16_t>> all(kBuffers, std::vector<int16_t>(kFrames * 2));
        uint32_t state = 7;
        for (std::vector<int16_t>& samples : all) {
            for (int16_t& sample : samples) {
                state = state * 1664525u + 1013904223u;
                sample = static_cast<int16_t>(static_cast<int32_t>(state >> 21) - 1024);
            }
            // Each starts at silence, so the mixer plays it at its level from the first frame.
            samples[0] = samples[1] = 0;
        }
        return all;
    }();
    return made;
}

// A device with the 32 sources playing looping from their starts.
struct PlayingDevice {
    PlayingDevice() {
        SoundBufferDescription primaryDescription;
        primaryDescription.flags = kCapsPrimaryBuffer;
        device.createSoundBuffer(primaryDescription, primary);
        primary->play(0, 0, kPlayLooping);
        const SoundFormat format = makePcmFormat(2, 44100, 16);
        for (const std::vector<int16_t>& samples : sources()) {
            SoundBufferDescription description;
            description.flags = 0x180C8;
            description.bufferBytes = kFrames * 4;
            description.format = &format;
            std::unique_ptr<SoundBuffer> buffer;
            device.createSoundBuffer(description, buffer);
            void* bytes = nullptr;
            uint32_t size = 0;
            buffer->lock(0, 0, &bytes, &size, nullptr, nullptr, kLockEntireBuffer);
            std::memcpy(bytes, samples.data(), size);
            buffer->unlock(bytes, size, nullptr, 0);
            buffer->play(0, 0, kPlayLooping);
            buffers.push_back(std::move(buffer));
        }
    }
    ManualSoundDevice device;
    std::unique_ptr<SoundBuffer> primary;
    std::vector<std::unique_ptr<SoundBuffer>> buffers;
};

std::vector<int16_t> peerMix() {
    std::vector<int16_t> output(kFrames * 2, 0);
    for (const std::vector<int16_t>& samples : sources()) {
        SDL_MixAudioFormat(reinterpret_cast<Uint8*>(output.data()), reinterpret_cast<const Uint8*>(samples.data()),
                           AUDIO_S16SYS, kFrames * 4, SDL_MIX_MAXVOLUME);
    }
    return output;
}

bool mixerMatchesPeer() {
    PlayingDevice playing;
    return playing.device.advance(kFrames) == peerMix();
}

void mixerMix32Buffers(benchmark::State& state) {
    PlayingDevice playing;
    for (auto _ : state) {
        benchmark::DoNotOptimize(playing.device.advance(kFrames));
    }
    state.counters["matches"] = mixerMatchesPeer() ? 1 : 0;
}

void peerSdlMixAudioFormat(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(peerMix());
    }
    state.counters["matches"] = mixerMatchesPeer() ? 1 : 0;
}

}  // namespace

BENCHMARK(mixerMix32Buffers)->Unit(benchmark::kMillisecond);
BENCHMARK(peerSdlMixAudioFormat)->Unit(benchmark::kMillisecond);
VELLMARSH_BENCH_MAIN({"mixerMix32Buffers", "peerSdlMixAudioFormat", 1.0, "SDL_MixAudioFormat"})
