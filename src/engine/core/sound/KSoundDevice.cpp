// The engine-wide side of KSound: the device, the volume and pan tables, the sound thread and the
// exit step.
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

#include "engine/core/KEngineLog.h"
#include "engine/core/KEngineSystem.h"
#include "engine/core/KEngineThread.h"
#include "engine/core/sound/KSound.h"
#include "engine/render/KWindow.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/audio/SoundDevice.h"

bool KSound::sInitialised = false;
std::atomic<bool> KSound::sSuspended{false};
std::unique_ptr<platform::audio::SoundDevice> KSound::sDevice;
std::unique_ptr<platform::audio::SoundBuffer> KSound::sPrimaryBuffer;
KEngineLock::Section KSound::sSoundLock;
std::array<int32_t, 101> KSound::sVolumeTable{};
std::array<int32_t, 201> KSound::sPanTable{};
int32_t KSound::sMusicVolume = 100;
int32_t KSound::sSoundVolume = 100;
KObjectList KSound::sAllSounds;
KObjectList KSound::sActiveStreams;

namespace {

constexpr auto kRefillPeriod = std::chrono::milliseconds(20);

// The sound thread, what wakes it and what stops it. The thread sleeps on the condition so that
// stopping it does not wait out a period, and while no stream is active it sleeps there until one
// starts: a pass over an empty list would only cost a wake-up every period.
struct SoundThread {
    KEngineThread thread;
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;  // guarded by mutex
    // Guarded by mutex: the active list may hold a stream. Set when one starts; cleared, under the
    // sound lock, by a pass that leaves the list empty.
    bool streamsActive = false;
    std::atomic<uint64_t> passes{0};
};

SoundThread& soundThreadState() {
    static SoundThread* const state = new SoundThread();  // outlives every exit step
    return *state;
}

}  // namespace

void KSound::initDevice() {
    KEngineSystem::initialize();
    const SoundResult created = createSoundDevice(sDevice);
    if (created != platform::audio::kSoundOk || !sDevice) {
        sDevice.reset();
        KEngineLog::log("Sound: DirectSoundCreate returned 0x%X, ERROR", created);
    } else {
        fillTables();
        KEngineLog::log("Sound: DirectSound initialized");
        setUpPrimaryBuffer();
    }

    SoundThread& state = soundThreadState();
    {
        const std::lock_guard<std::mutex> lock(state.mutex);
        state.stop = false;
        state.streamsActive = sActiveStreams.count > 0;
    }
    state.thread.start(soundThread, nullptr, 0);
    state.thread.setPriority(1);
    sInitialised = true;
}

void KSound::setUpPrimaryBuffer() {
    KWindow* const window = KEngineSystem::getCurrentWindow();
    const SoundResult level = sDevice->setCooperativeLevel(window != nullptr ? window->getWindowHandle() : nullptr,
                                                           platform::audio::kCooperativePriority);
    if (level != platform::audio::kSoundOk) {
        KEngineLog::log("Sound: SetCooperativeLevel returned 0x%X, ERROR", level);
        return;
    }
    platform::audio::SoundBufferDescription description;
    description.flags = platform::audio::kCapsPrimaryBuffer;
    const SoundResult created = sDevice->createSoundBuffer(description, sPrimaryBuffer);
    if (created != platform::audio::kSoundOk) {
        KEngineLog::log("Sound: CreateSoundBuffer (primary) returned 0x%X, ERROR", created);
        return;
    }
    const SoundResult formatted = sPrimaryBuffer->setFormat(platform::audio::makePcmFormat(2, 44100, 16));
    if (formatted != platform::audio::kSoundOk) {
        KEngineLog::log("Sound: SetFormat (primary) returned 0x%X, ERROR", formatted);
    }
    const SoundResult started = sPrimaryBuffer->play(0, 0, platform::audio::kPlayLooping);
    if (started != platform::audio::kSoundOk) {
        KEngineLog::log("Sound: play (primary) returned 0x%X, ERROR", started);
    } else {
        KEngineLog::log("Sound: primary buffer started");
    }
}

void KSound::fillTables() {
    sVolumeTable[0] = platform::audio::kVolumeMin;
    sPanTable[0] = platform::audio::kPanLeft;
    sPanTable[200] = platform::audio::kPanRight;
    const double volumeStep = std::log(0.92);
    const double panStep = std::log(0.954999);
    for (int32_t i = 1; i <= 100; ++i) {
        const double x = -100.0 * std::log(i / 100.0);
        sVolumeTable[i] = std::max(platform::audio::kVolumeMin, static_cast<int32_t>(x / volumeStep));
        const int32_t panned = static_cast<int32_t>(x / panStep);
        sPanTable[i] = panned;         // pan i - 100
        sPanTable[200 - i] = -panned;  // pan 100 - i
    }
}

void KSound::soundThread(void* /*user*/, int32_t /*argument*/) {
    SoundThread& state = soundThreadState();
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(state.mutex);
            state.wake.wait(lock, [&state] { return state.stop || state.streamsActive; });
            if (state.wake.wait_for(lock, kRefillPeriod, [&state] { return state.stop; })) {
                return;
            }
        }
        state.passes.fetch_add(1, std::memory_order_relaxed);
        serviceActiveStreams();
    }
}

void KSound::serviceActiveStreams() {
    const KEngineLock::Scope lock(sSoundLock);
    KObjectListable::forEach<KSound>(sActiveStreams, [](KSound& sound) { sound.serviceStream(); });
    if (sActiveStreams.count == 0) {
        // A stream starts under the sound lock, so none can start unseen between the look at the
        // list and this.
        SoundThread& state = soundThreadState();
        const std::lock_guard<std::mutex> threadLock(state.mutex);
        state.streamsActive = false;
    }
}

void KSound::wakeSoundThread() {
    SoundThread& state = soundThreadState();
    {
        const std::lock_guard<std::mutex> lock(state.mutex);
        state.streamsActive = true;
    }
    state.wake.notify_all();
}

uint64_t KSound::getSoundThreadPasses() {
    return soundThreadState().passes.load(std::memory_order_relaxed);
}

bool KSound::hasDevice() {
    return sDevice != nullptr;
}

void KSound::shutdown() {
    SoundThread& state = soundThreadState();
    {
        const std::lock_guard<std::mutex> lock(state.mutex);
        state.stop = true;
    }
    state.wake.notify_all();
    state.thread.wait();

    const KEngineLock::Scope lock(sSoundLock);
    sPrimaryBuffer.reset();
    sDevice.reset();
    sInitialised = false;
    sSuspended = false;
    sMusicVolume = 100;
    sSoundVolume = 100;
}
