#pragma once

#include <string_view>

// The building types whose products appear before their production cycle ends: lead seconds
// before the end, each becoming visible shownAfter seconds later.
struct BuildingEarlyProducts {
    std::string_view type;
    float lead;
    float shownAfter;
};

inline constexpr BuildingEarlyProducts kBuildingEarlyProducts[] = {
        {"gold_mine", 2.6f, 2.3f}, {"coal_mine", 2.8f, 2.6f}, {"golden_foundry", 2.8f, 2.9f},
        {"farm", 2.6f, 2.3f},      {"elevator", 2.8f, 2.8f},
};

// The row of the base type; null for a type whose products come at the end of the cycle.
inline const BuildingEarlyProducts* FindEarlyProducts(std::string_view type) {
    for (const BuildingEarlyProducts& row : kBuildingEarlyProducts) {
        if (row.type == type) {
            return &row;
        }
    }
    return nullptr;
}
