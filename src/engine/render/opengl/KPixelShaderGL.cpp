/*
 * Loads ARB fragment program text into the current OpenGL context, sets its local parameters and
 * deletes it again. create first drops whatever program the object held, and both the destructor
 * and the window's cleanUp end in release. setConstant does nothing until create has succeeded.
 */
#include "engine/render/opengl/KPixelShaderGL.h"

#include "engine/render/opengl/KGlFunctions.h"
#include "engine/render/opengl/KGlStateCache.h"
#include "engine/render/opengl/KWindowGL.h"

KObjectList KPixelShaderGL::list;

KPixelShaderGL::KPixelShaderGL() : KPixelShader(list) {
}

KPixelShaderGL::~KPixelShaderGL() {
    release();
}

bool KPixelShaderGL::create(std::string_view source) {
    release();
    const KWindowGL* const window = KGlStateCache::get().getWindow();
    if (window == nullptr || !window->getCapabilities().pixelShaders) {
        return false;
    }
    const KGlFunctions& gl = KGlFunctions::get();
    GLuint name = 0;
    gl.genProgramsARB(1, &name);
    gl.bindProgramARB(GL_FRAGMENT_PROGRAM_ARB, name);
    // Drains errors left by earlier calls, so that the check after programStringARB does not
    // reject a good program for them.
    while (gl.getError() != GL_NO_ERROR) {
    }
    gl.programStringARB(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(source.size()),
                        source.data());
    GLint errorPosition = -1;
    gl.getIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &errorPosition);
    if (gl.getError() != GL_NO_ERROR || errorPosition != -1) {
        gl.deleteProgramsARB(1, &name);
        return false;
    }
    program = name;
    return true;
}

void KPixelShaderGL::setConstant(int32_t reg, const float* values) {
    if (program == noProgram || values == nullptr || reg < 0 || !KGlStateCache::get().hasContext()) {
        return;
    }
    const KGlFunctions& gl = KGlFunctions::get();
    // Local parameters go to the bound program, so this one is bound first, and it stays bound
    // afterwards.
    gl.bindProgramARB(GL_FRAGMENT_PROGRAM_ARB, static_cast<GLuint>(program));
    gl.programLocalParameter4fARB(GL_FRAGMENT_PROGRAM_ARB, static_cast<GLuint>(reg), values[0], values[1], values[2],
                                  values[3]);
}

void KPixelShaderGL::release() {
    // Without a context only the name is forgotten. A repeated call finds noProgram and deletes
    // nothing.
    if (program != noProgram && KGlStateCache::get().hasContext()) {
        const auto name = static_cast<GLuint>(program);
        KGlFunctions::get().deleteProgramsARB(1, &name);
    }
    program = noProgram;
}
