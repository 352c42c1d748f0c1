#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/d3d/raster/ScreenVertex.h"

namespace platform::d3d {

using ScreenPolygon = std::vector<ScreenVertex>;
using ClipPolygon = std::vector<ClipVertex>;

// Which planes of the view volume a vertex lies outside: in front of the near plane (z < 0),
// beyond the far plane (z > w), or with w too small to divide by. 0 inside.
uint8_t outcodeOf(const ClipVertex& vertex);

// The part of a triangle inside the view volume, as a convex polygon in the same order (empty when
// none). Values are interpolated straight in clip space, where they vary linearly.
ClipPolygon clipToVolume(const std::array<ClipVertex, 3>& triangle);
// The part of a segment inside the view volume; false when none.
bool clipSegmentToVolume(ClipVertex& a, ClipVertex& b);

// The part of a triangle on the screen within the guard band (kGuardBand pixels each way from
// the origin), as a convex polygon. The varyings are interpolated with perspective correction.
ScreenPolygon clipToGuardBand(const std::array<ScreenVertex, 3>& triangle);

}  // namespace platform::d3d
