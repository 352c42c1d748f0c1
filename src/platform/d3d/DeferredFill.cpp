#include "platform/d3d/DeferredFill.h"

#include <algorithm>
#include <cstring>

namespace platform::d3d {

void DeferredFill::start(const Rect& area, const uint8_t* pixel, int32_t pixelBytes, uint32_t rows) {
    spans.assign(rows, Span{});
    std::copy_n(pixel, pixelBytes, value.begin());
    bytes = pixelBytes;
    top = area.top;
    bottom = area.bottom;
    pendingRows = 0;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        spans[static_cast<size_t>(y)] = Span{area.left, area.right};
        ++pendingRows;
    }
}

bool DeferredFill::liesInside(const Rect& area) const {
    for (int32_t y = top; y < bottom; ++y) {
        const Span& span = spans[static_cast<size_t>(y)];
        if (span.left < span.right &&
            (y < area.top || y >= area.bottom || span.left < area.left || span.right > area.right)) {
            return false;
        }
    }
    return true;
}

void DeferredFill::drop() {
    for (int32_t y = top; y < bottom; ++y) {
        spans[static_cast<size_t>(y)] = Span{};
    }
    pendingRows = 0;
}

void DeferredFill::cover(uint32_t y, int32_t left, int32_t right) {
    if (pendingRows == 0 || static_cast<int32_t>(y) < top || static_cast<int32_t>(y) >= bottom) {
        return;
    }
    Span& span = spans[y];
    if (span.left >= span.right || left >= right) {
        return;
    }
    if (left <= span.left) {
        span.left = std::max(span.left, right);
    } else if (right >= span.right) {
        span.right = std::min(span.right, left);
    }
    if (span.left >= span.right) {
        span = Span{};
        --pendingRows;
    }
}

bool DeferredFill::overlaps(uint32_t y, int32_t left, int32_t right) const {
    if (pendingRows == 0 || static_cast<int32_t>(y) < top || static_cast<int32_t>(y) >= bottom) {
        return false;
    }
    const Span& span = spans[y];
    return span.left < span.right && left < span.right && right > span.left;
}

bool DeferredFill::overlaps(const Rect& area) const {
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
    if (pendingRows == 0 || static_cast<int32_t>(y) < top || static_cast<int32_t>(y) >= bottom) {
        return;
    }
    Span& span = spans[y];
    if (span.left >= span.right) {
        return;
    }
    fillSpan(span, row);
    span = Span{};
    --pendingRows;
}

void DeferredFill::writeAll(uint8_t* base, uint32_t pitch) {
    for (int32_t y = top; y < bottom && pendingRows > 0; ++y) {
        writeRow(static_cast<uint32_t>(y), base + static_cast<size_t>(y) * pitch);
    }
}

}  // namespace platform::d3d
