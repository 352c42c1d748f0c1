#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/KImageBuffer.h"
#include "engine/render/KGraphicBase.h"
#include "platform/d3d/D3DValues.h"
#include "platform/d3d/Ref.h"
#include "platform/d3d/Surface.h"
#include "platform/d3d/Texture.h"

class KWindowD3D9;
class KD3D9State;
struct KMappedCorner;

// The Direct3D 9 picture: textures in the managed pool in one of seven formats chosen from its
// quality and alpha options, power-of-two sizes, split into slices when asked; render targets as
// default-pool textures with an optional depth surface of their own, released before every device
// reset and made again after it (their contents are lost, which isRenderTargetLost reports once).
// Blits are one DrawPrimitiveUP each, through the state cache of KD3D9State. Needs the device of
// the open Direct3D 9 window: without one it draws and uploads nothing (loads then fail). Main
// thread only.
//
// What a picture was made from is kept so that it can be made again after the device lost its
// textures: the files of the last file load, or its own copy of the pixels of createFromPixels or
// copyBackBuffer; every load forgets the sources it did not come from.
class KGraphicD3D9 : public KGraphicBase {
public:
    // Every live Direct3D 9 picture, oldest first.
    static KObjectList list;

    KGraphicD3D9();
    ~KGraphicD3D9() override;
    KGraphicD3D9(const KGraphicD3D9&) = delete;
    KGraphicD3D9& operator=(const KGraphicD3D9&) = delete;

    void setMipmaps(bool mipmaps) override;
    bool createFromPixels(const uint32_t* pixels, int32_t width, int32_t height, bool hiQuality, bool useAlpha,
                          bool useSlices, const KTextureSlice* slices) override;
    void updateFromPixels() override;
    bool createRenderTarget(int32_t width, int32_t height, bool hiQuality, bool hasAlpha, bool hasDepth) override;
    void clearRenderTarget() override;
    void beginRenderToTarget() override;
    void endRenderToTarget() override;
    bool isRenderTargetLost() override;
    // The function is not called.
    bool copyBackBuffer(KPixelFunction function, bool useSlices, const KTextureSlice* slices) override;
    float getTextureWidth() const override { return textureWidths[0]; }
    float getTextureHeight() const override { return textureHeights[0]; }
    void setFiltering(bool linear) override;
    void setTextureWrap(int32_t mode) override;

    void drawPoint(float x, float y, float r, float g, float b, float a) override;
    void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float r, float g,
                  float b, float a) override;
    void drawToQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4, float dx1,
                    float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) override;
    // Draws also with alpha 0 or less (blend mode 5 then still darkens).
    void drawStretched(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2,
                       float alpha, float angle, bool flipX, bool flipY, float centreDx, float centreDy) override;
    void drawOpaqueMasked(float sx1, float sy1, float sx2, float sy2, KGraphic* mask, float mx1, float my1, float mx2,
                          float my2, float dx1, float dy1, float dx2, float dy2, bool flipX, bool flipY) override;
    float getTextureCoordWidth() const override { return textureWidths[0]; }
    float getTextureCoordHeight() const override { return textureHeights[0]; }

    // Binding for a draw from texture i, sending only what differs from the cache: the texture,
    // the filter, the address mode, and blending off (opaque) or on with the picture's factors.
    void bindOpaque(int32_t index);
    void bindBlended(int32_t index);
    // No texture; blending on with the picture's factors.
    void bindUntextured();
    // The tint as a device colour, its alpha times the given one.
    uint32_t getTintColor(float alpha) const;

    // The picture's textures as they were made, for the batches and the tests.
    platform::d3d::Texture* getTexture(int32_t index) const;
    // unknown where there is no texture.
    platform::d3d::Format getTextureFormat(int32_t index) const;
    bool isRenderTarget() const { return renderTarget; }
    platform::d3d::Surface* getTargetSurface() const { return targetSurface.get(); }
    platform::d3d::Surface* getDepthSurface() const { return depthSurface.get(); }

    // Class-wide operations of the window around its device, on the Direct3D 9 pictures (the
    // overloads that take the shared state work on that back end's pictures).
    // Remembers the window and its device, takes the window's full-screen scaling for the batches,
    // empties the target stack, resets the state cache and fetches the window's own surfaces.
    static void attachDevice(KWindowD3D9* window);
    // Releases the window's surfaces and the textures of every render target (all: of every
    // picture, when the device goes).
    static void releaseDeviceResources(bool all);
    static void releaseDeviceResources(KD3D9State& d3d, bool all);
    // Makes every render target again after a reset (cleared at its next begin).
    static void restoreRenderTargets();
    static void restoreRenderTargets(KD3D9State& d3d);
    // At the flip: every target still open is ended ("D3D9: missing endRenderToTarget") and the
    // cache is reset.
    static void endAllRenderTargets();
    static void endAllRenderTargets(KD3D9State& d3d);
    // A rectangle in one colour with normal blending, world identity, no half-pixel shift (the
    // flip's bars and dimming); nothing when a is 0 or less.
    static void fillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a);
    static void fillRect(KD3D9State& d3d, float x1, float y1, float x2, float y2, float r, float g, float b, float a);
    // One texture of the picture at a size and levels, in the format its options choose (for a
    // render target, among the window's render-target formats). A texture of the same format and
    // size at the index is kept. When a render target finds the video memory full, the pictures
    // loaded from files are let go until it fits, and loaded again. False when no texture results.
    bool createTexture(int32_t index, int32_t textureWidth, int32_t textureHeight, bool forTarget, int32_t levels);
    // Makes the textures again from what the picture remembers (target options, pixel copy or files).
    static void reloadTextures(KGraphicD3D9& picture);

protected:
    // For the Direct3D 8 picture: the same picture on the other back end's state and list.
    KGraphicD3D9(KD3D9State& state, KObjectList& pictures);

private:
    // Also forgets the render-target flag.
    void forgetEarlierSources() override;
    // Waits while the device is lost, flipping so that the window can reset it; false when there is
    // no device or the window closes first.
    bool waitForDevice() const override;
    void rememberFiles(const char* fileName, const char* maskFileName) override;
    // False, with nothing copied, when the table is refused or a texture cannot be made.
    bool uploadPixels(const uint32_t* pixels, const KImageBuffer* mask, int32_t pictureWidth, int32_t pictureHeight,
                      bool useSlices, const KTextureSlice* table) override;
    void useBlendFactors(const KBlendFactors& factors) override;
    // Keeps the render-target flag and the sources the textures can be made again from.
    void releaseDeviceTextures() override;
    // Draws also with alpha 0 or less (given directly to a sliced blit).
    void drawSliced(bool blended, float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                    float zoom, float alpha, bool flipX, bool flipY, float centreDx, float centreDy) override;
    void drawUnsliced(bool blended, float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                      bool flipY) override;
    void drawUnslicedTransformed(bool blended, float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                 float angle, float zoom, float alpha, bool flipX, bool flipY, float centreDx,
                                 float centreDy) override;

    bool uploadMipmaps(const uint32_t* pixels, const KImageBuffer* mask, int32_t pictureWidth, int32_t pictureHeight,
                       int32_t levels);
    // Copies a rectangle of the picture into one level of one texture at (toX, toY), with the
    // colour fill of transparent texels where the format has alpha.
    void copyPixels(const uint32_t* pixels, const KImageBuffer* mask, int32_t pictureWidth, int32_t pictureHeight,
                    int32_t textureIndex, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t toX, int32_t toY,
                    uint32_t level);
    bool makeRenderTarget(int32_t targetWidth, int32_t targetHeight, bool targetHiQuality, bool targetAlpha,
                          bool targetDepth);
    platform::d3d::Result createTextureOnce(int32_t textureWidth, int32_t textureHeight, bool forTarget, int32_t levels,
                                            platform::d3d::Format format,
                                            platform::d3d::Ref<platform::d3d::Texture>& made) const;
    platform::d3d::Result flushForTarget(int32_t textureWidth, int32_t textureHeight, platform::d3d::Format format,
                                         platform::d3d::Ref<platform::d3d::Texture>& made);
    void releaseTexture(int32_t index);
    void releaseTarget();
    void forgetSources();
    // Redirects drawing into this target (the push is the caller's).
    void activateTarget();
    static void endCurrentTarget(KD3D9State& d3d);

    // Drawing. Every draw ends here: nothing while the device is lost (the window learns it) or an
    // empty clip rectangle is on; else one DrawPrimitiveUP.
    static bool submit(KD3D9State& d3d, platform::d3d::PrimitiveType type, uint32_t primitives, const void* vertices,
                       uint32_t stride, uint32_t fvf);
    // The blit's quad: the source rectangle at its own size with its top left corner at (x, y) in
    // device space (y up).
    void emitQuad(float sx1, float sy1, float sx2, float sy2, float x, float y, bool flipX, bool flipY, float alpha);
    void emitStretchedQuad(float sx1, float sy1, float sx2, float sy2, float left, float top, float right, float bottom,
                           bool flipX, bool flipY, float alpha);
    void drawSlicedToQuad(const std::array<float, 8>& source, const std::array<float, 8>& destination);
    // One piece's rectangle as one pair of triangles, in the colour given.
    void submitRectangle(const std::array<KMappedCorner, 4>& rectangle, uint32_t color);
    void drawUntextured(platform::d3d::PrimitiveType type, uint32_t primitives, const float* points, int32_t count,
                        float r, float g, float b, float a);
    void bindState(int32_t index);

    KD3D9State& d3d;
    bool mipmaps = false;
    const uint32_t* callerPixels = nullptr;
    std::vector<uint32_t> pixelCopy;
    uint32_t filter = 1;
    uint32_t sourceBlend = 5;
    uint32_t destinationBlend = 6;
    uint32_t addressMode = 3;
    std::array<platform::d3d::Ref<platform::d3d::Texture>, KTextureSlice::maxTextures> textures;
    std::array<platform::d3d::Format, KTextureSlice::maxTextures> textureFormats{};
    std::array<float, KTextureSlice::maxTextures> textureWidths{};
    std::array<float, KTextureSlice::maxTextures> textureHeights{};
    bool renderTarget = false;
    bool clearPending = false;
    platform::d3d::Ref<platform::d3d::Surface> targetSurface;
    platform::d3d::Ref<platform::d3d::Surface> depthSurface;
    bool wantsDepth = false;
    bool targetLost = false;
    std::string fileName;
    std::string maskFileName;
};
