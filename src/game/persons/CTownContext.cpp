/*
 * Plays the new-building sound once per town; the request counts as used even without a game app.
 */
#include "game/persons/CTownContext.h"

#include "game/app/CGameApp.h"

namespace {}  // namespace

void CTownContext::PlayNewBuildingSound() {
    if (newBuildingSoundPlayed) {
        return;
    }
    newBuildingSoundPlayed = true;
    if (Lark::gGameApp != nullptr) {
        Lark::PlaySoundOnce("sounds/new_building");
    }
}
