/*
 * Cuts triangles and segments to a convex region one plane at a time, each plane working on what
 * the one before left. Clip-space shapes are cut to the view volume while w is still undivided,
 * screen triangles to the guard band after the divide. Both kinds of triangle share one loop that
 * knows only a signed distance (0 or more is inside) and the lerp for its vertex type.
 */
#include "platform/d3d/raster/Clipper.h"

#include <cstddef>

#include "platform/d3d/raster/FixedPoint.h"

namespace platform::d3d {

namespace {

// w below this is too close to the eye to divide by.
constexpr double kMinimumW = 1e-6;

constexpr uint8_t kNear = 1;
constexpr uint8_t kFar = 2;
constexpr uint8_t kBehind = 4;

// Signed distances of a vertex to the volume's planes; inside where all are at least 0.
double volumeDistance(const ClipVertex& v, int32_t plane) {
    switch (plane) {
        case 0:
            return v.z;
        case 1:
            return v.w - v.z;
        default:
            return v.w - kMinimumW;
    }
}

ClipVertex lerp(const ClipVertex& a, const ClipVertex& b, double t) {
    ClipVertex out;
    out.x = a.x + (b.x - a.x) * t;
    out.y = a.y + (b.y - a.y) * t;
    out.z = a.z + (b.z - a.z) * t;
    out.w = a.w + (b.w - a.w) * t;
    for (size_t k = 0; k < out.v.size(); ++k) {
        out.v[k] = static_cast<float>(a.v[k] + (b.v[k] - a.v[k]) * t);
    }
    return out;
}

ScreenVertex lerp(const ScreenVertex& a, const ScreenVertex& b, double t) {
    ScreenVertex out;
    out.x = a.x + (b.x - a.x) * t;
    out.y = a.y + (b.y - a.y) * t;
    out.z = static_cast<float>(a.z + (b.z - a.z) * t);
    const double rhw = a.rhw + (b.rhw - a.rhw) * t;
    out.rhw = static_cast<float>(rhw);
    for (size_t k = 0; k < out.v.size(); ++k) {
        // Only a varying times rhw is linear across the screen, so the products are blended and
        // then divided by the blended rhw. Values 0 and 1 with rhw 1 and 0.5 give 0.25 / 0.75 =
        // 1/3 halfway, not 1/2.
        const double weighted = a.v[k] * double{a.rhw} + (b.v[k] * double{b.rhw} - a.v[k] * double{a.rhw}) * t;
        out.v[k] = static_cast<float>(rhw > 0 ? weighted / rhw : a.v[k]);
    }
    return out;
}

template <typename Vertex, typename Distance>
std::vector<Vertex> clipAgainst(const std::vector<Vertex>& polygon, Distance distance) {
    std::vector<Vertex> out;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vertex& current = polygon[i];
        const Vertex& next = polygon[(i + 1) % polygon.size()];
        const double dc = distance(current);
        const double dn = distance(next);
        if (dc >= 0) {
            out.push_back(current);
        }
        // The signs differ here, so dc - dn cannot be 0; distances 3 and -1 cut at t = 0.75. A
        // vertex exactly on the plane counts as inside and, when the next is outside, is pushed
        // again at t = 0, so a polygon may repeat a point.
        if ((dc >= 0) != (dn >= 0)) {
            out.push_back(lerp(current, next, dc / (dc - dn)));
        }
    }
    return out;
}

}  // namespace

uint8_t outcodeOf(const ClipVertex& vertex) {
    uint8_t code = 0;
    // The bits are independent: z = -1 with w = -2 sets all three.
    code |= volumeDistance(vertex, 0) < 0 ? kNear : 0;
    code |= volumeDistance(vertex, 1) < 0 ? kFar : 0;
    code |= volumeDistance(vertex, 2) < 0 ? kBehind : 0;
    return code;
}

ClipPolygon clipToVolume(const std::array<ClipVertex, 3>& triangle) {
    ClipPolygon polygon(triangle.begin(), triangle.end());
    for (int32_t plane = 0; plane < 3 && !polygon.empty(); ++plane) {
        polygon = clipAgainst(polygon, [plane](const ClipVertex& v) { return volumeDistance(v, plane); });
    }
    return polygon;
}

bool clipSegmentToVolume(ClipVertex& a, ClipVertex& b) {
    for (int32_t plane = 0; plane < 3; ++plane) {
        const double da = volumeDistance(a, plane);
        const double db = volumeDistance(b, plane);
        if (da < 0 && db < 0) {
            return false;
        }
        // The ends are overwritten in place, so later planes measure the shortened segment, and a
        // false return may leave them already moved.
        if (da < 0) {
            a = lerp(a, b, da / (da - db));
        } else if (db < 0) {
            b = lerp(b, a, db / (db - da));
        }
    }
    return true;
}

ScreenPolygon clipToGuardBand(const std::array<ScreenVertex, 3>& triangle) {
    ScreenPolygon polygon(triangle.begin(), triangle.end());
    // Axis and side of each plane: the distance shrinks as the coordinate grows for sign 1, and
    // grows with it for -1.
    const std::array<std::pair<bool, double>, 4> planes{{{true, 1}, {true, -1}, {false, 1}, {false, -1}}};
    for (const auto& [onX, sign] : planes) {
        polygon = clipAgainst(polygon, [onX = onX, sign = sign](const ScreenVertex& v) {
            return kGuardBand * 0.5 - sign * (onX ? v.x : v.y);
        });
        if (polygon.empty()) {
            break;
        }
    }
    return polygon;
}

}  // namespace platform::d3d
