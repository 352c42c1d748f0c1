/*
 * Gives a goal's completion effect back: the emitter is released first, because it is read from
 * the effect that is then deleted.
 */
#include "game/level/CLevelGoal.h"

#include "game/app/CGameApp.h"
#include "game/scenes/CDrawableObject.h"

namespace Lark {

void CGoalEffectDeleter::operator()(CDrawableObject* effect) const {
    if (gGameApp != nullptr) {
        gGameApp->ReleaseEmitter(effect->emitter);
    }
    delete effect;
}

}  // namespace Lark
