#include "engine/render/opengl/KGlTexelOutline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The outline's sides face the axes and the diagonals (x right, y down): an octagon at most. More
// sides fit a round shape closer, but each corner adds a triangle, and a software rasteriser
// spends more on the triangles than it saves on the pixels.
struct Direction {
    int32_t a;
    int32_t b;
};
constexpr std::array<Direction, 8> kDirections = {
        {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};

// Linear filtering reads the texels whose centres lie less than one texel away along x and along
// y; each side moves out by that reach, and by a sliver more that the float corners may take back.
constexpr double kSliver = 1.0 / 64;
// A trim that leaves out less than this share of a quad is not worth its extra triangles: on
// Mesa's llvmpipe an octagon that leaves out half of a quad costs about the time of the whole
// quad drawn as one fan, and less processor time.
constexpr double kLeastSaving = 0.5;
// How far a quad may be from a parallelogram, or reach past the texture, and still count as one
// or as inside: far below what filtering or the rasteriser resolves, beside what a float's
// rounding leaves at the corners' size.
constexpr double kTolerance = 1.0 / 4096;
constexpr double kFloatStep = 1.0 / (1 << 24);

uint32_t alphaOf(uint32_t texel) {
    return texel >> 24;
}

bool isParallelogram(const std::array<double, 8>& p) {
    double size = 0;
    for (const double value : p) {
        size = std::max(size, std::fabs(value));
    }
    const double tolerance = kTolerance + 8 * kFloatStep * size;
    return std::fabs(p[0] + p[4] - p[2] - p[6]) <= tolerance && std::fabs(p[1] + p[5] - p[3] - p[7]) <= tolerance;
}

// Texture coordinates (u, v pairs) in texels.
std::array<double, 8> inTexels(const std::array<float, 8>& texCoords, float texelsPerU, float texelsPerV) {
    std::array<double, 8> s{};
    for (size_t i = 0; i < s.size(); i += 2) {
        s[i] = static_cast<double>(texCoords[i]) * texelsPerU;
        s[i + 1] = static_cast<double>(texCoords[i + 1]) * texelsPerV;
    }
    return s;
}

}  // namespace

std::optional<KGlTexelOutline> KGlTexelOutline::find(std::span<const uint32_t> texels, int32_t width, int32_t height,
                                                     int32_t pictureWidth, int32_t pictureHeight) {
    if (width <= 0 || height <= 0 || pictureWidth <= 0 || pictureHeight <= 0 || pictureWidth > width ||
        pictureHeight > height || texels.size() / static_cast<size_t>(width) < static_cast<size_t>(height)) {
        return std::nullopt;
    }
    // Along a row the sides' measures are highest at its first or last texel that shows.
    std::array<double, kDirections.size()> reach{};
    reach.fill(-std::numeric_limits<double>::infinity());
    bool any = false;
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* const row = texels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        int32_t first = 0;
        while (first < width && alphaOf(row[first]) == 0) {
            ++first;
        }
        if (first == width) {
            continue;
        }
        int32_t last = width - 1;
        while (alphaOf(row[last]) == 0) {
            --last;
        }
        any = true;
        for (const int32_t x : {first, last}) {
            const double cx = x + 0.5;
            const double cy = y + 0.5;
            for (size_t d = 0; d < kDirections.size(); ++d) {
                reach[d] = std::max(reach[d], kDirections[d].a * cx + kDirections[d].b * cy);
            }
        }
    }
    KGlTexelOutline outline;
    outline.textureWidth = width;
    outline.textureHeight = height;
    if (any) {
        Polygon polygon;
        polygon.points[0] = {0, 0};
        polygon.points[1] = {static_cast<double>(width), 0};
        polygon.points[2] = {static_cast<double>(width), static_cast<double>(height)};
        polygon.points[3] = {0, static_cast<double>(height)};
        polygon.count = 4;
        for (size_t d = 0; d < kDirections.size(); ++d) {
            const double a = kDirections[d].a;
            const double b = kDirections[d].b;
            clip(polygon, a, b, reach[d] + (std::fabs(a) + std::fabs(b)) * (1 + kSliver));
        }
        outline.corners = polygon.points;
        outline.count = polygon.count;
        Polygon inPicture = polygon;
        clip(inPicture, 1, 0, pictureWidth);
        clip(inPicture, 0, 1, pictureHeight);
        if (area(inPicture) >= (1 - kLeastSaving) * pictureWidth * pictureHeight) {
            return std::nullopt;
        }
    }
    return outline;
}

std::array<float, 2> KGlTexelOutline::getCorner(int32_t i) const {
    const Point& point = corners[static_cast<size_t>(i)];
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

double KGlTexelOutline::area(const Polygon& polygon) {
    double twice = 0;
    for (int32_t i = 0; i < polygon.count; ++i) {
        const Point& p = polygon.points[static_cast<size_t>(i)];
        const Point& q = polygon.points[static_cast<size_t>((i + 1) % polygon.count)];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::fabs(twice) / 2;
}

void KGlTexelOutline::clip(Polygon& polygon, double a, double b, double c) {
    Polygon kept;
    const auto keep = [&](const Point& point) {
        if (kept.count > 0) {
            const Point& previous = kept.points[static_cast<size_t>(kept.count - 1)];
            if (previous.x == point.x && previous.y == point.y) {
                return;
            }
        }
        if (kept.count < static_cast<int32_t>(kept.points.size())) {
            kept.points[static_cast<size_t>(kept.count++)] = point;
        }
    };
    const auto crossing = [&](const Point& p, const Point& q, double fp, double fq) {
        // On a line along an axis the crossing lies on it exactly.
        const double t = fp / (fp - fq);
        Point at{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
        if (b == 0) {
            at.x = c / a;
        } else if (a == 0) {
            at.y = c / b;
        }
        return at;
    };
    for (int32_t i = 0; i < polygon.count; ++i) {
        const Point& p = polygon.points[static_cast<size_t>(i)];
        const Point& q = polygon.points[static_cast<size_t>((i + 1) % polygon.count)];
        const double fp = a * p.x + b * p.y - c;
        const double fq = a * q.x + b * q.y - c;
        if (fp <= 0) {
            keep(p);
        }
        if ((fp < 0 && fq > 0) || (fp > 0 && fq < 0)) {
            keep(crossing(p, q, fp, fq));
        }
    }
    if (kept.count > 1) {
        const Point& first = kept.points[0];
        const Point& last = kept.points[static_cast<size_t>(kept.count - 1)];
        if (first.x == last.x && first.y == last.y) {
            --kept.count;
        }
    }
    polygon = kept;
}

const KGlTexelOutline::Cut& KGlTexelOutline::cutTo(const std::array<Point, 4>& source) {
    if (lastCut) {
        bool same = true;
        for (size_t i = 0; i < source.size(); ++i) {
            same = same && lastCut->source[i].x == source[i].x && lastCut->source[i].y == source[i].y;
        }
        if (same) {
            return *lastCut;
        }
    }
    Cut cut;
    cut.source = source;
    cut.polygon.points = corners;
    cut.polygon.count = count;
    const double turn = (source[1].x - source[0].x) * (source[3].y - source[0].y) -
                        (source[3].x - source[0].x) * (source[1].y - source[0].y);
    const double orientation = turn > 0 ? 1 : -1;
    for (size_t i = 0; i < source.size(); ++i) {
        const Point& from = source[i];
        const Point& to = source[(i + 1) % source.size()];
        const double ex = to.x - from.x;
        const double ey = to.y - from.y;
        clip(cut.polygon, orientation * ey, -orientation * ex, orientation * (ey * from.x - ex * from.y));
    }
    const double kept = cut.polygon.count >= 3 ? area(cut.polygon) : 0;
    if (!(kept > 0)) {
        cut.trim = Trim::nothing;
    } else if (kept <= (1 - kLeastSaving) * std::fabs(turn) && cut.polygon.count <= KGlTrimmedQuad::maxCorners) {
        cut.trim = Trim::part;
    } else {
        cut.trim = Trim::whole;
    }
    lastCut = cut;
    return *lastCut;
}

KGlTexelOutline::Trim KGlTexelOutline::trim(const std::array<float, 8>& positions,
                                            const std::array<float, 8>& texCoords, float texelsPerU, float texelsPerV,
                                            KGlTrimmedQuad& out) {
    std::array<double, 8> p{};
    std::copy(positions.begin(), positions.end(), p.begin());
    const std::array<double, 8> s = inTexels(texCoords, texelsPerU, texelsPerV);
    for (const double value : p) {
        if (!std::isfinite(value)) {
            return Trim::whole;
        }
    }
    for (size_t i = 0; i < 8; i += 2) {
        const bool inside = s[i] >= -kTolerance && s[i] <= textureWidth + kTolerance && s[i + 1] >= -kTolerance &&
                            s[i + 1] <= textureHeight + kTolerance;
        if (!inside) {
            return Trim::whole;
        }
    }
    if (!isParallelogram(p) || !isParallelogram(s)) {
        return Trim::whole;
    }
    // The mapping from texels to positions through corners 1, 2 and 4.
    const double sux = s[2] - s[0];
    const double suy = s[3] - s[1];
    const double svx = s[6] - s[0];
    const double svy = s[7] - s[1];
    const double determinant = sux * svy - svx * suy;
    if (!(std::fabs(determinant) > 1e-9)) {
        return Trim::whole;
    }
    const double pux = p[2] - p[0];
    const double puy = p[3] - p[1];
    const double pvx = p[6] - p[0];
    const double pvy = p[7] - p[1];
    const double m00 = (pux * svy - pvx * suy) / determinant;
    const double m01 = (pvx * sux - pux * svx) / determinant;
    const double m10 = (puy * svy - pvy * suy) / determinant;
    const double m11 = (pvy * sux - puy * svx) / determinant;

    if (count == 0) {
        return Trim::nothing;
    }
    const std::array<Point, 4> source = {{{s[0], s[1]}, {s[2], s[3]}, {s[4], s[5]}, {s[6], s[7]}}};
    const Cut& cut = cutTo(source);
    if (cut.trim != Trim::part) {
        return cut.trim;
    }
    out.corners = cut.polygon.count;
    for (int32_t i = 0; i < cut.polygon.count; ++i) {
        const Point& texel = cut.polygon.points[static_cast<size_t>(i)];
        const auto at = static_cast<size_t>(i) * 2;
        // A corner of the quad keeps its own position and coordinates.
        const auto corner = std::find_if(source.begin(), source.end(),
                                         [&](const Point& point) { return point.x == texel.x && point.y == texel.y; });
        if (corner != source.end()) {
            const auto k = static_cast<size_t>(corner - source.begin()) * 2;
            out.positions[at] = positions[k];
            out.positions[at + 1] = positions[k + 1];
            out.texCoords[at] = texCoords[k];
            out.texCoords[at + 1] = texCoords[k + 1];
            continue;
        }
        const double dx = texel.x - s[0];
        const double dy = texel.y - s[1];
        out.positions[at] = static_cast<float>(p[0] + m00 * dx + m01 * dy);
        out.positions[at + 1] = static_cast<float>(p[1] + m10 * dx + m11 * dy);
        out.texCoords[at] = static_cast<float>(texel.x / texelsPerU);
        out.texCoords[at + 1] = static_cast<float>(texel.y / texelsPerV);
    }
    return Trim::part;
}
