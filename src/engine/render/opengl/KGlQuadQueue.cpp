/*
 * Collects textured quads in client arrays and draws them in batches. Two tests classify a quad by
 * how it meets the pixel grid, the add overloads copy its corners behind those already held and
 * update flags about the run, and draw picks the primitives from these flags: one array of
 * GL_QUADS, strips alone, or stretches of fans and strips. A full queue has to be drawn before the
 * next add.
 */
#include "engine/render/opengl/KGlQuadQueue.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <optional>

#include "engine/render/opengl/KGlFunctions.h"

namespace {

constexpr int32_t kCorners = 4;
constexpr int32_t kFloatsPerQuad = kCorners * 2;
// A strip's corners 1, 2, 4, 3 as a fan of the same two triangles (1, 2, 4 and 2, 4, 3): 2, 3,
// 4, 1; and in the order of GL_QUADS, 1, 2, 3, 4.
constexpr std::array<size_t, kCorners> kFanOrder = {1, 3, 2, 0};
constexpr std::array<size_t, kCorners> kQuadOrder = {0, 1, 3, 2};
// What a quad of the queue is.
constexpr uint8_t kStrip = 0;
constexpr uint8_t kStripClearOfCentres = 1;
constexpr uint8_t kTrimmed = 2;
// Room for a full queue in which every quad is trimmed to the most corners, so the arrays never
// need to grow.
constexpr size_t kMostFloats = static_cast<size_t>(KGlQuadQueue::capacity) * KGlTrimmedQuad::maxCorners * 2;
// How near a pixel centre an edge or a texel border may not come, and how many borders are
// looked at before a quad counts as too fine to tell.
constexpr double kClearance = 1.0 / 128;
constexpr double kMostBorders = 4096;

bool isWhole(float value) {
    return std::isfinite(value) && value == std::floor(value);
}

bool clearOfCentre(double place) {
    // Centres lie at .5: 10.5 gives 0 and fails, 10.51 gives 0.01 and passes, being above 1/128
    // (about 0.0078).
    return std::fabs(place - std::floor(place) - 0.5) >= kClearance;
}

// Along one axis: the quad from x1 to x2 shows texels a to b (in texels).
bool bordersClear(double x1, double x2, double a, double b) {
    if (!clearOfCentre(x1) || !clearOfCentre(x2)) {
        return false;
    }
    const double low = std::floor(std::min(a, b)) + 1;
    const double high = std::ceil(std::max(a, b)) - 1;
    if (high - low > kMostBorders) {
        return false;
    }
    // Pixels per texel, negative when mirrored. From 10 to 18 with texels 0 to 4 it is 2, and the
    // borders at 12, 14 and 16 pass; with texels 0 to 16 it is 0.5, and the first border, at 10.5,
    // fails.
    const double step = (x2 - x1) / (b - a);
    for (double k = low; k <= high; ++k) {
        if (!clearOfCentre(x1 + (k - a) * step)) {
            return false;
        }
    }
    return true;
}

// The same, remembered for the last two questions.
bool clearAlong(double x1, double x2, double a, double b) {
    // An empty texel span would divide by zero in the step, and a coordinate that is not finite
    // has no place on the grid; both count as not clear.
    if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(a) || !std::isfinite(b) || x1 == x2 || a == b) {
        return false;
    }
    // Runs of blits of one size a whole number of pixels apart ask the same again.
    struct Answer {
        std::array<double, 4> question;
        bool clear;
    };
    // A quad asks once for x and once for y; with a single slot the two would push each other out.
    // All queues share the slots.
    static std::array<std::optional<Answer>, 2> answers;
    // Only the fraction of x1 goes in, since a move by whole pixels changes no distance to a
    // centre: 10.25 and 37.25 with the same width share an answer.
    const std::array<double, 4> question = {x1 - std::floor(x1), x2 - x1, a, b};
    for (const std::optional<Answer>& answer : answers) {
        if (answer && answer->question == question) {
            return answer->clear;
        }
    }
    const bool clear = bordersClear(x1, x2, a, b);
    answers[1] = answers[0];
    answers[0] = Answer{question, clear};
    return clear;
}

}  // namespace

KGlQuadQueue::KGlQuadQueue()
    : positions(kMostFloats),
      texCoords(kMostFloats),
      firsts(static_cast<size_t>(capacity)),
      counts(static_cast<size_t>(capacity), kCorners),
      kinds(static_cast<size_t>(capacity)),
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
    // Equal sizes between whole borders mean one texel per pixel, and the absolute values let
    // mirrored quads pass. 32 pixels with u from 0 to 0.125 at 256 texels per unit show 32 texels
    // and match.
    return whole && std::fabs(p[2] - p[0]) == std::fabs(u2 - u1) && std::fabs(p[5] - p[1]) == std::fabs(v2 - v1);
}

bool KGlQuadQueue::keepsClearOfPixelCentres(const std::array<float, 8>& p, const std::array<float, 8>& t,
                                            bool pixelView, float texelsPerU, float texelsPerV) {
    const bool alongAxes = p[1] == p[3] && p[5] == p[7] && p[0] == p[4] && p[2] == p[6] && t[1] == t[3] &&
                           t[5] == t[7] && t[0] == t[4] && t[2] == t[6];
    return pixelView && alongAxes &&
           clearAlong(p[0], p[2], static_cast<double>(t[0]) * texelsPerU, static_cast<double>(t[2]) * texelsPerU) &&
           clearAlong(p[1], p[5], static_cast<double>(t[1]) * texelsPerV, static_cast<double>(t[5]) * texelsPerV);
}

void KGlQuadQueue::add(const std::array<float, 8>& quadPositions, const std::array<float, 8>& quadTexCoords,
                       bool pixelRectangle, bool clearOfCentres) {
    assert(!isFull() && "the caller draws a full queue first");
    const auto offset = static_cast<ptrdiff_t>(used) * 2;
    std::copy(quadPositions.begin(), quadPositions.end(), positions.begin() + offset);
    std::copy(quadTexCoords.begin(), quadTexCoords.end(), texCoords.begin() + offset);
    // With count at 0 the first quad sets the flags alone, whatever the last run left in them;
    // append raises count and so has to come after.
    onlyPixelRectangles = (onlyPixelRectangles || count == 0) && pixelRectangle;
    allClearOfCentres = (allClearOfCentres || count == 0) && clearOfCentres;
    anyTrimmed = anyTrimmed && count > 0;
    append(kCorners, clearOfCentres ? kStripClearOfCentres : kStrip);
}

void KGlQuadQueue::add(const KGlTrimmedQuad& quad) {
    assert(!isFull() && "the caller draws a full queue first");
    const auto floats = static_cast<ptrdiff_t>(quad.corners) * 2;
    const auto offset = static_cast<ptrdiff_t>(used) * 2;
    std::copy(quad.positions.begin(), quad.positions.begin() + floats, positions.begin() + offset);
    std::copy(quad.texCoords.begin(), quad.texCoords.begin() + floats, texCoords.begin() + offset);
    onlyPixelRectangles = false;
    allClearOfCentres = allClearOfCentres || count == 0;
    anyTrimmed = true;
    append(quad.corners, kTrimmed);
}

void KGlQuadQueue::append(int32_t corners, uint8_t kind) {
    // Corners are counted, not floats, because the draw calls take vertex indices: after two
    // strips and a trimmed quad of 5 corners the next quad begins at 13.
    firsts[static_cast<size_t>(count)] = used;
    counts[static_cast<size_t>(count)] = corners;
    kinds[static_cast<size_t>(count)] = kind;
    used += corners;
    ++count;
}

// Leaves kinds as it is, so a second pass over the same quads would reorder them again; draw makes
// one pass per run.
void KGlQuadQueue::turnStripsIntoFans(int32_t quads) {
    for (size_t quad = 0; quad < static_cast<size_t>(quads); ++quad) {
        if (kinds[quad] != kStripClearOfCentres) {
            continue;
        }
        const size_t base = static_cast<size_t>(firsts[quad]) * 2;
        // The reordering needs copies: corner 0 is overwritten first but read last.
        std::array<float, kFloatsPerQuad> strip{};
        std::array<float, kFloatsPerQuad> stripTexCoords{};
        std::copy_n(positions.begin() + static_cast<ptrdiff_t>(base), kFloatsPerQuad, strip.begin());
        std::copy_n(texCoords.begin() + static_cast<ptrdiff_t>(base), kFloatsPerQuad, stripTexCoords.begin());
        for (size_t corner = 0; corner < kCorners; ++corner) {
            const size_t from = kFanOrder[corner] * 2;
            const size_t to = base + corner * 2;
            positions[to] = strip[from];
            positions[to + 1] = strip[from + 1];
            texCoords[to] = stripTexCoords[from];
            texCoords[to + 1] = stripTexCoords[from + 1];
        }
    }
}

void KGlQuadQueue::drawStretch(GLenum mode, int32_t from, int32_t to) const {
    const KGlFunctions& gl = KGlFunctions::get();
    if (gl.multiDrawArrays != nullptr && to - from > 1) {
        gl.multiDrawArrays(mode, firsts.data() + from, counts.data() + from, to - from);
        return;
    }
    for (auto i = static_cast<size_t>(from); i < static_cast<size_t>(to); ++i) {
        gl.drawArrays(mode, firsts[i], counts[i]);
    }
}

void KGlQuadQueue::draw() {
    if (count == 0) {
        return;
    }
    const int32_t quads = count;
    // Emptied before the first GL call, because the table's entries run the setBeforeCall hook:
    // should that come back to draw, it finds count 0 and returns instead of drawing the run
    // twice. The corners stay in place until the next add.
    count = 0;
    used = 0;
    const KGlFunctions& gl = KGlFunctions::get();
    if (onlyPixelRectangles) {
        // Such a run holds only strips of four corners, so quad * kFloatsPerQuad finds them
        // without firsts. GL_QUADS needs the corners in order round the outline; strip order would
        // cross it.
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
    // A run with a strip that comes near a pixel centre and nothing trimmed stays one call of strips.
    if (!allClearOfCentres && !anyTrimmed) {
        drawStretch(GL_TRIANGLE_STRIP, 0, quads);
        return;
    }
    turnStripsIntoFans(quads);
    const auto isFan = [&](int32_t quad) {
        return kinds[static_cast<size_t>(quad)] != kStrip;
    };
    int32_t from = 0;
    for (int32_t i = 1; i <= quads; ++i) {
        // The end is tested first so that kinds is not read past the run. Kinds 1, 2, 0, 1 give
        // fans 0 to 2, a strip 2 to 3 and a fan 3 to 4, which keeps the order in which overlapping
        // quads were added.
        if (i == quads || isFan(i) != isFan(from)) {
            drawStretch(isFan(from) ? GL_TRIANGLE_FAN : GL_TRIANGLE_STRIP, from, i);
            from = i;
        }
    }
}
