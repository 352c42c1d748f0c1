#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/ScanLineFill.h"

using Lark::PixelSpan;
using Lark::Point;
using Lark::Rect;
using Lark::ScanLineFill;

namespace {

const Rect kScreen{0, 0, 1024, 768};

std::vector<PixelSpan> fill(const std::vector<Point>& points, double tx = 0, double ty = 0,
                            const Rect& clip = kScreen) {
    ScanLineFill scan;
    std::vector<PixelSpan> spans;
    scan.Fill(points.data(), static_cast<int32_t>(points.size()), tx, ty, clip,
              [&spans](std::span<const PixelSpan> chunk) { spans.insert(spans.end(), chunk.begin(), chunk.end()); });
    return spans;
}

// Spans of the rows first..last, each given as (left, right) pairs.
struct Row {
    int32_t y;
    std::vector<std::pair<int32_t, int32_t>> runs;
};

std::vector<PixelSpan> spansOf(const std::vector<Row>& rows) {
    std::vector<PixelSpan> spans;
    for (const Row& row : rows) {
        for (const auto& [left, right] : row.runs) {
            spans.push_back(PixelSpan{row.y, left, right - left + 1});
        }
    }
    return spans;
}

}  // namespace

TEST(ScanLineFill, TriangleRowsFollowTheTranslation) {
    const std::vector<Point> triangle = {{0, 0}, {10, 0}, {0, 10}};
    std::vector<Row> moved;
    std::vector<Row> still;
    for (int32_t k = 0; k < 10; ++k) {
        moved.push_back(Row{5 + k, {{5, 14 - k}}});
        still.push_back(Row{k, {{0, 9 - k}}});
    }
    EXPECT_EQ(fill(triangle, 5, 5), spansOf(moved));
    EXPECT_EQ(fill(triangle), spansOf(still));
    // A fractional translation moves the pixel centres across the edges.
    EXPECT_EQ(fill(triangle, 0.6, 0.6).front(), (PixelSpan{1, 1, 9}));
}

TEST(ScanLineFill, HorizontalEdgesAndAConcaveOutline) {
    // A U: two arms of 3 pixels over a full base, with horizontal edges at the top and inside.
    const std::vector<Point> shape = {{0, 0}, {3, 0}, {3, 6}, {7, 6}, {7, 0}, {10, 0}, {10, 10}, {0, 10}};
    std::vector<Row> rows;
    for (int32_t y = 0; y < 6; ++y) {
        rows.push_back(Row{y, {{0, 2}, {7, 9}}});
    }
    for (int32_t y = 6; y < 10; ++y) {
        rows.push_back(Row{y, {{0, 9}}});
    }
    EXPECT_EQ(fill(shape), spansOf(rows));
    // The same outline walked the other way round fills the same pixels.
    EXPECT_EQ(fill(std::vector<Point>(shape.rbegin(), shape.rend())), spansOf(rows));
}

TEST(ScanLineFill, SquaresSideBySideShareNoPixel) {
    const auto left = fill({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    const auto right = fill({{4, 0}, {8, 0}, {8, 4}, {4, 4}});
    ASSERT_EQ(left.size(), 4u);
    ASSERT_EQ(right.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(left[i], (PixelSpan{static_cast<int32_t>(i), 0, 4}));
        EXPECT_EQ(right[i], (PixelSpan{static_cast<int32_t>(i), 4, 4}));
    }
}

TEST(ScanLineFill, TheClipCutsRowsAndColumns) {
    const std::vector<Point> triangle = {{0, 0}, {10, 0}, {0, 10}};
    const std::vector<PixelSpan> spans = fill(triangle, 0, 0, Rect{2, 3, 4, 5});
    // Rows 3-7; columns 2-5 where the triangle reaches them.
    EXPECT_EQ(spans, (std::vector<PixelSpan>{{3, 2, 4}, {4, 2, 4}, {5, 2, 3}, {6, 2, 2}, {7, 2, 1}}));
    // A polygon beginning far above the clip opens its edges on the clip's first row.
    const std::vector<PixelSpan> tall = fill({{0, -1000}, {4, -1000}, {4, 1000}, {0, 1000}}, 0, 0, Rect{0, 0, 10, 3});
    EXPECT_EQ(tall, (std::vector<PixelSpan>{{0, 0, 4}, {1, 0, 4}, {2, 0, 4}}));
}

TEST(ScanLineFill, DegenerateInputsFillNothing) {
    EXPECT_TRUE(fill({{5, 5}}).empty());
    EXPECT_TRUE(fill({{0, 0}, {10, 0}}).empty());
    EXPECT_TRUE(fill({{0, 0}, {10, 0}, {20, 0}}).empty());
    EXPECT_TRUE(fill({}).empty());
    EXPECT_TRUE(fill({{0, 0}, {10, 0}, {0, 10}}, 0, 0, Rect{0, 0, 0, 10}).empty());
    EXPECT_TRUE(fill({{0, 0}, {10, 0}, {0, 10}}, std::nan(""), 0).empty());
    EXPECT_TRUE(fill({{0, 0}, {10, 0}, {0, 10}}, std::numeric_limits<double>::infinity(), 0).empty());
    // Coordinates at the ends of the int range neither overflow nor leave the clip.
    const int32_t big = std::numeric_limits<int32_t>::max();
    const std::vector<PixelSpan> huge =
            fill({{-big, -big}, {big, -big}, {big, big}, {-big, big}}, 0, 0, Rect{0, 0, 3, 2});
    EXPECT_EQ(huge, (std::vector<PixelSpan>{{0, 0, 3}, {1, 0, 3}}));
}

TEST(ScanLineFill, EverySpanIsHandedOverInChunks) {
    // 20,000 rows of one span each, with a clip that allows them all.
    ScanLineFill scan;
    const std::vector<Point> bar = {{0, 0}, {2, 0}, {2, 20000}, {0, 20000}};
    std::vector<size_t> chunks;
    int32_t lastRow = -1;
    scan.Fill(bar.data(), 4, 0, 0, Rect{0, 0, 10, 30000}, [&](std::span<const PixelSpan> chunk) {
        chunks.push_back(chunk.size());
        lastRow = chunk.back().y;
    });
    EXPECT_EQ(chunks,
              (std::vector<size_t>{ScanLineFill::kChunk, ScanLineFill::kChunk, 20000 - 2 * ScanLineFill::kChunk}));
    EXPECT_EQ(lastRow, 19999);
}
