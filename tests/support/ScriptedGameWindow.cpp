/*
 * Opens, switches and flips a platform window through WindowSystem, while the drawing calls only
 * land in the `calls` log. Opening and toggling both settle the display mode before they place the
 * window, and both end by attaching the engine state, clipping the cursor, restarting the frame
 * timing and pumping messages. A flip logs the bars and the dimming in drawing order, then
 * `present`, and hands over to the base's finishFlip. cleanUp undoes an opening and serves the
 * destructor, a reopening and a failed creation alike.
 */
#include "support/ScriptedGameWindow.h"

#include "engine/core/KEngineInput.h"
#include "engine/core/KEngineSystem.h"
#include "engine/render/KMatrix.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"

using namespace platform;

namespace {

constexpr uint32_t kWindowedStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr uint16_t kUnhandledCommand = 1024;

}  // namespace

ScriptedGameWindow::ScriptedGameWindow(bool direct3D9Messages) {
    // openGameWindow reads this flag too: when it is set, no accelerator table is made.
    systemKeysAsKeys = direct3D9Messages;
    pumpWholeThread = direct3D9Messages;
}

ScriptedGameWindow::~ScriptedGameWindow() {
    cleanUp();
}

// Also runs when nothing has been opened yet, so the accelerator table and the window are each
// tested before they are given up.
void ScriptedGameWindow::cleanUp() {
    releaseEngineResources();
    WindowSystem& system = WindowSystem::current();
    // A null mode with no flags ends the temporary mode that CDS_FULLSCREEN set.
    if (fullScreen) {
        system.changeDisplaySettings(nullptr, 0);
    }
    if (accelerators != nullptr) {
        system.destroyAcceleratorTable(accelerators);
        accelerators = nullptr;
    }
    // By now the display mode and the accelerators are already given back; just the window and its
    // handle stay.
    if (keepPlatformWindow) {
        return;
    }
    if (system.isWindow(windowHandle)) {
        system.destroyWindow(windowHandle);
    }
    windowHandle = nullptr;
}

// Works from the screen metrics of the moment, so it has to run before the mode change. Both
// callers build the new mode from screenWidth and screenHeight right afterwards, and reset the
// viewport, screen and bar fields if that mode is refused.
void ScriptedGameWindow::applyFit() {
    WindowSystem& system = WindowSystem::current();
    const KFullScreenFit fit = fitFullScreen(gameWidth, gameHeight, system.getSystemMetrics(SM_CXSCREEN),
                                             system.getSystemMetrics(SM_CYSCREEN), fullScreenScaling);
    useFit(fit);
}

// Centres the outer window, not the game area. If the frame turns 800x600 into 806x629 on a
// 1024x768 screen, the corner is (109, 69). A window larger than the screen gets a negative
// corner.
Rect ScriptedGameWindow::windowedRect() const {
    Rect rect{0, 0, gameWidth, gameHeight};
    WindowSystem::adjustWindowRect(rect, kWindowedStyle);
    WindowSystem& system = WindowSystem::current();
    const int32_t x = (system.getSystemMetrics(SM_CXSCREEN) - rect.width()) / 2;
    const int32_t y = (system.getSystemMetrics(SM_CYSCREEN) - rect.height()) / 2;
    return Rect{x, y, x + rect.width(), y + rect.height()};
}

bool ScriptedGameWindow::openGameWindow(int32_t width, int32_t height, int32_t requestedDepth, bool windowed,
                                        const char* text, int32_t /*unused*/) {
    cleanUp();
    const std::u16string className = KEngineSystem::getWindowClassName();
    if (!registerWindowClass(className)) {
        return false;
    }
    WindowSystem& system = WindowSystem::current();
    gameWidth = width;
    gameHeight = height;
    // The windowed layout, with game and screen pixels one to one; applyFit replaces it for full
    // screen.
    viewportX = viewportY = 0;
    viewportWidth = width;
    viewportHeight = height;
    sideBars = scaled = false;
    fullScreen = !windowed;
    screenWidth = width;
    screenHeight = height;
    DisplayMode current;
    system.enumDisplaySettings(ENUM_CURRENT_SETTINGS, current);
    // A requested depth of -1 takes over the depth of the current display mode.
    depth = requestedDepth == -1 ? current.bitsPerPixel : requestedDepth;
    refreshRate = current.frequency;
    if (fullScreen) {
        applyFit();
        const DisplayMode mode{screenWidth, screenHeight, depth, 0};
        // A refused mode does not fail the opening: the fields go back to the windowed layout and
        // the rest of the method opens a framed window.
        if (system.changeDisplaySettings(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) {
            fullScreen = false;
            viewportWidth = screenWidth = width;
            viewportHeight = screenHeight = height;
            viewportX = viewportY = 0;
            sideBars = scaled = false;
        }
    }
    if (!systemKeysAsKeys) {
        // Alt+Return and F10 share one command number.
        const AcceleratorEntry entries[] = {{FVIRTKEY | FNOINVERT | FALT, VK_RETURN, kUnhandledCommand},
                                            {FVIRTKEY, VK_F10, kUnhandledCommand}};
        accelerators = system.createAcceleratorTable(entries);
    }
    title = widenTitle(text);
    WindowCreation creation;
    creation.className = className;
    creation.title = title;
    creation.style = fullScreen ? WS_POPUP : kWindowedStyle;
    const Rect rect = fullScreen ? Rect{0, 0, screenWidth, screenHeight} : windowedRect();
    creation.x = rect.left;
    creation.y = rect.top;
    creation.width = rect.width();
    creation.height = rect.height();
    windowHandle = system.createWindow(creation);
    // cleanUp gives back the display mode and the accelerators; the class goes last, since a class
    // cannot be unregistered while a window of it exists.
    if (windowHandle == nullptr) {
        cleanUp();
        system.unregisterClass(className);
        return false;
    }
    // The handle carries the pointer as a KWindowBase*, so whoever reads the user data must cast
    // back to exactly that type.
    system.setUserData(windowHandle, static_cast<KWindowBase*>(this));
    system.showWindow(windowHandle, SW_SHOWNORMAL);
    system.setFocus(windowHandle);
    system.clipCursor(nullptr);
    attachEngineState();
    updateCursorClip();
    resetFrameTiming();
    pumpMessages();
    return true;
}

// Returns true when the mode already fits, and false when the display refuses full screen; the
// window then ends up windowed again.
bool ScriptedGameWindow::toggleFullScreen(bool full) {
    if (full == fullScreen) {
        return true;
    }
    WindowSystem& system = WindowSystem::current();
    // Read before the switch and set again after it, so that moving and resizing the window does
    // not shift the game's mouse position.
    const int32_t mouseX = KEngineInput::getMouseX();
    const int32_t mouseY = KEngineInput::getMouseY();
    system.clipCursor(nullptr);
    fullScreen = full;
    bool result = true;
    if (full) {
        applyFit();
        const DisplayMode mode{screenWidth, screenHeight, depth, 0};
        if (system.changeDisplaySettings(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL) {
            system.setStyle(windowHandle, WS_POPUP);
            // SWP_FRAMECHANGED makes the style set just before take effect on the frame.
            system.setWindowPos(windowHandle, 0, 0, screenWidth, screenHeight, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
        } else {
            fullScreen = false;
            result = false;
        }
    }
    // Tests the field, not the argument, so a refused switch to full screen passes through here as
    // well.
    if (!fullScreen) {
        // Must come before windowedRect, which would otherwise centre the window on the
        // full-screen mode's metrics.
        system.changeDisplaySettings(nullptr, 0);
        viewportX = viewportY = 0;
        viewportWidth = screenWidth = gameWidth;
        viewportHeight = screenHeight = gameHeight;
        sideBars = scaled = false;
        const Rect rect = windowedRect();
        system.setStyle(windowHandle, WS_VISIBLE | kWindowedStyle);
        system.setWindowPos(windowHandle, rect.left, rect.top, rect.width(), rect.height(),
                            SWP_SHOWWINDOW | SWP_FRAMECHANGED);
        system.setForegroundWindow(windowHandle);
        system.showWindow(windowHandle, SW_SHOWNORMAL);
        system.setFocus(windowHandle);
    }
    attachEngineState();
    updateCursorClip();
    KEngineInput::setMousePosition(mouseX, mouseY);
    if (cursorOverFrame) {
        KEngineInput::hideHiddenCursorAgain();
        cursorOverFrame = false;
    }
    resetFrameTiming();
    pumpMessages();
    return result;
}

void ScriptedGameWindow::set2DView(float x, float y, float angle, float zoom, bool clear) {
    // Ending the clip first means that a new view does not inherit the old one.
    endClipRect();
    calls.record("set2DView", x, y, angle, zoom, clear);
}

void ScriptedGameWindow::setWorldMatrix(const KMatrix& /*matrix*/) {
    calls.record("setWorldMatrix");
}

void ScriptedGameWindow::setClipRect(bool enable, float x1, float y1, float x2, float y2) {
    calls.record("setClipRect", enable, x1, y1, x2, y2);
    // Keeps the base's flag in step with the latest call.
    clipActive = enable;
}

void ScriptedGameWindow::enable3D(bool clearDepth, bool writeDepth, int32_t cullMode) {
    calls.record("enable3D", clearDepth, writeDepth, cullMode);
}

void ScriptedGameWindow::setMatrix(int32_t type, const KMatrix& /*matrix*/) {
    calls.record("setMatrix", type);
}

void ScriptedGameWindow::setAmbientLight(float r, float g, float b, float a) {
    calls.record("setAmbientLight", r, g, b, a);
}

void ScriptedGameWindow::setLight(int32_t index, const KLight* light) {
    // Logs just whether a light was given; its contents are not read.
    calls.record("setLight", index, light != nullptr);
}

void ScriptedGameWindow::setMaterialColor(float r, float g, float b, float a) {
    calls.record("setMaterialColor", r, g, b, a);
}

void ScriptedGameWindow::disable3D() {
    calls.record("disable3D");
}

void ScriptedGameWindow::flipBackBuffer(bool waitWhileInactiveAsked) {
    updateCursorClip();
    endClipRect();
    // Comes before the bars and the dimming, so these are drawn over the cursor.
    drawBuiltInCursor();
    // The game strips are in game coordinates, which need the view at the origin with zoom 1.
    set2DView(0, 0, 0, 1, false);
    if (const std::optional<BarGeometry> bars = getBarGeometry()) {
        for (const KFlipRect& strip : bars->gameStrips) {
            calls.record("fillRect", strip.x1, strip.y1, strip.x2, strip.y2, 0.0f, 0.0f, 0.0f, 1.0f);
        }
        if (bars->screenBars) {
            calls.record("screenView", screenWidth, screenHeight);
            for (const KFlipRect& strip : bars->screenStrips) {
                calls.record("fillRect", strip.x1, strip.y1, strip.x2, strip.y2, 0.0f, 0.0f, 0.0f, 1.0f);
            }
            // The screen strips were in screen coordinates; the dimming below needs the game's
            // view back.
            setDefault2DView();
        }
    }
    if (const std::optional<Dimming> dimming = getDimming()) {
        calls.record("fillRect", dimming->rect.x1, dimming->rect.y1, dimming->rect.x2, dimming->rect.y2, 0.0f, 0.0f,
                     0.0f, dimming->alpha);
    }
    calls.record("present");
    finishFlip(waitWhileInactiveAsked);
}

bool ScriptedGameWindow::saveBackBuffer(const char* fileName, int32_t imageType, int32_t width, int32_t height) {
    calls.record("saveBackBuffer", fileName, imageType, width, height);
    // Nothing is written, and the caller is told so.
    return false;
}

void ScriptedGameWindow::setPixelShader(KPixelShader* shader) {
    calls.record("setPixelShader", static_cast<const void*>(shader));
}

void ScriptedGameWindow::setPixelShaderConstant(int32_t reg, const float* /*value*/) {
    calls.record("setPixelShaderConstant", reg);
}
