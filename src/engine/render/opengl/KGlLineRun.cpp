#include "engine/render/opengl/KGlLineRun.h"

#include <algorithm>
#include <cmath>

namespace {

// Ends are first cut to this many pixels around the area, so that pixel numbers stay small
// whatever the line's length.
constexpr double kMargin = 2;
// Positions are taken to this fraction of a pixel, as a rasteriser's sub-pixel grid takes them: a
// transform's rounding (a scale of 2 / 768 is not exact) then cannot move an end off a pixel's
// centre or a crossing off the middle between two pixels.
constexpr double kSubPixels = 256;

double onGrid(double coordinate) {
    return std::round(coordinate * kSubPixels) / kSubPixels;
}

// The pixel of a window coordinate: the one whose centre is nearest; halfway between two, the
// lower one, or the higher one when towardsHigher.
int32_t pixelOf(double coordinate, bool towardsHigher) {
    return static_cast<int32_t>(towardsHigher ? std::floor(coordinate) : std::ceil(coordinate) - 1);
}

// Moves each end that lies beyond the bounds of one axis (a) onto the nearer bound, along the line
// (b the other axis); false when both lie beyond the same bound.
bool cutAxis(double& a1, double& b1, double& a2, double& b2, double low, double high) {
    if ((a1 < low && a2 < low) || (a1 > high && a2 > high)) {
        return false;
    }
    if (a1 >= low && a1 <= high && a2 >= low && a2 <= high) {
        return true;
    }
    // The ends lie on either side of a bound, so they differ along a.
    const double slope = (b2 - b1) / (a2 - a1);
    const auto moveInside = [&](double& a, double& b) {
        const double bound = a < low ? low : (a > high ? high : a);
        b += (bound - a) * slope;
        a = bound;
    };
    moveInside(a1, b1);
    moveInside(a2, b2);
    return true;
}

// Cuts the segment to the rectangle; false when none of it lies inside. Ends inside stay as they
// are.
bool cutTo(double& x1, double& y1, double& x2, double& y2, double left, double bottom, double right, double top) {
    return cutAxis(x1, y1, x2, y2, left, right) && cutAxis(y1, x1, y2, x2, bottom, top);
}

}  // namespace

std::vector<KGlLineRun> KGlLineRun::cover(double x1, double y1, double x2, double y2, bool rowsDown,
                                          const KGlLineRun& area) {
    std::vector<KGlLineRun> runs;
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) ||
        area.left >= area.right || area.bottom >= area.top) {
        return runs;
    }
    if (!cutTo(x1, y1, x2, y2, area.left - kMargin, area.bottom - kMargin, area.right + kMargin, area.top + kMargin)) {
        return runs;
    }
    x1 = onGrid(x1);
    y1 = onGrid(y1);
    x2 = onGrid(x2);
    y2 = onGrid(y2);
    const bool alongX = std::abs(x2 - x1) >= std::abs(y2 - y1);
    // Across rows, halfway goes to the picture's upper pixel.
    const bool majorHigher = !alongX && rowsDown;
    const bool minorHigher = alongX && rowsDown;
    const double start = alongX ? x1 : y1;
    const double length = alongX ? x2 - x1 : y2 - y1;
    const double across = alongX ? y1 : x1;
    const double acrossLength = alongX ? y2 - y1 : x2 - x1;
    const int32_t first = pixelOf(start, majorHigher);
    const int32_t last = pixelOf(start + length, majorHigher);
    const int32_t direction = last >= first ? 1 : -1;
    const int32_t low = alongX ? area.left : area.bottom;
    const int32_t high = (alongX ? area.right : area.top) - 1;
    const int32_t begin = direction > 0 ? std::max(first, low) : std::min(first, high);
    const int32_t end = direction > 0 ? std::min(last, high) : std::max(last, low);
    if (direction > 0 ? begin > end : begin < end) {
        return runs;
    }
    const auto addRun = [&](int32_t from, int32_t to, int32_t other) {
        const int32_t lower = std::min(from, to);
        const int32_t upper = std::max(from, to) + 1;
        runs.push_back(alongX ? KGlLineRun{lower, other, upper, other + 1}
                              : KGlLineRun{other, lower, other + 1, upper});
    };
    int32_t runStart = begin;
    int32_t runOther = 0;
    for (int32_t step = begin;; step += direction) {
        // The end pixels' centres may lie a little beyond the ends: there the line is taken at its end.
        const double t = length == 0 ? 0 : std::clamp((step + 0.5 - start) / length, 0.0, 1.0);
        const int32_t other = pixelOf(across + acrossLength * t, minorHigher);
        if (step != begin && other != runOther) {
            addRun(runStart, step - direction, runOther);
            runStart = step;
        }
        runOther = other;
        if (step == end) {
            break;
        }
    }
    addRun(runStart, end, runOther);
    return runs;
}
