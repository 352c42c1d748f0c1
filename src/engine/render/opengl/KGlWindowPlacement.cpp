/*
 * Copies the matrices, viewport and matrix mode out of the context once, then works from those
 * copies. Placing a vertex repeats the fixed-function transform on the CPU; filling swaps in a
 * projection of one unit per pixel, draws, and loads the copies back. An object must therefore be
 * made after the transform is set and dropped when it changes, or filling would bring the old
 * transform back.
 */
#include "engine/render/opengl/KGlWindowPlacement.h"

#include <cmath>

KGlWindowPlacement::KGlWindowPlacement() {
    const KGlFunctions& gl = KGlFunctions::get();
    gl.getFloatv(GL_PROJECTION_MATRIX, projection.data());
    gl.getFloatv(GL_MODELVIEW_MATRIX, modelView.data());
    gl.getIntegerv(GL_VIEWPORT, viewport.data());
    gl.getIntegerv(GL_MATRIX_MODE, &matrixMode);
}

std::optional<std::array<double, 2>> KGlWindowPlacement::place(float x, float y) const {
    // Column-major matrices: the element of row r and column c at c * 4 + r.
    std::array<double, 4> eye{};
    for (size_t r = 0; r < 4; ++r) {
        // With z = 0 and w = 1 the third column drops out and the fourth is added unscaled.
        eye[r] = double{modelView[r]} * x + double{modelView[4 + r]} * y + double{modelView[12 + r]};
    }
    std::array<double, 4> clip{};
    for (size_t r = 0; r < 4; ++r) {
        for (size_t c = 0; c < 4; ++c) {
            clip[r] += double{projection[c * 4 + r]} * eye[c];
        }
    }
    // Written as a negation so that a NaN w is refused along with zero and negative ones.
    if (!(clip[3] > 0)) {
        return std::nullopt;
    }
    // Maps -1..1 onto the viewport: 0.5 in one 800 wide starting at 0 gives 600.
    const double windowX = viewport[0] + (clip[0] / clip[3] + 1) * 0.5 * viewport[2];
    const double windowY = viewport[1] + (clip[1] / clip[3] + 1) * 0.5 * viewport[3];
    if (!std::isfinite(windowX) || !std::isfinite(windowY)) {
        return std::nullopt;
    }
    return std::array<double, 2>{windowX, windowY};
}

KGlLineRun KGlWindowPlacement::getViewport() const {
    return KGlLineRun{viewport[0], viewport[1], viewport[0] + viewport[2], viewport[1] + viewport[3]};
}

void KGlWindowPlacement::fill(const std::vector<KGlLineRun>& rectangles, const float* sharedPositions) const {
    // glOrtho rejects a range of zero width or height.
    if (rectangles.empty() || viewport[2] <= 0 || viewport[3] <= 0) {
        return;
    }
    std::vector<GLfloat> corners;
    corners.reserve(rectangles.size() * 12);
    for (const KGlLineRun& r : rectangles) {
        const auto left = static_cast<GLfloat>(r.left);
        const auto bottom = static_cast<GLfloat>(r.bottom);
        const auto right = static_cast<GLfloat>(r.right);
        const auto top = static_cast<GLfloat>(r.top);
        corners.insert(corners.end(), {left, bottom, right, bottom, left, top, right, bottom, right, top, left, top});
    }
    const KGlFunctions& gl = KGlFunctions::get();
    gl.matrixMode(GL_PROJECTION);
    gl.loadIdentity();
    gl.ortho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], -1, 1);
    gl.matrixMode(GL_MODELVIEW);
    gl.loadIdentity();
    gl.vertexPointer(2, GL_FLOAT, 0, corners.data());
    gl.drawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size() / 2));
    // The corners vector dies on return, so the vertex array must not keep pointing into it.
    gl.vertexPointer(2, GL_FLOAT, 0, sharedPositions);
    gl.matrixMode(GL_PROJECTION);
    gl.loadMatrixf(projection.data());
    gl.matrixMode(GL_MODELVIEW);
    gl.loadMatrixf(modelView.data());
    // Restored last, because the matrix loads above need modes of their own.
    gl.matrixMode(static_cast<GLenum>(matrixMode));
}
