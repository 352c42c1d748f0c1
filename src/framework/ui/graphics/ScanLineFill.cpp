/*
 * Fills a polygon by sweeping down the rows with a list of the edges open on the current one. Fill
 * sorts the point indices by y; on each row it opens and closes edges at the points reached, sorts
 * the open edges by x, pairs them into spans and steps each x on by its slope. The working vectors
 * are members that Fill resets at its start, so the sink must not call Fill on the same object,
 * and the spans it gets are valid only during the call.
 */
#include "framework/ui/graphics/ScanLineFill.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace Lark {

void ScanLineFill::Fill(const Point* points, int32_t count, double translateX, double translateY, const Rect& clip,
                        const SpanSink& sink) {
    if (points == nullptr || count < 1 || clip.width <= 0 || clip.height <= 0 || !std::isfinite(translateX) ||
        !std::isfinite(translateY)) {
        return;
    }
    order.resize(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // Indices are sorted rather than points, since a point's neighbours in the outline are found
    // from its index.
    std::stable_sort(order.begin(), order.end(), [points](int32_t a, int32_t b) { return points[a].y < points[b].y; });
    edges.clear();
    spans.clear();

    const double lowest = points[order.front()].y + translateY;
    const double highest = points[order.back()].y + translateY;
    const double clipLeft = clip.x;
    const double clipRight = static_cast<double>(clip.x) + clip.width - 1;
    // The first row whose centre is not above the polygon: a top of 2.5 gives row 2, a top of 2.6
    // gives row 3.
    const double firstRow = std::max<double>(clip.y, std::ceil(lowest - 0.5));
    const double lastRow = std::min(static_cast<double>(clip.y) + clip.height - 1, std::floor(highest - 0.5));

    size_t taken = 0;
    for (double row = firstRow; row <= lastRow; ++row) {
        // Points reached by this row's centre line open the edges that go on below it and close
        // the edges that came from above it.
        while (taken < order.size() && points[order[taken]].y + translateY <= row + 0.5) {
            const int32_t point = order[taken++];
            const int32_t previous = point == 0 ? count - 1 : point - 1;
            const int32_t next = point == count - 1 ? 0 : point + 1;
            // The edge into the point starts at the previous point; the edge out of it at the point.
            for (const auto& [edge, other] : {std::pair{previous, previous}, std::pair{point, next}}) {
                const double otherY = points[other].y + translateY;
                // An other end this high was reached on an earlier row, so the edge ends here. An
                // edge with both ends between two centre lines takes neither branch.
                if (otherY <= row - 0.5) {
                    RemoveEdge(edge);
                } else if (otherY > row + 0.5) {
                    AddEdge(points, count, edge, row, translateX, translateY);
                }
            }
        }
        SortEdges();
        for (size_t i = 0; i + 1 < edges.size(); i += 2) {
            // Edges at 2.5 and 6.4 give pixels 2 to 5, whose centres run from 2.5 to 5.5.
            const double left = std::max(std::ceil(edges[i].x - 0.5), clipLeft);
            const double right = std::min(std::floor(edges[i + 1].x - 0.5), clipRight);
            if (right >= left) {
                spans.push_back(PixelSpan{static_cast<int32_t>(row), static_cast<int32_t>(left),
                                          static_cast<int32_t>(right - left) + 1});
                if (spans.size() == kChunk) {
                    sink(spans);
                    spans.clear();
                }
            }
        }
        for (Edge& edge : edges) {
            edge.x += edge.slope;
        }
    }
    if (!spans.empty()) {
        sink(spans);
        spans.clear();
    }
}

void ScanLineFill::AddEdge(const Point* points, int32_t count, int32_t index, double row, double translateX,
                           double translateY) {
    const int32_t next = index == count - 1 ? 0 : index + 1;
    // The upper end is the origin; on a tie, the second point.
    const Point& upper = points[index].y < points[next].y ? points[index] : points[next];
    const Point& lower = points[index].y < points[next].y ? points[next] : points[index];
    // Fill opens an edge only when its ends lie on different sides of the centre line, so the y
    // difference is not zero.
    const double slope = (static_cast<double>(lower.x) - upper.x) / (static_cast<double>(lower.y) - upper.y);
    const double x = upper.x + translateX + slope * (row + 0.5 - upper.y - translateY);
    edges.push_back(Edge{x, slope, index});
}

void ScanLineFill::RemoveEdge(int32_t index) {
    const auto found = std::find_if(edges.begin(), edges.end(), [index](const Edge& e) { return e.index == index; });
    // An edge that ended above the first row was never opened, so finding nothing is normal.
    if (found != edges.end()) {
        edges.erase(found);
    }
}

void ScanLineFill::SortEdges() {
    // An insertion sort, which needs one comparison per edge when the order has not changed.
    for (size_t i = 1; i < edges.size(); ++i) {
        const Edge edge = edges[i];
        size_t j = i;
        for (; j > 0 && edges[j - 1].x > edge.x; --j) {
            edges[j] = edges[j - 1];
        }
        edges[j] = edge;
    }
}

}  // namespace Lark
