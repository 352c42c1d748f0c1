#include "game/scenes/CSortedSpawnedEmitterInfo.h"

#include "platform/particles/ParticleEmitter.h"

namespace Lark {

void CSortedSpawnedEmitterInfo::Draw(Graphics* /*graphics*/) {
    // The particle device draws through the board's drawing context of this frame.
    if (emitter != nullptr) {
        emitter->render(1.0f);
    }
}

}  // namespace Lark
