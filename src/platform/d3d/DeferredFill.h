#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/window/WindowTypes.h"

namespace platform::d3d {

// A fill of one pixel value over a rectangle of a surface, kept until each row is written. The
// device clears its render targets this way: a frame whose first drawing covers the cleared pixels
// with opaque ones (a full-screen background) never writes the clear, and a row is written only
// when something reads or draws into it. The fill is kept as its rectangle while every pending
// row spans it whole, and as a span per row once a row is written or trimmed otherwise, so that a
// frame that covers it whole, or row after row from an edge, costs no work per row.
class DeferredFill {
public:
    // Starts a fill of area (inside a surface of that many rows) with the pixel of that many bytes.
    // A fill still pending must have been written or dropped (replaces) before.
    void start(const Rect& area, const uint8_t* pixel, int32_t bytes, uint32_t rows);
    bool isPending() const { return pendingRows > 0; }
    // Whether every pixel still pending lies inside area, so that a new fill over area hides it.
    bool liesInside(const Rect& area) const;
    void drop();

    // Pixels [left, right) of the row are about to be replaced whole: the ends of the row's span
    // that they cover need not be written.
    void cover(uint32_t y, int32_t left, int32_t right);
    // The same for every row of the area: a fill that lies inside it is dropped at once.
    void cover(const Rect& area);
    // Whether pixels [left, right) of the row are still pending.
    bool overlaps(uint32_t y, int32_t left, int32_t right) const;
    // Whether any pixel of the area is still pending.
    bool overlaps(const Rect& area) const;
    // Writes what is pending in the row (row: its first byte).
    void writeRow(uint32_t y, uint8_t* row);
    // Writes everything pending (base: the first byte of row 0).
    void writeAll(uint8_t* base, uint32_t pitch);

private:
    struct Span {
        int32_t left = 0;
        int32_t right = 0;
    };

    void fillSpan(const Span& span, uint8_t* row) const;
    // The row leaves the fill; a fill still whole stays so where the row is its first or last.
    void takeRow(uint32_t y);
    // Keeps the fill as a span per row from now on.
    void splitRows();
    bool holdsRow(uint32_t y) const { return static_cast<int32_t>(y) >= top && static_cast<int32_t>(y) < bottom; }

    std::vector<Span> spans;
    std::array<uint8_t, 4> value{};
    int32_t bytes = 4;
    // The rows the fill may still reach, [top, bottom).
    int32_t top = 0;
    int32_t bottom = 0;
    uint32_t rowCount = 0;
    uint32_t pendingRows = 0;
    // Every row of [top, bottom) pends whole from left to right, and spans is not kept.
    bool whole = false;
    int32_t left = 0;
    int32_t right = 0;
};

}  // namespace platform::d3d
