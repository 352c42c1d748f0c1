#pragma once

#include <string>

#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"

// Whether the pump's layout shows its working figure of the folder ("one_worker" or "two_workers").
inline bool IsPumpWorkerShown(const CBuilding& pump, const std::string& folder) {
    for (const Lark::CDrawableObject* const object : pump.layoutBoard->FindObjectsByName("interaction_0000")) {
        if (object->GetImageFolder().find(folder) != std::string::npos) {
            return object->IsVisible();
        }
    }
    return false;
}
