/*
 * Skips OpenGL calls that would set what the driver already has, and gathers textured quads so
 * that many go out in one draw. A setter compares its request with the cached value and calls the
 * driver only on a difference, or while the value is unknown. Queued quads depend on the state
 * they were added in, so queueing one installs a hook that draws the queue before the next call
 * through the OpenGL table. State can therefore change at any time without an explicit flush. The
 * same object keeps the stack of render targets, whose top entry affects how blend factors are
 * chosen.
 */
#include "engine/render/opengl/KGlStateCache.h"

#include <algorithm>

#include "engine/render/opengl/KGraphicGL.h"

namespace {

KGlStateCache cache;

// A blend factor as it comes out where the destination's alpha is 1: the factors of destination
// alpha become constants (the saturated source alpha, min(As, 1 - 1), is 0 for the colour).
GLenum withOpaqueDestination(GLenum factor) {
    switch (factor) {
        case GL_DST_ALPHA:
            return GL_ONE;
        case GL_ONE_MINUS_DST_ALPHA:
        case GL_SRC_ALPHA_SATURATE:
            return GL_ZERO;
        default:
            return factor;
    }
}

// The hook is a plain function without arguments, so it reaches the queue through the file's
// single cache object.
void drawQueuedQuadsFirst() {
    cache.drawQueuedQuads();
}

}  // namespace

KGlStateCache& KGlStateCache::get() {
    return cache;
}

// The pointers lead straight into the member arrays, which OpenGL reads at draw time, so a blit
// can rewrite the four vertices in place without setting pointers again.
void KGlStateCache::bindSharedPointers() {
    const KGlFunctions& gl = KGlFunctions::get();
    gl.vertexPointer(2, GL_FLOAT, 0, positions.data());
    gl.texCoordPointer(2, GL_FLOAT, 0, texCoords.data());
    gl.disableClientState(GL_COLOR_ARRAY);
    gl.disableClientState(GL_NORMAL_ARRAY);
}

void KGlStateCache::reset() {
    boundTexture = 0;
    boundTarget = 0;
    divisorX = 1;
    divisorY = 1;
    // -1 equals neither 0 nor 1, so the next request to switch blending reaches the driver
    // whichever way it goes.
    blending = -1;
    blendFactorsKnown = false;
    boundBatch = nullptr;
    textureReplaces = -1;
    if (window == nullptr) {
        return;
    }
    const KGlFunctions& gl = KGlFunctions::get();
    gl.disable(GL_TEXTURE_2D);
    gl.disable(GL_TEXTURE_RECTANGLE);
    gl.disableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.enableClientState(GL_VERTEX_ARRAY);
    bindSharedPointers();
    // Sent directly, since setColor would skip white if the flag still said the colour was white,
    // whatever the context really holds.
    gl.color4f(1, 1, 1, 1);
    colorNotWhite = false;
    setTextureReplace(false);
}

void KGlStateCache::bindTexture(GLuint name, GLenum target, float newDivisorX, float newDivisorY) {
    // With name 0 the target does not matter. A repeated bind also leaves the divisors as they
    // are, so they must stay the same while a texture is bound.
    if (name == boundTexture && (name == 0 || target == boundTarget)) {
        return;
    }
    const KGlFunctions& gl = KGlFunctions::get();
    if (name == 0) {
        gl.disable(GL_TEXTURE_2D);
        gl.disable(GL_TEXTURE_RECTANGLE);
        gl.disableClientState(GL_TEXTURE_COORD_ARRAY);
        boundTexture = 0;
        boundTarget = 0;
        divisorX = 1;
        divisorY = 1;
        return;
    }
    if (boundTexture == 0) {
        gl.enableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    // Unbinding sets boundTarget to 0, so the first bind afterwards comes through here and turns
    // texturing on again. Both targets go off first so that only the wanted one is enabled.
    if (target != boundTarget) {
        gl.disable(GL_TEXTURE_2D);
        gl.disable(GL_TEXTURE_RECTANGLE);
        gl.enable(target);
    }
    gl.bindTexture(target, name);
    boundTexture = name;
    boundTarget = target;
    divisorX = newDivisorX;
    divisorY = newDivisorY;
}

void KGlStateCache::forgetTexture(GLuint name) {
    if (name != 0 && name == boundTexture && window != nullptr) {
        unbindTexture();
    }
}

void KGlStateCache::disableBlending() {
    if (blending != 0) {
        KGlFunctions::get().disable(GL_BLEND);
        blending = 0;
    }
}

void KGlStateCache::enableBlending(GLenum source, GLenum destination) {
    // Translated before the comparison below, so the cache and canTrim see the factors really in
    // force. For example, GL_DST_ALPHA with GL_ONE_MINUS_DST_ALPHA becomes GL_ONE with GL_ZERO, a
    // plain overwrite.
    if (targets[0] != nullptr && targets[0]->hasHiddenAlpha()) {
        source = withOpaqueDestination(source);
        destination = withOpaqueDestination(destination);
    }
    const KGlFunctions& gl = KGlFunctions::get();
    if (blending != 1) {
        gl.enable(GL_BLEND);
        blending = 1;
    }
    if (!blendFactorsKnown || source != blendSource || destination != blendDestination) {
        gl.blendFunc(source, destination);
        blendSource = source;
        blendDestination = destination;
        blendFactorsKnown = true;
    }
}

void KGlStateCache::setColor(float r, float g, float b, float a) {
    const bool white = r == 1 && g == 1 && b == 1 && a == 1;
    // Only white is remembered, not the colour itself: the same tint set twice is sent twice.
    if (white && !colorNotWhite) {
        return;
    }
    KGlFunctions::get().color4f(r, g, b, a);
    colorNotWhite = !white;
}

void KGlStateCache::setTextureColor(float r, float g, float b, float a) {
    // The colour is set even where the texture replaces it: a texture without alpha takes its
    // alpha from the colour, and a later modulating draw (a mesh) multiplies by it.
    setColor(r, g, b, a);
    setTextureReplace(r == 1 && g == 1 && b == 1 && a == 1);
}

void KGlStateCache::setTextureReplace(bool replace) {
    const int32_t wanted = replace ? 1 : 0;
    if (textureReplaces == wanted) {
        return;
    }
    KGlFunctions::get().texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, replace ? GL_REPLACE : GL_MODULATE);
    textureReplaces = wanted;
}

void KGlStateCache::useSharedArrays() {
    if (boundBatch == nullptr) {
        return;
    }
    bindSharedPointers();
    boundBatch = nullptr;
}

bool KGlStateCache::canTrim() const {
    // With alpha 0, GL_SRC_ALPHA and GL_ONE_MINUS_SRC_ALPHA give source * 0 + target * 1, the
    // target unchanged. GL_ONE as source factor is refused because a texel with alpha 0 may still
    // have colour to add.
    const bool sourceTakesNothing =
            blendSource == GL_ZERO || blendSource == GL_SRC_ALPHA || blendSource == GL_SRC_ALPHA_SATURATE;
    const bool targetKept = blendDestination == GL_ONE || blendDestination == GL_ONE_MINUS_SRC_ALPHA;
    return trimming && blending == 1 && blendFactorsKnown && sourceTakesNothing && targetKept && !fragmentProgram &&
           !depthWrites;
}

void KGlStateCache::queueQuad(const std::array<float, 8>& quadPositions, const std::array<float, 8>& quadTexCoords,
                              KGlTexelOutline* outline) {
    const bool clear =
            KGlQuadQueue::keepsClearOfPixelCentres(quadPositions, quadTexCoords, pixelView, divisorX, divisorY);
    KGlTexelOutline::Trim trim = KGlTexelOutline::Trim::whole;
    if (clear && outline != nullptr && canTrim()) {
        // The outline works on corners in order around the quad, while the quad arrives in strip
        // order.
        trim = outline->trim(KGlQuadQueue::swapLastCorners(quadPositions), KGlQuadQueue::swapLastCorners(quadTexCoords),
                             divisorX, divisorY, trimmed);
    }
    // Nothing of the quad would show, so neither the queue nor the hook is touched.
    if (trim == KGlTexelOutline::Trim::nothing) {
        return;
    }
    if (queuedQuads.isFull()) {
        drawQueuedQuads();
    }
    if (trim == KGlTexelOutline::Trim::part) {
        queuedQuads.add(trimmed);
    } else {
        queuedQuads.add(quadPositions, quadTexCoords,
                        KGlQuadQueue::isPixelRectangle(quadPositions, quadTexCoords, pixelView, divisorX, divisorY),
                        clear);
    }
    // Set after every add, because making room in a full queue has just cleared it.
    KGlFunctions::setBeforeCall(drawQueuedQuadsFirst);
}

void KGlStateCache::drawQueuedQuads() {
    if (queuedQuads.isEmpty()) {
        return;
    }
    // Cleared before drawing, otherwise the draw's own OpenGL calls would run the hook and enter
    // this method again.
    KGlFunctions::setBeforeCall(nullptr);
    queuedQuads.draw();
    const KGlFunctions& gl = KGlFunctions::get();
    gl.vertexPointer(2, GL_FLOAT, 0, positions.data());
    gl.texCoordPointer(2, GL_FLOAT, 0, texCoords.data());
}

void KGlStateCache::forgetBatch(const void* batch) {
    if (batch == nullptr || batch != boundBatch) {
        return;
    }
    // Without a window there is no context to call into, so only the record of the batch is
    // dropped.
    if (window != nullptr) {
        bindSharedPointers();
    }
    boundBatch = nullptr;
}

void KGlStateCache::pushTarget(KGraphicGL* target) {
    // Moves from the back because the ranges overlap: pushing E onto A, B, C, D gives E, A, B, C.
    std::move_backward(targets.begin(), targets.end() - 1, targets.end());
    targets[0] = target;
}

void KGlStateCache::popTarget() {
    // The freed last slot becomes null, so popping an empty stack leaves it empty.
    std::move(targets.begin() + 1, targets.end(), targets.begin());
    targets.back() = nullptr;
}

void KGlStateCache::removeTarget(const KGraphicGL* target) {
    // Closes the gaps in order, then clears the tail: removing A from A, B, A, C leaves B, C,
    // null, null.
    const auto kept = std::remove(targets.begin(), targets.end(), target);
    std::fill(kept, targets.end(), nullptr);
}
