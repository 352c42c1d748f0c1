#include "engine/render/opengl/KGlQuadQueue.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "engine/render/opengl/KGlFunctions.h"

namespace {

constexpr int32_t kCorners = 4;
constexpr int32_t kFloatsPerQuad = kCorners * 2;
// The strip's corners 1, 2, 4, 3 in the order of GL_QUADS.
constexpr std::array<size_t, kCorners> kQuadOrder = {0, 1, 3, 2};

bool isWhole(float value) {
    return std::isfinite(value) && value == std::floor(value);
}

}  // namespace

KGlQuadQueue::KGlQuadQueue()
    : positions(static_cast<size_t>(capacity * kFloatsPerQuad)),
      texCoords(static_cast<size_t>(capacity * kFloatsPerQuad)),
      firsts(static_cast<size_t>(capacity)),
      counts(static_cast<size_t>(capacity), kCorners),
      quadOrderPositions(static_cast<size_t>(capacity * kFloatsPerQuad)),
      quadOrderTexCoords(static_cast<size_t>(capacity * kFloatsPerQuad)) {
    for (int32_t i = 0; i < capacity; ++i) {
        firsts[static_cast<size_t>(i)] = i * kCorners;
    }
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
    const auto offset = static_cast<ptrdiff_t>(count * kFloatsPerQuad);
    std::copy(quadPositions.begin(), quadPositions.end(), positions.begin() + offset);
    std::copy(quadTexCoords.begin(), quadTexCoords.end(), texCoords.begin() + offset);
    onlyPixelRectangles = (onlyPixelRectangles || count == 0) && pixelRectangle;
    ++count;
}

void KGlQuadQueue::draw() {
    if (count == 0) {
        return;
    }
    const int32_t quads = count;
    count = 0;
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
        gl.multiDrawArrays(GL_TRIANGLE_STRIP, firsts.data(), counts.data(), quads);
        return;
    }
    for (int32_t i = 0; i < quads; ++i) {
        gl.drawArrays(GL_TRIANGLE_STRIP, i * kCorners, kCorners);
    }
}
