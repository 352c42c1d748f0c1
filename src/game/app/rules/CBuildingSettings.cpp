/*
 * Takes the build command's name from the application's text, if there is one.
 */
#include "game/app/rules/CBuildingSettings.h"

#include "game/app/CGameApp.h"

CBuildingSettings::CBuildingSettings() {
    if (Lark::gGameApp != nullptr) {
        buildActionString = Lark::gGameApp->GetText(kBuildActionTextId);
    }
}
