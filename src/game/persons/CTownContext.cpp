#include "game/persons/CTownContext.h"

#include "game/app/CGameApp.h"

namespace {

constexpr int32_t kNewBuildingVolume = 100;
constexpr int32_t kNewBuildingCopies = 2;

}  // namespace

void CTownContext::PlayNewBuildingSound() {
    if (newBuildingSoundPlayed) {
        return;
    }
    newBuildingSoundPlayed = true;
    if (Lark::gGameApp != nullptr) {
        Lark::gGameApp->PlaySound("sounds/new_building", false, kNewBuildingVolume, kNewBuildingCopies, nullptr);
    }
}
