#pragma once

#include <cstdint>

class KSound;

namespace Lark {

// A sound as the sound and music managers hold it: the operations of the engine's KSound that
// they call, under KSound's own names and with its meaning. The engine's sounds stand behind it
// in the program; tests put sounds of their own there (see SoundBackend).
class SlotSound {
public:
    virtual ~SlotSound() = default;

    virtual bool loadSample(const char* path, int32_t volume, bool loop, int32_t instances) = 0;
    virtual bool loadStream(const char* path) = 0;
    virtual void freeSound() = 0;
    virtual void setVolume(int32_t volume) = 0;
    virtual void setLoop(bool loop) = 0;
    virtual void playSample() = 0;
    virtual void stopSample() = 0;
    virtual bool isPlaying() = 0;
    virtual void playStream(bool loop) = 0;
    virtual void stopStream() = 0;
    virtual void pauseStream(bool pause) = 0;

    // The engine sound behind this one; null when it is not an engine sound.
    virtual KSound* getEngineSound() = 0;

protected:
    SlotSound() = default;
    SlotSound(const SlotSound&) = default;
    SlotSound& operator=(const SlotSound&) = default;
};

}  // namespace Lark
