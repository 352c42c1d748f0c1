#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/KObjectListable.h"
#include "engine/render/KTextureSlice.h"

// Called for every pixel of a captured back buffer (x, y from the top left); it may change the
// colour bytes.
using KPixelFunction = void (*)(int32_t x, int32_t y, uint8_t* r, uint8_t* g, uint8_t* b);

// A picture held by the render device: textures made from an image, from pixels or from the back
// buffer, or a render target that drawing can be redirected into. Each back end derives one class
// and keeps all its pictures on one class-wide list, handed to this constructor.
//
// Conventions: source rectangles are (sx1, sy1)-(sx2, sy2) in picture pixels, x2 and y2
// exclusive; destinations are game coordinates of the current 2D view, y downwards. Integer
// destinations keep their full int32 value (converted to float). Angles are in degrees, turning
// about the centre of the destination rectangle moved by (centreDx, centreDy); zoom is a factor
// about that same point. flipX and flipY mirror the source inside the destination. Colours and
// alpha are 0-1. A blit of a sliced picture draws every slice the source touches; an unsliced one
// draws from its first texture. Blits on an empty picture draw nothing.
//
// Loaders whose file cannot be read return false and leave the picture as it was; data that cannot
// be decoded, or a failed upload, returns false and leaves the picture empty. A slice table passed
// to a loader ends at its terminator (at most 16 records); null takes the built-in layouts
// (KEngineRender::setupSliceLayout). The load modes are KLoadMode's. Textures live only as long as
// the window: its destruction leaves every picture empty.
class KGraphic : public KObjectListable {
public:
    // Releases the textures and the render target and frees kept pixel copies.
    ~KGraphic() override = default;

    // c1, c2, c3 (0-255) make the key word c1 << 16 | c2 << 8 | c3, compared at the next upload
    // (with useAlpha) with the low 24 bits of each pixel word, whose low byte is red: a pixel whose
    // blue is c1, green c2 and red c3 gets alpha 0.
    virtual void setTransparentColor(bool enabled, int32_t c1, int32_t c2, int32_t c3) = 0;
    // Direct3D: 16-bit textures with 1-bit instead of 4-bit alpha; OpenGL ignores it.
    virtual void setBinaryAlpha(bool binaryAlpha) = 0;
    virtual void setMipmaps(bool mipmaps) = 0;
    // Modes 0 and 1 read the whole file and go on as loadFromMemory; mode 2 uploads what mode 1
    // kept; other modes fail.
    virtual bool loadFromFile(const char* fileName, bool hiQuality, bool useAlpha, bool useSlices, int32_t mode,
                              const KTextureSlice* slices) = 0;
    // The file name's extension chooses the decoder. Without an alpha channel, mask or transparent
    // colour, useAlpha is turned off. Mode 1 keeps the decoded image for a later mode-2 call.
    virtual bool loadFromMemory(const char* fileName, const uint8_t* bytes, size_t size, bool hiQuality, bool useAlpha,
                                bool useSlices, int32_t mode, const KTextureSlice* slices) = 0;
    // As loadFromFile for both files; the mask's green channel becomes the alpha.
    virtual bool loadFromFileWithMask(const char* fileName, const char* maskFileName, bool hiQuality, bool useSlices,
                                      int32_t mode, const KTextureSlice* slices) = 0;
    // A mask that fails to decode fails the load.
    virtual bool loadFromMemoryWithMask(const char* fileName, const uint8_t* bytes, size_t size,
                                        const char* maskFileName, const uint8_t* maskBytes, size_t maskSize,
                                        bool hiQuality, bool useSlices, int32_t mode, const KTextureSlice* slices) = 0;
    // Pixels are width x height words, bytes R, G, B, A, rows top first. The picture keeps the
    // pointer (the caller owns the pixels) for updateFromPixels.
    virtual bool createFromPixels(const uint32_t* pixels, int32_t width, int32_t height, bool hiQuality, bool useAlpha,
                                  bool useSlices, const KTextureSlice* slices) = 0;
    // Uploads the kept pixels again with the slice layout in use; nothing without them.
    virtual void updateFromPixels() = 0;
    // Deletes every texture and the render target and frees kept images: the picture is empty.
    virtual void releaseTextures() = 0;
    // Makes the picture a render target of that size (OpenGL does not read hiQuality); false, with
    // the picture empty, when the device cannot.
    virtual bool createRenderTarget(int32_t width, int32_t height, bool hiQuality, bool hasAlpha, bool hasDepth) = 0;
    // Clears the target to colour 0 at the next beginRenderToTarget.
    virtual void clearRenderTarget() = 0;
    // Pushes the current target (four levels are remembered) and draws into this one with the
    // window's default view at the target's size.
    virtual void beginRenderToTarget() = 0;
    // Makes the target usable as a texture and returns drawing to the window, or begins the outer
    // target again when one was open.
    virtual void endRenderToTarget() = 0;
    // True when the target's contents were lost (Direct3D: once, reading clears it); false for a
    // picture that is not a render target.
    virtual bool isRenderTargetLost() = 0;
    // Takes the back buffer as opaque pixels at the game size (hiQuality on, useAlpha off). OpenGL
    // calls the function (may be null) for every pixel; Direct3D ignores it.
    virtual bool copyBackBuffer(KPixelFunction function, bool useSlices, const KTextureSlice* slices) = 0;
    virtual float getWidth() const = 0;
    virtual float getHeight() const = 0;
    // Size of the first texture.
    virtual float getTextureWidth() const = 0;
    virtual float getTextureHeight() const = 0;
    // true linear, false nearest (their mipmapped forms while mipmaps are on).
    virtual void setFiltering(bool linear) = 0;
    // A preset of KBlendMode; an unknown mode keeps the factors.
    virtual void setBlendMode(int32_t mode) = 0;
    // Codes of KBlendFactor; an unknown source code gives source alpha, an unknown destination one.
    virtual void setBlendFactors(int32_t source, int32_t destination) = 0;
    // A code of KTextureWrap; any other value keeps the mode.
    virtual void setTextureWrap(int32_t mode) = 0;
    // Each component clamped to 0-1; multiplies the colour of every later blit.
    virtual void setTint(float r, float g, float b, float a) = 0;

    // Untextured drawing in one colour with the picture's blend factors, not its tint. OpenGL draws
    // nothing when a is 0 or less; Direct3D draws anyway.
    virtual void drawPoint(float x, float y, float r, float g, float b, float a) = 0;
    virtual void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) = 0;
    virtual void drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) = 0;
    // Corners in order around the quad, drawn as the strip 1, 2, 4, 3.
    virtual void drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float r,
                          float g, float b, float a) = 0;

    // Natural size at (dx, dy), blending off.
    virtual void drawOpaque(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy, bool flipX,
                            bool flipY) = 0;
    // Nothing when zoom is 0 or less.
    virtual void drawOpaqueTransformed(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy, float angle,
                                       float zoom, bool flipX, bool flipY, float centreDx, float centreDy) = 0;
    // With the picture's blending, alpha 1.
    virtual void drawBlended(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy, bool flipX,
                             bool flipY) = 0;
    // The alpha multiplies the tint; nothing when zoom or alpha is 0 or less.
    virtual void drawBlendedTransformed(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy, float angle,
                                        float zoom, float alpha, bool flipX, bool flipY, float centreDx,
                                        float centreDy) = 0;
    // Maps the source quad (picture pixels) onto the destination quad with blending, points in order
    // around each quad. A sliced picture is drawn by KEngineRender::mapQuadOntoPiece per piece.
    virtual void drawToQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                            float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) = 0;
    // The source stretched onto the destination rectangle and turned about its centre moved by
    // (centreDx, centreDy), with blending, from the first texture only. OpenGL draws nothing when
    // alpha is 0 or less.
    virtual void drawStretched(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2,
                               float alpha, float angle, bool flipX, bool flipY, float centreDx, float centreDy) = 0;
    virtual void drawOpaqueF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                             bool flipY) = 0;
    virtual void drawOpaqueTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                        float zoom, bool flipX, bool flipY, float centreDx, float centreDy) = 0;
    virtual void drawBlendedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                              bool flipY) = 0;
    virtual void drawBlendedTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                         float zoom, float alpha, bool flipX, bool flipY, float centreDx,
                                         float centreDy) = 0;
    // The source stretched onto the destination with the picture's blending and tint, its alpha
    // multiplied by the mask's alpha over the mask rectangle. Needs a second texture unit (OpenGL
    // draws nothing without one); nothing with a null mask.
    virtual void drawOpaqueMasked(float sx1, float sy1, float sx2, float sy2, KGraphic* mask, float mx1, float my1,
                                  float mx2, float my2, float dx1, float dy1, float dx2, float dy2, bool flipX,
                                  bool flipY) = 0;
    // Divisors that turn texture pixels into texture coordinates (1 for an OpenGL rectangle texture).
    virtual float getTextureCoordWidth() const = 0;
    virtual float getTextureCoordHeight() const = 0;
    virtual bool isSliced() const = 0;
    // The integer forms pass their destination on as floats.
    virtual void drawOpaqueTransformedSliced(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy,
                                             float angle, float zoom, bool flipX, bool flipY, float centreDx,
                                             float centreDy) = 0;
    virtual void drawBlendedTransformedSliced(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy,
                                              float angle, float zoom, float alpha, bool flipX, bool flipY,
                                              float centreDx, float centreDy) = 0;
    // The general blit over every slice the source touches; nothing when the picture is not sliced or
    // zoom is 0 or less.
    virtual void drawOpaqueTransformedFSliced(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                              float angle, float zoom, bool flipX, bool flipY, float centreDx,
                                              float centreDy) = 0;
    virtual void drawBlendedTransformedFSliced(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                               float angle, float zoom, float alpha, bool flipX, bool flipY,
                                               float centreDx, float centreDy) = 0;

    // The key word of setTransparentColor; each component counts by its low byte.
    static uint32_t makeTransparentKey(int32_t c1, int32_t c2, int32_t c3);

protected:
    explicit KGraphic(KObjectList& list) : KObjectListable(list) {}
};
