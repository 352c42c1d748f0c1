#include "framework/core/SoundBackend.h"

#include "framework/core/EngineSoundBackend.h"

namespace Lark {

namespace {

SoundBackend* installed = nullptr;

}  // namespace

SoundBackend& GetSoundBackend() {
    // Holds no state: the engine's sound state lives in KSound.
    static EngineSoundBackend engine;
    return installed != nullptr ? *installed : engine;
}

SoundBackend* SetSoundBackend(SoundBackend* backend) {
    SoundBackend* const previous = installed;
    installed = backend;
    return previous;
}

}  // namespace Lark
