#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/render/opengl/KGlFunctions.h"
#include "engine/render/opengl/KGlLineRun.h"

// Where vertex positions land in the window under the projection, model-view and viewport that the
// context holds when this is made, and drawing straight in window pixels. Needs a current context.
class KGlWindowPlacement {
public:
    KGlWindowPlacement();

    // The window position (x, y) of a vertex at depth 0; none when it lies behind the eye.
    std::optional<std::array<double, 2>> place(float x, float y) const;
    // The viewport in window pixels.
    KGlLineRun getViewport() const;
    // Fills the rectangles with the current colour and blending, then puts the transform back and
    // points the vertex array at the shared positions again.
    void fill(const std::vector<KGlLineRun>& rectangles, const float* sharedPositions) const;

private:
    std::array<GLfloat, 16> projection{};
    std::array<GLfloat, 16> modelView{};
    std::array<GLint, 4> viewport{};
    GLint matrixMode = GL_MODELVIEW;
};
