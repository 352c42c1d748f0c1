/*
 * Matches the name exactly, case included, and returns the address of the caller's own image, so
 * the pointer is good only while that image lives.
 */
#include "game/world/ResourceIconChoice.h"

const Lark::CImageInfo* ChooseResourceIcon(const std::string& name, const Lark::CImageInfo& coal,
                                           const Lark::CImageInfo& food, const Lark::CImageInfo& gold,
                                           const Lark::CImageInfo& wood) {
    if (name == "coal") {
        return &coal;
    }
    if (name == "food") {
        return &food;
    }
    if (name == "gold") {
        return &gold;
    }
    if (name == "wood") {
        return &wood;
    }
    return nullptr;
}
