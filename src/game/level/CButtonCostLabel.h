#pragma once

#include <string>

#include "game/app/CImageInfo.h"

// What a command button costs and yields, shown over the button while the mouse rests on it.
// Every text is empty when its amount is 0.
struct CButtonCostLabel {
    // 0..1; drawn while above 0.
    float alpha = 0;
    std::u16string goldText;
    std::u16string woodText;
    std::u16string coalText;
    std::u16string foodText;
    // The amount the command yields.
    std::u16string productText;
    // One of the level's cost icons (or the worker icon); null when the command yields nothing.
    const Lark::CImageInfo* productIcon = nullptr;
};
