#pragma once

#include <array>
#include <cstdint>

#include "engine/render/opengl/KGlFunctions.h"
#include "engine/render/opengl/KGlQuadQueue.h"

class KWindowGL;
class KGraphicGL;

// The OpenGL state shared by every picture and batch, one set for the process: the window whose
// context they draw into, the vertical extent E that turns a game y into an OpenGL y (E - y: the
// game height in the window, 0 inside a render target, the screen height while the bars are
// drawn), a cache of the state last set (bound texture and its coordinate divisors, blending and
// its factors, whether the current colour is white, whether textures replace or modulate the
// colour, which batch's client arrays are bound), the render-target stack and the four-vertex
// client arrays that single blits share. Main thread only.
class KGlStateCache {
public:
    static constexpr int32_t targetStackDepth = 4;

    static KGlStateCache& get();

    // The window the pictures and batches draw into; none while no OpenGL window is open, and then
    // they draw nothing and upload nothing.
    KWindowGL* getWindow() const { return window; }
    void setWindow(KWindowGL* newWindow) { window = newWindow; }
    bool hasContext() const { return window != nullptr; }

    float getVerticalExtent() const { return verticalExtent; }
    void setVerticalExtent(float extent) { verticalExtent = extent; }

    // Whether the current transform shows OpenGL units one to one on the window's pixels, moved
    // by whole pixels (the window's own 2D view, unturned, unzoomed and unscaled); the window
    // says so whenever it sets a transform.
    bool isPixelView() const { return pixelView; }
    void setPixelView(bool exact) { pixelView = exact; }

    // Puts the context into the state the cache assumes and forgets everything cached: no texture
    // (texturing and the texture-coordinate array off, divisors 1), vertex array on with the
    // shared arrays bound, colour array off, colour white, textures modulating the colour.
    // Blending and its factors are unknown.
    void reset();

    // Binds a texture (name 0 unbinds: texturing and the texture-coordinate array off) unless it is
    // bound already; the divisors turn texture pixels into coordinates.
    void bindTexture(GLuint name, GLenum target, float divisorX, float divisorY);
    void unbindTexture() { bindTexture(0, 0, 1, 1); }
    // A deleted texture is no longer the bound one.
    void forgetTexture(GLuint name);
    bool isBound(GLuint name, GLenum target) const { return boundTexture == name && boundTarget == target; }
    GLuint getBoundTexture() const { return boundTexture; }
    float getDivisorX() const { return divisorX; }
    float getDivisorY() const { return divisorY; }

    void disableBlending();
    // Into a render target with hidden alpha, the factors blend as into one without alpha.
    void enableBlending(GLenum source, GLenum destination);
    // glColor4f only when the colour is not white or was not white before.
    void setColor(float r, float g, float b, float a);
    // The colour a textured draw is multiplied by. White leaves the texels as they are, so the
    // texture replaces the colour and the driver has no multiply to make per pixel (the same
    // pixels: a texel times 1 is the texel); any other colour modulates.
    void setTextureColor(float r, float g, float b, float a);
    // Textures multiply the current colour (or the colour array, or the lit colour) from here on.
    void modulateTexture() { setTextureReplace(false); }

    // Shared client arrays: x, y pairs and texture coordinates of four vertices (and of a second
    // texture unit for the masked blit).
    std::array<float, 8> positions{};
    std::array<float, 8> texCoords{};
    std::array<float, 8> texCoords2{};
    // Puts the shared arrays back when a batch's arrays are bound.
    void useSharedArrays();
    // Holds back a textured quad of a picture blit (a triangle strip of four corners, with the
    // shared arrays bound) to be drawn with the quads that follow it in the same state. With the
    // outline of the bound texture, only the part of the quad inside it, where that shows the
    // same pixels: the blending lets it (canTrim) and the quad keeps clear of pixel centres
    // (KGlQuadQueue::keepsClearOfPixelCentres).
    void queueQuad(const std::array<float, 8>& quadPositions, const std::array<float, 8>& quadTexCoords,
                   KGlTexelOutline* outline = nullptr);

    // Whether a quad may be drawn as only its part inside the outline of its texture: a fragment
    // whose alpha is 0 changes nothing there. Blending is on, with factors that take nothing of
    // such a fragment and keep the whole target (source factor 0, alpha or saturated alpha;
    // destination factor 1 or one minus alpha), no fragment program may give it another alpha,
    // and no depth is written.
    bool canTrim() const;
    // On unless a test turns it off, to compare with every quad drawn whole.
    void setTrimming(bool on) { trimming = on; }
    // The window says whether a fragment program is on and whether depth is written.
    void setFragmentProgram(bool on) { fragmentProgram = on; }
    void setDepthWrites(bool on) { depthWrites = on; }
    // Draws the quads held back, then points the arrays at the shared ones again. Runs before
    // every call of the OpenGL table while quads are held back; the window calls it before the
    // context changes or the frame is shown.
    void drawQueuedQuads();
    // Records that a batch's arrays are bound (its own pointers are set by the batch).
    void setBoundBatch(const void* batch) { boundBatch = batch; }
    const void* getBoundBatch() const { return boundBatch; }
    // A batch whose storage goes away is no longer bound: the shared arrays are put back now, so
    // no pointer into freed storage stays set.
    void forgetBatch(const void* batch);

    // The render-target stack: the current target first, then up to three outer ones.
    KGraphicGL* getCurrentTarget() const { return targets[0]; }
    // The oldest is forgotten when a fifth level is pushed.
    void pushTarget(KGraphicGL* target);
    void popTarget();
    // Removes every entry of a picture that stops being a target.
    void removeTarget(const KGraphicGL* target);

private:
    void bindSharedPointers();
    void setTextureReplace(bool replace);

    KWindowGL* window = nullptr;
    float verticalExtent = 0;
    bool pixelView = false;
    GLuint boundTexture = 0;
    GLenum boundTarget = 0;
    float divisorX = 1;
    float divisorY = 1;
    int32_t blending = -1;  // -1 unknown, 0 off, 1 on
    GLenum blendSource = 0;
    GLenum blendDestination = 0;
    bool blendFactorsKnown = false;
    bool colorNotWhite = true;
    int32_t textureReplaces = -1;  // -1 unknown, 0 modulate, 1 replace
    const void* boundBatch = nullptr;
    bool trimming = true;
    bool fragmentProgram = false;
    bool depthWrites = false;
    std::array<KGraphicGL*, targetStackDepth> targets{};
    KGlQuadQueue queuedQuads;
    KGlTrimmedQuad trimmed;
};
