#pragma once

#include <cstdint>
#include <vector>

namespace demogen {

// Places rectangles on one sheet in shelves: tallest first (ties in the order given), left to
// right, a new shelf when the width is used up. Each rectangle keeps a clear pixel to its right
// and below, so filtering never bleeds one picture into the next. The result is the same for the
// same input.
class AtlasPacker {
public:
    struct Place {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
    };

    explicit AtlasPacker(int32_t maxWidth) : maxWidth(maxWidth) {}

    // The places of the sizes, in the order given; false when one is wider than the sheet.
    bool pack(const std::vector<std::pair<int32_t, int32_t>>& sizes);

    const std::vector<Place>& places() const { return placed; }
    int32_t width() const { return sheetWidth; }
    int32_t height() const { return sheetHeight; }

private:
    int32_t maxWidth;
    int32_t sheetWidth = 0;
    int32_t sheetHeight = 0;
    std::vector<Place> placed;
};

}  // namespace demogen
