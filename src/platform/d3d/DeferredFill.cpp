/*
 * Tracks which pixels of a filled rectangle are still unwritten, and writes or forgets them row by
 * row. After start, cover trims what a drawing will replace, while writeRow and writeAll put the
 * value into memory; both end in takeRow when a row has nothing left. The state is either one
 * rectangle or a span per row, and splitRows makes the one-way change between them until the next
 * start. pendingRows counts the rows with pixels left, and at 0 the fill is over.
 */
#include "platform/d3d/DeferredFill.h"

#include <algorithm>
#include <cstring>

namespace platform::d3d {

// The pixel may have at most 4 bytes, the size of value. An empty area leaves pendingRows at 0, so
// nothing is pending.
void DeferredFill::start(const Rect& area, const uint8_t* pixel, int32_t pixelBytes, uint32_t rows) {
    std::copy_n(pixel, pixelBytes, value.begin());
    bytes = pixelBytes;
    rowCount = rows;
    top = area.top;
    bottom = area.bottom;
    left = area.left;
    right = area.right;
    whole = true;
    pendingRows = area.left < area.right && area.top < area.bottom ? static_cast<uint32_t>(area.bottom - area.top) : 0;
}

void DeferredFill::splitRows() {
    if (!whole) {
        return;
    }
    // Spans are indexed by the surface's row number, not from top, so rowCount must be at least
    // bottom.
    spans.assign(rowCount, Span{});
    for (int32_t y = top; y < bottom; ++y) {
        spans[static_cast<size_t>(y)] = Span{left, right};
    }
    whole = false;
}

bool DeferredFill::liesInside(const Rect& area) const {
    if (pendingRows == 0) {
        return true;
    }
    if (whole) {
        return top >= area.top && bottom <= area.bottom && left >= area.left && right <= area.right;
    }
    for (int32_t y = top; y < bottom; ++y) {
        const Span& span = spans[static_cast<size_t>(y)];
        // Rows already taken have an empty span and cannot make the answer false.
        if (span.left < span.right &&
            (y < area.top || y >= area.bottom || span.left < area.left || span.right > area.right)) {
            return false;
        }
    }
    return true;
}

void DeferredFill::drop() {
    if (!whole) {
        for (int32_t y = top; y < bottom; ++y) {
            spans[static_cast<size_t>(y)] = Span{};
        }
    }
    whole = false;
    // An empty row range makes holdsRow false for every row.
    top = bottom = 0;
    pendingRows = 0;
}

// The row must still be pending, or pendingRows would be counted down twice for it. With rows 10
// to 19 whole, taking row 10 just moves top to 11, while taking row 14 splits the fill and empties
// that span.
void DeferredFill::takeRow(uint32_t y) {
    if (whole) {
        if (static_cast<int32_t>(y) == top) {
            ++top;
        } else if (static_cast<int32_t>(y) == bottom - 1) {
            --bottom;
        } else {
            splitRows();
        }
    }
    if (!whole) {
        spans[y] = Span{};
    }
    if (--pendingRows == 0) {
        drop();
    }
}

void DeferredFill::cover(uint32_t y, int32_t coverLeft, int32_t coverRight) {
    if (pendingRows == 0 || !holdsRow(y) || coverLeft >= coverRight) {
        return;
    }
    if (whole) {
        if (coverLeft <= left && coverRight >= right) {
            takeRow(y);
            return;
        }
        if (coverRight <= left || coverLeft >= right || (coverLeft > left && coverRight < right)) {
            return;  // nothing of the span is covered, or only its middle, which is written with it
        }
        splitRows();
    }
    Span& span = spans[y];
    if (span.left >= span.right) {
        return;
    }
    // A span can shrink only from its ends: [10, 50) covered by [0, 20) becomes [20, 50), and
    // covered by [20, 30) it stays as it is. The max and min keep a cover that misses the span
    // from widening it.
    if (coverLeft <= span.left) {
        span.left = std::max(span.left, coverRight);
    } else if (coverRight >= span.right) {
        span.right = std::min(span.right, coverLeft);
    }
    if (span.left >= span.right) {
        takeRow(y);
    }
}

void DeferredFill::cover(const Rect& area) {
    if (pendingRows == 0 || area.left >= area.right) {
        return;
    }
    if (whole && area.left <= left && area.right >= right) {
        // Whole rows of the fill: it keeps the rows above and below the area, if any.
        if (area.top <= top && area.bottom >= bottom) {
            drop();
            return;
        }
        // With rows 0 to 99 pending, covering rows 0 to 29 leaves top at 30 and 70 rows pending,
        // without a split.
        if (area.top <= top && area.bottom > top) {
            pendingRows -= static_cast<uint32_t>(area.bottom - top);
            top = area.bottom;
            return;
        }
        if (area.bottom >= bottom && area.top < bottom) {
            pendingRows -= static_cast<uint32_t>(bottom - area.top);
            bottom = area.top;
            return;
        }
    }
    // Reached for areas that cover only part of the width, lie between the first and last rows, or
    // meet a fill already split.
    for (int32_t y = std::max(top, area.top); y < std::min(bottom, area.bottom) && pendingRows > 0; ++y) {
        cover(static_cast<uint32_t>(y), area.left, area.right);
    }
}

bool DeferredFill::overlaps(uint32_t y, int32_t fromLeft, int32_t toRight) const {
    if (pendingRows == 0 || !holdsRow(y)) {
        return false;
    }
    const Span span = whole ? Span{left, right} : spans[y];
    // Ranges are half-open, so one that only touches the span's edge does not overlap it.
    return span.left < span.right && fromLeft < span.right && toRight > span.left;
}

bool DeferredFill::overlaps(const Rect& area) const {
    if (pendingRows == 0) {
        return false;
    }
    if (whole) {
        return area.top < bottom && area.bottom > top && area.left < right && area.right > left;
    }
    for (int32_t y = std::max(top, area.top); y < std::min(bottom, area.bottom); ++y) {
        if (overlaps(static_cast<uint32_t>(y), area.left, area.right)) {
            return true;
        }
    }
    return false;
}

void DeferredFill::fillSpan(const Span& span, uint8_t* row) const {
    uint8_t* out = row + static_cast<size_t>(span.left) * static_cast<size_t>(bytes);
    if (bytes == 4) {
        // Copying the bytes into a word keeps their order in memory, so whole pixels can be stored
        // at once.
        uint32_t word = 0;
        std::memcpy(&word, value.data(), 4);
        std::fill_n(reinterpret_cast<uint32_t*>(out), span.right - span.left, word);
        return;
    }
    for (int32_t x = span.left; x < span.right; ++x, out += bytes) {
        std::memcpy(out, value.data(), static_cast<size_t>(bytes));
    }
}

void DeferredFill::writeRow(uint32_t y, uint8_t* row) {
    if (pendingRows == 0 || !holdsRow(y)) {
        return;
    }
    const Span span = whole ? Span{left, right} : spans[y];
    if (span.left >= span.right) {
        return;
    }
    fillSpan(span, row);
    // Taken only after the write, since takeRow empties the span or moves the edges.
    takeRow(y);
}

void DeferredFill::writeAll(uint8_t* base, uint32_t pitch) {
    // Going down from top, a whole fill gives up its first row each time and so is never split.
    for (int32_t y = top; y < bottom && pendingRows > 0; ++y) {
        writeRow(static_cast<uint32_t>(y), base + static_cast<size_t>(y) * pitch);
    }
}

}  // namespace platform::d3d
