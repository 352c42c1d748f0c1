#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/SlotSound.h"

namespace Lark {

// Where the sound and music managers get their sounds and reach the engine's process-wide sound
// state. The program uses the engine's KSound; tests install a recording backend for their
// lifetime.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;

    // A new, empty sound. The first engine sound opens the sound device.
    virtual std::unique_ptr<SlotSound> makeSound() = 0;
    // As KSound's statics of the same names.
    virtual void setGlobalVolumes(int32_t music, int32_t sound) = 0;
    virtual void suspendAll() = 0;
    virtual void resumeAll() = 0;
    virtual bool hasDevice() = 0;

protected:
    SoundBackend() = default;
    SoundBackend(const SoundBackend&) = default;
    SoundBackend& operator=(const SoundBackend&) = default;
};

// The installed backend: the engine's unless another one is installed.
SoundBackend& GetSoundBackend();
// Installs a backend (null: the engine's again) and returns the one it replaces (null for the
// engine's). The backend must outlive every sound it made.
SoundBackend* SetSoundBackend(SoundBackend* backend);

}  // namespace Lark
