/*
 * Connects the framework's sound interfaces to the engine's KSound. Each call is handed straight
 * on, with no state or checks added here. Work on a single sound goes through the object makeSound
 * returns, while volumes, suspending and resuming act on all engine sounds through static calls.
 */
#include "framework/core/EngineSoundBackend.h"

#include "engine/core/sound/KSound.h"

namespace Lark {

namespace {

// One engine sound, made with the object that holds it.
class EngineSlotSound final : public SlotSound {
public:
    bool loadSample(const char* path, int32_t volume, bool loop, int32_t instances) override {
        return sound.loadSample(path, volume, loop, instances);
    }
    bool loadStream(const char* path) override { return sound.loadStream(path); }
    void freeSound() override { sound.freeSound(); }
    void setVolume(int32_t volume) override { sound.setVolume(volume); }
    void setLoop(bool loop) override { sound.setLoop(loop); }
    void playSample() override { sound.playSample(); }
    void stopSample() override { sound.stopSample(); }
    bool isPlaying() override { return sound.isPlaying(); }
    void playStream(bool loop) override { sound.playStream(loop); }
    void stopStream() override { sound.stopStream(); }
    void pauseStream(bool pause) override { sound.pauseStream(pause); }
    // The pointer leads into this object and dangles once the object is destroyed.
    KSound* getEngineSound() override { return &sound; }

private:
    KSound sound;
};

}  // namespace

// Every call makes a separate sound, owned by the caller; destroying it destroys its KSound too.
std::unique_ptr<SlotSound> EngineSoundBackend::makeSound() {
    return std::make_unique<EngineSlotSound>();
}

void EngineSoundBackend::setGlobalVolumes(int32_t music, int32_t sound) {
    KSound::setGlobalVolumes(music, sound);
}

void EngineSoundBackend::suspendAll() {
    KSound::suspendAll();
}

void EngineSoundBackend::resumeAll() {
    KSound::resumeAll();
}

bool EngineSoundBackend::hasDevice() {
    return KSound::hasDevice();
}

}  // namespace Lark
