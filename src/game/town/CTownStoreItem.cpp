/*
 * Passes a store item's show, hide and alpha calls on to each building in its list, whose pointers
 * must not be null; an empty list does nothing.
 */
#include "game/town/CTownStoreItem.h"

#include "game/town/CTownBuilding.h"

namespace Lark {

void CTownStoreItem::ShowBuildings() const {
    for (CTownBuilding* const building : buildings) {
        building->Show();
    }
}

void CTownStoreItem::HideBuildings() const {
    for (CTownBuilding* const building : buildings) {
        building->Hide();
    }
}

void CTownStoreItem::SetBuildingsAlpha(float alpha) const {
    for (CTownBuilding* const building : buildings) {
        building->SetAlpha(alpha);
    }
}

}  // namespace Lark
