#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "framework/ui/graphics/Point.h"
#include "framework/ui/graphics/Rect.h"

namespace Lark {

// A run of pixels on one row.
struct PixelSpan {
    int32_t y = 0;
    int32_t left = 0;
    int32_t count = 0;

    bool operator==(const PixelSpan&) const = default;
};

// Turns a polygon into the rows of pixels whose centres (x + 0.5, y + 0.5) lie inside it or on its
// outline, cut to a clip rectangle. Each row pairs the edges its centre line crosses from left to
// right (even-odd); an edge crosses the rows from its upper end (inclusive) to its lower end
// (exclusive), so horizontal edges add nothing. Keeps its working storage between fills.
class ScanLineFill {
public:
    // The most spans handed over at once.
    static constexpr size_t kChunk = 8192;

    using SpanSink = std::function<void(std::span<const PixelSpan>)>;

    // Hands the spans of the polygon through the points in order (closed from the last back to
    // the first), each moved by the translation, to the sink in chunks of at most kChunk, row by
    // row from the top. Nothing for no points, a clip without area or a translation that is not
    // finite.
    void Fill(const Point* points, int32_t count, double translateX, double translateY, const Rect& clip,
              const SpanSink& sink);

private:
    // An edge from point `index` to the next, crossing the current row at x.
    struct Edge {
        double x = 0;
        double slope = 0;  // dx/dy
        int32_t index = 0;
    };

    void AddEdge(const Point* points, int32_t count, int32_t index, double row, double translateX, double translateY);
    void RemoveEdge(int32_t index);
    // Sorts the edges by x (they change order rarely from one row to the next).
    void SortEdges();

    std::vector<int32_t> order;
    std::vector<Edge> edges;
    std::vector<PixelSpan> spans;
};

}  // namespace Lark
