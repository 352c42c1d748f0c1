#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <GL/gl.h>

#include "engine/render/opengl/KGlTexelOutline.h"

// Textured quads of picture blits held back to be drawn together: consecutive blits of the same
// texture in the same state become one draw call. Quads given as four-corner triangle strips go
// out as triangle fans of the same two triangles, one fan a quad (glMultiDrawArrays; one call per
// fan where the driver lacks it): the same pixels as the strip, and a driver may fill a fan along
// the axes as one rectangle (Mesa's llvmpipe spends about half the rasteriser time on it that it
// spends on the strip). A run made only of pixel rectangles (see isPixelRectangle) goes out as
// GL_QUADS instead: every texel lies whole on one pixel there, so no split of the quad can move
// one, and llvmpipe fills such quads as rectangles too. Quads trimmed to the texels that show
// (KGlTexelOutline) go out among them as fans of their own corners. The state cache draws them
// before any other call reaches the driver (through the OpenGL table's before-call hook), so
// they are drawn in the state they were added in. Main thread only.
class KGlQuadQueue {
public:
    static constexpr int32_t capacity = 1024;

    KGlQuadQueue();

    // A strip (x, y pairs clockwise from the top left as 1, 2, 4, 3, texture coordinates u, v
    // beside them) that the current transform shows on whole pixels one to one (pixelView), with
    // texture coordinates of texelsPerU x texelsPerV texels to the unit: true when it covers a
    // rectangle of whole pixels with sides along the axes, each pixel showing one whole texel
    // (mirrored or not).
    static bool isPixelRectangle(const std::array<float, 8>& positions, const std::array<float, 8>& texCoords,
                                 bool pixelView, float texelsPerU, float texelsPerV);

    bool isEmpty() const { return count == 0; }
    bool isFull() const { return count == capacity; }
    // A quad given as the four corners of a triangle strip (x, y pairs) with their texture
    // coordinates (u, v pairs), and whether it is a pixel rectangle. Not when full.
    void add(const std::array<float, 8>& positions, const std::array<float, 8>& texCoords, bool pixelRectangle);
    // A trimmed quad, its corners in order around. Not when full.
    void add(const KGlTrimmedQuad& quad);
    // Points the vertex and texture-coordinate arrays at the quads and draws them in one call;
    // the queue is empty afterwards, and the caller points the arrays back where they were.
    void draw();

private:
    // Records where the quad just stored begins and how many corners it has.
    void append(int32_t corners);

    int32_t count = 0;
    // Corners held so far.
    int32_t used = 0;
    bool onlyPixelRectangles = true;
    std::vector<float> positions;
    std::vector<float> texCoords;
    // The corners of every quad as a fan: the first and the count, for glMultiDrawArrays.
    std::vector<GLint> firsts;
    std::vector<GLsizei> counts;
    // The corners in the order of GL_QUADS, for a run of pixel rectangles.
    std::vector<float> quadOrderPositions;
    std::vector<float> quadOrderTexCoords;
};
