#pragma once

#include "game/app/maths/CDrawableDummy.h"

namespace platform::particles {
class ParticleEmitter;
}

namespace Lark {

// An emitter spawned into the level's depth-sorted drawing, placed by its y.
class CSortedSpawnedEmitterInfo : public CDrawableDummy {
public:
    CSortedSpawnedEmitterInfo(platform::particles::ParticleEmitter* emitter, float x, float y)
        : emitter(emitter), x(x), y(y) {}

    // Renders the emitter at full alpha; nothing without one.
    void Draw(Graphics* graphics) override;
    float GetSortY() override { return y; }

    // From the application's pool; not owned.
    platform::particles::ParticleEmitter* emitter;
    // Board coordinates, the board offset included.
    float x;
    float y;
};

}  // namespace Lark
