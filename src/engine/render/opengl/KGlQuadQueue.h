#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <GL/gl.h>

#include "engine/render/opengl/KGlTexelOutline.h"

// Textured quads of picture blits held back to be drawn together: consecutive blits of the same
// texture in the same state become one draw call. Quads given as four-corner triangle strips go
// out as such strips (glMultiDrawArrays; one call per strip where the driver lacks it), each quad
// a strip of its own, as drivers may place the texels of a strip and of two listed triangles
// differently. Where every quad of the run keeps clear of pixel centres (see
// keepsClearOfPixelCentres) they go out as triangle fans of the same two triangles instead: no
// driver's rounding can move a texel there, and a driver may fill such a fan as one rectangle
// (Mesa's llvmpipe spends about half the rasteriser time on it that it spends on the strip). A
// quad trimmed to the texels that show (KGlTexelOutline) goes out as a fan of its own corners,
// and the quads around it as fans where they keep clear and as strips elsewhere. A run made only
// of pixel rectangles (see isPixelRectangle) goes out as GL_QUADS: every texel lies whole on one
// pixel there, so no split of the quad can move one, and llvmpipe fills such quads as rectangles
// too. The state cache draws them before any other call reaches the driver (through the OpenGL
// table's before-call hook), so they are drawn in the state they were added in. Main thread only.
class KGlQuadQueue {
public:
    static constexpr int32_t capacity = 1024;

    KGlQuadQueue();

    // A strip (x, y pairs clockwise from the top left as 1, 2, 4, 3, texture coordinates u, v
    // beside them) that the current transform shows on whole pixels one to one (pixelView), with
    // texture coordinates of texelsPerU x texelsPerV texels to the unit: true when it covers a
    // rectangle of whole pixels with sides along the axes, each pixel showing one whole texel
    // (mirrored or not).
    // A quad's corners (x, y or u, v pairs) in strip order (1, 2, 4, 3) from their order around
    // (1, 2, 3, 4), or back: the last two change places either way.
    static std::array<float, 8> swapLastCorners(const std::array<float, 8>& corners) {
        return {corners[0], corners[1], corners[2], corners[3], corners[6], corners[7], corners[4], corners[5]};
    }

    static bool isPixelRectangle(const std::array<float, 8>& positions, const std::array<float, 8>& texCoords,
                                 bool pixelView, float texelsPerU, float texelsPerV);

    // A strip as above along the axes, in a pixel view, of which no edge and no border between
    // texels lies on or next to a pixel's centre (within a 128th of a pixel): each pixel then
    // shows the same texel whichever way the quad is split or rounded.
    static bool keepsClearOfPixelCentres(const std::array<float, 8>& positions, const std::array<float, 8>& texCoords,
                                         bool pixelView, float texelsPerU, float texelsPerV);

    bool isEmpty() const { return count == 0; }
    bool isFull() const { return count == capacity; }
    // A quad given as the four corners of a triangle strip (x, y pairs) with their texture
    // coordinates (u, v pairs), whether it is a pixel rectangle and whether it keeps clear of
    // pixel centres. Not when full.
    void add(const std::array<float, 8>& positions, const std::array<float, 8>& texCoords, bool pixelRectangle,
             bool clearOfCentres);
    // A trimmed quad, its corners in order around. Not when full.
    void add(const KGlTrimmedQuad& quad);
    // Points the vertex and texture-coordinate arrays at the quads and draws them in one call
    // (one for each stretch of strips or fans); the queue is empty afterwards, and the caller
    // points the arrays back where they were.
    void draw();

private:
    // Records where the quad just stored begins, how many corners it has and what it is.
    void append(int32_t corners, uint8_t kind);
    // Puts the corners of the first quads that are strips clear of pixel centres in fan order.
    void turnStripsIntoFans(int32_t quads);
    // Draws the quads from..to - 1 in one call of the given primitive.
    void drawStretch(GLenum mode, int32_t from, int32_t to) const;

    int32_t count = 0;
    // Corners held so far.
    int32_t used = 0;
    bool onlyPixelRectangles = true;
    bool allClearOfCentres = true;
    bool anyTrimmed = false;
    std::vector<float> positions;
    std::vector<float> texCoords;
    // The first corner and the corner count of every quad, for glMultiDrawArrays, and what it is:
    // a strip, a strip clear of pixel centres, or a trimmed quad (a fan).
    std::vector<GLint> firsts;
    std::vector<GLsizei> counts;
    std::vector<uint8_t> kinds;
    // The corners in the order of GL_QUADS, for a run of pixel rectangles.
    std::vector<float> quadOrderPositions;
    std::vector<float> quadOrderTexCoords;
};
