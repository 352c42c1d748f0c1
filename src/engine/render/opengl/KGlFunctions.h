#pragma once

#include <string>

#include <GL/gl.h>
#include <GL/glext.h>

// The OpenGL entry points the back end calls, all found through the window system
// (SDL_GL_GetProcAddress), so the engine links no OpenGL library of its own. OpenGL 1.1 is
// required; the extension entry points stay null where the driver lacks them, and the window's
// capability probe looks at them. One table for the process: the pointers do not depend on the
// context. Each entry forwards to the driver after running the hook of setBeforeCall, so that
// drawing held back goes out before any other call. Tests may replace an entry (to count calls)
// after a window opened.
struct KGlFunctions {
    // OpenGL 1.1.
    decltype(&::glGetString) getString = nullptr;
    decltype(&::glGetIntegerv) getIntegerv = nullptr;
    decltype(&::glGetFloatv) getFloatv = nullptr;
    decltype(&::glGetError) getError = nullptr;
    decltype(&::glEnable) enable = nullptr;
    decltype(&::glDisable) disable = nullptr;
    decltype(&::glBlendFunc) blendFunc = nullptr;
    decltype(&::glClearColor) clearColor = nullptr;
    decltype(&::glClear) clear = nullptr;
    decltype(&::glClearDepth) clearDepth = nullptr;
    decltype(&::glViewport) viewport = nullptr;
    decltype(&::glScissor) scissor = nullptr;
    decltype(&::glOrtho) ortho = nullptr;
    decltype(&::glMatrixMode) matrixMode = nullptr;
    decltype(&::glLoadIdentity) loadIdentity = nullptr;
    decltype(&::glLoadMatrixf) loadMatrixf = nullptr;
    decltype(&::glMultMatrixf) multMatrixf = nullptr;
    decltype(&::glPushMatrix) pushMatrix = nullptr;
    decltype(&::glPopMatrix) popMatrix = nullptr;
    decltype(&::glTranslatef) translatef = nullptr;
    decltype(&::glRotatef) rotatef = nullptr;
    decltype(&::glScalef) scalef = nullptr;
    decltype(&::glShadeModel) shadeModel = nullptr;
    decltype(&::glHint) hint = nullptr;
    decltype(&::glDepthMask) depthMask = nullptr;
    decltype(&::glFrontFace) frontFace = nullptr;
    decltype(&::glLightModelfv) lightModelfv = nullptr;
    decltype(&::glLightfv) lightfv = nullptr;
    decltype(&::glLightf) lightf = nullptr;
    decltype(&::glMaterialfv) materialfv = nullptr;
    decltype(&::glColor4f) color4f = nullptr;
    decltype(&::glEnableClientState) enableClientState = nullptr;
    decltype(&::glDisableClientState) disableClientState = nullptr;
    decltype(&::glVertexPointer) vertexPointer = nullptr;
    decltype(&::glTexCoordPointer) texCoordPointer = nullptr;
    decltype(&::glColorPointer) colorPointer = nullptr;
    decltype(&::glNormalPointer) normalPointer = nullptr;
    decltype(&::glDrawArrays) drawArrays = nullptr;
    decltype(&::glGenTextures) genTextures = nullptr;
    decltype(&::glDeleteTextures) deleteTextures = nullptr;
    decltype(&::glBindTexture) bindTexture = nullptr;
    decltype(&::glTexImage2D) texImage2D = nullptr;
    decltype(&::glTexSubImage2D) texSubImage2D = nullptr;
    decltype(&::glTexParameteri) texParameteri = nullptr;
    decltype(&::glTexEnvi) texEnvi = nullptr;
    decltype(&::glPixelStorei) pixelStorei = nullptr;
    decltype(&::glReadBuffer) readBuffer = nullptr;
    decltype(&::glReadPixels) readPixels = nullptr;
    decltype(&::glFlush) flush = nullptr;
    decltype(&::glFinish) finish = nullptr;

    // OpenGL 1.4 (EXT_multi_draw_arrays before): null where the driver lacks it.
    PFNGLMULTIDRAWARRAYSPROC multiDrawArrays = nullptr;

    // GL_ARB_multitexture.
    PFNGLMULTITEXCOORD2FARBPROC multiTexCoord2fARB = nullptr;
    PFNGLACTIVETEXTUREARBPROC activeTextureARB = nullptr;
    PFNGLCLIENTACTIVETEXTUREARBPROC clientActiveTextureARB = nullptr;
    // GL_ARB_vertex_buffer_object.
    PFNGLGENBUFFERSARBPROC genBuffersARB = nullptr;
    PFNGLBINDBUFFERARBPROC bindBufferARB = nullptr;
    PFNGLBUFFERDATAARBPROC bufferDataARB = nullptr;
    PFNGLDELETEBUFFERSARBPROC deleteBuffersARB = nullptr;
    // GL_ARB_fragment_program.
    PFNGLPROGRAMSTRINGARBPROC programStringARB = nullptr;
    PFNGLBINDPROGRAMARBPROC bindProgramARB = nullptr;
    PFNGLGENPROGRAMSARBPROC genProgramsARB = nullptr;
    PFNGLDELETEPROGRAMSARBPROC deleteProgramsARB = nullptr;
    PFNGLPROGRAMLOCALPARAMETER4FARBPROC programLocalParameter4fARB = nullptr;
    // Framebuffer objects (the ARB names, else the EXT ones): the render targets.
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    // Copies between framebuffers (OpenGL 3.0, ARB_framebuffer_object, EXT_framebuffer_blit): null
    // where the driver lacks it, and render targets are then drawn back as textured quads.
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;

    bool hasMultitexture() const {
        return multiTexCoord2fARB != nullptr && activeTextureARB != nullptr && clientActiveTextureARB != nullptr;
    }
    bool hasVertexBuffers() const {
        return genBuffersARB != nullptr && bindBufferARB != nullptr && bufferDataARB != nullptr &&
               deleteBuffersARB != nullptr;
    }
    bool hasFragmentPrograms() const {
        return programStringARB != nullptr && bindProgramARB != nullptr && genProgramsARB != nullptr &&
               deleteProgramsARB != nullptr && programLocalParameter4fARB != nullptr;
    }
    bool hasFramebuffers() const;

    // Drops the vertex-buffer entry points (a driver that lacks one of them gets none).
    void forgetVertexBuffers();

    // The table of the process.
    static KGlFunctions& get();
    // A function that every entry of the table runs before its call while it is set (nullptr
    // for none): the picture blits hold their quads back until another call would see them.
    static void setBeforeCall(void (*hook)());
    // Finds every entry point through the window system of the current context. False, with the
    // name of the first missing OpenGL 1.1 function in missing, when the driver lacks one.
    static bool load(std::string& missing);
};
