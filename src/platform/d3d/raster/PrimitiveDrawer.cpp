/*
 * Runs one draw call from raw vertex bytes to rasterised primitives. The draw method configures
 * the vertex processor, fills arrays indexed by vertex (clip position, outcode, screen position),
 * walks the primitives by index and ends with the pipeline's finishDraw. The outcodes steer the
 * rest: 0 means the screen entry is ready to use, anything else means the primitive has to be
 * clipped from its clip positions or dropped. The arrays are members reused from call to call, so
 * an entry the current call did not write may hold an earlier draw's value.
 */
#include "platform/d3d/raster/PrimitiveDrawer.h"

#include <cmath>
#include <optional>

#include "platform/d3d/raster/Clipper.h"
#include "platform/d3d/raster/FixedPoint.h"
#include "platform/d3d/raster/PixelPipeline.h"
#include "platform/d3d/raster/PointLineRasterizer.h"
#include "platform/d3d/raster/TriangleRasterizer.h"

namespace platform::d3d {

namespace {

// At this cap a triangle list needs 3,145,725 vertices, so counts and corner indices fit in 32
// bits.
constexpr uint32_t kMaxPrimitives = 0xFFFFF;

// Exact equality over every field: corners at one position with different colours or texture
// coordinates do not count as shared, and a NaN matches nothing.
bool sameVertex(const ScreenVertex& a, const ScreenVertex& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.rhw == b.rhw && a.v == b.v;
}

}  // namespace

bool PrimitiveDrawer::isKnownType(PrimitiveType type) {
    return type >= PrimitiveType::pointList && type <= PrimitiveType::triangleFan;
}

uint64_t PrimitiveDrawer::vertexCount(PrimitiveType type, uint32_t primitiveCount) {
    if (primitiveCount == 0 || primitiveCount > kMaxPrimitives) {
        return 0;
    }
    const uint64_t count = primitiveCount;
    switch (type) {
        case PrimitiveType::pointList:
            return count;
        case PrimitiveType::lineList:
            return count * 2;
        case PrimitiveType::lineStrip:
            return count + 1;
        case PrimitiveType::triangleList:
            return count * 3;
        case PrimitiveType::triangleStrip:
        case PrimitiveType::triangleFan:
            return count + 2;
        default:
            return 0;
    }
}

void PrimitiveDrawer::prepareVertices(const uint8_t* vertices, uint32_t stride, uint32_t count) {
    screen.resize(count);
    if (processor.getLayout().transformed) {
        for (uint32_t i = 0; i < count; ++i) {
            screen[i] = processor.readTransformed(vertices + size_t{i} * stride);
        }
        // Vertices already on screen are never clipped: the zero outcodes keep the drawing methods
        // away from clipped, which is not filled on this path.
        outcodes.assign(count, 0);
        return;
    }
    clipped.resize(count);
    outcodes.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        clipped[i] = processor.transform(vertices + size_t{i} * stride);
        outcodes[i] = outcodeOf(clipped[i]);
        // A vertex outside is not projected, so its screen entry is stale and must not be read.
        // Triangles and lines that use it are clipped first, and the corners that come out are
        // projected then.
        if (outcodes[i] == 0) {
            screen[i] = processor.project(clipped[i]);
        }
    }
}

std::array<uint32_t, 3> PrimitiveDrawer::triangleCorners(PrimitiveType type, uint32_t index) const {
    switch (type) {
        case PrimitiveType::triangleStrip:
            return (index & 1) == 0 ? std::array<uint32_t, 3>{index, index + 1, index + 2}
                                    : std::array<uint32_t, 3>{index + 1, index, index + 2};
        case PrimitiveType::triangleFan:
            return {0, index + 1, index + 2};
        case PrimitiveType::triangleList:
        default:
            return {index * 3, index * 3 + 1, index * 3 + 2};
    }
}

void PrimitiveDrawer::drawTriangle(const std::array<uint32_t, 3>& corners, Cull cull, PixelPipeline& pipeline) {
    const uint8_t a = outcodes[corners[0]];
    const uint8_t b = outcodes[corners[1]];
    const uint8_t c = outcodes[corners[2]];
    if ((a | b | c) == 0) {
        TriangleRasterizer::draw(screen[corners[0]], screen[corners[1]], screen[corners[2]], cull, pipeline);
        return;
    }
    // An outcode bit common to all three corners puts the triangle wholly beyond one plane, so
    // nothing of it can show.
    if ((a & b & c) != 0) {
        return;
    }
    const ClipPolygon polygon = clipToVolume({clipped[corners[0]], clipped[corners[1]], clipped[corners[2]]});
    if (polygon.size() < 3) {
        return;
    }
    const ScreenVertex first = processor.project(polygon[0]);
    // The clipped polygon is cut into a fan around its first corner: five corners give the
    // triangles 0 1 2, 0 2 3 and 0 3 4. All keep the polygon's winding, so culling treats them
    // alike.
    for (size_t i = 2; i < polygon.size(); ++i) {
        TriangleRasterizer::draw(first, processor.project(polygon[i - 1]), processor.project(polygon[i]), cull,
                                 pipeline);
    }
}

void PrimitiveDrawer::drawLine(uint32_t from, uint32_t to, bool lastPixel, PixelPipeline& pipeline) {
    if ((outcodes[from] | outcodes[to]) == 0) {
        PointLineRasterizer::drawLine(screen[from], screen[to], lastPixel, pipeline);
        return;
    }
    // Copies, because clipping moves the ends and a strip's next segment starts from the same
    // stored vertex.
    ClipVertex a = clipped[from];
    ClipVertex b = clipped[to];
    // An end cut off by the clip volume lies on the viewport's edge: its pixel is the line's too.
    if (clipSegmentToVolume(a, b)) {
        PointLineRasterizer::drawLine(processor.project(a), processor.project(b), lastPixel, pipeline);
    }
}

bool PrimitiveDrawer::drawQuad(const std::array<uint32_t, 3>& first, const std::array<uint32_t, 3>& second, Cull cull,
                               PixelPipeline& pipeline) {
    for (const uint32_t i : first) {
        if (outcodes[i] != 0) {
            return false;
        }
    }
    for (const uint32_t i : second) {
        if (outcodes[i] != 0) {
            return false;
        }
    }
    // The second triangle shares two corners with the first (the same vertices, or equal ones)
    // and adds a fourth; the shared pair must be the rectangle's diagonal, which the pipeline
    // checks by finding all four corners of a rectangle.
    std::array<ScreenVertex, 4> corners{screen[first[0]], screen[first[1]], screen[first[2]], {}};
    int32_t shared = 0;
    bool fourthFound = false;
    std::array<bool, 3> firstShared{};
    for (const uint32_t i : second) {
        const ScreenVertex& vertex = screen[i];
        bool matches = false;
        for (size_t k = 0; k < 3; ++k) {
            // Each corner of the first triangle can be matched once, so a second triangle that
            // repeats a vertex cannot count the same corner twice. For the triangles 0 1 2 and 2 1
            // 3 of a strip, 2 and 1 match and 3 becomes the fourth.
            if (!firstShared[k] && sameVertex(vertex, corners[k])) {
                firstShared[k] = true;
                matches = true;
                break;
            }
        }
        if (matches) {
            ++shared;
        } else if (!fourthFound) {
            corners[3] = vertex;
            fourthFound = true;
        }
    }
    if (shared != 2 || !fourthFound) {
        return false;
    }
    // The corner only the first triangle has and the fourth must be opposite: apart on both axes
    // once snapped (else the triangles overlap instead of meeting along the diagonal).
    const ScreenVertex& own = corners[firstShared[0] ? (firstShared[1] ? 2 : 1) : 0];
    const ScreenVertex& fourth = corners[3];
    for (const ScreenVertex* vertex : {&own, &fourth}) {
        // Written as a negated less-than so that a NaN is turned away too, before the snapping
        // below.
        if (!(std::abs(vertex->x) < kGuardBand) || !(std::abs(vertex->y) < kGuardBand)) {
            return false;
        }
    }
    if (snapToSubpixel(own.x) == snapToSubpixel(fourth.x) || snapToSubpixel(own.y) == snapToSubpixel(fourth.y)) {
        return false;
    }
    const int32_t firstTurn = TriangleRasterizer::winding(screen[first[0]], screen[first[1]], screen[first[2]]);
    const int32_t secondTurn = TriangleRasterizer::winding(screen[second[0]], screen[second[1]], screen[second[2]]);
    if (firstTurn == 0 || firstTurn != secondTurn) {
        return false;
    }
    // Reported as done although nothing is drawn: false would make the caller go on to the two
    // triangles one by one.
    if (TriangleRasterizer::isCulled(firstTurn, cull)) {
        return true;
    }
    return pipeline.drawAxisAlignedQuad(corners);
}

// The outcodes are tested first because screen holds no valid position for a corner outside the
// volume. A triangle that needs clipping is therefore never passed over as empty.
bool PrimitiveDrawer::coversNothing(const std::array<uint32_t, 3>& corners) const {
    return (outcodes[corners[0]] | outcodes[corners[1]] | outcodes[corners[2]]) == 0 &&
           TriangleRasterizer::winding(screen[corners[0]], screen[corners[1]], screen[corners[2]]) == 0;
}

void PrimitiveDrawer::drawListInQuads(uint32_t primitiveCount, Cull cull, PixelPipeline& pipeline) {
    // Triangles that cover nothing are passed over, so that a quad given as two triangles, each
    // with a flat one after it (a triangle added as a quad whose last corners are one point),
    // still makes its rectangle. The others are drawn in their order either way.
    std::optional<std::array<uint32_t, 3>> held;
    for (uint32_t i = 0; i < primitiveCount; ++i) {
        const std::array<uint32_t, 3> corners = triangleCorners(PrimitiveType::triangleList, i);
        if (coversNothing(corners)) {
            continue;
        }
        if (!held) {
            held = corners;
            continue;
        }
        if (drawQuad(*held, corners, cull, pipeline)) {
            held.reset();
            continue;
        }
        // Only the older triangle is drawn; the newer one waits, since it may pair with the next.
        // With four triangles of which the middle two make a rectangle, the first is drawn alone,
        // the middle pair as a quad and the last after the loop.
        drawTriangle(*held, cull, pipeline);
        held = corners;
    }
    if (held) {
        drawTriangle(*held, cull, pipeline);
    }
}

void PrimitiveDrawer::draw(const DeviceState& state, const VertexLayout& layout, PrimitiveType type,
                           uint32_t primitiveCount, const uint8_t* vertices, uint32_t stride, PixelPipeline& pipeline) {
    // The count is 0 for an empty call, one over the cap or an unknown type; returning here also
    // skips finishDraw.
    const auto count = static_cast<uint32_t>(vertexCount(type, primitiveCount));
    if (count == 0 || !pipeline.hasTarget()) {
        return;
    }
    // The processor has to know the state and layout before prepareVertices reads a vertex through
    // it.
    processor.configure(state, layout);
    prepareVertices(vertices, stride, count);
    const auto cull = static_cast<Cull>(state.get(RenderState::cullMode));
    const bool lastPixel = state.get(RenderState::lastPixel) == kTrue;
    switch (type) {
        case PrimitiveType::pointList:
            for (uint32_t i = 0; i < count; ++i) {
                if (outcodes[i] == 0) {
                    PointLineRasterizer::drawPoint(screen[i], pipeline);
                }
            }
            break;
        case PrimitiveType::lineList:
            for (uint32_t i = 0; i + 1 < count; i += 2) {
                drawLine(i, i + 1, lastPixel, pipeline);
            }
            break;
        case PrimitiveType::lineStrip:
            for (uint32_t i = 0; i + 1 < count; ++i) {
                drawLine(i, i + 1, lastPixel, pipeline);
            }
            break;
        case PrimitiveType::triangleList:
        case PrimitiveType::triangleStrip:
        case PrimitiveType::triangleFan:
            // When the pair makes no rectangle, drawQuad has drawn nothing, so control can fall to
            // the plain loop below without drawing twice.
            if (primitiveCount == 2 && drawQuad(triangleCorners(type, 0), triangleCorners(type, 1), cull, pipeline)) {
                break;
            }
            if (type == PrimitiveType::triangleList && primitiveCount > 2) {
                drawListInQuads(primitiveCount, cull, pipeline);
                break;
            }
            for (uint32_t i = 0; i < primitiveCount; ++i) {
                drawTriangle(triangleCorners(type, i), cull, pipeline);
            }
            break;
        default:
            break;
    }
    pipeline.finishDraw();
}

}  // namespace platform::d3d
