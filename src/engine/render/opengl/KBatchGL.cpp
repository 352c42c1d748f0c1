/*
 * Collects coloured, textured quads and triangles in memory and draws them with few OpenGL calls;
 * a batch can instead hold a fixed mesh for 3D. In the first use, begin picks the picture, the add
 * and draw calls append vertices, and flush draws them and ends the batch. Quads and triangles
 * share the same arrays, so only one sort is queued at a time, and a change of sort or a full
 * array flushes on its own. A mesh is filled between lock and unlock and may then be drawn
 * repeatedly. The state cache remembers whose array pointers are set, so code that changes those
 * pointers or frees the arrays has to keep it informed.
 */
#include "engine/render/opengl/KBatchGL.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/opengl/KGlQuadQueue.h"
#include "engine/render/opengl/KGlStateCache.h"
#include "engine/render/opengl/KGraphicGL.h"

KObjectList KBatchGL::list;

namespace {

constexpr int32_t kMeshFloats = 8;  // x, y, z, nx, ny, nz, u, v
// 8 floats of 4 bytes: 32 bytes from one vertex to the next.
constexpr GLsizei kMeshStride = kMeshFloats * sizeof(float);
constexpr float kDegreesToRadians = 3.1415927f / 180.0f;

// The height from which y is turned over, since callers count y downwards and OpenGL upwards: with
// an extent of 600, y = 10 becomes 590.
float extent() {
    return KGlStateCache::get().getVerticalExtent();
}

}  // namespace

KBatchGL::KBatchGL() : KBatch(list) {
}

KBatchGL::~KBatchGL() {
    releaseBuffer();
}

// Gives the batch its one kind of storage, dropping the former contents first. Arguments out of
// range are refused before anything is released.
bool KBatchGL::createBuffer(int32_t vertices, int32_t newKind) {
    if (newKind < kindPreTransformed || newKind > kindStaticMesh || vertices < 0) {
        return false;
    }
    releaseBuffer();
    capacity = vertices;
    kind = newKind;
    const auto count = static_cast<size_t>(vertices);
    if (kind == kindStaticMesh) {
        mesh.assign(count * kMeshFloats, 0.0f);
        const KGlFunctions& gl = KGlFunctions::get();
        // Without buffer objects or a context vertexBuffer stays 0, and the mesh is drawn straight
        // from memory.
        if (KGlStateCache::get().hasContext() && gl.genBuffersARB != nullptr) {
            gl.genBuffersARB(1, &vertexBuffer);
        }
        return true;
    }
    // Four floats a vertex, as triangles need x, y, z and w. Quads store just x and y and use the
    // first half.
    positions.assign(count * 4, 0.0f);
    texCoords.assign(count * 2, 0.0f);
    colors.assign(count * 4, 0.0f);
    // Start and length of each untrimmed quad, made once for drawFans. Ten vertices give two
    // quads, starting at 0 and 4; the two left over belong to none.
    quadFirsts.resize(count / 4);
    for (size_t i = 0; i < quadFirsts.size(); ++i) {
        quadFirsts[i] = static_cast<GLint>(i * 4);
    }
    quadCounts.assign(count / 4, 4);
    return true;
}

void KBatchGL::releaseBuffer() {
    KGlStateCache& cache = KGlStateCache::get();
    // The cache must forget the batch before the arrays go, or OpenGL's pointers to freed memory
    // would still count as set.
    cache.forgetBatch(this);
    const KGlFunctions& gl = KGlFunctions::get();
    if (vertexBuffer != 0 && cache.hasContext() && gl.deleteBuffersARB != nullptr) {
        gl.deleteBuffersARB(1, &vertexBuffer);
    }
    // Zeroed even when the buffer could not be deleted, so a stale name is never used again.
    vertexBuffer = 0;
    positions = {};
    texCoords = {};
    colors = {};
    quadFirsts = {};
    quadCounts = {};
    mesh = {};
    capacity = 0;
    kind = -1;
    locked = false;
    picture = nullptr;
    begun = false;
    quadVertices = 0;
    triangleVertices = 0;
}

// Does nothing for a picture of another back end, or for a batch without 2D arrays such as a mesh.
// The adding calls then find begun unset and add nothing.
void KBatchGL::begin(KGraphic* graphic) {
    auto* const glPicture = dynamic_cast<KGraphicGL*>(graphic);
    if (glPicture == nullptr || positions.empty()) {
        return;
    }
    picture = glPicture;
    // Source positions are divided by these to give texture coordinates.
    divisorX = glPicture->getTextureCoordWidth();
    divisorY = glPicture->getTextureCoordHeight();
    quadVertices = 0;
    triangleVertices = 0;
    coloured = false;
    begun = true;
}

// Draws what is queued and ends the batch; adding more takes another begin. Without a context the
// vertices are dropped.
void KBatchGL::flush() {
    if (!begun) {
        return;
    }
    KGlStateCache& cache = KGlStateCache::get();
    if ((quadVertices > 0 || triangleVertices > 0) && cache.hasContext()) {
        const KGlFunctions& gl = KGlFunctions::get();
        // The arrays keep their addresses until the buffer is released, so these pointers can stay
        // set from flush to flush. The vertex pointer is not among them, because quads and
        // triangles lay out positions differently.
        if (cache.getBoundBatch() != this) {
            gl.texCoordPointer(2, GL_FLOAT, 0, texCoords.data());
            gl.colorPointer(4, GL_FLOAT, 0, colors.data());
            cache.setBoundBatch(this);
        }
        picture->bindBlended(0, 1);
        // Vertices all white: the texels as they are, without the colour array (the driver then has
        // no colour to interpolate and multiply per pixel; a texel times white is the texel).
        if (coloured) {
            gl.enableClientState(GL_COLOR_ARRAY);
            cache.modulateTexture();
        } else {
            gl.disableClientState(GL_COLOR_ARRAY);
            cache.setTextureColor(1, 1, 1, 1);
        }
        // drawFans either draws every quad or none, so on false all of them are still to be drawn
        // here.
        if (quadVertices > 0 && !drawFans()) {
            gl.vertexPointer(2, GL_FLOAT, 0, positions.data());
            gl.drawArrays(GL_QUADS, 0, quadVertices);
        }
        if (triangleVertices > 0) {
            // All four components are passed; OpenGL divides by w, which gives the perspective of
            // the textured triangles.
            gl.vertexPointer(4, GL_FLOAT, 0, positions.data());
            gl.drawArrays(GL_TRIANGLES, 0, triangleVertices);
        }
    }
    quadVertices = 0;
    triangleVertices = 0;
    begun = false;
}

// Draws each quad as a triangle fan, cut down to the outline of the picture's visible texels where
// there is one. All quads are checked before the first draw call, so returning false leaves
// nothing half drawn.
bool KBatchGL::drawFans() {
    // Decided here, under the view and with the texels and sampling that draw the quads: any of
    // them may have changed since the quads were added.
    KGlStateCache& cache = KGlStateCache::get();
    if (!cache.isPixelView()) {
        return false;
    }
    const float texelsPerU = picture->getTextureCoordWidth();
    const float texelsPerV = picture->getTextureCoordHeight();
    // A null outline means no trimming: the quads are still drawn as fans, but whole.
    KGlTexelOutline* const outline = cache.canTrim() ? picture->getTrimOutline() : nullptr;
    fanPositions.clear();
    fanTexCoords.clear();
    fanColors.clear();
    fanFirsts.clear();
    fanCounts.clear();
    bool anyTrimmed = false;
    const int32_t quads = quadVertices / 4;
    for (int32_t quad = 0; quad < quads; ++quad) {
        const std::array<float, 8> corners = quadPairs(positions, quad);
        const std::array<float, 8> uvs = quadPairs(texCoords, quad);
        // Elsewhere the texel a pixel shows may depend on how the quad is split and rounded.
        if (!KGlQuadQueue::keepsClearOfPixelCentres(KGlQuadQueue::swapLastCorners(corners),
                                                    KGlQuadQueue::swapLastCorners(uvs), true, texelsPerU, texelsPerV)) {
            return false;
        }
        if (outline != nullptr) {
            // The call stands left of the || on purpose: the other way round, the first trimmed
            // quad would end the evaluation and later quads would be missing from the fan arrays.
            anyTrimmed = addTrimmedFan(*outline, quad, corners, uvs, texelsPerU, texelsPerV) || anyTrimmed;
        }
    }
    // With nothing trimmed, the fan copies are left aside and the batch's own arrays are drawn
    // with the starts and counts from createBuffer. If every quad was trimmed away, there are zero
    // fans and nothing is drawn.
    const auto fans = static_cast<GLsizei>(anyTrimmed ? fanFirsts.size() : static_cast<size_t>(quads));
    const GLint* const firsts = anyTrimmed ? fanFirsts.data() : quadFirsts.data();
    const GLsizei* const counts = anyTrimmed ? fanCounts.data() : quadCounts.data();
    const KGlFunctions& gl = KGlFunctions::get();
    if (anyTrimmed) {
        gl.vertexPointer(2, GL_FLOAT, 0, fanPositions.data());
        gl.texCoordPointer(2, GL_FLOAT, 0, fanTexCoords.data());
        gl.colorPointer(4, GL_FLOAT, 0, fanColors.data());
    } else {
        gl.vertexPointer(2, GL_FLOAT, 0, positions.data());
    }
    // One call for all fans where the driver offers it; otherwise, or for a single fan, one call
    // each.
    if (gl.multiDrawArrays != nullptr && fans > 1) {
        gl.multiDrawArrays(GL_TRIANGLE_FAN, firsts, counts, fans);
    } else {
        for (GLsizei i = 0; i < fans; ++i) {
            gl.drawArrays(GL_TRIANGLE_FAN, firsts[i], counts[i]);
        }
    }
    // The cache still counts this batch's own arrays as set, so the pointers must lead back to
    // them; the next flush would otherwise read the fan arrays.
    if (anyTrimmed) {
        gl.texCoordPointer(2, GL_FLOAT, 0, texCoords.data());
        gl.colorPointer(4, GL_FLOAT, 0, colors.data());
    }
    return true;
}

std::array<float, 8> KBatchGL::quadPairs(const std::vector<float>& pairs, int32_t quad) {
    std::array<float, 8> corners{};
    // Eight floats a quad, four pairs: quad 2 starts at float 16. This holds for positions and
    // texture coordinates alike.
    std::copy_n(pairs.begin() + static_cast<ptrdiff_t>(quad) * 8, corners.size(), corners.begin());
    return corners;
}

// Appends one quad to the fan arrays and returns whether it differs from the original. A quad left
// whole is appended too, since the fan arrays must hold everything once any other quad is trimmed.
bool KBatchGL::addTrimmedFan(KGlTexelOutline& outline, int32_t quad, const std::array<float, 8>& corners,
                             const std::array<float, 8>& uvs, float texelsPerU, float texelsPerV) {
    const KGlTexelOutline::Trim trim = outline.trim(corners, uvs, texelsPerU, texelsPerV, trimmed);
    // No visible texel: no fan is added, but true makes the caller use the fan arrays, from which
    // this quad is missing.
    if (trim == KGlTexelOutline::Trim::nothing) {
        return true;
    }
    const bool part = trim == KGlTexelOutline::Trim::part;
    // Two floats a corner: a trimmed shape of six corners takes 12 floats and counts 6 vertices, a
    // whole quad 8 floats and 4 vertices.
    const auto floats = static_cast<ptrdiff_t>(part ? trimmed.corners * 2 : 8);
    const float* const fanCorners = part ? trimmed.positions.data() : corners.data();
    const float* const fanUvs = part ? trimmed.texCoords.data() : uvs.data();
    // Counted before the corners are appended, so it is the index of the fan's first vertex: after
    // fans of 4 and 6 corners the next starts at 10.
    fanFirsts.push_back(static_cast<GLint>(fanPositions.size() / 2));
    fanCounts.push_back(static_cast<GLsizei>(floats / 2));
    fanPositions.insert(fanPositions.end(), fanCorners, fanCorners + floats);
    fanTexCoords.insert(fanTexCoords.end(), fanUvs, fanUvs + floats);
    // The four corners of a quad share one colour.
    const float* const color = colors.data() + static_cast<ptrdiff_t>(quad) * 16;
    for (ptrdiff_t i = 0; i < floats / 2; ++i) {
        fanColors.insert(fanColors.end(), color, color + 4);
    }
    return part;
}

// Called before each shape is added. It flushes and begins again with the same picture when the
// other sort is queued or the shape no longer fits. With a capacity of 6, a second quad would need
// 8 vertices, so the first is drawn before it.
bool KBatchGL::makeRoom(bool quad) {
    const int32_t needed = quad ? 4 : 3;
    // A shape larger than the whole array would not fit after a flush either.
    if (!begun || needed > capacity) {
        return false;
    }
    const bool full = quad ? (triangleVertices > 0 || quadVertices + needed > capacity)
                           : (quadVertices > 0 || triangleVertices + needed > capacity);
    if (full) {
        KGraphicGL* const same = picture;
        flush();
        begin(same);
    }
    return begun;
}

KBatchGL::Color KBatchGL::pictureColor(float alpha) const {
    if (picture != nullptr && picture->isTinted()) {
        const std::array<float, 4>& tint = picture->getTint();
        // Alpha multiplies the tint's own: a tint alpha of 0.5 with alpha 0.5 gives 0.25. Red,
        // green and blue are not scaled by it.
        return Color{tint[0], tint[1], tint[2], tint[3] * alpha};
    }
    return Color{1, 1, 1, alpha};
}

void KBatchGL::storeTextureAndColor(size_t vertex, float u, float v, const Color& color) {
    // One vertex that is not plain white is enough to make the whole batch draw with its colour
    // array; only begin clears this.
    coloured = coloured || color.r != 1 || color.g != 1 || color.b != 1 || color.a != 1;
    texCoords[vertex * 2] = u;
    texCoords[vertex * 2 + 1] = v;
    colors[vertex * 4] = color.r;
    colors[vertex * 4 + 1] = color.g;
    colors[vertex * 4 + 2] = color.b;
    colors[vertex * 4 + 3] = color.a;
}

void KBatchGL::addQuadVertex(float x, float y, float u, float v, const Color& color) {
    const auto i = static_cast<size_t>(quadVertices++);
    positions[i * 2] = x;
    positions[i * 2 + 1] = y;
    storeTextureAndColor(i, u, v, color);
}

void KBatchGL::addTriangleVertex(float x, float y, float z, float w, float u, float v, const Color& color) {
    const auto i = static_cast<size_t>(triangleVertices++);
    positions[i * 4] = x;
    positions[i * 4 + 1] = y;
    positions[i * 4 + 2] = z;
    positions[i * 4 + 3] = w;
    storeTextureAndColor(i, u, v, color);
}

// Corners go round the outline, as GL_QUADS and the fans expect; uvs holds the matching pairs in
// the same order.
void KBatchGL::addQuad(const std::array<float, 8>& corners, const std::array<float, 8>& uvs, const Color& color) {
    for (size_t i = 0; i < corners.size(); i += 2) {
        addQuadVertex(corners[i], corners[i + 1], uvs[i], uvs[i + 1], color);
    }
}

void KBatchGL::drawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float r, float g, float b,
                            float a) {
    if (!makeRoom(false)) {
        return;
    }
    const float e = extent();
    const Color color{r, g, b, a};
    // Every corner has texture coordinate (0, 0), so the picture's texel there is what the colour
    // multiplies. w = 1 leaves the positions as they are.
    addTriangleVertex(x1, e - y1, 0, 1, 0, 0, color);
    addTriangleVertex(x2, e - y2, 0, 1, 0, 0, color);
    addTriangleVertex(x3, e - y3, 0, 1, 0, 0, color);
}

void KBatchGL::drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    if (!makeRoom(true)) {
        return;
    }
    const float e = extent();
    addQuad({x1, e - y1, x2, e - y1, x2, e - y2, x1, e - y2}, {}, Color{r, g, b, a});
}

void KBatchGL::addBlended(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) {
    if (!makeRoom(true)) {
        return;
    }
    const float e = extent();
    // The quad is as large as its source rectangle, one texel to one unit.
    const float w = sx2 - sx1;
    const float h = sy2 - sy1;
    const float xs[4] = {dx, dx + w, dx + w, dx};
    const float ys[4] = {e - dy, e - dy, e - dy - h, e - dy - h};
    addSourceQuad(xs, ys, sx1, sy1, sx2, sy2, flipX, flipY, pictureColor(1));
}

void KBatchGL::addBlendedTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                     float zoom, float alpha, bool flipX, bool flipY, float centreDx, float centreDy) {
    // Written as negated comparisons so that a NaN is turned away along with zero and negative
    // values. Nothing is flushed for a quad that would not show.
    if (!(alpha > 0) || !(zoom > 0) || !makeRoom(true)) {
        return;
    }
    const float e = extent();
    const float w = sx2 - sx1;
    const float h = sy2 - sy1;
    // The point that stays put while zooming, measured from the quad's corner. With w = 100, dx =
    // 10, zoom 2 and no centre offset, left is 10 + 50 - 100 = -40 and right is 160: the middle
    // stays at 60.
    const float gx = w / 2 + centreDx;
    const float gy = h / 2 + centreDy;
    const float left = dx + gx - zoom * gx;
    const float right = left + zoom * w;
    const float top = e - (dy + gy - zoom * gy);
    const float bottom = top - zoom * h;
    float xs[4] = {left, right, right, left};
    float ys[4] = {top, top, bottom, bottom};
    // Turns the zoomed quad about its own middle, even when centreDx and centreDy moved the zoom's
    // fixed point elsewhere. As y points up by now, a positive angle turns counter-clockwise.
    if (angle != 0) {
        const float radians = angle * kDegreesToRadians;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        const float midX = (left + right) / 2;
        const float midY = (top + bottom) / 2;
        for (int32_t i = 0; i < 4; ++i) {
            const float ox = xs[i] - midX;
            const float oy = ys[i] - midY;
            xs[i] = midX + ox * c - oy * s;
            ys[i] = midY + ox * s + oy * c;
        }
    }
    addSourceQuad(xs, ys, sx1, sy1, sx2, sy2, flipX, flipY, pictureColor(alpha));
}

// Flipping swaps the texture coordinates and leaves the corners in place. Columns 32 to 64 of a
// texture with divisor 256 give u from 0.125 to 0.25; flipX makes it run from 0.25 to 0.125.
void KBatchGL::addSourceQuad(const float (&xs)[4], const float (&ys)[4], float sx1, float sy1, float sx2, float sy2,
                             bool flipX, bool flipY, const Color& color) {
    float u1 = sx1 / divisorX;
    float u2 = sx2 / divisorX;
    float v1 = sy1 / divisorY;
    float v2 = sy2 / divisorY;
    if (flipX) {
        std::swap(u1, u2);
    }
    if (flipY) {
        std::swap(v1, v2);
    }
    addQuad({xs[0], ys[0], xs[1], ys[1], xs[2], ys[2], xs[3], ys[3]}, {u1, v1, u2, v1, u2, v2, u1, v2}, color);
}

void KBatchGL::addToQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                         float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) {
    if (!makeRoom(true)) {
        return;
    }
    const float e = extent();
    // Each corner brings its own source point, so the quad need not be a rectangle on either side.
    // The corners must come in order round the outline.
    addQuad({dx1, e - dy1, dx2, e - dy2, dx3, e - dy3, dx4, e - dy4},
            {sx1 / divisorX, sy1 / divisorY, sx2 / divisorX, sy2 / divisorY, sx3 / divisorX, sy3 / divisorY,
             sx4 / divisorX, sy4 / divisorY},
            pictureColor(1));
}

void KBatchGL::addPerspective(const float (&source)[6], const float (&vertices)[3][4], const Color (&vertexColors)[3]) {
    if (!makeRoom(false)) {
        return;
    }
    const float e = extent();
    for (size_t i = 0; i < 3; ++i) {
        // Positions are multiplied by w and OpenGL divides by it again, so x = 100 with w = 2 is
        // passed as 200 and still shows at 100. What the w changes is the interpolation of texture
        // and colour, which becomes perspective-correct. fabs keeps w from going negative, which
        // would put the vertex behind the viewer and have it clipped.
        const float w = std::fabs(vertices[i][3]);
        addTriangleVertex(vertices[i][0] * w, (e - vertices[i][1]) * w, (1 - vertices[i][2]) * w, w,
                          source[i * 2] / divisorX, source[i * 2 + 1] / divisorY, vertexColors[i]);
    }
}

void KBatchGL::addPerspectiveTriangle(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float x1,
                                      float y1, float z1, float w1, float x2, float y2, float z2, float w2, float x3,
                                      float y3, float z3, float w3) {
    const Color color = pictureColor(1);
    addPerspective({sx1, sy1, sx2, sy2, sx3, sy3}, {{x1, y1, z1, w1}, {x2, y2, z2, w2}, {x3, y3, z3, w3}},
                   {color, color, color});
}

void KBatchGL::addPerspectiveTriangleShaded(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float x1,
                                            float y1, float z1, float w1, float light1, float x2, float y2, float z2,
                                            float w2, float light2, float x3, float y3, float z3, float w3,
                                            float light3) {
    // The light scales red, green and blue only, so a dark corner is no more transparent than a
    // bright one.
    const auto lit = [&](float light) {
        if (picture != nullptr && picture->isTinted()) {
            const std::array<float, 4>& tint = picture->getTint();
            return Color{tint[0] * light, tint[1] * light, tint[2] * light, tint[3]};
        }
        return Color{light, light, light, 1};
    };
    addPerspective({sx1, sy1, sx2, sy2, sx3, sy3}, {{x1, y1, z1, w1}, {x2, y2, z2, w2}, {x3, y3, z3, w3}},
                   {lit(light1), lit(light2), lit(light3)});
}

void KBatchGL::addPerspectiveTriangleColored(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float x1,
                                             float y1, float z1, float w1, float r1, float g1, float b1, float x2,
                                             float y2, float z2, float w2, float r2, float g2, float b2, float x3,
                                             float y3, float z3, float w3, float r3, float g3, float b3) {
    // Each corner's colour multiplies the tint, while alpha comes from the tint alone, or is 1
    // without one.
    const auto colored = [&](float r, float g, float b) {
        if (picture != nullptr && picture->isTinted()) {
            const std::array<float, 4>& tint = picture->getTint();
            return Color{tint[0] * r, tint[1] * g, tint[2] * b, tint[3]};
        }
        return Color{r, g, b, 1};
    };
    addPerspective({sx1, sy1, sx2, sy2, sx3, sy3}, {{x1, y1, z1, w1}, {x2, y2, z2, w2}, {x3, y3, z3, w3}},
                   {colored(r1, g1, b1), colored(r2, g2, b2), colored(r3, g3, b3)});
}

// Only a batch created as a static mesh with at least one vertex can be locked; setting vertices
// is ignored until then.
void KBatchGL::lockStaticVertices() {
    if (!mesh.empty()) {
        locked = true;
    }
}

void KBatchGL::setStaticVertex(int32_t index, float x, float y, float z, float nx, float ny, float nz, float u,
                               float v) {
    if (!locked || index < 0 || index >= capacity) {
        return;
    }
    // Vertex 3 starts at float 24.
    float* const vertex = mesh.data() + static_cast<size_t>(index) * kMeshFloats;
    const float values[kMeshFloats] = {x, y, z, nx, ny, nz, u, v};
    std::copy(std::begin(values), std::end(values), vertex);
}

// Sends the whole mesh to the buffer, even if a single vertex changed. Without a buffer there is
// nothing to send, since drawing reads the mesh in memory.
void KBatchGL::unlockStaticVertices() {
    if (!locked) {
        return;
    }
    const KGlFunctions& gl = KGlFunctions::get();
    if (vertexBuffer != 0 && KGlStateCache::get().hasContext()) {
        gl.bindBufferARB(GL_ARRAY_BUFFER_ARB, vertexBuffer);
        gl.bufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(mesh.size() * sizeof(float)), mesh.data(),
                         GL_STATIC_DRAW_ARB);
        gl.bindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    }
    locked = false;
}

void KBatchGL::drawStaticTriangles(int32_t first, int32_t count, KGraphic* graphic) {
    KGlStateCache& cache = KGlStateCache::get();
    // Comparing with capacity - count avoids the sum first + count, which could overflow. With a
    // capacity of 300 and a count of 100, first may be at most 200.
    if (mesh.empty() || !cache.hasContext() || first < 0 || count <= 0 || first > capacity - count) {
        return;
    }
    const KGlFunctions& gl = KGlFunctions::get();
    // The texture coordinate pointer is about to change, so a 2D batch that was bound must set its
    // own pointers again at its next flush.
    cache.setBoundBatch(this);
    const bool buffered = vertexBuffer != 0;
    // In the buffer the pointers are byte offsets; in memory, addresses in the mesh.
    const auto at = [&](size_t floatOffset) -> const void* {
        if (buffered) {
            // While a buffer is bound OpenGL reads the pointer argument as an offset: the normals
            // start at byte 12, the texture coordinates at byte 24.
            return reinterpret_cast<const void*>(static_cast<uintptr_t>(floatOffset * sizeof(float)));
        }
        return mesh.data() + floatOffset;
    };
    if (buffered) {
        gl.bindBufferARB(GL_ARRAY_BUFFER_ARB, vertexBuffer);
    }
    gl.vertexPointer(3, GL_FLOAT, kMeshStride, at(0));
    gl.enableClientState(GL_NORMAL_ARRAY);
    gl.normalPointer(GL_FLOAT, kMeshStride, at(3));
    // The mesh has no colours of its own, so the colour array of a 2D batch must not be read for
    // it.
    gl.disableClientState(GL_COLOR_ARRAY);
    gl.texCoordPointer(2, GL_FLOAT, kMeshStride, at(6));
    if (auto* const glPicture = dynamic_cast<KGraphicGL*>(graphic)) {
        glPicture->bindBlended(0, 1);
        // The texels times the lit (or current) colour.
        cache.modulateTexture();
    } else {
        cache.unbindTexture();
    }
    gl.drawArrays(GL_TRIANGLES, first, count);
    gl.disableClientState(GL_NORMAL_ARRAY);
    gl.enableClientState(GL_COLOR_ARRAY);
    if (buffered) {
        // With the buffer still bound, the memory addresses that flush passes would be taken for
        // offsets into it.
        gl.bindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    }
}
