#pragma once

#include <string>

#include "game/app/CImageInfo.h"

// The icon of "coal", "food", "gold" or "wood" among the four given; null for any other name.
const Lark::CImageInfo* ChooseResourceIcon(const std::string& name, const Lark::CImageInfo& coal,
                                           const Lark::CImageInfo& food, const Lark::CImageInfo& gold,
                                           const Lark::CImageInfo& wood);
