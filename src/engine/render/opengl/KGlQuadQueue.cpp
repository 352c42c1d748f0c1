#include "engine/render/opengl/KGlQuadQueue.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "engine/render/opengl/KGlFunctions.h"

namespace {

constexpr int32_t kCorners = 4;
constexpr int32_t kFloatsPerQuad = kCorners * 2;

}  // namespace

KGlQuadQueue::KGlQuadQueue()
    : positions(static_cast<size_t>(capacity * kFloatsPerQuad)),
      texCoords(static_cast<size_t>(capacity * kFloatsPerQuad)),
      firsts(static_cast<size_t>(capacity)),
      counts(static_cast<size_t>(capacity), kCorners) {
    for (int32_t i = 0; i < capacity; ++i) {
        firsts[static_cast<size_t>(i)] = i * kCorners;
    }
}

void KGlQuadQueue::add(const std::array<float, 8>& quadPositions, const std::array<float, 8>& quadTexCoords) {
    assert(!isFull() && "the caller draws a full queue first");
    const auto offset = static_cast<ptrdiff_t>(count * kFloatsPerQuad);
    std::copy(quadPositions.begin(), quadPositions.end(), positions.begin() + offset);
    std::copy(quadTexCoords.begin(), quadTexCoords.end(), texCoords.begin() + offset);
    ++count;
}

void KGlQuadQueue::draw() {
    if (count == 0) {
        return;
    }
    const int32_t quads = count;
    count = 0;
    const KGlFunctions& gl = KGlFunctions::get();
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
