#pragma once

#include <cstdint>

#include "engine/core/KObjectListable.h"

class KGraphic;

// Collects textured quads and triangles of one picture and draws each kind with one call, or
// holds one static, lit triangle mesh. Each back end derives one class and keeps all its batches
// on one class-wide list, handed to this constructor.
//
// Destinations are game coordinates of the current view, y downwards; sources are picture pixels,
// turned into texture coordinates by the picture's divisors taken at begin. Added vertices take the
// picture's tint when it is tinted, else white; an alpha argument multiplies the alpha.
//
// Adds are ignored while the batch is not begun. An add that would mix quads and triangles, or pass
// the capacity, first flushes and begins again with the same picture, so callers add without
// counting; a primitive that cannot fit even into an empty batch is dropped. Operations on a batch
// without storage do nothing.
class KBatch : public KObjectListable {
public:
    // Buffer kinds of createBuffer. Direct3D takes kind 0 as pre-transformed vertices (the view and
    // world are not applied) and kind 1 as untransformed; OpenGL treats them alike.
    static constexpr int32_t kindPreTransformed = 0;
    static constexpr int32_t kindUntransformed = 1;
    static constexpr int32_t kindStaticMesh = 2;
    static constexpr int32_t verticesPerQuad = 6;

    // Releases the storage.
    ~KBatch() override = default;

    // createBuffer(quads * 6, kindUntransformed); false when that count does not fit an int32 or is
    // negative.
    virtual bool reserveQuads(int32_t quads);
    // Releases any storage, then makes room for that many vertices of the kind and empties the
    // counts. Kind 2 makes the static mesh of vertices (x, y, z, nx, ny, nz, u, v); any kind but
    // 0, 1 or 2 returns false.
    virtual bool createBuffer(int32_t vertices, int32_t kind) = 0;
    virtual void releaseBuffer() = 0;
    // With a picture and dynamic storage: collect for that picture (its divisors are taken now);
    // otherwise nothing.
    virtual void begin(KGraphic* graphic) = 0;
    // When begun: draws the collected quads, then the collected triangles, with the picture's texture
    // and blending (alpha 1), and empties the counts. The batch is no longer begun afterwards, also
    // when nothing was collected (in every back end).
    virtual void flush() = 0;
    // Texture coordinates (0, 0). Direct3D adds nothing when a is 0 or less.
    virtual void drawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float r, float g, float b,
                              float a) = 0;
    // The quad (x1, y1), (x2, y1), (x2, y2), (x1, y2); texture coordinates (0, 0). Direct3D adds
    // nothing when a is 0 or less.
    virtual void drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) = 0;
    // The source rectangle at natural size at (dx, dy).
    virtual void addBlended(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) = 0;
    // Zoomed about the rectangle's centre moved by (centreDx, centreDy) and turned by angle degrees;
    // nothing when zoom or alpha is 0 or less.
    virtual void addBlendedTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                       float zoom, float alpha, bool flipX, bool flipY, float centreDx,
                                       float centreDy) = 0;
    // addBlendedTransformed without angle and flips.
    virtual void addBlendedScaled(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom,
                                  float alpha, float centreDx, float centreDy);
    // The source quad mapped onto the destination quad, points in order around each.
    virtual void addToQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                           float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) = 0;
    // Perspective-correct texturing: w is each vertex's homogeneous weight, z its depth (0 near,
    // 1 far). Direct3D takes these only into a kind-0 batch.
    virtual void addPerspectiveTriangle(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float x1,
                                        float y1, float z1, float w1, float x2, float y2, float z2, float w2, float x3,
                                        float y3, float z3, float w3) = 0;
    // Each vertex's colour is the picture's colour times its light; alpha unchanged.
    virtual void addPerspectiveTriangleShaded(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3,
                                              float x1, float y1, float z1, float w1, float light1, float x2, float y2,
                                              float z2, float w2, float light2, float x3, float y3, float z3, float w3,
                                              float light3) = 0;
    // Each vertex's colour is the picture's colour times (r, g, b); alpha unchanged.
    virtual void addPerspectiveTriangleColored(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3,
                                               float x1, float y1, float z1, float w1, float r1, float g1, float b1,
                                               float x2, float y2, float z2, float w2, float r2, float g2, float b2,
                                               float x3, float y3, float z3, float w3, float r3, float g3,
                                               float b3) = 0;
    // Opens the static mesh for writing; nothing without one.
    virtual void lockStaticVertices() = 0;
    // Stores one vertex while the mesh is open and 0 <= index < capacity; otherwise nothing.
    virtual void setStaticVertex(int32_t index, float x, float y, float z, float nx, float ny, float nz, float u,
                                 float v) = 0;
    // Closes the mesh and uploads it to the device buffer when there is one.
    virtual void unlockStaticVertices() = 0;
    // That range of the mesh as triangles with the picture's texture and blending, under the
    // window's 3D state.
    virtual void drawStaticTriangles(int32_t first, int32_t count, KGraphic* graphic) = 0;
    // True once after the device storage was made again after a device reset; OpenGL: never.
    virtual bool wasReset() = 0;

protected:
    explicit KBatch(KObjectList& list) : KObjectListable(list) {}
};
