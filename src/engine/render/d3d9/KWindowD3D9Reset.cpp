/*
 * Takes the device through a reset and rebuilds what depends on it. Each reset follows one path:
 * fill in the presentation values, release the device's objects, call Reset, then set states,
 * viewport and view again and restore the objects. The mode switch adds a bounded wait for a
 * device that is not ready, and a way back to the former mode. deviceLost stays set from the
 * release until the device is usable, and a scene that was open is ended before the reset and
 * begun anew after it.
 */
#include <functional>

#include "engine/core/KEngineInput.h"
#include "engine/core/KEngineLog.h"
#include "engine/core/KEngineSystem.h"
#include "engine/render/d3d9/KBatchD3D9.h"
#include "engine/render/d3d9/KD3D9State.h"
#include "engine/render/d3d9/KGraphicD3D9.h"
#include "engine/render/d3d9/KPixelShaderD3D9.h"
#include "engine/render/d3d9/KWindowD3D9.h"
#include "platform/d3d/Device.h"
#include "platform/system/Clock.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"

// The device reset and the three operations that reset: the mode switch, the frame-rate setting
// (and the flip's recovery, in KWindowD3D9Flip.cpp).

namespace {

constexpr int32_t kRetryMilliseconds = 3;

// Subtracting unsigned keeps the difference right when the clock wraps: from 2147483647 to
// -2147483648 is 1 millisecond.
int32_t elapsedSinceLoss(int32_t startedAt) {
    return static_cast<int32_t>(static_cast<uint32_t>(KEngineSystem::getMilliseconds()) -
                                static_cast<uint32_t>(startedAt));
}

}  // namespace

void KWindowD3D9::releasePixelShaders() {
    KObjectListable::forEach<KPixelShaderD3D9>(KPixelShaderD3D9::list,
                                               [](KPixelShaderD3D9& shader) { shader.release(); });
}

void KWindowD3D9::releaseShaders() {
    releasePixelShaders();
}

void KWindowD3D9::restoreShaders() {
    // restorePixelShaders works on the current window's device, so this window has to be the
    // current one first.
    makeCurrent();
    restorePixelShaders();
}

void KWindowD3D9::restorePixelShaders() {
    KWindowD3D9* const window = getCurrent();
    if (window == nullptr || !window->device) {
        return;
    }
    KObjectListable::forEach<KPixelShaderD3D9>(KPixelShaderD3D9::list,
                                               [window](KPixelShaderD3D9& shader) { shader.restore(*window->device); });
}

// Paired with beginScene around a viewport change. Neither touches inScene, so the pair leaves the
// flag as it was and does nothing outside a scene.
void KWindowD3D9::endScene() {
    if (inScene && device) {
        device->EndScene();
    }
}

void KWindowD3D9::beginScene() {
    if (inScene && device) {
        device->BeginScene();
    }
}

void KWindowD3D9::setViewportTo(int32_t x, int32_t y, int32_t width, int32_t height) {
    const platform::d3d::Viewport viewport{static_cast<uint32_t>(x),
                                           static_cast<uint32_t>(y),
                                           static_cast<uint32_t>(width),
                                           static_cast<uint32_t>(height),
                                           0,
                                           1};
    device->SetViewport(&viewport);
}

void KWindowD3D9::setWindowViewport() {
    setViewportTo(viewportX, viewportY, viewportWidth, viewportHeight);
}

// Opens scenes of its own, so none may be open on entry. Clear fills just the current viewport,
// which is why finishReset sets the whole back buffer first.
void KWindowD3D9::presentClearedFrames(uint32_t color) {
    for (int32_t i = 0; i < 2; ++i) {
        device->BeginScene();
        device->Clear(0, nullptr, platform::d3d::clear::target, color, 1.0f, 0);
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
}

// Direct3D 9 refuses a Reset while a scene's resources in default memory are still held, so the
// scene is ended and the objects are let go here. The flag is raised first, so that work depending
// on it waits from this point on.
void KWindowD3D9::releaseForReset() {
    deviceLost = true;
    if (inScene) {
        device->EndScene();
        inScene = false;
    }
    releaseShaders();
    KBatchD3D9::releaseAllDeviceBuffers(d3d);
    KGraphicD3D9::releaseDeviceResources(d3d, false);
}

// The release for the flip's recovery, where the scene has already been ended and the flag set.
void KWindowD3D9::releaseDeviceObjects() {
    KGraphicD3D9::releaseDeviceResources(d3d, false);
    KBatchD3D9::releaseAllDeviceBuffers(d3d);
    releaseShaders();
}

// A reset puts the device's states, viewport and transforms back to their defaults, so they are
// all set again. The cleared frames come before the objects are restored, and the game's viewport
// returns only after them.
void KWindowD3D9::finishReset(uint32_t color) {
    setDefaultRenderStates();
    setViewportTo(0, 0, screenWidth, screenHeight);
    presentClearedFrames(color);
    setWindowViewport();
    set2DView(0, 0, 0, 1, false);
    restoreDeviceObjects();
}

void KWindowD3D9::restoreDeviceObjects() {
    KGraphicD3D9::restoreRenderTargets(d3d);
    KBatchD3D9::restoreAllDeviceBuffers(d3d);
    restoreShaders();
    KGraphicD3D9::attachDevice(this);
    attachBatches();
}

void KWindowD3D9::setMaxFrameRate(int32_t framesPerSecond) {
    // Read before the base class takes the new rate. Just a change of sign needs a reset: 60 to 30
    // returns below, while -1 to 60 goes on, because swap effect and interval change only with a
    // Reset.
    const bool wasSynchronised = maxFrameRate >= 0;
    KWindowBase::setMaxFrameRate(framesPerSecond);
    if (wasSynchronised == (framesPerSecond >= 0) || !device) {
        return;
    }
    presentation.swapEffect = swapEffect();
    presentation.presentationInterval = presentInterval();
    releaseForReset();
    platform::d3d::PresentParameters parameters = presentation;
    const platform::d3d::Result result = device->Reset(&parameters);
    if (platform::d3d::failed(result)) {
        d3d.log("Reset returned 0x%X for setMaxFrameRate, ERROR", resultCode(result));
    }
    // Cleared before the restore: a render target made again may flush and reload pictures, whose
    // loads wait while the flag is set.
    deviceLost = false;
    finishReset(0x00000000u);
    inScene = true;
    device->BeginScene();
}

// Tries at least once, then every few milliseconds until the attempt succeeds or resetPatience has
// passed since startedAt. Both waits of a mode switch pass the same start, so they share one
// patience instead of having one each. Only the first failure is logged.
bool KWindowD3D9::retryPatiently(int32_t startedAt, const char* callName,
                                 const std::function<platform::d3d::Result()>& attempt) {
    bool logged = false;
    for (;;) {
        const platform::d3d::Result result = attempt();
        if (platform::d3d::succeeded(result)) {
            return true;
        }
        if (!logged) {
            d3d.log("waiting for device in toggleFullScreen, %s returned 0x%X", callName, resultCode(result));
            logged = true;
        }
        if (elapsedSinceLoss(startedAt) >= resetPatience) {
            return false;
        }
        // Messages are handled between tries, since the device may come back only after the window
        // has dealt with its own.
        pumpMessages();
        platform::sleepMilliseconds(kRetryMilliseconds);
    }
}

bool KWindowD3D9::waitForResettableDevice(int32_t startedAt) {
    return retryPatiently(startedAt, "TestCooperativeLevel", [this] {
        const platform::d3d::Result result = device->TestCooperativeLevel();
        // deviceNotReset means that Reset may now be called, which is what this wait is for;
        // deviceLost means not yet.
        return result == platform::d3d::Result::deviceNotReset ? platform::d3d::Result::ok : result;
    });
}

bool KWindowD3D9::resetWithPatience(int32_t startedAt) {
    if (!applyDisplayMode()) {
        return false;
    }
    return retryPatiently(startedAt, "Reset", [this] {
        platform::d3d::PresentParameters parameters = presentation;
        return device->Reset(&parameters);
    });
}

// The result tells whether the window is in the mode asked for, so it is false even after a
// successful way back.
bool KWindowD3D9::toggleFullScreen(bool full) {
    if (full == fullScreen) {
        return true;
    }
    if (!device || !platform::WindowSystem::current().isWindow(windowHandle)) {
        return false;
    }
    if (switchMode(full)) {
        return true;
    }
    // The device did not take the new mode within the patience: back to the one it had.
    d3d.log("couldn't toggle display mode, going back to %s mode", full ? "windowed" : "fullscreen");
    switchMode(!full);
    return false;
}

// On false, deviceLost is left set and no scene is open. fullScreen changes at the start, because
// the sizes, swap effect and formats chosen below depend on the new mode.
bool KWindowD3D9::switchMode(bool full) {
    platform::WindowSystem& system = platform::WindowSystem::current();
    const int32_t startedAt = KEngineSystem::getMilliseconds();
    fullScreen = full;
    // Read under the old mapping and put back under the new one, so the mouse keeps its place in
    // the game.
    const int32_t mouseX = KEngineInput::getMouseX();
    const int32_t mouseY = KEngineInput::getMouseY();
    system.clipCursor(nullptr);
    if (full) {
        // The desktop's own mode has to be back before the screen is measured, or the fit would be
        // worked out for the changed mode.
        if (displayModeChanged) {
            system.changeDisplaySettings(nullptr, 0);
            displayModeChanged = false;
        }
        applyFit(computeFullScreenScaling(system.getSystemMetrics(platform::SM_CXSCREEN),
                                          system.getSystemMetrics(platform::SM_CYSCREEN)));
        platform::DisplayMode displayNow;
        system.enumDisplaySettings(platform::ENUM_CURRENT_SETTINGS, displayNow);
        refreshRate = displayNow.frequency;
    } else {
        useWindowedValues();
    }
    presentation.backBufferWidth = static_cast<uint32_t>(screenWidth);
    presentation.backBufferHeight = static_cast<uint32_t>(screenHeight);
    presentation.windowed = !full;
    presentation.swapEffect = swapEffect();
    presentation.presentationInterval = presentInterval();
    if (full) {
        chooseFullScreenFormat();
    } else {
        presentation.backBufferFormat = desktopFormat;
    }
    if (depthBuffer) {
        chooseDepthFormat();
    }

    releaseForReset();
    if (!waitForResettableDevice(startedAt)) {
        return false;
    }
    depth = KD3D9Formats::colorDepthOf(presentation.backBufferFormat);
    d3d.log("toggling display mode to %s, depth %d", full ? "fullscreen" : "windowed", depth);
    if (!resetWithPatience(startedAt)) {
        return false;
    }

    if (full) {
        d3d.log("toggled to fullscreen mode, %dx%d", screenWidth, screenHeight);
        showFullScreenWindow();
    } else {
        showFramedWindow();
    }
    // Any render target view ends here. finishReset builds the 2D view from these sizes, so they
    // are set before it.
    viewWidth = targetWidth = gameWidth;
    viewHeight = targetHeight = gameHeight;
    renderTargetView = false;
    deviceLost = false;
    finishReset(0x00000000u);
    if (!(fullScreen && scaled)) {
        // The factor is game pixels per viewport pixel: a game 600 high shown 1200 high gives 0.5.
        KEngineInput::setMouseMapping(viewportX, viewportY,
                                      static_cast<float>(gameHeight) / static_cast<float>(viewportHeight));
    }
    KEngineInput::setMousePosition(mouseX, mouseY);
    if (cursorOverFrame) {
        KEngineInput::hideHiddenCursorAgain();
        cursorOverFrame = false;
    }
    resetFrameTiming();
    pumpMessages();
    inScene = true;
    device->BeginScene();
    return true;
}
