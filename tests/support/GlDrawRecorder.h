#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/opengl/KGlFunctions.h"

// Records the draw calls that reach the OpenGL driver while it lives (glDrawArrays and
// glMultiDrawArrays, one call each), with their primitive, and every primitive they draw with
// its corner count. Needs an open OpenGL window; one at a time.
class GlDrawRecorder {
public:
    struct Primitive {
        GLenum mode;
        GLsizei corners;
    };

    GlDrawRecorder();
    ~GlDrawRecorder();
    GlDrawRecorder(const GlDrawRecorder&) = delete;
    GlDrawRecorder& operator=(const GlDrawRecorder&) = delete;

    int32_t count() const { return static_cast<int32_t>(callModes.size()); }
    // The primitive of each call, in order.
    const std::vector<GLenum>& modes() const { return callModes; }
    const std::vector<Primitive>& primitives() const { return drawn; }

private:
    static void drawArrays(GLenum mode, GLint first, GLsizei count);
    static void multiDrawArrays(GLenum mode, const GLint* first, const GLsizei* count, GLsizei drawCount);

    static inline std::vector<GLenum> callModes;
    static inline std::vector<Primitive> drawn;
    static inline decltype(KGlFunctions::drawArrays) realDrawArrays = nullptr;
    static inline decltype(KGlFunctions::multiDrawArrays) realMultiDrawArrays = nullptr;
};
