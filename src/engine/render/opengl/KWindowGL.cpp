/*
 * Opens, probes and tears down an OpenGL game window. open registers the class, settles size and
 * display mode, creates the window and its context, then asks the driver what it can do;
 * probeDriver turns the answers into capabilities, which checkRequirements and applySwapInterval
 * read. A failure once the class is registered goes through failOpen, and cleanUp undoes whatever
 * was set up by then. A window with probe set takes the same path but skips the log, the engine's
 * shared objects and the state cache's window pointer.
 */
#include "engine/render/opengl/KWindowGL.h"

#include <memory>

#include "engine/core/KEngineLog.h"
#include "engine/core/KEngineSystem.h"
#include "engine/render/opengl/KBatchGL.h"
#include "engine/render/opengl/KGlFunctions.h"
#include "engine/render/opengl/KGlStateCache.h"
#include "engine/render/opengl/KGraphicGL.h"
#include "engine/render/opengl/KPixelShaderGL.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"

namespace {

constexpr char16_t kProbeClassName[] = u"__zelka_opengl_acceltest_class_";
constexpr char kProbeTitle[] = "_corvane_opengl_acceleration";
constexpr size_t kRendererNameLength = 255;
constexpr int32_t kDepthBits = 16;
constexpr int32_t kGlRenderTargetTestSide = 256;

const char* glSupported(bool yes) {
    return yes ? "supported" : "NOT supported";
}

std::string glText(GLenum name) {
    // getString can return null, for instance with no current context. A std::string must not be
    // built from null, so that case becomes empty text.
    const GLubyte* const text = KGlFunctions::get().getString(name);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

}  // namespace

KWindowGL::KWindowGL(bool withDepthBuffer) : depthBuffer(withDepthBuffer) {
    projection.setIdentity();
    view.setIdentity();
}

KWindowGL::~KWindowGL() {
    cleanUp();
}

void KWindowGL::setMinimumRequirements(int32_t textureSide, int32_t /*videoMemory*/, int32_t flags) {
    // The limits are only stored here; checkRequirements applies them during the next open. The
    // video memory figure is ignored.
    minTextureSide = textureSide;
    requirementFlags = flags;
}

bool KWindowGL::isAccelerated() {
    if (!acceleratedKnown) {
        {
            // The inner block destroys the probe before makeContextCurrent runs below. The probe's
            // cleanUp leaves no context current, so the other order would leave this window
            // without one.
            auto tester = std::make_unique<KWindowGL>(false);
            // Set before opening, because open picks the class name by it and cleanUp must not
            // release the engine's resources for a probe.
            tester->probe = true;
            // The result is ignored: a probe that cannot open leaves its capabilities as
            // constructed, and that answer is kept too, so no second probe runs for this object.
            tester->openGameWindow(800, 600, -1, true, kProbeTitle, 0);
            accelerated = tester->capabilities.accelerated;
        }
        // The probe's context was current; drawing goes on in this window's.
        makeContextCurrent();
        acceleratedKnown = true;
    }
    return accelerated;
}

bool KWindowGL::makeContextCurrent() {
    // Blits held back belong to the context current now.
    KGlStateCache::get().drawQueuedQuads();
    return context != nullptr && platform::WindowSystem::current().makeGlContextCurrent(windowHandle, context);
}

bool KWindowGL::openGameWindow(int32_t width, int32_t height, int32_t requestedDepth, bool windowed, const char* text,
                               int32_t /*unused*/) {
    return open(width, height, requestedDepth, windowed, text);
}

bool KWindowGL::failOpen(const std::u16string& className) {
    // The window goes before its class is unregistered, since a class cannot be removed while a
    // window still uses it.
    cleanUp();
    platform::WindowSystem::current().unregisterClass(className);
    return false;
}

bool KWindowGL::open(int32_t width, int32_t height, int32_t requestedDepth, bool windowed, const char* text) {
    const std::u16string className = probe ? std::u16string(kProbeClassName) : KEngineSystem::getWindowClassName();
    // Opening an already open window closes the old one first, so the steps below start with no
    // window, context or changed display mode.
    cleanUp();
    if (!probe) {
        KEngineLog::log("OpenGL: creating %dx%d game window (%s mode)", width, height,
                        windowed ? "windowed" : "fullscreen");
    }
    platform::WindowSystem& system = platform::WindowSystem::current();
    if (!registerWindowClass(className)) {
        if (!probe) {
            KEngineLog::log("OpenGL: RegisterClassEx ERROR");
        }
        return false;
    }

    gameWidth = width;
    gameHeight = height;
    fullScreen = !windowed;
    useGameSize();
    platform::DisplayMode current;
    system.enumDisplaySettings(platform::ENUM_CURRENT_SETTINGS, current);
    // -1 takes the desktop's depth. On a 32-bit desktop a request of -1 gives 32, while a request
    // of 16 stays 16; the result serves both the display mode and the surface format.
    depth = requestedDepth == -1 ? current.bitsPerPixel : requestedDepth;
    refreshRate = current.frequency;
    applyFit();
    if (fullScreen) {
        const platform::DisplayMode mode{screenWidth, screenHeight, depth, 0};
        // A refused mode does not fail the open. fullScreen goes back to false, so that cleanUp
        // will not restore a mode that was never changed, and the size returns to the game's own.
        if (system.changeDisplaySettings(&mode, platform::CDS_FULLSCREEN) != platform::DISP_CHANGE_SUCCESSFUL) {
            if (!probe) {
                KEngineLog::log("OpenGL: failed to switch to fullscreen, continuing in windowed mode");
            }
            fullScreen = false;
            useGameSize();
        } else if (!probe) {
            KEngineLog::log("OpenGL: switched to fullscreen mode, %dx%dx%d", screenWidth, screenHeight, depth);
        }
    }

    createUnhandledAccelerators();
    platform::WindowCreation creation = gameWindowCreation(className, text, platform::SurfaceKind::openGL);
    creation.glFormat = platform::GlSurfaceFormat{depth, depthBuffer ? kDepthBits : 0};
    windowHandle = system.createWindow(creation);
    if (windowHandle == nullptr) {
        if (!probe) {
            KEngineLog::log("OpenGL: CreateWindowEx ERROR");
        }
        return failOpen(className);
    }
    if (!probe) {
        // Cast to the base class, so that the stored pointer has the one type it must be read back
        // as. A probe stores none.
        system.setUserData(windowHandle, static_cast<KWindowBase*>(this));
    }
    if (fullScreen) {
        system.setWindowPos(windowHandle, 0, 0, screenWidth, screenHeight,
                            platform::SWP_NOREDRAW | platform::SWP_NOZORDER);
    }
    if (!probe) {
        system.showWindow(windowHandle, platform::SW_SHOWNORMAL);
        system.setFocus(windowHandle);
    }
    if (!createContext()) {
        return failOpen(className);
    }
    viewWidth = gameWidth;
    viewHeight = gameHeight;
    renderTargetView = false;
    if (!probe) {
        // Needed before setDefaultState, whose flips already draw through the state cache and its
        // vertical extent.
        bindPictures();
        setDefaultState();
        KEngineLog::log("OpenGL: game window successfully created, actual size is %dx%d", viewportWidth,
                        viewportHeight);
    }
    // Runs for a probe as well, since isAccelerated takes its answer from the capabilities filled
    // in here.
    probeDriver();

    system.clipCursor(nullptr);
    if (!probe) {
        bindPictures();
        attachEngineState();
        updateCursorClip();
        // Comes after the context, the capabilities and the cache are in place, because the render
        // target test creates a real picture.
        if (!checkRequirements()) {
            return failOpen(className);
        }
        applySwapInterval();
    }
    resetFrameTiming();
    pumpMessages();
    return true;
}

// Creates the context, makes it current and loads the entry points, stopping at the first failure.
// A context that was created stays in the field, so that the caller's failOpen can delete it.
bool KWindowGL::createContext() {
    // Quads still queued belong to the context that is current now, so they are drawn before
    // another one replaces it.
    KGlStateCache::get().drawQueuedQuads();
    platform::WindowSystem& system = platform::WindowSystem::current();
    context = system.createGlContext(windowHandle);
    if (context == nullptr) {
        if (!probe) {
            KEngineLog::log("OpenGL: wglCreateContext ERROR");
        }
        return false;
    }
    if (!system.makeGlContextCurrent(windowHandle, context)) {
        if (!probe) {
            KEngineLog::log("OpenGL: wglMakeCurrent ERROR");
        }
        return false;
    }
    std::string missing;
    // Entry points are looked up only once the context is current, as the lookup depends on it.
    if (!KGlFunctions::load(missing)) {
        if (!probe) {
            KEngineLog::log("OpenGL: the driver has no entry point %s, ERROR", missing.c_str());
        }
        return false;
    }
    return true;
}

void KWindowGL::setDefaultState() {
    const KGlFunctions& gl = KGlFunctions::get();
    gl.shadeModel(GL_SMOOTH);
    gl.disable(GL_DEPTH_TEST);
    gl.disable(GL_CULL_FACE);
    gl.disable(GL_LIGHTING);
    gl.hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    setWindowProjection();
    // Two rounds blacken both buffers of a double-buffered surface: the first cleared buffer is
    // swapped to the front, the second round clears the other.
    for (int32_t i = 0; i < 2; ++i) {
        gl.clearColor(0, 0, 0, 0);
        gl.clear(GL_COLOR_BUFFER_BIT);
        flipBackBuffer(true);
    }
}

void KWindowGL::setWindowProjection() {
    const KGlFunctions& gl = KGlFunctions::get();
    pixelTransform = false;
    updatePixelView();
    gl.matrixMode(GL_PROJECTION);
    gl.loadIdentity();
    // One unit is one game pixel with y upwards, and the viewport does the scaling. A game of 800
    // x 600 in a viewport of 1600 x 1200 covers two screen pixels per unit each way.
    gl.ortho(0, gameWidth, 0, gameHeight, -100, 100);
    gl.matrixMode(GL_MODELVIEW);
    gl.loadIdentity();
    gl.viewport(viewportX, viewportY, viewportWidth, viewportHeight);
}

void KWindowGL::probeDriver() {
    KGlFunctions& gl = KGlFunctions::get();
    KGlDriverReport report;
    report.version = glText(GL_VERSION);
    report.vendor = glText(GL_VENDOR);
    report.renderer = glText(GL_RENDERER);
    report.extensions = glText(GL_EXTENSIONS);
    GLint maxTexture = 0;
    gl.getIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    report.maxTextureSize = maxTexture;
    // Setting the interval is itself the test: its success is what the report records.
    report.swapIntervalWorks = platform::WindowSystem::current().setGlSwapInterval(maxFrameRate >= 0 ? 1 : 0);
    report.multitextureEntries = gl.hasMultitexture();
    report.vertexBufferEntries = gl.hasVertexBuffers();
    report.fragmentProgramEntries = gl.hasFragmentPrograms();
    report.framebufferEntries = gl.hasFramebuffers();
    report.framebufferBlitEntry = gl.blitFramebuffer != nullptr;
    GLint alphaBits = 0;
    gl.getIntegerv(GL_ALPHA_BITS, &alphaBits);
    report.backBufferAlphaBits = alphaBits;
    capabilities = KGlCapabilities::classify(report);
    // Entry points may exist although classify ruled the feature out. Forgetting them keeps the
    // function table in step with the capabilities.
    if (!capabilities.vertexBuffers) {
        gl.forgetVertexBuffers();
    }
    rendererName = report.renderer.substr(0, kRendererNameLength);
    maxTextureWidth = capabilities.maxTextureSize;
    maxTextureHeight = capabilities.maxTextureSize;
    nonSquareTextures = capabilities.nonSquareTextures;
    if (!probe) {
        KEngineLog::log("OpenGL: system supports version %g", static_cast<double>(capabilities.version));
        KEngineLog::log("OpenGL: display adapter is '%s' '%s'", report.vendor.c_str(), report.renderer.c_str());
        if (capabilities.softwareRendering) {
            KEngineLog::log("OpenGL: driver seems to do software rendering");
        }
        KEngineLog::log("OpenGL: display adapter supports %dx%d textures", capabilities.maxTextureSize,
                        capabilities.maxTextureSize);
        logCapabilities();
    }
    // Without the extension this enum is invalid, and disabling it would leave an error behind for
    // a later getError to find.
    if (capabilities.pixelShaders) {
        gl.disable(GL_FRAGMENT_PROGRAM_ARB);
    }
    // The cache must agree with the state the context really has, here with no fragment program
    // enabled.
    KGlStateCache::get().setFragmentProgram(false);
    KGlStateCache::get().setDepthWrites(false);
}

void KWindowGL::logCapabilities() const {
    KEngineLog::log("OpenGL: non-square textures are %s", glSupported(capabilities.nonSquareTextures));
    KEngineLog::log("OpenGL: wait for vertical blank is %s", glSupported(capabilities.swapControl));
    KEngineLog::log("OpenGL: multitexturing is %s", glSupported(capabilities.multitexture));
    KEngineLog::log("OpenGL: clamp to edge is %s", glSupported(capabilities.clampToEdge != 0));
    KEngineLog::log("OpenGL: render targets are %s", glSupported(capabilities.renderTargets));
    KEngineLog::log("OpenGL: VBOs are %s", glSupported(capabilities.vertexBuffers));
    KEngineLog::log("OpenGL: pixel shaders are %s", glSupported(capabilities.pixelShaders));
}

bool KWindowGL::checkRequirements() {
    const int32_t largest = capabilities.maxTextureSize;
    // A reported size below 1 counts as unknown and passes. With 2048 required, a driver reporting
    // 1024 fails, while 2048 or 0 passes.
    if (largest >= 1 && largest < minTextureSide) {
        KEngineLog::log("OpenGL: minimum requirement of %dx%d textures not met, ERROR", minTextureSide, minTextureSide);
        return false;
    }
    // Bit 0 of the flags demands render targets; other bits are not looked at here.
    if ((requirementFlags & 1) != 0) {
        bool works = false;
        {
            // The inner block destroys the test picture while the context is still there, before a
            // failure can lead to cleanUp.
            KGraphicGL test;
            works = test.createRenderTarget(kGlRenderTargetTestSide, kGlRenderTargetTestSide, true, true, false);
        }
        if (!works) {
            KEngineLog::log("OpenGL: render target test failed");
            KEngineLog::log("OpenGL: GL extensions: %s", glText(GL_EXTENSIONS).c_str());
            KEngineLog::log("OpenGL: minimum requirement of render targets support not met, ERROR");
            return false;
        }
    }
    return true;
}

void KWindowGL::applySwapInterval() {
    // With no context nothing is set; a rate chosen before the window exists takes effect when
    // open calls this.
    if (capabilities.swapControl && context != nullptr) {
        platform::WindowSystem::current().setGlSwapInterval(maxFrameRate >= 0 ? 1 : 0);
    }
}

void KWindowGL::setMaxFrameRate(int32_t framesPerSecond) {
    // The base class goes first, because applySwapInterval reads the stored rate.
    KWindowBase::setMaxFrameRate(framesPerSecond);
    applySwapInterval();
}

void KWindowGL::applyFit() {
    platform::WindowSystem& system = platform::WindowSystem::current();
    useFit(fitIntoDesktop("OpenGL", system.getSystemMetrics(platform::SM_CXSCREEN),
                          system.getSystemMetrics(platform::SM_CYSCREEN), !probe));
}

void KWindowGL::bindPictures() {
    KGlStateCache& cache = KGlStateCache::get();
    cache.setWindow(this);
    // Must equal the height given to ortho in setWindowProjection, or pictures would be placed at
    // the wrong height.
    cache.setVerticalExtent(static_cast<float>(gameHeight));
    cache.reset();
}

// Frees the OpenGL objects of every listed batch, picture and pixel shader but not the C++
// objects, which can outlive the window. This window's context must be current, as the names mean
// nothing in another.
void KWindowGL::releasePictures() {
    KObjectListable::forEach<KBatchGL>(KBatchGL::list, [](KBatchGL& batch) { batch.releaseBuffer(); });
    KObjectListable::forEach<KGraphicGL>(KGraphicGL::list, [](KGraphicGL& picture) { picture.releaseTextures(); });
    KObjectListable::forEach<KPixelShaderGL>(KPixelShaderGL::list, [](KPixelShaderGL& shader) { shader.release(); });
}

// Can run at any stage of an open and with nothing open at all, since each part checks its own
// handle or flag. Resources go first, then the context, the display mode, the accelerators and the
// window.
void KWindowGL::cleanUp() {
    platform::WindowSystem& system = platform::WindowSystem::current();
    system.clipCursor(nullptr);
    KGlStateCache& cache = KGlStateCache::get();
    if (context != nullptr) {
        if (!probe) {
            // The shared objects and every picture and batch let go of what lives in the context
            // while it is still current.
            releaseEngineResources();
            // The cache names the window whose context holds the pictures. If that is another
            // window, its pictures must not be released from here.
            if (cache.getWindow() == this) {
                makeContextCurrent();
                releasePictures();
            }
        }
        // Last chance to draw queued quads, as the context is detached and deleted next.
        cache.drawQueuedQuads();
        if (cache.getWindow() == this) {
            cache.setWindow(nullptr);
        }
        system.makeGlContextCurrent(nullptr, nullptr);
        system.deleteGlContext(context);
        context = nullptr;
    } else if (!probe) {
        releaseEngineResources();
    }
    if (fullScreen && windowHandle != nullptr) {
        // A null mode brings back the desktop's own settings. fullScreen is true here only if the
        // switch was made, as a refused one resets it.
        system.changeDisplaySettings(nullptr, 0);
        if (!probe) {
            KEngineLog::log("OpenGL: switched back to windowed mode");
        }
    }
    fullScreen = false;
    destroyAccelerators();
    if (system.isWindow(windowHandle)) {
        system.destroyWindow(windowHandle);
        if (!probe) {
            KEngineLog::log("OpenGL: cleaned up");
        }
    }
    windowHandle = nullptr;
}
