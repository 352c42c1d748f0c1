#pragma once

#include "framework/core/SoundBackend.h"

namespace Lark {

// The program's sound backend: every sound is an engine KSound, and the process-wide operations
// are KSound's statics.
class EngineSoundBackend final : public SoundBackend {
public:
    std::unique_ptr<SlotSound> makeSound() override;
    void setGlobalVolumes(int32_t music, int32_t sound) override;
    void suspendAll() override;
    void resumeAll() override;
    bool hasDevice() override;
};

}  // namespace Lark
