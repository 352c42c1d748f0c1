#include "game/app/CGameApp.h"
#include "game/scenes/CBaseBoard.h"
#include "platform/particles/ParticleEmitter.h"

namespace Lark {

// Takes the emitter, places and starts it. Keeping it among the board's free or sorted emitters,
// so that the board draws, follows and hands it back, belongs to the board's emitter lists.
platform::particles::ParticleEmitter* CBaseBoard::SpawnEmitter(float x, float y, const std::string& name, bool loop,
                                                               CDrawableObject* /*afterObject*/, bool /*sorted*/) {
    platform::particles::ParticleEmitter* const emitter = gGameApp != nullptr ? gGameApp->GetEmitter(name) : nullptr;
    if (emitter == nullptr) {
        return nullptr;
    }
    emitter->setPosition({x + boardOffset.x, y + boardOffset.y, 0});
    emitter->setState(platform::particles::EmitterState::Running);
    emitter->setLoopMode(loop ? platform::particles::kLoopRepeat : platform::particles::kLoopOnce);
    return emitter;
}

}  // namespace Lark
