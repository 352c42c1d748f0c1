/*
 * Draws pictures whose pixels are spread over several textures, and also pictures mapped onto a
 * free quad or cut out by a mask. The sliced paths walk the piece table that uploadPixels fills:
 * each piece covers a part of the picture and names its texture and the offset of its texels
 * there. A piece is cut to the source, its texture is bound, which sets the divisors in
 * KGlStateCache, and its part is drawn at once. The masked draw sets up a second texture unit
 * directly and has to put it back before other drawing goes on.
 */
#include <algorithm>

#include "engine/render/KEngineRender.h"
#include "engine/render/opengl/KGlStateCache.h"
#include "engine/render/opengl/KGraphicGL.h"
#include "engine/render/opengl/KWindowGL.h"

// Puts the origin on the pivot once and then places each piece relative to it, so that all pieces
// turn and zoom as one picture. A piece whose texture cannot be bound is left out and the others
// are still drawn.
void KGraphicGL::drawSliced(bool blended, float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                            float zoom, float alpha, bool flipX, bool flipY, float centreDx, float centreDy) {
    KGlStateCache& cache = KGlStateCache::get();
    // Alpha counts only for blended draws; the negated comparisons also turn away values that are
    // not numbers.
    if (sliceCount == 0 || !(zoom > 0) || (blended && !(alpha > 0)) || !cache.hasContext()) {
        return;
    }
    const KGlFunctions& gl = KGlFunctions::get();
    const float t = (sx2 - sx1) / 2 + centreDx;
    const float m = (sy2 - sy1) / 2 + centreDy;
    gl.pushMatrix();
    gl.translatef(dx + t, cache.getVerticalExtent() - dy - m, 0);
    gl.rotatef(angle, 0, 0, 1);
    gl.scalef(zoom, zoom, 1);
    // Only the texels are cut at 0; the placement below still counts from sx1. A source starting
    // at -8 therefore leaves its first 8 units empty and does not shift the picture.
    const float fromX = std::max(sx1, 0.0f);
    const float fromY = std::max(sy1, 0.0f);
    for (int32_t i = 0; i < pieceCount; ++i) {
        const KTextureSlice& piece = pieces[static_cast<size_t>(i)];
        const float x1 = std::max(piece.x1, fromX);
        const float y1 = std::max(piece.y1, fromY);
        const float x2 = std::min(piece.x2, sx2);
        const float y2 = std::min(piece.y2, sy2);
        // Skips pieces that lie outside the source or only touch its edge, and every piece when
        // the source is empty or reversed.
        if (!(x2 > x1) || !(y2 > y1)) {
            continue;
        }
        const bool bound = blended ? bindBlended(piece.texture, alpha) : bindOpaque(piece.texture);
        if (!bound) {
            continue;
        }
        // From picture to texture coordinates: a piece starting at 256 with an offset of 1, cut at
        // 300, begins at texel 300 - 256 + 1 = 45.
        const float u1 = x1 - piece.x1 + piece.offsetX;
        const float v1 = y1 - piece.y1 + piece.offsetY;
        // Mirrored blits mirror each piece's place inside the source rectangle as well.
        const float left = -t + (flipX ? sx2 - x2 : x1 - sx1);
        const float top = m - (flipY ? sy2 - y2 : y1 - sy1);
        // For a source from 0 to 100 with flipX, the piece covering 0 to 60 starts 100 - 60 = 40
        // past the left edge and fills 40 to 100. The flip flags passed here mirror the texels
        // inside that place; both steps are needed for the seams to meet.
        emitQuad(u1, v1, u1 + (x2 - x1), v1 + (y2 - y1), left, top, flipX, flipY);
    }
    gl.popMatrix();
}

// Source and destination corners both run round the outline, and corner n of one lands on corner n
// of the other. Sliced pictures have to be cut into triangles first.
void KGraphicGL::drawToQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                            float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) {
    if (sliceCount != 0) {
        drawSlicedToQuad({sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4}, {dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4});
        return;
    }
    if (!bindBlended(0, 1)) {
        return;
    }
    KGlStateCache& cache = KGlStateCache::get();
    cache.useSharedArrays();
    const float du = cache.getDivisorX();
    const float dv = cache.getDivisorY();
    const float e = cache.getVerticalExtent();
    // The fourth corner goes before the third, as in drawQuad, and in both arrays alike. Each
    // triangle is interpolated on its own, so a destination that is no parallelogram shows a bend
    // along the line from corner 2 to corner 4.
    cache.queueQuad({dx1, e - dy1, dx2, e - dy2, dx4, e - dy4, dx3, e - dy3},
                    {sx1 / du, sy1 / dv, sx2 / du, sy2 / dv, sx4 / du, sy4 / dv, sx3 / du, sy3 / dv}, getTrimOutline());
}

// Each piece is turned into triangles that carry texel coordinates of the piece's texture and
// positions with y downwards; both are converted here, corner by corner.
void KGraphicGL::drawSlicedToQuad(const std::array<float, 8>& source, const std::array<float, 8>& destination) {
    KGlStateCache& cache = KGlStateCache::get();
    if (!cache.hasContext()) {
        return;
    }
    const KGlFunctions& gl = KGlFunctions::get();
    // Reused for each piece: only the first count entries belong to the piece at hand.
    std::array<KMappedTriangle, 2 * KEngineRender::maxClippedTriangles> triangles;
    for (int32_t i = 0; i < pieceCount; ++i) {
        const KTextureSlice& piece = pieces[static_cast<size_t>(i)];
        const int32_t count = KEngineRender::mapQuadOntoPiece(piece, source, destination, triangles);
        for (int32_t k = 0; k < count; ++k) {
            // The bind comes before the divisors are read below, as they change with the texture.
            if (!bindBlended(piece.texture, 1)) {
                continue;
            }
            cache.useSharedArrays();
            const KMappedTriangle& triangle = triangles[static_cast<size_t>(k)];
            const float e = cache.getVerticalExtent();
            for (size_t corner = 0; corner < 3; ++corner) {
                cache.texCoords[corner * 2] = triangle.textureX[corner] / cache.getDivisorX();
                cache.texCoords[corner * 2 + 1] = triangle.textureY[corner] / cache.getDivisorY();
                cache.positions[corner * 2] = triangle.x[corner];
                cache.positions[corner * 2 + 1] = e - triangle.y[corner];
            }
            // Drawn before the next triangle overwrites the same six floats of the shared arrays.
            gl.drawArrays(GL_TRIANGLES, 0, 3);
        }
    }
}

// Draws one quad with two textures, the second supplying only alpha, and blends despite its name.
// Only texture 0 of each picture takes part. Nothing is drawn when the mask is null or of another
// class, when either texture is missing, or when the window has no multitexturing.
void KGraphicGL::drawOpaqueMasked(float sx1, float sy1, float sx2, float sy2, KGraphic* mask, float mx1, float my1,
                                  float mx2, float my2, float dx1, float dy1, float dx2, float dy2, bool flipX,
                                  bool flipY) {
    KGlStateCache& cache = KGlStateCache::get();
    auto* const maskPicture = dynamic_cast<KGraphicGL*>(mask);
    const KWindowGL* const window = cache.getWindow();
    if (maskPicture == nullptr || window == nullptr || !window->getCapabilities().multitexture || textureCount == 0 ||
        textures[0].name == 0 || maskPicture->textureCount == 0 || maskPicture->textures[0].name == 0) {
        return;
    }
    const KGlFunctions& gl = KGlFunctions::get();
    // Unit 0: this picture, its blending and tint.
    bindTexture(0);
    cache.enableBlending(blendSource, blendDestination);
    cache.setTextureColor(tint[0], tint[1], tint[2], tint[3]);
    cache.useSharedArrays();
    const float du = cache.getDivisorX();
    const float dv = cache.getDivisorY();

    // Unit 1: the mask's alpha times the alpha so far; the colour passes through.
    Texture& maskTexture = maskPicture->textures[0];
    const bool maskRectangle = maskTexture.target == GL_TEXTURE_RECTANGLE;
    // The cache's divisors describe this picture's texture, so those of the mask are worked out
    // here by the same rule as in bindTexture.
    const float mu = maskRectangle ? 1.0f : maskTexture.width;
    const float mv = maskRectangle ? 1.0f : maskTexture.height;
    gl.activeTextureARB(GL_TEXTURE1_ARB);
    gl.enable(maskTexture.target);
    gl.bindTexture(maskTexture.target, maskTexture.name);
    gl.texParameteri(maskTexture.target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(maskPicture->filter));
    gl.texParameteri(maskTexture.target, GL_TEXTURE_MAG_FILTER, maskPicture->linearFilter ? GL_LINEAR : GL_NEAREST);
    gl.texParameteri(maskTexture.target, GL_TEXTURE_WRAP_S, static_cast<GLint>(maskPicture->wrap));
    gl.texParameteri(maskTexture.target, GL_TEXTURE_WRAP_T, static_cast<GLint>(maskPicture->wrap));
    // With a mask alpha of 0.5 over an incoming alpha of 0.8, the result is 0.4. The mask's own
    // colours are never sampled into the output.
    gl.texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    gl.texEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    gl.texEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PREVIOUS);
    gl.texEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    gl.texEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
    gl.texEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
    gl.texEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    gl.texEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PREVIOUS);
    gl.texEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    // The client side has its own active unit, which decides where the array state goes. It
    // returns to unit 0 straight away so that later pointer calls do not land on the mask's unit.
    gl.clientActiveTextureARB(GL_TEXTURE1_ARB);
    gl.enableClientState(GL_TEXTURE_COORD_ARRAY);
    // OpenGL keeps the address and reads the array at drawArrays, so the values may be filled in
    // below.
    gl.texCoordPointer(2, GL_FLOAT, 0, cache.texCoords2.data());
    gl.clientActiveTextureARB(GL_TEXTURE0_ARB);

    cache.texCoords = {sx1 / du, sy1 / dv, sx2 / du, sy1 / dv, sx1 / du, sy2 / dv, sx2 / du, sy2 / dv};
    cache.texCoords2 = {mx1 / mu, my1 / mv, mx2 / mu, my1 / mv, mx1 / mu, my2 / mv, mx2 / mu, my2 / mv};
    const float e = cache.getVerticalExtent();
    float left = dx1;
    float right = dx2;
    float top = e - dy1;
    float bottom = e - dy2;
    // Swapping the positions mirrors picture and mask together, because both sets of texture
    // coordinates hang on the same corners.
    if (flipX) {
        std::swap(left, right);
    }
    if (flipY) {
        std::swap(top, bottom);
    }
    cache.positions = {left, top, right, top, left, bottom, right, bottom};
    gl.drawArrays(GL_TRIANGLE_STRIP, 0, 4);

    // Undone while unit 1 is still active; after the switch to unit 0 these calls would change the
    // picture's unit. A mask unit left enabled would go on cutting later draws.
    gl.texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.disable(maskTexture.target);
    gl.clientActiveTextureARB(GL_TEXTURE1_ARB);
    gl.disableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.clientActiveTextureARB(GL_TEXTURE0_ARB);
    gl.activeTextureARB(GL_TEXTURE0_ARB);
    cache.setColor(1, 1, 1, 1);
}
