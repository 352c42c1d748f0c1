#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/KImageBuffer.h"
#include "engine/render/KGraphicBase.h"
#include "engine/render/opengl/KGlFunctions.h"
#include "engine/render/opengl/KGlTexelOutline.h"

// The OpenGL picture: textures in power-of-two sizes (texture rectangles where the driver has
// them), split into slices when asked; blits through the four-vertex client arrays shared by all
// pictures, with the state cache of KGlStateCache; render targets as framebuffer objects. Needs the
// context of the open OpenGL window: without one it draws and uploads nothing (loads then fail).
// Main thread only.
class KGraphicGL : public KGraphicBase {
public:
    // Every live OpenGL picture, oldest first; the window releases their textures when it goes.
    static KObjectList list;

    KGraphicGL();
    ~KGraphicGL() override;

    void setMipmaps(bool mipmaps) override;
    bool createFromPixels(const uint32_t* pixels, int32_t width, int32_t height, bool hiQuality, bool useAlpha,
                          bool useSlices, const KTextureSlice* slices) override;
    void updateFromPixels() override;
    bool createRenderTarget(int32_t width, int32_t height, bool hiQuality, bool hasAlpha, bool hasDepth) override;
    void clearRenderTarget() override;
    void beginRenderToTarget() override;
    void endRenderToTarget() override;
    // A framebuffer object never loses its contents.
    bool isRenderTargetLost() override { return false; }
    bool copyBackBuffer(KPixelFunction function, bool useSlices, const KTextureSlice* slices) override;
    float getTextureWidth() const override { return textures[0].width; }
    float getTextureHeight() const override { return textures[0].height; }
    void setFiltering(bool linear) override;
    void setTextureWrap(int32_t mode) override;

    void drawPoint(float x, float y, float r, float g, float b, float a) override;
    void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float r, float g,
                  float b, float a) override;
    void drawToQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4, float dx1,
                    float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) override;
    // Keeps the model-view transform as it was.
    void drawStretched(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2,
                       float alpha, float angle, bool flipX, bool flipY, float centreDx, float centreDy) override;
    void drawOpaqueMasked(float sx1, float sy1, float sx2, float sy2, KGraphic* mask, float mx1, float my1, float mx2,
                          float my2, float dx1, float dy1, float dx2, float dy2, bool flipX, bool flipY) override;
    float getTextureCoordWidth() const override;
    float getTextureCoordHeight() const override;

    // A render target that keeps alpha it was not made with: its texture samples alpha as 1, and
    // drawing into it is to blend as into a target without alpha (destination alpha 1).
    bool hasHiddenAlpha() const { return hiddenAlpha; }

    // Binds texture i for a blit without blending, colours with the tint (or white); false when
    // the picture has no such texture (texturing is then off).
    bool bindOpaque(int32_t index);
    // The same with the picture's blending and the alpha multiplied into the colour.
    bool bindBlended(int32_t index, float alpha);

    // One texture as it was made, for the batches and the tests.
    struct TextureInfo {
        GLuint name = 0;
        GLint internalFormat = 0;
        int32_t width = 1;
        int32_t height = 1;
        GLenum target = GL_TEXTURE_2D;
    };
    TextureInfo getTextureInfo(int32_t index) const;
    // The outline of the texels that show, for blits that may draw only the part of their quad
    // inside it: a picture of one texture uploaded with alpha, sampled without mipmaps and
    // clamped at its edges; otherwise none.
    KGlTexelOutline* getTrimOutline();

    // A rectangle in one colour with normal blending (the flip's bars and dimming), in game
    // coordinates turned by the current vertical extent.
    static void fillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a);
    // After the swap: ends every render target still open ("OpenGL: missing endRenderToTarget")
    // and resets the state cache.
    static void endFrame();

private:
    void forgetEarlierSources() override { keptPixels = nullptr; }
    bool uploadPixels(const uint32_t* pixels, const KImageBuffer* mask, int32_t pictureWidth, int32_t pictureHeight,
                      bool useSlices, const KTextureSlice* slices) override;
    void useBlendFactors(const KBlendFactors& factors) override;
    void releaseDeviceTextures() override;
    void drawUnsliced(bool blended, float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                      bool flipY) override;
    void drawUnslicedTransformed(bool blended, float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                 float angle, float zoom, float alpha, bool flipX, bool flipY, float centreDx,
                                 float centreDy) override;
    // Also nothing when blended with an alpha of 0 or less.
    void drawSliced(bool blended, float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                    float zoom, float alpha, bool flipX, bool flipY, float centreDx, float centreDy) override;

    struct Texture {
        GLuint name = 0;
        GLint internalFormat = 0;
        float width = 1;
        float height = 1;
        GLenum target = GL_TEXTURE_2D;
        bool filterDirty = false;
        bool wrapDirty = false;
    };

    // Loads level 0, reusing a texture of the same shape and format.
    void loadTexture(int32_t index, int32_t textureWidth, int32_t textureHeight, GLenum target, GLint format,
                     const uint32_t* data);
    // Loads every smaller level of texture 0 (bound) from the picture, halved again and again.
    void loadMipmaps(const uint32_t* pixels, const KImageBuffer* mask, int32_t pictureWidth, int32_t pictureHeight,
                     int32_t side, std::optional<uint32_t> key);
    void deleteTexture(int32_t index);
    void releaseRenderTarget();
    // Binds the target's framebuffer and addresses the window's view to it.
    void activateTarget();
    // An unblended blit of this render target onto the window where each texel falls whole on
    // one pixel goes out as a copy between the framebuffers (the same pixels, without shading
    // them again); false when the blit is not such a one and is to be drawn as a quad.
    bool copyToWindow(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY);
    static void endCurrentTarget();

    void bindTexture(int32_t index);
    void bindUntextured(float r, float g, float b, float a);
    // The quad of a source rectangle with its top left corner at (x, y) in OpenGL units (y up),
    // drawn at once: under a model-view matrix of the blit's own.
    void emitQuad(float sx1, float sy1, float sx2, float sy2, float x, float y, bool flipX, bool flipY);
    // The same quad held back, to be drawn in one call with the blits that follow it in the same
    // state (KGlQuadQueue).
    void queueQuad(float sx1, float sy1, float sx2, float sy2, float x, float y, bool flipX, bool flipY);
    // The same quad with its top left corner at (x, y) from a centre, grown by zoom about it and
    // moved with it to (centreX, centreY), held back as well: its corners are placed here, not by
    // a transform of its own, so that a run of scaled blits goes out in one call. The corners
    // are the transform's to within a float's rounding: only where an edge or a texel border
    // falls on a pixel's centre may that rounding take the other side.
    void queueScaledQuad(float sx1, float sy1, float sx2, float sy2, float centreX, float centreY, float x, float y,
                         float zoom, bool flipX, bool flipY);
    // The same onto the corners (x1, y1) top left and (x2, y2) bottom right.
    void emitStretchedQuad(float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2, float y2,
                           bool flipX, bool flipY);
    void drawSlicedToQuad(const std::array<float, 8>& source, const std::array<float, 8>& destination);
    void raiseTextureFlags(bool filter, bool wrap);

    bool mipmaps = false;
    bool linearFilter = false;
    const uint32_t* keptPixels = nullptr;
    GLenum filter = GL_NEAREST;
    GLenum blendSource = GL_SRC_ALPHA;
    GLenum blendDestination = GL_ONE_MINUS_SRC_ALPHA;
    GLenum wrap = GL_CLAMP_TO_EDGE;
    std::array<Texture, KTextureSlice::maxTextures> textures{};
    // The slices cut into pieces that do not overlap, for sliced blits.
    int32_t pieceCount = 0;
    KSliceTable pieces{};
    bool clearAtNextBegin = false;
    bool hiddenAlpha = false;
    GLuint framebuffer = 0;
    GLuint depthRenderbuffer = 0;
    std::optional<KGlTexelOutline> outline;
};
