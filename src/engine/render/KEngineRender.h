#pragma once

#include <cstdint>
#include <span>

#include "engine/render/KClipRect.h"
#include "engine/render/KMappedTriangle.h"
#include "engine/render/KMatrix.h"
#include "engine/render/KTextureSlice.h"

class KWindow;
class KGraphic;
class KBatch;

// The factories of the render back ends and the routines they share. Renderer types: 0 Direct3D 8,
// 1 OpenGL, 3 Direct3D 9.
// Every object returned here belongs to the caller.
class KEngineRender {
public:
    // Makes (does not open) a window of the type, or none. Types 0, 1 and 3 are remembered before
    // the object is made, also when it cannot be made; any other type gives none and leaves the
    // remembered type alone. depthBuffer asks for a 16-bit depth buffer when the window opens.
    static KWindow* createWindow(int32_t rendererType, bool depthBuffer);
    // A picture of the remembered type; none before the first createWindow. Remembering a type
    // (createWindow, restoreRendererType) also installs these two as the core's KRenderMaker.
    static KGraphic* createGraphic();
    // A batch of the remembered type; none before the first createWindow.
    static KBatch* createBatch();
    // The remembered type, -1 before the first createWindow with a valid type.
    static int32_t getRendererType();

    // What makes the objects of a type. The defaults switch over the back ends built into the
    // engine; tests swap in their own through KEngineRenderMakersScope.
    struct Makers {
        KWindow* (*window)(int32_t rendererType, bool depthBuffer);
        KGraphic* (*graphic)(int32_t rendererType);
        KBatch* (*batch)(int32_t rendererType);
    };
    static Makers getDefaultMakers();
    // Installs makers and returns the ones they replace.
    static Makers swapMakers(const Makers& makers);
    // Sets the remembered type directly; only scopes that restore test state use it.
    static void restoreRendererType(int32_t rendererType);

    // Shared render routines. Matrices are row-vector matrices (KMatrix); out may be an operand.
    // out = a times b: a applies first.
    static void matrixMultiply(KMatrix& out, const KMatrix& a, const KMatrix& b);
    // The diagonal (sx, sy, sz, 1).
    static void matrixScaling(KMatrix& out, float sx, float sy, float sz);
    // The identity with (x, y, z) in m41, m42, m43.
    static void matrixTranslation(KMatrix& out, float x, float y, float z);
    // Angle in radians; a positive angle turns x towards y.
    static void matrixRotationZ(KMatrix& out, float angle);
    // Left-handed orthographic projection centred on the origin: depth 0 at zNear, 1 at zFar. The
    // caller keeps width and height above 0 and zFar apart from zNear (see KClipRect::isEmpty).
    static void matrixOrtho(KMatrix& out, float width, float height, float zNear, float zFar);

    // The built-in slice layout of a picture: the 800 x 600 table (7 slices in two 512 x 512
    // textures) or the 1024 x 768 table (4 slices in four textures), each followed by a
    // terminator; any other size gets one slice covering it, without a terminator. Returns the
    // count of slices.
    static int32_t setupSliceLayout(int32_t width, int32_t height, KSliceTable& table);
    // Cuts the slices of a layout, which may overlap, into pieces that do not (at most one piece per
    // slice; slices past the sixteenth are not read). A piece has the seven fields of a slice: its
    // rectangle, texture and the texture position of its top left corner. Returns the count of
    // pieces, 0 when the height is 0 or less.
    static int32_t splitSlicesIntoPieces(std::span<const KTextureSlice> slices, float width, float height,
                                         KSliceTable& pieces);

    static constexpr int32_t maxClippedTriangles = 16;
    // Clips the triangle against the rectangle's top (y >= y1), bottom (y <= y2), left (x >= x1) and
    // right (x <= x2) edges in that order; a corner on an edge is inside. Writes six floats per
    // triangle (x1, y1, x2, y2, x3, y3) and returns their count. An empty or inverted rectangle clips
    // everything away.
    static int32_t clipTriangleToRect(float x1, float y1, float x2, float y2, float x3, float y3, float rectX1,
                                      float rectY1, float rectX2, float rectY2,
                                      std::span<float, maxClippedTriangles * 6> triangles);
    // Twice the signed area of a triangle (x1, y1, x2, y2, x3, y3), as mapPointBetweenTriangles takes it.
    static float getDoubledSignedArea(std::span<const float, 6> triangle);
    // Weights the destination triangle's corners with the point's barycentric weights in the source
    // triangle. A source triangle of no area gives the destination's first corner.
    static void mapPointBetweenTriangles(float doubledArea, std::span<const float, 6> source, float x, float y,
                                         std::span<const float, 6> destination, float& outX, float& outY);
    // A quad drawn over a sliced picture, one piece (from splitSlicesIntoPieces) at a time: the source
    // triangles (1, 2, 3) and (1, 3, 4) of the quad, clipped to the piece, each corner mapped onto the
    // matching destination triangle. Points are x, y pairs in order around each quad. Returns the
    // count of triangles (those of the first source triangle first); 0 for a piece not wider and
    // taller than one pixel.
    static int32_t mapQuadOntoPiece(const KTextureSlice& piece, std::span<const float, 8> source,
                                    std::span<const float, 8> destination,
                                    std::span<KMappedTriangle, 2 * maxClippedTriangles> triangles);

    // A clip rectangle in pixels of a width x height area: each value clamped to 0..width or
    // 0..height (NaN to 0). Empty when nothing of it lies in the area.
    static KClipRect clampClipRect(float x1, float y1, float x2, float y2, float width, float height);
    // A clamped clip rectangle of a width x height game area mapped into the viewport, whole pixels
    // by integer arithmetic on the truncated values (left = viewport left + x1 * viewport width /
    // width). An empty rectangle, or an empty area, maps to an empty rectangle.
    static KPixelRect mapClipRectToViewport(const KClipRect& clip, int32_t width, int32_t height,
                                            const KPixelRect& viewport);

    // Total video memory in bytes; 0, as no back end can ask for it on this platform.
    static uint32_t getVideoMemory();
};
