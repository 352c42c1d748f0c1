/*
 * Looks up the driver's OpenGL functions by name and hands callers a table of forwarders with the
 * same signatures, each of which runs an optional hook before the real function. Two tables of the
 * same type are kept in step: one holds the driver's addresses, the other the forwarders that
 * callers reach through get. load fills both in a temporary Finder and copies them over only when
 * every OpenGL 1.1 function was found. An entry the driver lacks is null in both, so callers can
 * test an optional function before using it.
 */
#include "engine/render/opengl/KGlFunctions.h"

#include <type_traits>
#include <utility>

#include "platform/window/WindowSystem.h"

namespace {

// What callers reach: each entry runs the hook, then the driver's function.
KGlFunctions table;
// The driver's own entry points.
KGlFunctions driver;
// One hook serves every entry. It is read at each call, so it may be set before or after load. A
// hook that itself calls through the table comes back here and must guard against its own
// recursion.
void (*beforeCall)() = nullptr;

// Left undefined on purpose: only the function-pointer form below exists, so a table member of
// another type fails to compile.
template <class Pointer>
struct Forward;

template <class Result, class... Arguments>
struct Forward<Result (*)(Arguments...)> {
    // The member pointer is a template argument, not a run-time one, so each entry gets a plain
    // static function of its own whose address fits the matching slot of the table.
    template <Result (*KGlFunctions::*entry)(Arguments...)>
    static Result call(Arguments... arguments) {
        if (beforeCall != nullptr) {
            beforeCall();
        }
        // The address is fetched from the driver table at call time, so a forwarder handed out
        // earlier follows a later load. Returning the call's result also compiles for entries that
        // return void.
        return (driver.*entry)(arguments...);
    }
};

// Selecting a member through a reference yields a reference type, which is stripped here to leave
// the bare function-pointer type that Forward matches on.
template <auto entry>
using EntryPointer = std::remove_reference_t<decltype(std::declval<KGlFunctions&>().*entry)>;

// Fills a table of the driver's entry points and one of their forwarders.
class Finder {
public:
    explicit Finder(platform::WindowSystem& system) : system(system) {}

    // Optional entry points: null when absent.
    template <auto entry>
    void optional(const char* name, const char* alternative = nullptr) {
        void* address = system.getGlProcAddress(name);
        if (address == nullptr && alternative != nullptr) {
            // The second name is asked for only when the first is absent: glGenFramebuffers wins
            // over glGenFramebuffersEXT where both exist.
            address = system.getGlProcAddress(alternative);
        }
        found.*entry = reinterpret_cast<EntryPointer<entry>>(address);
        // The forwarder is stored only for a function that was found. A forwarder for an absent
        // one would pass a caller's null test and then jump through a null address.
        forwarders.*entry = address != nullptr ? &Forward<EntryPointer<entry>>::template call<entry> : nullptr;
    }

    // OpenGL 1.1: the first one missing is remembered.
    template <auto entry>
    void required(const char* name) {
        optional<entry>(name);
        if (found.*entry == nullptr && missing.empty()) {
            missing = name;
        }
    }

    KGlFunctions found;
    KGlFunctions forwarders;
    // Empty means that every required function was found, and load uses it as its success test.
    std::string missing;

private:
    platform::WindowSystem& system;
};

// The order decides which name is reported: with both glEnable and glClear absent, glEnable is
// named. The search goes on after a miss, but the first name stays.
void findCore(Finder& f) {
    f.required<&KGlFunctions::getString>("glGetString");
    f.required<&KGlFunctions::getIntegerv>("glGetIntegerv");
    f.required<&KGlFunctions::getFloatv>("glGetFloatv");
    f.required<&KGlFunctions::getError>("glGetError");
    f.required<&KGlFunctions::enable>("glEnable");
    f.required<&KGlFunctions::disable>("glDisable");
    f.required<&KGlFunctions::blendFunc>("glBlendFunc");
    f.required<&KGlFunctions::clearColor>("glClearColor");
    f.required<&KGlFunctions::clear>("glClear");
    f.required<&KGlFunctions::clearDepth>("glClearDepth");
    f.required<&KGlFunctions::viewport>("glViewport");
    f.required<&KGlFunctions::scissor>("glScissor");
    f.required<&KGlFunctions::ortho>("glOrtho");
    f.required<&KGlFunctions::matrixMode>("glMatrixMode");
    f.required<&KGlFunctions::loadIdentity>("glLoadIdentity");
    f.required<&KGlFunctions::loadMatrixf>("glLoadMatrixf");
    f.required<&KGlFunctions::multMatrixf>("glMultMatrixf");
    f.required<&KGlFunctions::pushMatrix>("glPushMatrix");
    f.required<&KGlFunctions::popMatrix>("glPopMatrix");
    f.required<&KGlFunctions::translatef>("glTranslatef");
    f.required<&KGlFunctions::rotatef>("glRotatef");
    f.required<&KGlFunctions::scalef>("glScalef");
    f.required<&KGlFunctions::shadeModel>("glShadeModel");
    f.required<&KGlFunctions::hint>("glHint");
    f.required<&KGlFunctions::depthMask>("glDepthMask");
    f.required<&KGlFunctions::frontFace>("glFrontFace");
    f.required<&KGlFunctions::lightModelfv>("glLightModelfv");
    f.required<&KGlFunctions::lightfv>("glLightfv");
    f.required<&KGlFunctions::lightf>("glLightf");
    f.required<&KGlFunctions::materialfv>("glMaterialfv");
    f.required<&KGlFunctions::color4f>("glColor4f");
    f.required<&KGlFunctions::enableClientState>("glEnableClientState");
    f.required<&KGlFunctions::disableClientState>("glDisableClientState");
    f.required<&KGlFunctions::vertexPointer>("glVertexPointer");
    f.required<&KGlFunctions::texCoordPointer>("glTexCoordPointer");
    f.required<&KGlFunctions::colorPointer>("glColorPointer");
    f.required<&KGlFunctions::normalPointer>("glNormalPointer");
    f.required<&KGlFunctions::drawArrays>("glDrawArrays");
    f.required<&KGlFunctions::genTextures>("glGenTextures");
    f.required<&KGlFunctions::deleteTextures>("glDeleteTextures");
    f.required<&KGlFunctions::bindTexture>("glBindTexture");
    f.required<&KGlFunctions::texImage2D>("glTexImage2D");
    f.required<&KGlFunctions::texSubImage2D>("glTexSubImage2D");
    f.required<&KGlFunctions::texParameteri>("glTexParameteri");
    f.required<&KGlFunctions::texEnvi>("glTexEnvi");
    f.required<&KGlFunctions::pixelStorei>("glPixelStorei");
    f.required<&KGlFunctions::readBuffer>("glReadBuffer");
    f.required<&KGlFunctions::readPixels>("glReadPixels");
    f.required<&KGlFunctions::flush>("glFlush");
    f.required<&KGlFunctions::finish>("glFinish");
}

// A miss here never makes load fail; it only leaves a null entry. The names are resolved one by
// one, so entries of one group may come from the core and EXT spellings in a mixture.
void findExtensions(Finder& f) {
    f.optional<&KGlFunctions::multiDrawArrays>("glMultiDrawArrays", "glMultiDrawArraysEXT");
    f.optional<&KGlFunctions::multiTexCoord2fARB>("glMultiTexCoord2fARB");
    f.optional<&KGlFunctions::activeTextureARB>("glActiveTextureARB");
    f.optional<&KGlFunctions::clientActiveTextureARB>("glClientActiveTextureARB");
    f.optional<&KGlFunctions::genBuffersARB>("glGenBuffersARB");
    f.optional<&KGlFunctions::bindBufferARB>("glBindBufferARB");
    f.optional<&KGlFunctions::bufferDataARB>("glBufferDataARB");
    f.optional<&KGlFunctions::deleteBuffersARB>("glDeleteBuffersARB");
    f.optional<&KGlFunctions::programStringARB>("glProgramStringARB");
    f.optional<&KGlFunctions::bindProgramARB>("glBindProgramARB");
    f.optional<&KGlFunctions::genProgramsARB>("glGenProgramsARB");
    f.optional<&KGlFunctions::deleteProgramsARB>("glDeleteProgramsARB");
    f.optional<&KGlFunctions::programLocalParameter4fARB>("glProgramLocalParameter4fARB");
    f.optional<&KGlFunctions::genFramebuffers>("glGenFramebuffers", "glGenFramebuffersEXT");
    f.optional<&KGlFunctions::deleteFramebuffers>("glDeleteFramebuffers", "glDeleteFramebuffersEXT");
    f.optional<&KGlFunctions::bindFramebuffer>("glBindFramebuffer", "glBindFramebufferEXT");
    f.optional<&KGlFunctions::framebufferTexture2D>("glFramebufferTexture2D", "glFramebufferTexture2DEXT");
    f.optional<&KGlFunctions::checkFramebufferStatus>("glCheckFramebufferStatus", "glCheckFramebufferStatusEXT");
    f.optional<&KGlFunctions::genRenderbuffers>("glGenRenderbuffers", "glGenRenderbuffersEXT");
    f.optional<&KGlFunctions::deleteRenderbuffers>("glDeleteRenderbuffers", "glDeleteRenderbuffersEXT");
    f.optional<&KGlFunctions::bindRenderbuffer>("glBindRenderbuffer", "glBindRenderbufferEXT");
    f.optional<&KGlFunctions::renderbufferStorage>("glRenderbufferStorage", "glRenderbufferStorageEXT");
    f.optional<&KGlFunctions::framebufferRenderbuffer>("glFramebufferRenderbuffer", "glFramebufferRenderbufferEXT");
    f.optional<&KGlFunctions::blitFramebuffer>("glBlitFramebuffer", "glBlitFramebufferEXT");
}

}  // namespace

// True only when all ten functions for framebuffers and renderbuffers are there, since a partial
// set cannot build a target. blitFramebuffer is left out, so it needs its own null test.
bool KGlFunctions::hasFramebuffers() const {
    return genFramebuffers != nullptr && deleteFramebuffers != nullptr && bindFramebuffer != nullptr &&
           framebufferTexture2D != nullptr && checkFramebufferStatus != nullptr && genRenderbuffers != nullptr &&
           deleteRenderbuffers != nullptr && bindRenderbuffer != nullptr && renderbufferStorage != nullptr &&
           framebufferRenderbuffer != nullptr;
}

// Makes the four buffer entries of this table look absent to callers that test for null. Called on
// the table from get, it leaves the driver's addresses alone, and the next successful load brings
// the entries back.
void KGlFunctions::forgetVertexBuffers() {
    genBuffersARB = nullptr;
    bindBufferARB = nullptr;
    bufferDataARB = nullptr;
    deleteBuffersARB = nullptr;
}

// The reference stays valid across loads, because load assigns into the same object. Before the
// first successful load its entries are null.
KGlFunctions& KGlFunctions::get() {
    return table;
}

// Null switches the hook off, and a new hook replaces the old one.
void KGlFunctions::setBeforeCall(void (*hook)()) {
    beforeCall = hook;
}

// A context should be current, because on some platforms the lookup depends on it. The missing
// argument is written only on failure, so its content means nothing after true is returned.
bool KGlFunctions::load(std::string& missing) {
    Finder finder(platform::WindowSystem::current());
    findCore(finder);
    if (!finder.missing.empty()) {
        missing = finder.missing;
        // Leaves before either shared table is touched, so a failed load keeps the entries of an
        // earlier successful one.
        return false;
    }
    findExtensions(finder);
    // Both tables are replaced together, since a forwarder calls the driver entry of the same
    // member and would reach a null or outdated address if only one changed.
    driver = finder.found;
    table = finder.forwarders;
    return true;
}
