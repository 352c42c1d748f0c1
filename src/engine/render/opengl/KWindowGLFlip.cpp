/*
 * Presents finished frames, switches between windowed and full screen, and reads the back buffer
 * for screenshots. A flip completes the frame in finishFrame, draws what the state cache still
 * holds and swaps the buffers before finishFlip runs. toggleFullScreen keeps the window and its
 * context, so only sizes, viewport and cached state are set up again. saveBackBuffer turns the
 * bytes from readViewport into 32-bit pixels, then resamples, encodes and writes them. The drawing
 * and reading here expect this window's context to be current.
 */
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KEngineInput.h"
#include "engine/core/KEngineLog.h"
#include "engine/core/KImageBufferHolder.h"
#include "engine/core/image/KImagePixels.h"
#include "engine/render/opengl/KGlFunctions.h"
#include "engine/render/opengl/KGlStateCache.h"
#include "engine/render/opengl/KGraphicGL.h"
#include "engine/render/opengl/KWindowGL.h"
#include "platform/system/FileReplace.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"

namespace {

constexpr int32_t kScreenshotQuality = 94;

void clearToBlack() {
    const KGlFunctions& gl = KGlFunctions::get();
    gl.clearColor(0, 0, 0, 0);
    gl.clear(GL_COLOR_BUFFER_BIT);
}

// Game file names may use '\' as a separator; an older file survives a failed write.
bool writeWholeFile(const char* fileName, const uint8_t* bytes, size_t size) {
    if (fileName == nullptr || fileName[0] == '\0') {
        return false;
    }
    std::string target(fileName);
    // Only the separators change: "shots\a.png" becomes "shots/a.png".
    for (char& c : target) {
        if (c == '\\') {
            c = '/';
        }
    }
    return platform::replaceFile(target, bytes, size);
}

}  // namespace

void KWindowGL::finishFrame() {
    updateCursorClip();
    // Clip and view are reset before the overlays, so the game's own clip or camera cannot cut or
    // shift them. The cursor is drawn before the bars, and the dimming comes last and lies over
    // both.
    endClipRect();
    drawBuiltInCursor();
    set2DView(0, 0, 0, 1, false);
    drawBars();
    if (const std::optional<Dimming> dimming = getDimming()) {
        KGraphicGL::fillRect(dimming->rect.x1, dimming->rect.y1, dimming->rect.x2, dimming->rect.y2, 0, 0, 0,
                             dimming->alpha);
    }
}

void KWindowGL::drawBars() {
    const std::optional<BarGeometry> bars = getBarGeometry();
    if (!bars) {
        return;
    }
    for (const KFlipRect& strip : bars->gameStrips) {
        KGraphicGL::fillRect(strip.x1, strip.y1, strip.x2, strip.y2, 0, 0, 0, 1);
    }
    if (!bars->screenBars) {
        return;
    }
    // The whole screen, in screen pixels with y downwards from its top.
    const KGlFunctions& gl = KGlFunctions::get();
    KGlStateCache& cache = KGlStateCache::get();
    pixelTransform = false;
    updatePixelView();
    gl.viewport(0, 0, screenWidth, screenHeight);
    // The screen strips lie outside the picture's viewport, where the scissor would cut them away.
    setScissorTest(false);
    gl.matrixMode(GL_PROJECTION);
    gl.loadIdentity();
    gl.ortho(0, screenWidth, 0, screenHeight, -100, 100);
    gl.matrixMode(GL_MODELVIEW);
    gl.loadIdentity();
    const float extent = cache.getVerticalExtent();
    // The extent has to match the height just given to ortho, so it changes from game height to
    // screen height for these strips and is restored after them.
    cache.setVerticalExtent(static_cast<float>(screenHeight));
    for (const KFlipRect& strip : bars->screenStrips) {
        KGraphicGL::fillRect(strip.x1, strip.y1, strip.x2, strip.y2, 0, 0, 0, 1);
    }
    cache.setVerticalExtent(extent);
    // Puts back what the strips needed changed: viewport, scissor around the picture, and the 2D
    // view. The dimming that follows in finishFrame relies on this.
    gl.viewport(viewportX, viewportY, viewportWidth, viewportHeight);
    gl.scissor(viewportX, viewportY, viewportWidth, viewportHeight);
    setScissorTest(true);
    setDefault2DView();
}

void KWindowGL::flipBackBuffer(bool waitWhileInactiveAsked) {
    if (context != nullptr) {
        finishFrame();
        // Quads held back must reach the back buffer before the swap, or they would turn up in the
        // next frame.
        KGlStateCache::get().drawQueuedQuads();
        platform::WindowSystem::current().swapGlBuffers(windowHandle);
        KGraphicGL::endFrame();
    }
    // Runs without a context too, so a window that is not open still goes through the end of a
    // flip.
    finishFlip(waitWhileInactiveAsked);
}

bool KWindowGL::toggleFullScreen(bool full) {
    if (full == fullScreen) {
        return true;
    }
    platform::WindowSystem& system = platform::WindowSystem::current();
    if (!system.isWindow(windowHandle) || context == nullptr) {
        return false;
    }
    const KGlFunctions& gl = KGlFunctions::get();
    // The viewport changes; the view is set again before rectangles count as whole pixels.
    pixelTransform = false;
    updatePixelView();
    // Remembered in game coordinates and set again below, once the new size and cursor clip are in
    // force.
    const int32_t mouseX = KEngineInput::getMouseX();
    const int32_t mouseY = KEngineInput::getMouseY();
    system.clipCursor(nullptr);
    fullScreen = full;
    bool result = true;
    platform::DisplayMode current;
    system.enumDisplaySettings(platform::ENUM_CURRENT_SETTINGS, current);
    if (full) {
        applyFit();
        depth = current.bitsPerPixel;
        refreshRate = current.frequency;
        KEngineLog::log("OpenGL: toggling display mode to fullscreen");
        const platform::DisplayMode mode{screenWidth, screenHeight, depth, 0};
        if (system.changeDisplaySettings(&mode, platform::CDS_FULLSCREEN) != platform::DISP_CHANGE_SUCCESSFUL) {
            KEngineLog::log("OpenGL: failed to switch to fullscreen, continuing in windowed mode");
            // A refused mode returns the fields to windowed values but does not leave early: the
            // shared steps below still run, and the caller gets false.
            fullScreen = false;
            useGameSize();
            result = false;
        } else {
            KEngineLog::log("OpenGL: toggled to fullscreen mode, %dx%dx%d", screenWidth, screenHeight, depth);
            showFullScreenWindow();
            gl.viewport(viewportX, viewportY, viewportWidth, viewportHeight);
        }
    } else {
        KEngineLog::log("OpenGL: toggling to windowed mode");
        system.changeDisplaySettings(nullptr, 0);
        useGameSize();
        // Read again because the first reading described the full-screen mode that has just been
        // left.
        system.enumDisplaySettings(platform::ENUM_CURRENT_SETTINGS, current);
        depth = current.bitsPerPixel;
        showFramedWindow();
        gl.viewport(0, 0, gameWidth, gameHeight);
    }

    viewWidth = gameWidth;
    viewHeight = gameHeight;
    renderTargetView = false;
    bindPictures();
    attachEngineState();
    updateCursorClip();
    KEngineInput::setMousePosition(mouseX, mouseY);
    clipActive = false;
    // A clear obeys the scissor, so it is switched off first to let black reach the area outside
    // the picture.
    setScissorTest(false);
    clearToBlack();
    // Shows one black frame; the clear after it then blackens the buffer that the next frame is
    // drawn into.
    flipBackBuffer(true);
    clearToBlack();
    if (scaled) {
        // A scaled picture fills only part of the surface, so drawing is confined to its viewport
        // again.
        gl.scissor(viewportX, viewportY, viewportWidth, viewportHeight);
        setScissorTest(true);
    }
    if (cursorOverFrame) {
        KEngineInput::hideHiddenCursorAgain();
        cursorOverFrame = false;
    }
    applySwapInterval();
    resetFrameTiming();
    pumpMessages();
    return result;
}

std::vector<uint8_t> KWindowGL::readViewport(int32_t& width, int32_t& height) {
    width = 0;
    height = 0;
    if (context == nullptr || viewportWidth <= 0 || viewportHeight <= 0) {
        return {};
    }
    const KGlFunctions& gl = KGlFunctions::get();
    // Three bytes per pixel without padding. A viewport 3 wide and 2 high has rows of 9 bytes and
    // needs 18; the default alignment of 4 would pad rows to 12 and write past the end.
    const size_t rowBytes = static_cast<size_t>(viewportWidth) * 3;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(viewportHeight));
    // Rows of any width come tightly packed, as the buffer is sized.
    gl.pixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.readBuffer(GL_BACK);
    gl.readPixels(viewportX, viewportY, viewportWidth, viewportHeight, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int32_t y = 0; y < viewportHeight; ++y) {
        // OpenGL delivers the bottom row first, so rows are copied in reverse. With a height of 2
        // and 9-byte rows, y = 0 reads from byte 9 and y = 1 from byte 0.
        const size_t from = static_cast<size_t>(viewportHeight - 1 - y) * rowBytes;
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(from), rowBytes,
                    topDown.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * rowBytes));
    }
    width = viewportWidth;
    height = viewportHeight;
    return topDown;
}

bool KWindowGL::saveBackBuffer(const char* fileName, int32_t imageType, int32_t width, int32_t height) {
    // A width or height of 0 stands for the game's own, each on its own.
    const int32_t wantedWidth = width == 0 ? gameWidth : width;
    const int32_t wantedHeight = height == 0 ? gameHeight : height;
    // A size no picture can have would otherwise be saved at the viewport's size.
    if (wantedWidth <= 0 || wantedHeight <= 0 || imagePixelCount(wantedWidth, wantedHeight) < 0) {
        KEngineLog::log("OpenGL: cannot save the back buffer at %d x %d", wantedWidth, wantedHeight);
        return false;
    }
    int32_t readWidth = 0;
    int32_t readHeight = 0;
    const std::vector<uint8_t> rgb = readViewport(readWidth, readHeight);
    if (rgb.empty()) {
        return false;
    }
    const size_t count = static_cast<size_t>(readWidth) * static_cast<size_t>(readHeight);
    KImageBufferHolder holder;
    holder.image.set(readWidth, readHeight, false, new uint32_t[count]);
    for (size_t i = 0; i < count; ++i) {
        // Red goes to the lowest byte and alpha is made opaque: the bytes 0x10, 0x20, 0x30 become
        // 0xFF302010.
        holder.image.pixels[i] =
                uint32_t{rgb[i * 3]} | uint32_t{rgb[i * 3 + 1]} << 8 | uint32_t{rgb[i * 3 + 2]} << 16 | 0xFF000000u;
    }
    holder.image.resample(wantedWidth, wantedHeight);
    // The result of resample is judged by the size the image has afterwards; any other size than
    // the one asked for fails the save.
    if (holder.image.width != wantedWidth || holder.image.height != wantedHeight) {
        return false;
    }
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    if (!holder.image.encode(imageType, bytes, size, kScreenshotQuality)) {
        KEngineLog::log("OpenGL: failed to encode image in format %d for saveBackBuffer", imageType);
        return false;
    }
    // Takes over the encoder's buffer, so it is freed after the write whether that succeeds or
    // not.
    const std::unique_ptr<uint8_t[]> encoded(bytes);
    return writeWholeFile(fileName, encoded.get(), size);
}
