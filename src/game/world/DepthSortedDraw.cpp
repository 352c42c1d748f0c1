/*
 * Pairs each drawable with its sort key, sorts the pairs and writes the pointers back into the
 * caller's vector. Drawing sorts first and then walks that vector, so it stays reordered after the
 * pass.
 */
#include "game/world/DepthSortedDraw.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

using Keyed = std::pair<float, CDrawableDummy*>;

}  // namespace

void SortByDepth(std::vector<CDrawableDummy*>& drawables) {
    std::vector<Keyed> keyed;
    keyed.reserve(drawables.size());
    for (CDrawableDummy* const drawable : drawables) {
        const float key = drawable->GetSortY();
        // A NaN would leave the keys without an order.
        keyed.emplace_back(std::isnan(key) ? std::numeric_limits<float>::infinity() : key, drawable);
    }
    // Infinity equals infinity here, so several drawables with NaN keys keep their gathered order
    // at the end.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& first, const Keyed& second) { return first.first < second.first; });
    for (size_t index = 0; index < keyed.size(); ++index) {
        drawables[index] = keyed[index].second;
    }
}

void DrawDepthSorted(Lark::Graphics* g, std::vector<CDrawableDummy*>& drawables) {
    SortByDepth(drawables);
    for (CDrawableDummy* const drawable : drawables) {
        drawable->Draw(g);
    }
}
