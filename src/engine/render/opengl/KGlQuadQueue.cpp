#include "engine/render/opengl/KGlQuadQueue.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "engine/render/opengl/KGlFunctions.h"

namespace {

constexpr int32_t kCorners = 4;
constexpr int32_t kFloatsPerQuad = kCorners * 2;
// A strip's corners 1, 2, 4, 3 as a fan of the same two triangles (1, 2, 4 and 2, 4, 3): 2, 3,
// 4, 1; and the fan's in the order of GL_QUADS, 1, 2, 3, 4.
constexpr std::array<size_t, kCorners> kFanOrder = {1, 3, 2, 0};
constexpr std::array<size_t, kCorners> kQuadOrder = {3, 0, 1, 2};
constexpr size_t kMostFloats = static_cast<size_t>(KGlQuadQueue::capacity) * KGlTrimmedQuad::maxCorners * 2;

bool isWhole(float value) {
    return std::isfinite(value) && value == std::floor(value);
}

}  // namespace

KGlQuadQueue::KGlQuadQueue()
    : positions(kMostFloats),
      texCoords(kMostFloats),
      firsts(static_cast<size_t>(capacity)),
      counts(static_cast<size_t>(capacity), kCorners),
      quadOrderPositions(static_cast<size_t>(capacity * kFloatsPerQuad)),
      quadOrderTexCoords(static_cast<size_t>(capacity * kFloatsPerQuad)) {
}

bool KGlQuadQueue::isPixelRectangle(const std::array<float, 8>& p, const std::array<float, 8>& t, bool pixelView,
                                    float texelsPerU, float texelsPerV) {
    // Corners 0 top left, 1 top right, 2 bottom left, 3 bottom right (mirrored: swapped).
    const bool alongAxes = p[1] == p[3] && p[5] == p[7] && p[0] == p[4] && p[2] == p[6] && t[1] == t[3] &&
                           t[5] == t[7] && t[0] == t[4] && t[2] == t[6];
    if (!pixelView || !alongAxes) {
        return false;
    }
    const float u1 = t[0] * texelsPerU;
    const float u2 = t[2] * texelsPerU;
    const float v1 = t[1] * texelsPerV;
    const float v2 = t[5] * texelsPerV;
    const bool whole = isWhole(p[0]) && isWhole(p[2]) && isWhole(p[1]) && isWhole(p[5]) && isWhole(u1) && isWhole(u2) &&
                       isWhole(v1) && isWhole(v2);
    return whole && std::fabs(p[2] - p[0]) == std::fabs(u2 - u1) && std::fabs(p[5] - p[1]) == std::fabs(v2 - v1);
}

void KGlQuadQueue::add(const std::array<float, 8>& quadPositions, const std::array<float, 8>& quadTexCoords,
                       bool pixelRectangle) {
    assert(!isFull() && "the caller draws a full queue first");
    const auto base = static_cast<size_t>(used) * 2;
    for (size_t corner = 0; corner < kCorners; ++corner) {
        const size_t from = kFanOrder[corner] * 2;
        const size_t to = base + corner * 2;
        positions[to] = quadPositions[from];
        positions[to + 1] = quadPositions[from + 1];
        texCoords[to] = quadTexCoords[from];
        texCoords[to + 1] = quadTexCoords[from + 1];
    }
    onlyPixelRectangles = (onlyPixelRectangles || count == 0) && pixelRectangle;
    append(kCorners);
}

void KGlQuadQueue::add(const KGlTrimmedQuad& quad) {
    assert(!isFull() && "the caller draws a full queue first");
    const auto floats = static_cast<ptrdiff_t>(quad.corners) * 2;
    const auto offset = static_cast<ptrdiff_t>(used) * 2;
    std::copy(quad.positions.begin(), quad.positions.begin() + floats, positions.begin() + offset);
    std::copy(quad.texCoords.begin(), quad.texCoords.begin() + floats, texCoords.begin() + offset);
    onlyPixelRectangles = false;
    append(quad.corners);
}

void KGlQuadQueue::append(int32_t corners) {
    firsts[static_cast<size_t>(count)] = used;
    counts[static_cast<size_t>(count)] = corners;
    used += corners;
    ++count;
}

void KGlQuadQueue::draw() {
    if (count == 0) {
        return;
    }
    const int32_t quads = count;
    count = 0;
    used = 0;
    const KGlFunctions& gl = KGlFunctions::get();
    if (onlyPixelRectangles) {
        for (size_t quad = 0; quad < static_cast<size_t>(quads); ++quad) {
            const size_t base = quad * kFloatsPerQuad;
            for (size_t corner = 0; corner < kCorners; ++corner) {
                const size_t from = base + kQuadOrder[corner] * 2;
                const size_t to = base + corner * 2;
                quadOrderPositions[to] = positions[from];
                quadOrderPositions[to + 1] = positions[from + 1];
                quadOrderTexCoords[to] = texCoords[from];
                quadOrderTexCoords[to + 1] = texCoords[from + 1];
            }
        }
        gl.vertexPointer(2, GL_FLOAT, 0, quadOrderPositions.data());
        gl.texCoordPointer(2, GL_FLOAT, 0, quadOrderTexCoords.data());
        gl.drawArrays(GL_QUADS, 0, quads * kCorners);
        return;
    }
    gl.vertexPointer(2, GL_FLOAT, 0, positions.data());
    gl.texCoordPointer(2, GL_FLOAT, 0, texCoords.data());
    if (gl.multiDrawArrays != nullptr && quads > 1) {
        gl.multiDrawArrays(GL_TRIANGLE_FAN, firsts.data(), counts.data(), quads);
        return;
    }
    for (size_t i = 0; i < static_cast<size_t>(quads); ++i) {
        gl.drawArrays(GL_TRIANGLE_FAN, firsts[i], counts[i]);
    }
}
