#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/app/maths/CFloatPoint.h"

class CTownBuilding;

namespace Lark {

class CMyButton;

// One item of the town's store: its button on the store panel and the town buildings it stands
// for, which preview the item while it is pointed at and join the town once it is bought.
// Positions are relative to the store panel.
struct CTownStoreItem {
    // Owned by the town board.
    CMyButton* button = nullptr;
    std::vector<CTownBuilding*> buildings;
    float previewAlpha = 0;
    float pulseTimer = 0;
    int32_t cost = 0;
    std::string name;
    bool purchased = false;
    CFloatPoint target;
    CFloatPoint current;

    void ShowBuildings() const;
    void HideBuildings() const;
    // 0..1, the alpha of every building's layout.
    void SetBuildingsAlpha(float alpha) const;
};

}  // namespace Lark
