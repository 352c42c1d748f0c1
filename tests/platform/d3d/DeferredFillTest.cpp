/*
 * Checks DeferredFill, a rectangle fill whose pixels are written later and whose covered parts
 * need not be written at all. Two tests follow fixed covers through to the pixels. The third runs
 * random operations on the fill and on RowSpans, a plain model with one span per row, and compares
 * answers and pixels after each step. Rectangles and spans are half-open throughout: left and top
 * belong to them, right and bottom do not.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d/DeferredFill.h"

using platform::Rect;
using platform::d3d::DeferredFill;

namespace {

constexpr int32_t kWidth = 24;
constexpr int32_t kRows = 16;
constexpr uint32_t kPitch = kWidth * 4;
constexpr uint8_t kPixel[4] = {0x11, 0x22, 0x33, 0xFF};
// The bytes of kPixel read as a little-endian 32-bit value: 0x11 comes first in memory and so ends
// up lowest.
constexpr uint32_t kFilled = 0xFF332211u;

// What the fill means, one span per row: the pixels it has written or would write.
class RowSpans {
public:
    // Replaces all earlier spans, also in rows outside the new area, so whatever was pending must
    // be written beforehand if it still matters.
    void start(const Rect& area) {
        for (int32_t y = 0; y < kRows; ++y) {
            const bool inside = y >= area.top && y < area.bottom;
            spans[static_cast<size_t>(y)] = inside ? Span{area.left, area.right} : Span{};
        }
    }
    bool isPending() const {
        return std::any_of(spans.begin(), spans.end(), [](const Span& span) { return span.left < span.right; });
    }
    // Rows with nothing pending are skipped, so a model with no pending pixels lies inside every
    // area.
    bool liesInside(const Rect& area) const {
        for (int32_t y = 0; y < kRows; ++y) {
            const Span& span = spans[static_cast<size_t>(y)];
            if (span.left < span.right &&
                (y < area.top || y >= area.bottom || span.left < area.left || span.right > area.right)) {
                return false;
            }
        }
        return true;
    }
    // A row keeps a single span, so a cover can only trim an end. With 2..20 pending, covering
    // 0..5 leaves 5..20 and covering 15..24 leaves 2..15. Covering 5..10 would split the span, so
    // it changes nothing and the covered pixels are still written.
    void cover(int32_t y, int32_t left, int32_t right) {
        Span& span = spans[static_cast<size_t>(y)];
        if (span.left >= span.right || left >= right) {
            return;
        }
        if (left <= span.left) {
            // The max keeps a cover that ends before the span from widening it: 0..1 against 2..20
            // leaves 2. A cover across the whole row moves left to 24, past right, which empties
            // the span below.
            span.left = std::max(span.left, right);
        } else if (right >= span.right) {
            span.right = std::min(span.right, left);
        }
        if (span.left >= span.right) {
            span = Span{};
        }
    }
    bool overlaps(int32_t y, int32_t left, int32_t right) const {
        const Span& span = spans[static_cast<size_t>(y)];
        // Only the pending span is checked for being empty, not the range asked about. 5..5
        // strictly within 2..20 answers true, and the fill has to give the same answer.
        return span.left < span.right && left < span.right && right > span.left;
    }
    void writeRow(int32_t y, std::vector<uint32_t>& pixels) {
        Span& span = spans[static_cast<size_t>(y)];
        for (int32_t x = span.left; x < span.right; ++x) {
            pixels[static_cast<size_t>(y * kWidth + x)] = kFilled;
        }
        // Emptied once written, so writing the row again changes no pixels.
        span = Span{};
    }

private:
    struct Span {
        int32_t left = 0;
        int32_t right = 0;
    };
    std::vector<Span> spans = std::vector<Span>(kRows);
};

uint8_t* rowOf(std::vector<uint32_t>& pixels, int32_t y) {
    return reinterpret_cast<uint8_t*>(pixels.data() + static_cast<size_t>(y) * kWidth);
}

std::vector<uint32_t> blank() {
    return std::vector<uint32_t>(static_cast<size_t>(kWidth * kRows), 0);
}

}  // namespace

// A drawing that replaces every pixel of the fill drops it at once: nothing of it is written.
TEST(DeferredFill, AFillCoveredWholeIsDroppedAtOnce) {
    DeferredFill fill;
    fill.start(Rect{2, 3, 20, 13}, kPixel, 4, kRows);
    fill.cover(Rect{0, 0, kWidth, kRows});
    EXPECT_FALSE(fill.isPending());
    EXPECT_FALSE(fill.overlaps(Rect{0, 0, kWidth, kRows}));
    std::vector<uint32_t> pixels = blank();
    // With nothing pending this must leave the blank picture alone.
    fill.writeAll(rowOf(pixels, 0), kPitch);
    EXPECT_EQ(pixels, blank());
}

// Whole rows covered at its top, then at its bottom, leave the rows between pending, and only
// they are written.
TEST(DeferredFill, RowsCoveredAtItsEdgesLeaveTheRowsBetween) {
    DeferredFill fill;
    fill.start(Rect{2, 3, 20, 13}, kPixel, 4, kRows);
    // Takes rows 3 to 5 off the fill, leaving 6..13; the next cover starts at row 10 and leaves
    // 6..10.
    fill.cover(Rect{0, 0, kWidth, 6});
    fill.cover(Rect{2, 10, 20, kRows});
    EXPECT_FALSE(fill.overlaps(5, 0, kWidth));
    EXPECT_TRUE(fill.overlaps(6, 0, kWidth));
    EXPECT_TRUE(fill.overlaps(9, 0, kWidth));
    EXPECT_FALSE(fill.overlaps(10, 0, kWidth));
    EXPECT_TRUE(fill.liesInside(Rect{2, 6, 20, 10}));
    // Row 6 is still pending and lies above this area.
    EXPECT_FALSE(fill.liesInside(Rect{2, 7, 20, 10}));
    std::vector<uint32_t> pixels = blank();
    fill.writeAll(rowOf(pixels, 0), kPitch);
    for (int32_t y = 0; y < kRows; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const bool filled = y >= 6 && y < 10 && x >= 2 && x < 20;
            ASSERT_EQ(pixels[static_cast<size_t>(y * kWidth + x)], filled ? kFilled : 0u) << x << "," << y;
        }
    }
    EXPECT_FALSE(fill.isPending());
}

// Any sequence of fills, covers and writes leaves the pixels, and answers every question, as a
// fill kept row by row would.
TEST(DeferredFill, AnswersAsAFillKeptRowByRow) {
    // The fixed seed repeats the same sequence on each run, so the round and step in a failure
    // message can be reached again.
    std::mt19937 random(7);
    const auto between = [&random](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    const auto someArea = [&] {
        const int32_t left = between(0, kWidth - 1);
        const int32_t top = between(0, kRows - 1);
        // Both bounds of between are inclusive, so starting right at left + 1 and bottom at top +
        // 1 makes the area at least one pixel in size.
        return Rect{left, top, between(left + 1, kWidth), between(top + 1, kRows)};
    };
    for (int32_t round = 0; round < 300; ++round) {
        DeferredFill fill;
        RowSpans expected;
        std::vector<uint32_t> pixels = blank();
        std::vector<uint32_t> expectedPixels = blank();
        for (int32_t step = 0; step < 40; ++step) {
            const int32_t y = between(0, kRows - 1);
            const int32_t left = between(0, kWidth);
            // Drawn independently of left, so empty and reversed ranges reach cover and overlaps
            // too.
            const int32_t right = between(0, kWidth);
            const Rect area = someArea();
            switch (between(0, 6)) {
                case 0:
                    // Starting a fill discards the pending one. That loses nothing when the new
                    // area contains it; otherwise its pixels must be written first. Both sides
                    // flush on the fill's own answer, so they stay in step.
                    if (fill.isPending() && !fill.liesInside(area)) {
                        fill.writeAll(rowOf(pixels, 0), kPitch);
                        for (int32_t row = 0; row < kRows; ++row) {
                            expected.writeRow(row, expectedPixels);
                        }
                    }
                    fill.start(area, kPixel, 4, kRows);
                    expected.start(area);
                    break;
                case 1:
                    fill.cover(static_cast<uint32_t>(y), left, right);
                    expected.cover(y, left, right);
                    break;
                case 2: {
                    // Mostly whole rows, as a picture laid over the screen covers them.
                    const Rect covered = between(0, 1) == 0 ? Rect{0, area.top, kWidth, area.bottom} : area;
                    fill.cover(covered);
                    // The model has no cover for rectangles, so the area is applied row by row.
                    for (int32_t row = covered.top; row < covered.bottom; ++row) {
                        expected.cover(row, covered.left, covered.right);
                    }
                    break;
                }
                case 3:
                    // Takes a pointer to the row itself, whereas writeAll takes the start of the
                    // picture and the pitch.
                    fill.writeRow(static_cast<uint32_t>(y), rowOf(pixels, y));
                    expected.writeRow(y, expectedPixels);
                    break;
                case 4: {
                    // An area overlaps as soon as one of its rows does.
                    bool any = false;
                    for (int32_t row = area.top; row < area.bottom; ++row) {
                        any = any || expected.overlaps(row, area.left, area.right);
                    }
                    ASSERT_EQ(fill.overlaps(area), any) << round << ":" << step;
                    break;
                }
                case 5:
                    ASSERT_EQ(fill.liesInside(area), expected.liesInside(area)) << round << ":" << step;
                    break;
                default:
                    ASSERT_EQ(fill.overlaps(static_cast<uint32_t>(y), left, right), expected.overlaps(y, left, right))
                            << round << ":" << step;
                    break;
            }
            ASSERT_EQ(fill.isPending(), expected.isPending()) << round << ":" << step;
            ASSERT_EQ(pixels, expectedPixels) << round << ":" << step;
        }
        // Writes out what the last step left pending, so spans that were never flushed are
        // compared as well.
        fill.writeAll(rowOf(pixels, 0), kPitch);
        for (int32_t row = 0; row < kRows; ++row) {
            expected.writeRow(row, expectedPixels);
        }
        ASSERT_EQ(pixels, expectedPixels) << round;
        ASSERT_FALSE(fill.isPending());
    }
}
