#include "engine/render/opengl/KGlFunctions.h"

#include "platform/window/WindowSystem.h"

namespace {

KGlFunctions table;

class Finder {
public:
    explicit Finder(platform::WindowSystem& system) : system(system) {}

    // Optional entry points: null when absent.
    template <class Pointer>
    void optional(Pointer& pointer, const char* name, const char* alternative = nullptr) {
        void* address = system.getGlProcAddress(name);
        if (address == nullptr && alternative != nullptr) {
            address = system.getGlProcAddress(alternative);
        }
        pointer = reinterpret_cast<Pointer>(address);
    }

    // OpenGL 1.1: the first one missing is remembered.
    template <class Pointer>
    void required(Pointer& pointer, const char* name) {
        optional(pointer, name);
        if (pointer == nullptr && missing.empty()) {
            missing = name;
        }
    }

    std::string missing;

private:
    platform::WindowSystem& system;
};

void findCore(Finder& f, KGlFunctions& gl) {
    f.required(gl.getString, "glGetString");
    f.required(gl.getIntegerv, "glGetIntegerv");
    f.required(gl.getError, "glGetError");
    f.required(gl.enable, "glEnable");
    f.required(gl.disable, "glDisable");
    f.required(gl.blendFunc, "glBlendFunc");
    f.required(gl.clearColor, "glClearColor");
    f.required(gl.clear, "glClear");
    f.required(gl.clearDepth, "glClearDepth");
    f.required(gl.viewport, "glViewport");
    f.required(gl.scissor, "glScissor");
    f.required(gl.ortho, "glOrtho");
    f.required(gl.matrixMode, "glMatrixMode");
    f.required(gl.loadIdentity, "glLoadIdentity");
    f.required(gl.loadMatrixf, "glLoadMatrixf");
    f.required(gl.multMatrixf, "glMultMatrixf");
    f.required(gl.pushMatrix, "glPushMatrix");
    f.required(gl.popMatrix, "glPopMatrix");
    f.required(gl.translatef, "glTranslatef");
    f.required(gl.rotatef, "glRotatef");
    f.required(gl.scalef, "glScalef");
    f.required(gl.shadeModel, "glShadeModel");
    f.required(gl.hint, "glHint");
    f.required(gl.depthMask, "glDepthMask");
    f.required(gl.frontFace, "glFrontFace");
    f.required(gl.lightModelfv, "glLightModelfv");
    f.required(gl.lightfv, "glLightfv");
    f.required(gl.lightf, "glLightf");
    f.required(gl.materialfv, "glMaterialfv");
    f.required(gl.color4f, "glColor4f");
    f.required(gl.enableClientState, "glEnableClientState");
    f.required(gl.disableClientState, "glDisableClientState");
    f.required(gl.vertexPointer, "glVertexPointer");
    f.required(gl.texCoordPointer, "glTexCoordPointer");
    f.required(gl.colorPointer, "glColorPointer");
    f.required(gl.normalPointer, "glNormalPointer");
    f.required(gl.drawArrays, "glDrawArrays");
    f.required(gl.genTextures, "glGenTextures");
    f.required(gl.deleteTextures, "glDeleteTextures");
    f.required(gl.bindTexture, "glBindTexture");
    f.required(gl.texImage2D, "glTexImage2D");
    f.required(gl.texSubImage2D, "glTexSubImage2D");
    f.required(gl.texParameteri, "glTexParameteri");
    f.required(gl.texEnvi, "glTexEnvi");
    f.required(gl.pixelStorei, "glPixelStorei");
    f.required(gl.readBuffer, "glReadBuffer");
    f.required(gl.readPixels, "glReadPixels");
    f.required(gl.flush, "glFlush");
    f.required(gl.finish, "glFinish");
}

void findExtensions(Finder& f, KGlFunctions& gl) {
    f.optional(gl.multiTexCoord2fARB, "glMultiTexCoord2fARB");
    f.optional(gl.activeTextureARB, "glActiveTextureARB");
    f.optional(gl.clientActiveTextureARB, "glClientActiveTextureARB");
    f.optional(gl.genBuffersARB, "glGenBuffersARB");
    f.optional(gl.bindBufferARB, "glBindBufferARB");
    f.optional(gl.bufferDataARB, "glBufferDataARB");
    f.optional(gl.deleteBuffersARB, "glDeleteBuffersARB");
    f.optional(gl.programStringARB, "glProgramStringARB");
    f.optional(gl.bindProgramARB, "glBindProgramARB");
    f.optional(gl.genProgramsARB, "glGenProgramsARB");
    f.optional(gl.deleteProgramsARB, "glDeleteProgramsARB");
    f.optional(gl.programLocalParameter4fARB, "glProgramLocalParameter4fARB");
    f.optional(gl.genFramebuffers, "glGenFramebuffers", "glGenFramebuffersEXT");
    f.optional(gl.deleteFramebuffers, "glDeleteFramebuffers", "glDeleteFramebuffersEXT");
    f.optional(gl.bindFramebuffer, "glBindFramebuffer", "glBindFramebufferEXT");
    f.optional(gl.framebufferTexture2D, "glFramebufferTexture2D", "glFramebufferTexture2DEXT");
    f.optional(gl.checkFramebufferStatus, "glCheckFramebufferStatus", "glCheckFramebufferStatusEXT");
    f.optional(gl.genRenderbuffers, "glGenRenderbuffers", "glGenRenderbuffersEXT");
    f.optional(gl.deleteRenderbuffers, "glDeleteRenderbuffers", "glDeleteRenderbuffersEXT");
    f.optional(gl.bindRenderbuffer, "glBindRenderbuffer", "glBindRenderbufferEXT");
    f.optional(gl.renderbufferStorage, "glRenderbufferStorage", "glRenderbufferStorageEXT");
    f.optional(gl.framebufferRenderbuffer, "glFramebufferRenderbuffer", "glFramebufferRenderbufferEXT");
}

}  // namespace

bool KGlFunctions::hasFramebuffers() const {
    return genFramebuffers != nullptr && deleteFramebuffers != nullptr && bindFramebuffer != nullptr &&
           framebufferTexture2D != nullptr && checkFramebufferStatus != nullptr && genRenderbuffers != nullptr &&
           deleteRenderbuffers != nullptr && bindRenderbuffer != nullptr && renderbufferStorage != nullptr &&
           framebufferRenderbuffer != nullptr;
}

void KGlFunctions::forgetVertexBuffers() {
    genBuffersARB = nullptr;
    bindBufferARB = nullptr;
    bufferDataARB = nullptr;
    deleteBuffersARB = nullptr;
}

KGlFunctions& KGlFunctions::get() {
    return table;
}

bool KGlFunctions::load(std::string& missing) {
    Finder finder(platform::WindowSystem::current());
    KGlFunctions loaded;
    findCore(finder, loaded);
    if (!finder.missing.empty()) {
        missing = finder.missing;
        return false;
    }
    findExtensions(finder, loaded);
    table = loaded;
    return true;
}
