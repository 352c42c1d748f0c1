/*
 * Draws whole pictures from one texture and plain coloured shapes with fixed-function OpenGL.
 * Callers give y downwards from the top, and the methods subtract it from the vertical extent,
 * since the vertices count y upwards. A textured draw first binds through bindOpaque or
 * bindBlended, because the quad builders then divide by the divisors of the texture bound in
 * KGlStateCache. Quads whose corners are final are queued in that cache; those that need a matrix
 * are drawn at once from its shared vertex arrays. Nearly every step therefore changes state
 * shared by all pictures, so the order of binding, filling and drawing matters.
 */
#include <utility>

#include "engine/render/opengl/KGlLineRun.h"
#include "engine/render/opengl/KGlStateCache.h"
#include "engine/render/opengl/KGlWindowPlacement.h"
#include "engine/render/opengl/KGraphicGL.h"

namespace {

// From a pixel's corner to its centre: points and lines address pixels.
constexpr float kPixelCentre = 0.5f;

// Converts between the two y directions: with an extent of 600, a caller's y of 10 becomes the
// vertex y 590.
float drawExtent() {
    return KGlStateCache::get().getVerticalExtent();
}

// Two floats for each corner, in the order top left, top right, bottom left, bottom right. Both
// arrays keep that order, so corner i finds its texel at the same index.
struct Strip {
    std::array<float, 8> positions;
    std::array<float, 8> texCoords;
};

// A source rectangle of the bound texture onto the corners (x1, y1) top left and (x2, y2) bottom
// right, as the four corners of a triangle strip.
Strip stripOf(const KGlStateCache& cache, float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2,
              float y2, bool flipX, bool flipY) {
    // The divisors are those of the texture bound last, so the bind has to come first. A texel
    // column of 64 in a texture 256 wide gives 0.25; with a rectangle texture the divisor is 1 and
    // it stays 64.
    const float u1 = sx1 / cache.getDivisorX();
    const float u2 = sx2 / cache.getDivisorX();
    const float v1 = sy1 / cache.getDivisorY();
    const float v2 = sy2 / cache.getDivisorY();
    // Mirroring swaps the positions and leaves the texture coordinates alone: for x from 10 to 30,
    // the texels of the left edge land on 30 and the area covered stays the same.
    if (flipX) {
        std::swap(x1, x2);
    }
    if (flipY) {
        std::swap(y1, y2);
    }
    return {{x1, y1, x2, y1, x1, y2, x2, y2}, {u1, v1, u2, v1, u1, v2, u2, v2}};
}

}  // namespace

// An index out of range or a slot without a texture leaves nothing bound, which bindOpaque and
// bindBlended report as false so that callers skip the quad. Filter and wrap changes only set
// flags; they reach OpenGL here, after the bind, because texParameteri acts on the bound texture.
void KGraphicGL::bindTexture(int32_t index) {
    KGlStateCache& cache = KGlStateCache::get();
    if (index < 0 || index >= textureCount || textures[static_cast<size_t>(index)].name == 0) {
        cache.unbindTexture();
        return;
    }
    Texture& texture = textures[static_cast<size_t>(index)];
    // Rectangle textures are addressed in texels, the others from 0 to 1, hence a divisor of 1 or
    // the texture's size.
    const bool rectangle = texture.target == GL_TEXTURE_RECTANGLE;
    cache.bindTexture(texture.name, texture.target, rectangle ? 1.0f : texture.width,
                      rectangle ? 1.0f : texture.height);
    const KGlFunctions& gl = KGlFunctions::get();
    if (texture.filterDirty) {
        gl.texParameteri(texture.target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
        // Magnifying knows no mip levels, so it has only these two choices, while the minifying
        // filter is kept as a full OpenGL value.
        gl.texParameteri(texture.target, GL_TEXTURE_MAG_FILTER, linearFilter ? GL_LINEAR : GL_NEAREST);
        texture.filterDirty = false;
    }
    if (texture.wrapDirty) {
        gl.texParameteri(texture.target, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
        gl.texParameteri(texture.target, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
        texture.wrapDirty = false;
    }
}

// Returns false without a context or a texture, and the caller must then draw nothing.
bool KGraphicGL::bindOpaque(int32_t index) {
    KGlStateCache& cache = KGlStateCache::get();
    if (!cache.hasContext()) {
        return false;
    }
    bindTexture(index);
    cache.disableBlending();
    if (tinted) {
        cache.setTextureColor(tint[0], tint[1], tint[2], tint[3]);
    } else {
        cache.setTextureColor(1, 1, 1, 1);
    }
    return cache.getBoundTexture() != 0;
}

// Sets the picture's own blend factors and folds alpha into the colour: a tint alpha of 0.5 drawn
// with an alpha of 0.5 gives 0.25. Returns false on the same terms as bindOpaque.
bool KGraphicGL::bindBlended(int32_t index, float alpha) {
    KGlStateCache& cache = KGlStateCache::get();
    if (!cache.hasContext()) {
        return false;
    }
    bindTexture(index);
    cache.enableBlending(blendSource, blendDestination);
    if (tinted) {
        cache.setTextureColor(tint[0], tint[1], tint[2], tint[3] * alpha);
    } else if (alpha < 1) {
        cache.setTextureColor(1, 1, 1, alpha);
    } else {
        // Without a tint, an alpha above 1 is held at 1.
        cache.setTextureColor(1, 1, 1, 1);
    }
    return cache.getBoundTexture() != 0;
}

// Prepares a shape of one colour. The callers check for a context beforehand, as nothing here
// does, and then only have to fill the positions and draw.
void KGraphicGL::bindUntextured(float r, float g, float b, float a) {
    KGlStateCache& cache = KGlStateCache::get();
    cache.unbindTexture();
    cache.enableBlending(blendSource, blendDestination);
    cache.setColor(r, g, b, a);
    cache.useSharedArrays();
}

// Draws at once, so the matrix in force now applies to the corners. Here y points up, so y1 is the
// top edge and normally the larger value.
void KGraphicGL::emitStretchedQuad(float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2, float y2,
                                   bool flipX, bool flipY) {
    KGlStateCache& cache = KGlStateCache::get();
    if (cache.getBoundTexture() == 0) {
        return;
    }
    cache.useSharedArrays();
    const Strip strip = stripOf(cache, sx1, sy1, sx2, sy2, x1, y1, x2, y2, flipX, flipY);
    cache.positions = strip.positions;
    cache.texCoords = strip.texCoords;
    KGlFunctions::get().drawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Draws at the source's own size: a source 32 high with its top at y 590 ends at 558.
void KGraphicGL::emitQuad(float sx1, float sy1, float sx2, float sy2, float x, float y, bool flipX, bool flipY) {
    emitStretchedQuad(sx1, sy1, sx2, sy2, x, y, x + (sx2 - sx1), y - (sy2 - sy1), flipX, flipY);
}

// Has the geometry of emitQuad but hands the corners to the cache to be drawn later. They must be
// final, since a matrix set only around this call would not be relied on.
void KGraphicGL::queueQuad(float sx1, float sy1, float sx2, float sy2, float x, float y, bool flipX, bool flipY) {
    KGlStateCache& cache = KGlStateCache::get();
    if (cache.getBoundTexture() == 0) {
        return;
    }
    cache.useSharedArrays();
    const Strip strip = stripOf(cache, sx1, sy1, sx2, sy2, x, y, x + (sx2 - sx1), y - (sy2 - sy1), flipX, flipY);
    cache.queueQuad(strip.positions, strip.texCoords, getTrimOutline());
}

// Does by arithmetic what a translation and a scale would do in the matrix, so that the quad can
// still be queued. The position x, y is relative to the centre: with centreX 100 and zoom 2,
// corners at -16 and 16 land on 68 and 132.
void KGraphicGL::queueScaledQuad(float sx1, float sy1, float sx2, float sy2, float centreX, float centreY, float x,
                                 float y, float zoom, bool flipX, bool flipY) {
    KGlStateCache& cache = KGlStateCache::get();
    if (cache.getBoundTexture() == 0) {
        return;
    }
    cache.useSharedArrays();
    Strip strip = stripOf(cache, sx1, sy1, sx2, sy2, x, y, x + (sx2 - sx1), y - (sy2 - sy1), flipX, flipY);
    for (size_t i = 0; i < strip.positions.size(); i += 2) {
        strip.positions[i] = centreX + zoom * strip.positions[i];
        strip.positions[i + 1] = centreY + zoom * strip.positions[i + 1];
    }
    cache.queueQuad(strip.positions, strip.texCoords, getTrimOutline());
}

void KGraphicGL::drawPoint(float x, float y, float r, float g, float b, float a) {
    // Written as a negated comparison so that an alpha that is not a number is turned away along
    // with 0 and below.
    if (!(a > 0) || !KGlStateCache::get().hasContext()) {
        return;
    }
    bindUntextured(r, g, b, a);
    KGlStateCache& cache = KGlStateCache::get();
    cache.positions[0] = x + kPixelCentre;
    // With an extent of 600, row 0 gives 599.5, the middle of the top row.
    cache.positions[1] = drawExtent() - (y + kPixelCentre);
    KGlFunctions::get().drawArrays(GL_POINTS, 0, 1);
}

void KGraphicGL::drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    if (!(a > 0) || !KGlStateCache::get().hasContext()) {
        return;
    }
    bindUntextured(r, g, b, a);
    KGlStateCache& cache = KGlStateCache::get();
    const float e = drawExtent();
    const float fromX = x1 + kPixelCentre;
    const float fromY = e - (y1 + kPixelCentre);
    const float toX = x2 + kPixelCentre;
    const float toY = e - (y2 + kPixelCentre);
    // OpenGL's own lines leave their end pixels to the driver: the pixels are found in the window,
    // where the ends land, and filled there.
    const KGlWindowPlacement placement;
    const auto from = placement.place(fromX, fromY);
    const auto to = placement.place(toX, toY);
    // A point one unit further down the picture shows whether window rows fall or rise in that
    // direction, which the line's cover needs to know.
    const auto lower = placement.place(fromX, fromY - 1);
    if (from && to && lower) {
        const bool rowsDown = (*lower)[1] < (*from)[1];
        placement.fill(KGlLineRun::cover((*from)[0], (*from)[1], (*to)[0], (*to)[1], rowsDown, placement.getViewport()),
                       cache.positions.data());
        return;
    }
    // An end behind the eye: OpenGL cuts the line, and a point fills the pixel where it ends.
    cache.positions = {fromX, fromY, toX, toY, toX, toY, 0, 0};
    const KGlFunctions& gl = KGlFunctions::get();
    // The end stands in the array twice, as vertex 1 for the line and as vertex 2 for the point;
    // the last pair is not drawn.
    gl.drawArrays(GL_LINES, 0, 2);
    gl.drawArrays(GL_POINTS, 2, 1);
}

// Edges lie on pixel borders with no half pixel added, so under a one-to-one view x from 0 to 10
// fills ten columns and leaves column 10 alone.
void KGraphicGL::drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    drawQuad(x1, y1, x2, y1, x2, y2, x1, y2, r, g, b, a);
}

void KGraphicGL::drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float r,
                          float g, float b, float a) {
    if (!(a > 0) || !KGlStateCache::get().hasContext()) {
        return;
    }
    bindUntextured(r, g, b, a);
    KGlStateCache& cache = KGlStateCache::get();
    const float e = drawExtent();
    // The caller's corners run round the outline, but a strip needs them in zigzag order, so the
    // fourth comes before the third. In outline order the two triangles would overlap and leave
    // part of the shape empty.
    cache.positions = {x1, e - y1, x2, e - y2, x4, e - y4, x3, e - y3};
    KGlFunctions::get().drawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Uses ordinary alpha blending whatever factors are set on this picture, unlike the other shapes.
void KGraphicGL::fillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    KGlStateCache& cache = KGlStateCache::get();
    if (!cache.hasContext()) {
        return;
    }
    cache.unbindTexture();
    cache.enableBlending(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    cache.setColor(r, g, b, a);
    cache.useSharedArrays();
    const float e = cache.getVerticalExtent();
    cache.positions = {x1, e - y1, x2, e - y1, x1, e - y2, x2, e - y2};
    KGlFunctions::get().drawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// An opaque picture first tries a direct copy to the window; true from copyToWindow means that
// nothing is left to draw. Otherwise texture 0 goes out as a queued quad.
void KGraphicGL::drawUnsliced(bool blended, float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                              bool flipY) {
    if (!blended && copyToWindow(sx1, sy1, sx2, sy2, dx, dy, flipX, flipY)) {
        return;
    }
    if (blended ? bindBlended(0, 1) : bindOpaque(0)) {
        queueQuad(sx1, sy1, sx2, sy2, dx, drawExtent() - dy, flipX, flipY);
    }
}

void KGraphicGL::drawUnslicedTransformed(bool blended, float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                         float angle, float zoom, float alpha, bool flipX, bool flipY, float centreDx,
                                         float centreDy) {
    if (!(blended ? bindBlended(0, alpha) : bindOpaque(0))) {
        return;
    }
    // The pivot is the middle of the source moved by the centre offsets, and t and m are its
    // distances from the left and top edges. A source 64 wide at dx 100 without an offset gives t
    // 32 and centreX 132, and its quad runs from -32 to 32 about the pivot.
    const float t = (sx2 - sx1) / 2 + centreDx;
    const float m = (sy2 - sy1) / 2 + centreDy;
    const float centreX = dx + t;
    const float centreY = drawExtent() - dy - m;
    // Without a turn the corners can be worked out here, which spares the matrix and allows
    // queueing.
    if (angle == 0) {
        queueScaledQuad(sx1, sy1, sx2, sy2, centreX, centreY, -t, m, zoom, flipX, flipY);
        return;
    }
    const KGlFunctions& gl = KGlFunctions::get();
    gl.pushMatrix();
    // OpenGL applies the last transformation first: the corners are scaled and turned about the
    // pivot, then moved to its place. Another order would swing the picture around the origin.
    gl.translatef(centreX, centreY, 0);
    gl.rotatef(angle, 0, 0, 1);
    // A zoom of 1 leaves the matrix as it is.
    if (zoom != 1) {
        gl.scalef(zoom, zoom, 1);
    }
    emitQuad(sx1, sy1, sx2, sy2, -t, m, flipX, flipY);
    gl.popMatrix();
}

// Unlike drawUnslicedTransformed, the pivot comes from the destination rectangle, and the quad is
// always drawn at once through the matrix.
void KGraphicGL::drawStretched(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2,
                               float alpha, float angle, bool flipX, bool flipY, float centreDx, float centreDy) {
    if (!(alpha > 0) || !bindBlended(0, alpha)) {
        return;
    }
    const KGlFunctions& gl = KGlFunctions::get();
    const float width = dx2 - dx1;
    const float height = dy2 - dy1;
    const float t = width / 2 + centreDx;
    const float r = height / 2 + centreDy;
    gl.pushMatrix();
    gl.translatef(dx1 + t, drawExtent() - dy1 - r, 0);
    gl.rotatef(angle, 0, 0, 1);
    // Corners relative to the pivot: a destination 80 wide without an offset runs from -40 to 40.
    // The top lies r above the pivot, and the bottom is one full height lower.
    emitStretchedQuad(sx1, sy1, sx2, sy2, -t, r, width - t, r - height, flipX, flipY);
    gl.popMatrix();
}
