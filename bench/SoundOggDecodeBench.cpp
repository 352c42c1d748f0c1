// Loading a 10 s stereo Ogg Vorbis sample whole (KSound::loadSample into one buffer of a manual
// device) against a plain vorbisfile loop over the same bytes in memory into a buffer sized
// from ov_pcm_total. "matches" is 1 when both give the same PCM bytes.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include "BenchRatio.h"
#include "demo/demogen/VorbisWriter.h"
#include "engine/core/KEngineSystem.h"
#include "engine/core/sound/KSound.h"
#include "fixtures/SoundFixtures.h"
#include "platform/audio/ManualSoundDevice.h"
#include "platform/audio/SoundDevice.h"

namespace {

using platform::audio::ManualSoundDevice;

constexpr int kRate = 44100;
constexpr int kSeconds = 10;

// Encoding happens once, on the first call. Both sides then decode the very same bytes.
const std::string& oggFile() {
    static const std::string file = [] {
        const std::vector<int16_t> samples = fixtures::sineSamples(kRate * kSeconds, 2, kRate, 440.0);
        return fixtures::vorbisFile(samples, 2, kRate);
    }();
    return file;
}

// The data folder holding the file, and the manual device that the first KSound opens.
struct Setting {
    // The file, the data path and the device maker must all be in place before the first KSound is
    // created, so callers go through setting() first.
    Setting() {
        folder = std::filesystem::temp_directory_path() / "vellmarsh-sound-bench";
        std::filesystem::create_directories(folder);
        std::FILE* const out = std::fopen((folder / "tone.ogg").c_str(), "wb");
        std::fwrite(oggFile().data(), 1, oggFile().size(), out);
        std::fclose(out);
        KEngineSystem::setDataPath(folder.string());
        platform::audio::setSoundDeviceMaker(ManualSoundDevice::makerRecordingTo(device));
    }
    std::string path() const { return (folder / "tone.ogg").string(); }

    std::filesystem::path folder;
    // Null until a device has been made through the installed maker; engineMatchesPeer reads it
    // only after a successful load.
    ManualSoundDevice* device = nullptr;
};

Setting& setting() {
    // Never freed, so the device field the maker records into stays valid until the process ends.
    static Setting* const made = new Setting();
    return *made;
}

// A read cursor over bytes it does not own. The position never passes the size, which keeps the
// subtraction in readMemory from wrapping.
struct Memory {
    const std::string* bytes;
    size_t position = 0;
};

// Returns a byte count, which equals the item count because vorbisfile reads with an item size of
// 1. At the end it returns 0, which vorbisfile takes as end of file.
size_t readMemory(void* destination, size_t size, size_t count, void* source) {
    Memory& memory = *static_cast<Memory*>(source);
    const size_t wanted = std::min(size * count, memory.bytes->size() - memory.position);
    std::memcpy(destination, memory.bytes->data() + memory.position, wanted);
    memory.position += wanted;
    return wanted;
}

// Seeking has to work, since ov_pcm_total can give the length of the whole stream only for a
// seekable source. Targets outside the data are clamped to its ends.
int seekMemory(void* source, ogg_int64_t offset, int origin) {
    Memory& memory = *static_cast<Memory*>(source);
    const int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? memory.position : memory.bytes->size();
    memory.position = static_cast<size_t>(std::clamp<int64_t>(base + offset, 0, memory.bytes->size()));
    return 0;
}

long tellMemory(void* source) {
    return static_cast<long>(static_cast<Memory*>(source)->position);
}

std::vector<uint8_t> peerDecode() {
    Memory memory{&oggFile()};
    OggVorbis_File file;
    // There is no close callback, as the bytes belong to oggFile and ov_clear has nothing to
    // close.
    const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0) {
        return {};
    }
    const vorbis_info* const info = ov_info(&file, -1);
    // The total counts samples per channel: ten seconds at 44,100 Hz in stereo are 441,000 * 2
    // channels * 2 bytes = 1,764,000 bytes.
    std::vector<uint8_t> pcm(static_cast<size_t>(ov_pcm_total(&file, -1)) * info->channels * 2);
    size_t filled = 0;
    int bitstream = 0;
    while (filled < pcm.size()) {
        // One call hands out only a small decoded piece, hence the loop. The cap of 1 << 20 keeps
        // the length within an int; the arguments 0, 2, 1 ask for little-endian, 16-bit, signed
        // samples.
        const long read =
                ov_read(&file, reinterpret_cast<char*>(pcm.data() + filled),
                        static_cast<int>(std::min<size_t>(pcm.size() - filled, 1 << 20)), 0, 2, 1, &bitstream);
        // Zero is the end of the stream and a negative value an error. Both end the loop, and the
        // resize below drops the part that was not filled.
        if (read <= 0) {
            break;
        }
        filled += static_cast<size_t>(read);
    }
    pcm.resize(filled);
    ov_clear(&file);
    return pcm;
}

// Loads into a KSound of its own and expects exactly one buffer on the device, so no other sound
// may still hold one there.
bool engineMatchesPeer() {
    KSound sound;
    if (!sound.loadSample(setting().path().c_str(), 100, false, 1)) {
        return false;
    }
    const std::vector<ManualSoundDevice::BufferState> buffers = setting().device->getBuffers();
    return buffers.size() == 1 && buffers[0].bytes == peerDecode();
}

void engineLoadOggSample(benchmark::State& state) {
    // Fetching the path first builds the setting, encoding included, outside the timed loop.
    const std::string path = setting().path();
    {
        // The enclosing block destroys this sound before engineMatchesPeer counts the device's
        // buffers.
        KSound sound;
        for (auto _ : state) {
            if (!sound.loadSample(path.c_str(), 100, false, 1)) {
                state.SkipWithError("the sample did not load");
                break;
            }
        }
    }
    state.counters["matches"] = engineMatchesPeer() ? 1 : 0;
}

void peerVorbisfileLoop(benchmark::State& state) {
    // Called for its effect: the file is encoded here and not during the first timed decode.
    setting();
    for (auto _ : state) {
        benchmark::DoNotOptimize(peerDecode());
    }
    state.counters["matches"] = engineMatchesPeer() ? 1 : 0;
}

}  // namespace

BENCHMARK(engineLoadOggSample)->Unit(benchmark::kMillisecond);
BENCHMARK(peerVorbisfileLoop)->Unit(benchmark::kMillisecond);
VELLMARSH_BENCH_MAIN({"engineLoadOggSample", "peerVorbisfileLoop", 1.0, "vorbisfile"})
