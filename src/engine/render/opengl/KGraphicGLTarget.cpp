/*
 * Lets a picture be drawn into, by attaching its texture to a framebuffer object, and moves pixels
 * between pictures and the window. beginRenderToTarget pushes the picture on a stack in
 * KGlStateCache and directs drawing to it; the matching end goes back to the window's view, pops
 * the stack and takes up the next outer target, so targets can nest. Clearing is only noted and
 * happens when a target is next activated. Binding framebuffers and textures directly bypasses the
 * cache's record of them, which is why resets follow those steps.
 */
#include <optional>
#include <vector>

#include "engine/core/KEngineLog.h"
#include "engine/core/KImageBufferHolder.h"
#include "engine/render/opengl/KGlStateCache.h"
#include "engine/render/opengl/KGlTargetCopy.h"
#include "engine/render/opengl/KGlTexturePlan.h"
#include "engine/render/opengl/KGraphicGL.h"
#include "engine/render/opengl/KWindowGL.h"

// The old textures and kept pixels go first, so a call that returns false leaves the picture
// without its former content. It fails without a window or render target support, for sizes of 0
// or less, for textures above the limit and for a framebuffer that OpenGL reports as incomplete.
bool KGraphicGL::createRenderTarget(int32_t targetWidth, int32_t targetHeight, bool /*hiQuality*/, bool hasAlpha,
                                    bool hasDepth) {
    releaseTextures();
    keptPixels = nullptr;
    KGlStateCache& cache = KGlStateCache::get();
    const KWindowGL* const window = cache.getWindow();
    if (window == nullptr || !window->getCapabilities().renderTargets || targetWidth <= 0 || targetHeight <= 0) {
        return false;
    }
    const KGlCapabilities& caps = window->getCapabilities();
    const KGlTextureShape shape = KGlTexturePlan::slicedShape(targetWidth, targetHeight, caps.nonSquareTextures);
    // The shape is tested rather than the requested size, because the texture can be larger than
    // the target it holds.
    if (shape.width > caps.maxTextureSize || shape.height > caps.maxTextureSize) {
        return false;
    }
    const KGlFunctions& gl = KGlFunctions::get();
    Texture& texture = textures[0];
    texture.target = shape.rectangle ? GL_TEXTURE_RECTANGLE : GL_TEXTURE_2D;
    // Where the target reaches the window by copies, its texels are kept as the window keeps its
    // pixels, bytes B, G, R and A (the driver takes the order of the unsized format from the data
    // it is given), so that a copy moves them as they are. Then a target without alpha keeps one
    // as well, which nothing sees: the texture samples its alpha as 1 and drawing into the target
    // blends as into one without alpha (KGlStateCache::enableBlending).
    const bool windowOrder = caps.framebufferBlit && (hasAlpha || caps.textureSwizzle);
    hiddenAlpha = windowOrder && !hasAlpha;
    texture.internalFormat = hasAlpha || windowOrder ? GL_RGBA : GL_RGB;
    texture.width = static_cast<float>(shape.width);
    texture.height = static_cast<float>(shape.height);
    gl.flush();
    gl.pixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.genTextures(1, &texture.name);
    gl.bindTexture(texture.target, texture.name);
    if (windowOrder) {
        gl.texImage2D(texture.target, 0, texture.internalFormat, shape.width, shape.height, 0, GL_BGRA,
                      GL_UNSIGNED_BYTE, nullptr);
    } else {
        gl.texImage2D(texture.target, 0, texture.internalFormat, shape.width, shape.height, 0, GL_RGBA, GL_FLOAT,
                      nullptr);
    }
    if (hiddenAlpha) {
        gl.texParameteri(texture.target, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    }
    gl.texParameteri(texture.target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
    gl.texParameteri(texture.target, GL_TEXTURE_MAG_FILTER, linearFilter ? GL_LINEAR : GL_NEAREST);
    gl.texParameteri(texture.target, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
    gl.texParameteri(texture.target, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
    textureCount = 1;

    gl.genFramebuffers(1, &framebuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture.target, texture.name, 0);
    if (hasDepth) {
        gl.genRenderbuffers(1, &depthRenderbuffer);
        gl.bindRenderbuffer(GL_RENDERBUFFER, depthRenderbuffer);
        // The depth buffer takes the texture's size, so that both attachments match.
        gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, shape.width, shape.height);
        gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffer);
        gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    // The status has to be read while the new framebuffer is bound. Afterwards drawing returns to
    // the target in use, if there is one, so a target can be created while another is being drawn
    // into.
    const GLenum status = gl.checkFramebufferStatus(GL_FRAMEBUFFER);
    const KGraphicGL* const current = cache.getCurrentTarget();
    gl.bindFramebuffer(GL_FRAMEBUFFER, current != nullptr ? current->framebuffer : 0);
    cache.reset();
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        KEngineLog::log("OpenGL: wglCreatePbufferARB ERROR");
        releaseTextures();
        return false;
    }
    // The picture keeps the requested size, while textures[0] keeps the size of the texture, which
    // the divisors and the target's view use.
    width = static_cast<float>(targetWidth);
    height = static_cast<float>(targetHeight);
    // Without slices or pieces, the picture is drawn as a single texture from here on.
    sliceCount = 0;
    pieceCount = 0;
    // The texture was allocated without data, so its content is undefined until the first begin
    // clears it.
    clearAtNextBegin = true;
    return true;
}

// Can be called while the target is being drawn into and also without a context. In the latter
// case nothing is deleted in OpenGL and only the names are dropped.
void KGraphicGL::releaseRenderTarget() {
    KGlStateCache& cache = KGlStateCache::get();
    const bool wasCurrent = framebuffer != 0 && cache.getCurrentTarget() == this;
    if (framebuffer != 0 && cache.hasContext()) {
        const KGlFunctions& gl = KGlFunctions::get();
        if (wasCurrent) {
            // Drawing gives way to the window (or the next outer target) before the target goes.
            endCurrentTarget();
        }
        gl.deleteFramebuffers(1, &framebuffer);
        if (depthRenderbuffer != 0) {
            gl.deleteRenderbuffers(1, &depthRenderbuffer);
        }
    }
    // Done even without a context, so that the stack keeps no pointer to a picture that is no
    // longer a target.
    cache.removeTarget(this);
    framebuffer = 0;
    depthRenderbuffer = 0;
    clearAtNextBegin = false;
    hiddenAlpha = false;
}

// Only sets the flag. A target already being drawn into keeps its content until it is activated
// again, by its next begin or when an inner target ends.
void KGraphicGL::clearRenderTarget() {
    clearAtNextBegin = true;
}

// Used both by a begin and when an inner target ends. The window is used without a check, so the
// caller must have made sure of the context.
void KGraphicGL::activateTarget() {
    KGlStateCache& cache = KGlStateCache::get();
    KWindowGL* const window = cache.getWindow();
    KGlFunctions::get().bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The view spans the whole texture, not just the requested size.
    window->beginTargetView(static_cast<int32_t>(textures[0].width), static_cast<int32_t>(textures[0].height),
                            clearAtNextBegin);
    // Dropped after one use; otherwise coming back from an inner target would wipe what had
    // already been drawn.
    clearAtNextBegin = false;
    cache.reset();
}

// A picture without a framebuffer is ignored here and by endRenderToTarget alike, so such a pair
// leaves the stack balanced.
void KGraphicGL::beginRenderToTarget() {
    KGlStateCache& cache = KGlStateCache::get();
    if (framebuffer == 0 || !cache.hasContext()) {
        return;
    }
    cache.pushTarget(this);
    activateTarget();
}

// Ends the innermost target, whichever picture it is called on, and expects a context and at least
// one target on the stack.
void KGraphicGL::endCurrentTarget() {
    KGlStateCache& cache = KGlStateCache::get();
    KWindowGL* const window = cache.getWindow();
    const KGlFunctions& gl = KGlFunctions::get();
    gl.flush();
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    cache.reset();
    window->endTargetView();
    cache.popTarget();
    cache.reset();
    // With target A begun and B begun inside it, ending B goes by way of the window's view and
    // then binds A again with its own view. A keeps its pixels unless a clear was asked for in the
    // meantime.
    if (KGraphicGL* const outer = cache.getCurrentTarget()) {
        outer->activateTarget();
    }
}

void KGraphicGL::endRenderToTarget() {
    KGlStateCache& cache = KGlStateCache::get();
    if (framebuffer == 0 || !cache.hasContext()) {
        return;
    }
    endCurrentTarget();
}

// Copies a target's pixels straight to the window. True means that the draw is settled, false that
// the caller has to draw a quad, as drawUnsliced does; nothing has been drawn in that case.
bool KGraphicGL::copyToWindow(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) {
    const KGlStateCache& cache = KGlStateCache::get();
    const KGlFunctions& gl = KGlFunctions::get();
    // A framebuffer copy cannot tint, and mirroring is left to the quad. With a target in use, the
    // destination would be that target and not the window.
    if (framebuffer == 0 || tinted || flipX || flipY || !cache.hasContext() || cache.getCurrentTarget() != nullptr) {
        return false;
    }
    // A quad of a target whose alpha is hidden writes alpha 1 where the window keeps alpha.
    const KGlCapabilities& caps = cache.getWindow()->getCapabilities();
    if (!caps.framebufferBlit || gl.blitFramebuffer == nullptr || (hiddenAlpha && caps.backBufferAlpha)) {
        return false;
    }
    const std::optional<KGlPixelPlacement> placement = cache.getWindow()->getPixelPlacement();
    if (!placement) {
        return false;
    }
    const std::optional<KGlTargetCopy> copy = KGlTargetCopy::plan(
            sx1, sy1, sx2, sy2, dx, dy, static_cast<int32_t>(width), static_cast<int32_t>(height), *placement);
    if (!copy) {
        return false;
    }
    // Nothing of the copy is left to draw, so this counts as done and no quad follows.
    if (copy->isEmpty()) {
        return true;
    }
    // Blits held back go out first (the table's hook), so the copy lands over them.
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    gl.blitFramebuffer(copy->sourceX0, copy->sourceY0, copy->sourceX1, copy->sourceY1, copy->destinationX0,
                       copy->destinationY0, copy->destinationX1, copy->destinationY1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Only the read binding was changed. It goes back to the window so that later reads do not
    // come from this target.
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

// Closes targets that were begun and not ended. Each pass takes one off the stack, so the loop
// ends, and the log gets one line for each.
void KGraphicGL::endFrame() {
    KGlStateCache& cache = KGlStateCache::get();
    if (!cache.hasContext()) {
        return;
    }
    while (cache.getCurrentTarget() != nullptr) {
        KEngineLog::log("OpenGL: missing endRenderToTarget");
        endCurrentTarget();
    }
    cache.reset();
}

// Makes this picture a copy of what the window shows: the pixels are read as RGB bytes, passed
// through the optional function, packed, brought to the window's nominal size and uploaded. The
// old content is released first, so a failure leaves the picture empty.
bool KGraphicGL::copyBackBuffer(KPixelFunction function, bool useSlices, const KTextureSlice* table) {
    releaseTextures();
    keptPixels = nullptr;
    KWindowGL* const window = KGlStateCache::get().getWindow();
    if (window == nullptr) {
        return false;
    }
    int32_t readWidth = 0;
    int32_t readHeight = 0;
    std::vector<uint8_t> rgb = window->readViewport(readWidth, readHeight);
    if (rgb.empty()) {
        return false;
    }
    const size_t count = static_cast<size_t>(readWidth) * static_cast<size_t>(readHeight);
    KImageBufferHolder holder;
    holder.image.set(readWidth, readHeight, false, new uint32_t[count]);
    for (int32_t y = 0; y < readHeight; ++y) {
        for (int32_t x = 0; x < readWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(readWidth) + static_cast<size_t>(x);
            uint8_t r = rgb[i * 3];
            uint8_t g = rgb[i * 3 + 1];
            uint8_t b = rgb[i * 3 + 2];
            // Called before any resampling, so x and y count pixels as read, which may differ from
            // the window's nominal size. The function changes the colour through the pointers.
            if (function != nullptr) {
                function(x, y, &r, &g, &b);
            }
            // Red goes in the lowest byte and alpha is full: r 0x11, g 0x22, b 0x33 become
            // 0xFF332211. In little-endian memory that is the R, G, B, A byte order in which
            // loadTexture passes the data on.
            holder.image.pixels[i] = uint32_t{r} | uint32_t{g} << 8 | uint32_t{b} << 16 | 0xFF000000u;
        }
    }
    // A scaled full screen or a window sized from outside shows the game at another size.
    if (readWidth != window->getWidth() || readHeight != window->getHeight()) {
        holder.image.resample(window->getWidth(), window->getHeight());
    }
    // Read from the image after resampling, so they match the pixels that are uploaded.
    width = static_cast<float>(holder.image.width);
    height = static_cast<float>(holder.image.height);
    // Both flags have to be set before uploadPixels, which derives the texture format from them.
    hiQuality = true;
    useAlpha = false;
    if (!uploadPixels(holder.image.pixels, nullptr, holder.image.width, holder.image.height, useSlices, table)) {
        releaseTextures();
        return false;
    }
    return true;
}
