/*
 * Swaps two draw entries of the shared OpenGL function table for static functions that note each
 * call and then forward it to the saved pointers, so the picture is still drawn.
 */
#include "support/GlDrawRecorder.h"

GlDrawRecorder::GlDrawRecorder() {
    KGlFunctions& gl = KGlFunctions::get();
    realDrawArrays = gl.drawArrays;
    realMultiDrawArrays = gl.multiDrawArrays;
    gl.drawArrays = drawArrays;
    // A null entry stays null, so code that tests it before use still sees that the function is
    // missing.
    if (gl.multiDrawArrays != nullptr) {
        gl.multiDrawArrays = multiDrawArrays;
    }
    callModes.clear();
    drawn.clear();
}

GlDrawRecorder::~GlDrawRecorder() {
    KGlFunctions::get().drawArrays = realDrawArrays;
    KGlFunctions::get().multiDrawArrays = realMultiDrawArrays;
}

void GlDrawRecorder::drawArrays(GLenum mode, GLint first, GLsizei count) {
    callModes.push_back(mode);
    drawn.push_back(Primitive{mode, count});
    realDrawArrays(mode, first, count);
}

void GlDrawRecorder::multiDrawArrays(GLenum mode, const GLint* first, const GLsizei* count, GLsizei drawCount) {
    callModes.push_back(mode);
    for (GLsizei i = 0; i < drawCount; ++i) {
        drawn.push_back(Primitive{mode, count[i]});
    }
    realMultiDrawArrays(mode, first, count, drawCount);
}
