#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <GL/gl.h>

// Textured quads of picture blits held back to be drawn together: consecutive blits of the same
// texture in the same state become one draw call of four-corner triangle strips
// (glMultiDrawArrays; one call per strip where the driver lacks it). Each quad stays a strip of
// its own, as drivers may place the texels of a strip and of two listed triangles differently.
// The state cache draws them before any other call reaches the driver (through the OpenGL
// table's before-call hook), so they are drawn in the state they were added in. Main thread
// only.
class KGlQuadQueue {
public:
    static constexpr int32_t capacity = 1024;

    KGlQuadQueue();

    bool isEmpty() const { return count == 0; }
    bool isFull() const { return count == capacity; }
    // A quad given as the four corners of a triangle strip (x, y pairs) with their texture
    // coordinates (u, v pairs). Not when full.
    void add(const std::array<float, 8>& positions, const std::array<float, 8>& texCoords);
    // Points the vertex and texture-coordinate arrays at the quads and draws them in one call;
    // the queue is empty afterwards, and the caller points the arrays back where they were.
    void draw();

private:
    int32_t count = 0;
    std::vector<float> positions;
    std::vector<float> texCoords;
    // The first corner and the corner count of every strip, for glMultiDrawArrays.
    std::vector<GLint> firsts;
    std::vector<GLsizei> counts;
};
