/*
 * Packs rectangles in one pass over an index list sorted by height, so that each place is stored
 * at its input index.
 */
#include "demo/demogen/AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace demogen {

bool AtlasPacker::pack(const std::vector<std::pair<int32_t, int32_t>>& sizes) {
    constexpr int32_t kGap = 1;
    placed.assign(sizes.size(), Place{});
    sheetWidth = 0;
    sheetHeight = 0;
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });
    int32_t x = 0;
    int32_t shelfTop = 0;
    int32_t shelfHeight = 0;
    for (const size_t i : order) {
        const auto [width, height] = sizes[i];
        if (width + kGap > maxWidth || width <= 0 || height <= 0) {
            // Places set before the failure stay in the list.
            return false;
        }
        // With maxWidth 10, two rectangles of width 4 go to x 0 and 5 and use up the shelf, gaps
        // included; a third starts a new one.
        if (x + width + kGap > maxWidth) {
            shelfTop += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        placed[i] = Place{x, shelfTop, width, height};
        x += width + kGap;
        shelfHeight = std::max(shelfHeight, height + kGap);
        sheetWidth = std::max(sheetWidth, x);
        sheetHeight = std::max(sheetHeight, shelfTop + shelfHeight);
    }
    return true;
}

}  // namespace demogen
