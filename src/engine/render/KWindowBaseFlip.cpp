/*
 * Fits the game picture to a full-screen desktop, maps the mouse to match, and does the work that
 * closes a frame. fitFullScreen computes the geometry, fitIntoDesktop adds the logging and useFit
 * stores the result in the viewport and mode fields, which updateCursorClip and getBarGeometry
 * read later. finishFlip sets the order of the closing steps: messages, the optional wait in the
 * background, the frame rate cap, the frame time record and a pending return to full screen. The
 * timing steps share previousFlip, where -1 means there is no earlier flip to measure from, and
 * the cap must read it before recordFrameTime overwrites it.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/KEngineInput.h"
#include "engine/core/KEngineLog.h"
#include "engine/core/KEngineSystem.h"
#include "engine/render/KWindowBase.h"
#include "platform/system/Clock.h"
#include "platform/window/WindowSystem.h"

using platform::WindowSystem;

namespace {

// Upper limit, in milliseconds, for one recorded frame time, so that a single long stall cannot
// swamp the mean.
constexpr int32_t kLongestFrame = 2000;

// Milliseconds from one clock reading to a later one, across the clock's 32-bit wrap.
int32_t elapsedSince(int32_t now, int32_t before) {
    // Unsigned subtraction wraps by definition where signed subtraction would overflow. With
    // before = 2147483646 and now = -2147483646 the clock has wrapped, and the result is 4.
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(before));
}

// Converting a float outside the int32_t range is undefined in C++, so the target is clamped at
// both ends first.
int32_t truncateTarget(float value) {
    // Written as a negated comparison so that NaN, which compares false with everything, also
    // lands in this branch and becomes 0.
    if (!(value > -2147483648.0f)) {
        return std::isnan(value) ? 0 : std::numeric_limits<int32_t>::min();
    }
    // The literal rounds to 2147483648 as a float, so this catches every value that is too large
    // to convert.
    if (value >= 2147483647.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

}  // namespace

// Compares the two aspect ratios and scales the game by the side that limits it. A 1024 x 768 game
// on a 1280 x 800 desktop is limited by height: scale 800 / 768, viewport 1066 x 800, viewportX
// (1280 - 1066) / 2 = 107. On 1280 x 1024 it is limited by width: scale 1.25, viewport 1280 x 960,
// viewportY 32.
KFullScreenFit KWindowBase::fitFullScreen(int32_t gw, int32_t gh, int32_t dw, int32_t dh, bool scaling) {
    KFullScreenFit fit;
    fit.viewportWidth = gw;
    fit.viewportHeight = gh;
    fit.modeWidth = gw;
    fit.modeHeight = gh;
    if (!scaling) {
        return fit;
    }
    // Single precision throughout, as the correction has always been computed: on a 1280 x 800
    // desktop a 768-line game must come out exactly 800 lines high.
    const float game = static_cast<float>(gw) / static_cast<float>(gh);
    const float desktop = static_cast<float>(dw) / static_cast<float>(dh);
    // Equal ratios take this branch too: 1024 x 768 on 1600 x 1200 scales by 1.5625 with viewportX
    // 0, and sideBars is still set.
    if (game <= desktop && desktop < 2.0f) {
        const float scale = static_cast<float>(dh) / static_cast<float>(gh);
        fit.shape = KFullScreenFit::Shape::widescreen;
        fit.sideBars = true;
        fit.scaled = true;
        fit.scale = scale;
        fit.viewportWidth = static_cast<int32_t>(std::floor(scale * static_cast<float>(gw)));
        fit.viewportHeight = static_cast<int32_t>(std::floor(static_cast<float>(gh) * scale));
        fit.viewportX = (dw - fit.viewportWidth) / 2;
    } else if (desktop < game - 0.01f && desktop > 1.0f) {
        const float scale = static_cast<float>(dw) / static_cast<float>(gw);
        fit.shape = KFullScreenFit::Shape::narrow;
        fit.scaled = true;
        fit.scale = scale;
        fit.viewportWidth = static_cast<int32_t>(std::floor(static_cast<float>(gw) * scale));
        fit.viewportHeight = static_cast<int32_t>(std::floor(scale * static_cast<float>(gh)));
        fit.viewportY = (dh - fit.viewportHeight) / 2;
    } else {
        // Reached, for example, by a 4:3 game on a 2560 x 1080 desktop, whose ratio is above 2.
        // The game's own size stays both viewport and display mode.
        fit.shape = KFullScreenFit::Shape::standard;
        return fit;
    }
    // The desktop's own mode is kept for the two scaled shapes only; the early returns above leave
    // the game's size as the mode.
    fit.modeWidth = dw;
    fit.modeHeight = dh;
    return fit;
}

// Changes no member: the caller gets the fit back and useFit is what puts it into force. Scaling
// is asked for only when the window is full screen and the option is on.
KFullScreenFit KWindowBase::fitIntoDesktop(const char* area, int32_t desktopWidth, int32_t desktopHeight,
                                           bool logs) const {
    const KFullScreenFit fit =
            fitFullScreen(gameWidth, gameHeight, desktopWidth, desktopHeight, fullScreen && fullScreenScaling);
    if (!logs) {
        return fit;
    }
    switch (fit.shape) {
        case KFullScreenFit::Shape::unscaled:
            KEngineLog::log("%s: actual game window: %d x %d", area, gameWidth, gameHeight);
            break;
        case KFullScreenFit::Shape::widescreen:
        case KFullScreenFit::Shape::narrow:
            KEngineLog::log("%s: desktop dimensions are %dx%d: %s", area, desktopWidth, desktopHeight,
                            fit.shape == KFullScreenFit::Shape::widescreen ? "widescreen" : "narrow");
            KEngineLog::log("%s: enabling 4:3 aspect correction, actual game window resized to %dx%d", area,
                            fit.viewportWidth, fit.viewportHeight);
            break;
        case KFullScreenFit::Shape::standard:
            KEngineLog::log("%s: desktop dimensions are %dx%d: 4:3 screen", area, desktopWidth, desktopHeight);
            break;
    }
    return fit;
}

void KWindowBase::useFit(const KFullScreenFit& fit) {
    viewportX = fit.viewportX;
    viewportY = fit.viewportY;
    viewportWidth = fit.viewportWidth;
    viewportHeight = fit.viewportHeight;
    sideBars = fit.sideBars;
    scaled = fit.scaled;
    screenWidth = fit.modeWidth;
    screenHeight = fit.modeHeight;
}

// Viewport and mode both become the game's size, while the offsets and flags take the defaults of
// a fresh KFullScreenFit.
void KWindowBase::useGameSize() {
    KFullScreenFit fit;
    fit.viewportWidth = fit.modeWidth = gameWidth;
    fit.viewportHeight = fit.modeHeight = gameHeight;
    useFit(fit);
}

// Gives the input code the factors from client pixels to game pixels: a 1024-wide game in a
// 512-wide client area gets 2. An empty client area is skipped because its sides are the divisors.
void KWindowBase::mapMouseToClient() {
    if (fullScreen || clientWidth <= 0 || clientHeight <= 0) {
        return;
    }
    KEngineInput::setMouseMapping(0, 0, static_cast<float>(gameWidth) / static_cast<float>(clientWidth),
                                  static_cast<float>(gameHeight) / static_cast<float>(clientHeight));
}

void KWindowBase::clientResized() {
    mapMouseToClient();
}

void KWindowBase::updateCursorClip() {
    if (!fullScreen) {
        // The pointer stays where the player holds it: only the mapping follows the client area.
        mapMouseToClient();
        return;
    }
    // The viewport is used while the cursor is visible, or when the viewport is shorter than the
    // game. In the remaining cases the pointer moves over the plain game size with scale 1.
    const bool useViewport = scaled && (!KEngineInput::isCursorHidden() || viewportHeight < gameHeight);
    platform::Rect clip{0, 0, gameWidth - 1, gameHeight - 1};
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    float scale = 1.0f;
    if (useViewport) {
        // The last pixel inside is given on the right and bottom, hence the -1, as in the unscaled
        // rectangle above.
        clip = platform::Rect{viewportX, viewportY, viewportX + viewportWidth - 1, viewportY + viewportHeight - 1};
        offsetX = viewportX;
        offsetY = viewportY;
        // Factor from screen pixels back to game pixels: 768 / 800 = 0.96 for a 768-line game
        // shown 800 lines high.
        scale = static_cast<float>(gameHeight) / static_cast<float>(viewportHeight);
    }
    // Read under the old mapping and put back below once the new one is in force, so a change of
    // mapping does not move the pointer in game terms.
    const int32_t mouseX = KEngineInput::getMouseX();
    const int32_t mouseY = KEngineInput::getMouseY();
    const bool changed = KEngineInput::setMouseMapping(offsetX, offsetY, scale);
    WindowSystem::current().clipCursor(&clip);
    if (changed) {
        KEngineInput::setMousePosition(mouseX, mouseY);
    }
}

void KWindowBase::endClipRect() {
    if (clipActive) {
        setClipRect(false, 0, 0, 0, 0);
    }
}

void KWindowBase::drawBuiltInCursor() {
    if (builtInCursor && !cursorOverFrame && hasFocus()) {
        KEngineInput::drawCursor();
    }
}

std::optional<KWindowBase::BarGeometry> KWindowBase::getBarGeometry() const {
    if (!scaled) {
        return std::nullopt;
    }
    const auto w = static_cast<float>(gameWidth);
    const auto h = static_cast<float>(gameHeight);
    BarGeometry bars;
    // Strips in game coordinates over the right and bottom edges. They begin half a pixel inside
    // the picture and end two units past it.
    bars.gameStrips = {KFlipRect{w - 0.5f, -1, w + 2, h + 1}, KFlipRect{-1, h - 0.5f, w + 1, h + 2}};
    if (viewportX <= 0 && viewportY <= 0) {
        return bars;
    }
    bars.screenBars = true;
    const auto x = static_cast<float>(viewportX);
    const auto y = static_cast<float>(viewportY);
    const auto vw = static_cast<float>(viewportWidth);
    const auto vh = static_cast<float>(viewportHeight);
    // fitFullScreen sets at most one of the two offsets, so the bars are either left and right or
    // top and bottom. With viewportX 107 and viewportWidth 1066 the right bar runs from 1173 to
    // 1281, one past a 1280-wide screen.
    if (viewportX >= 1) {
        bars.screenStrips = {KFlipRect{-1, -1, x, vh + 1}, KFlipRect{x + vw, -1, vw + 2 * x + 1, vh + 1}};
    } else {
        bars.screenStrips = {KFlipRect{-1, -1, vw + 1, y}, KFlipRect{-1, y + vh, vw + 1, vh + 2 * y + 1}};
    }
    return bars;
}

std::optional<KWindowBase::Dimming> KWindowBase::getDimming() const {
    // Full brightness or more needs no dimming, and the negated test sends NaN the same way. A
    // brightness of 0.75 gives a dimming value of 0.25.
    if (!(brightness < 1.0f)) {
        return std::nullopt;
    }
    return Dimming{KFlipRect{-1, -1, static_cast<float>(gameWidth) + 1, static_cast<float>(gameHeight) + 1},
                   1.0f - brightness};
}

void KWindowBase::waitWhileInactive(bool wait) {
    if (!wait) {
        return;
    }
    // The request to skip is good for one wait and is used up here; a call with wait false leaves
    // it set.
    if (skipInactiveWait) {
        skipInactiveWait = false;
        return;
    }
    WindowSystem& system = WindowSystem::current();
    for (;;) {
        carryOutRaiseRequests();
        // Quitting also ends the wait: a window closed while in the background must not sleep on.
        if (!system.isWindow(windowHandle) || system.getForegroundWindow() == windowHandle || quit) {
            return;
        }
        platform::Message message;
        system.getMessage(message, nullptr);
        if (!system.translateAccelerator(windowHandle, accelerators, message)) {
            system.translateMessage(message);
            system.dispatchMessage(message);
        }
        // Timing starts over after each message, so that time spent in the background is not taken
        // for one long frame.
        resetFrameTiming();
    }
}

// Returns the clock reading it used, so that capFrameRate starts from the same moment.
int32_t KWindowBase::tickTouch() {
    const int32_t now = KEngineSystem::getMilliseconds();
    if (touchEmulation && eventCallback != nullptr) {
        KEngineInput::tickTouchRelease(elapsedSince(now, previousFlip), eventCallback);
    }
    return now;
}

// Sleeps until the frame has lasted its period and carries the part of a millisecond that
// whole-number sleeps cannot express. At rate 60 the period is 16.67: the first target is 16,
// leaving 0.67, and the next is 17. A rate of 0 or less means no cap.
int32_t KWindowBase::capFrameRate(int32_t now, int32_t rate) {
    if (rate <= 0 || previousFlip == -1) {
        return now;
    }
    const float period = 1000.0f / static_cast<float>(rate);
    const int32_t target = truncateTarget(carriedFraction + period);
    int32_t elapsed = 0;
    for (;;) {
        const int32_t since = elapsedSince(now, previousFlip);
        // A frame counts as at least 1 ms, even if the clock has not moved or has stepped back.
        elapsed = std::max(since, 1);
        if (elapsed >= target) {
            break;
        }
        // The rest of the period in one sleep: a millisecond at a time woke the thread some
        // sixteen times a frame, each wake costing the process CPU time while it waited.
        platform::sleepMilliseconds(target - std::max(since, 0));
        // Read again because a sleep may end early or late; the loop then sleeps for whatever
        // remains.
        now = KEngineSystem::getMilliseconds();
    }
    // A late frame leaves a negative carry: 40 ms against a period of 16.67 leaves -23.33, so the
    // following frames get shorter targets until the time is made up.
    carriedFraction = carriedFraction + period - static_cast<float>(elapsed);
    return now;
}

// Shifts the history by one with the newest time at the back. The mean covers only the
// frameTimeCount newest entries, so slots not yet filled do not pull it down.
void KWindowBase::recordFrameTime(int32_t now) {
    double frameTime = 0;
    if (previousFlip != -1) {
        // A clock that stepped back gives a negative difference, which is recorded as 0.
        frameTime = std::clamp(elapsedSince(now, previousFlip), 0, kLongestFrame);
    }
    previousFlip = now;
    for (size_t i = 0; i + 1 < frameTimes.size(); ++i) {
        frameTimes[i] = frameTimes[i + 1];
    }
    frameTimes.back() = frameTime;
    frameTimeCount = std::min(frameTimeCount + 1, frameHistoryLength);
    double sum = 0;
    for (int32_t i = 0; i < frameTimeCount; ++i) {
        sum += frameTimes[frameTimes.size() - 1 - static_cast<size_t>(i)];
    }
    meanFrameTime = sum / frameTimeCount;
}

void KWindowBase::returnToFullScreenIfPending() {
    if (pendingReturnToFullScreen) {
        // Cleared first: a switch that flips (and fails) must not come back here for ever.
        pendingReturnToFullScreen = false;
        toggleFullScreen(true);
    }
}

// tickTouch and capFrameRate both measure from the previous flip, so they must come before
// recordFrameTime moves it. The return to full screen is last because that switch may itself flip,
// and this frame's timing must be complete by then.
void KWindowBase::finishFlip(bool waitWhileInactiveAsked) {
    pumpMessages();
    waitWhileInactive(waitWhileInactiveAsked);
    const int32_t now = capFrameRate(tickTouch());
    recordFrameTime(now);
    returnToFullScreenIfPending();
}
