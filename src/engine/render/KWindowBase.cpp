/*
 * Keeps the state of the game window that the rendering back ends share, and turns requests on it
 * into calls to the window system. A back end registers the class, creates its window from
 * gameWindowCreation and attaches the engine's input. From then on pumpMessages dispatches queued
 * messages to windowProcedure, which finds this object through the window's user data. Framed
 * windows are sized from the viewport and full-screen ones from the screen size, and the client
 * size is recorded beside them. Setters such as setBrightness only store a value for a later flip.
 */
#include "engine/render/KWindowBase.h"

#include <algorithm>
#include <cstring>

#include "engine/core/KEngineInput.h"
#include "engine/core/KEngineReleaseHooks.h"
#include "engine/core/KEngineSystem.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"

using platform::WindowSystem;

namespace {

// Counted in bytes of the narrow text, which equals UTF-16 units after widening.
constexpr size_t kTitleLength = 255;
// There is no sizing border or maximize box. The same style must go to the window and to
// adjustWindowRect, or the client area would not come out at the viewport's size.
constexpr uint32_t kWindowedStyle = platform::WS_CAPTION | platform::WS_SYSMENU | platform::WS_MINIMIZEBOX;

}  // namespace

KWindowBase::KWindowBase() = default;

KWindowBase::~KWindowBase() {
    // A window the back end left behind must not lead its messages to this object any more.
    WindowSystem& system = WindowSystem::current();
    // The user data is compared before it is cleared, so a window that already belongs to another
    // object keeps its owner.
    if (system.isWindow(windowHandle) && system.getUserData(windowHandle) == static_cast<KWindowBase*>(this)) {
        system.setUserData(windowHandle, nullptr);
    }
    KEngineInput::detachWindow(this);
    if (KEngineSystem::getCurrentWindow() == this) {
        KEngineSystem::setCurrentWindow(nullptr);
    }
}

void KWindowBase::setFullScreenScaling(bool scale) {
    fullScreenScaling = scale;
}

void KWindowBase::setMinimumRequirements(int32_t textureSide, int32_t videoMemory, int32_t flags) {
    minTextureSide = textureSide;
    minVideoMemory = videoMemory;
    requirementFlags = flags;
}

int32_t KWindowBase::getDesktopWidth() {
    return WindowSystem::current().getSystemMetrics(platform::SM_CXSCREEN);
}

int32_t KWindowBase::getDesktopHeight() {
    return WindowSystem::current().getSystemMetrics(platform::SM_CYSCREEN);
}

int32_t KWindowBase::getDisplayFrequency() {
    // In full screen the stored rate of the display mode counts, 60 until it is changed. In a
    // window the desktop's current mode is asked.
    if (fullScreen) {
        return refreshRate;
    }
    platform::DisplayMode mode;
    WindowSystem::current().enumDisplaySettings(platform::ENUM_CURRENT_SETTINGS, mode);
    return mode.frequency;
}

double KWindowBase::getPresentRate() {
    return WindowSystem::current().getPresentRate(windowHandle);
}

bool KWindowBase::fitsOnDesktop(int32_t width, int32_t height) {
    platform::Rect rect{0, 0, width, height};
    // The rectangle grows by caption and borders, so the outer size is tested: a 1920 x 1080
    // client area does not fit a 1920 x 1080 desktop.
    WindowSystem::adjustWindowRect(rect, kWindowedStyle);
    return rect.width() <= getDesktopWidth() && rect.height() <= getDesktopHeight();
}

bool KWindowBase::isFullScreen() {
    return fullScreen;
}

platform::Rect KWindowBase::windowedRect() const {
    // Adjusting moves left and top below zero, so only the width and height are used afterwards.
    // An outer width of 806 on a 1920 desktop gives x = (1920 - 806) / 2 = 557. A window larger
    // than the desktop gets a negative origin.
    platform::Rect rect{0, 0, viewportWidth, viewportHeight};
    WindowSystem::adjustWindowRect(rect, kWindowedStyle);
    WindowSystem& system = WindowSystem::current();
    const int32_t x = (system.getSystemMetrics(platform::SM_CXSCREEN) - rect.width()) / 2;
    const int32_t y = (system.getSystemMetrics(platform::SM_CYSCREEN) - rect.height()) / 2;
    return platform::Rect{x, y, x + rect.width(), y + rect.height()};
}

platform::WindowCreation KWindowBase::gameWindowCreation(const std::u16string& className, const char* text,
                                                         platform::SurfaceKind surface) {
    title = widenTitle(text);
    // Recorded before the window exists, so that a WM_SIZE reporting this same size is not taken
    // for a resize by handleMessage.
    clientWidth = fullScreen ? screenWidth : viewportWidth;
    clientHeight = fullScreen ? screenHeight : viewportHeight;
    // A full-screen pop-up also starts with this rectangle; showFullScreenWindow later stretches
    // it over the screen.
    const platform::Rect rect = windowedRect();
    platform::WindowCreation creation;
    creation.className = className;
    creation.title = title;
    creation.style = fullScreen ? platform::WS_POPUP : kWindowedStyle;
    creation.x = rect.left;
    creation.y = rect.top;
    creation.width = rect.width();
    creation.height = rect.height();
    creation.surface = surface;
    return creation;
}

void KWindowBase::showFullScreenWindow() {
    WindowSystem& system = WindowSystem::current();
    system.setStyle(windowHandle, platform::WS_POPUP);
    // Set before setWindowPos, because that call can send WM_SIZE at once and handleMessage
    // compares the new size with these fields.
    clientWidth = screenWidth;
    clientHeight = screenHeight;
    // A changed style takes effect on the frame only with SWP_FRAMECHANGED.
    system.setWindowPos(windowHandle, 0, 0, screenWidth, screenHeight,
                        platform::SWP_SHOWWINDOW | platform::SWP_FRAMECHANGED);
}

void KWindowBase::showFramedWindow() {
    WindowSystem& system = WindowSystem::current();
    system.setStyle(windowHandle, platform::WS_VISIBLE | kWindowedStyle);
    const platform::Rect rect = windowedRect();
    // As in showFullScreenWindow, the expected client size must be in place before the window is
    // resized.
    clientWidth = viewportWidth;
    clientHeight = viewportHeight;
    system.setWindowPos(windowHandle, rect.left, rect.top, rect.width(), rect.height(),
                        platform::SWP_SHOWWINDOW | platform::SWP_FRAMECHANGED);
    system.setForegroundWindow(windowHandle);
    system.showWindow(windowHandle, platform::SW_SHOWNORMAL);
    system.setFocus(windowHandle);
}

std::u16string KWindowBase::widenTitle(const char* text) {
    std::u16string wide;
    if (text == nullptr) {
        return wide;
    }
    // The bounded search stops after 255 bytes, so a longer title is cut and a missing terminator
    // does not extend the read.
    const size_t length = strnlen(text, kTitleLength);
    wide.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        // Going through unsigned char prevents sign extension: byte 0xE9 becomes 0x00E9, not
        // 0xFFE9. Bytes are not decoded as UTF-8, so a multi-byte character turns into several
        // units.
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(text[i])));
    }
    return wide;
}

void KWindowBase::setTitle(const char* text) {
    WindowSystem& system = WindowSystem::current();
    // Without a window the text is dropped, not remembered; gameWindowCreation takes its own
    // title.
    if (!system.isWindow(windowHandle)) {
        return;
    }
    title = widenTitle(text);
    system.setWindowText(windowHandle, title);
}

void KWindowBase::setBrightness(float value) {
    brightness = value;
}

bool KWindowBase::isQuitRequested() {
    return quit;
}

void KWindowBase::setQuitRequested(bool value) {
    quit = value;
}

// Only asks for the end: the flag answers isQuitRequested, and the posted message wakes a loop
// that is blocked waiting for one. The window itself stays.
void KWindowBase::terminate() {
    setQuitRequested(true);
    WindowSystem::current().postQuitMessage(0);
}

bool KWindowBase::hasFocus() {
    // The foreground window can be null while activation changes, so without the first test a
    // missing window would count as focused.
    return windowHandle != nullptr && WindowSystem::current().getForegroundWindow() == windowHandle;
}

platform::WindowHandle KWindowBase::getWindowHandle() {
    return windowHandle;
}

bool KWindowBase::hasSideBars() {
    return sideBars;
}

void KWindowBase::minimize() {
    WindowSystem& system = WindowSystem::current();
    if (system.isWindow(windowHandle)) {
        system.showWindow(windowHandle, platform::SW_MINIMIZE);
    }
}

void KWindowBase::restore() {
    WindowSystem& system = WindowSystem::current();
    if (system.isWindow(windowHandle)) {
        system.showWindow(windowHandle, platform::SW_SHOWNORMAL);
    }
}

int32_t KWindowBase::getWidth() {
    return gameWidth;
}

int32_t KWindowBase::getHeight() {
    return gameHeight;
}

int32_t KWindowBase::getViewportWidth() {
    return viewportWidth;
}

int32_t KWindowBase::getViewportHeight() {
    return viewportHeight;
}

int32_t KWindowBase::getDepth() {
    return depth;
}

// Copies at most length - 1 characters and always terminates: a length of 5 takes four characters
// of a longer name, and a length of 1 gives an empty string. With a null buffer or a length below
// 1 nothing is written.
char* KWindowBase::getRendererName(char* buffer, int32_t length) {
    if (buffer == nullptr || length < 1) {
        return buffer;
    }
    const size_t count = std::min(rendererName.size(), static_cast<size_t>(length - 1));
    std::memcpy(buffer, rendererName.data(), count);
    buffer[count] = '\0';
    return buffer;
}

bool KWindowBase::getMaxTextureSize(int32_t& width, int32_t& height) {
    width = maxTextureWidth;
    height = maxTextureHeight;
    return true;
}

bool KWindowBase::hasNonSquareTextures() {
    return nonSquareTextures;
}

void KWindowBase::setMaxFrameRate(int32_t framesPerSecond) {
    maxFrameRate = framesPerSecond;
}

// The -1 marks that there is no previous flip, so a pause is not measured as one long frame. Old
// entries stay in frameTimes, but with a count of zero getFrameTime answers the default.
void KWindowBase::resetFrameTiming() {
    previousFlip = -1;
    frameTimeCount = 0;
    meanFrameTime = 0;
}

double KWindowBase::getFrameTime() {
    return frameTimeCount > 0 ? meanFrameTime : defaultFrameTime;
}

void KWindowBase::setClearColor(float r, float g, float b, float a) {
    clearColor = {r, g, b, a};
}

void KWindowBase::setDefault2DView() {
    set2DView(0, 0, 0, 1, false);
}

void KWindowBase::setMessageHook(KWindowMessageHook hook) {
    messageHook = hook;
}

void KWindowBase::setEventCallback(KEngineEventCallback callback) {
    eventCallback = callback;
}

void KWindowBase::setBuiltInCursor(bool enable) {
    builtInCursor = enable;
}

// Judged from messages, not coordinates: handleMessage sets cursorOverFrame on WM_NCMOUSEMOVE and
// clears it on a client-area move.
bool KWindowBase::isCursorInWindow() {
    return !cursorOverFrame && hasFocus();
}

bool KWindowBase::isTouchEmulation() {
    return touchEmulation;
}

void KWindowBase::setTouchEmulation(bool enable) {
    // The flag is held twice and must stay in step: deliver reads this one, the input code has its
    // own.
    touchEmulation = enable;
    KEngineInput::setTouchEmulation(enable);
}

void KWindowBase::suspendFullScreen() {
    // Returning early leaves the pending flag alone, so a game already in a window is not sent to
    // full screen by this call.
    if (!fullScreen) {
        return;
    }
    toggleFullScreen(false);
    pendingReturnToFullScreen = true;
}

void KWindowBase::carryOutRaiseRequests() {
    // Requests are left untaken by a probe or by a window that is not the current one.
    if (probe || KEngineSystem::getCurrentWindow() != this) {
        return;
    }
    WindowSystem& system = WindowSystem::current();
    if (KEngineSystem::takeRaiseRequests() > 0 && system.isWindow(windowHandle)) {
        system.raiseWindow(windowHandle);
    }
}

void KWindowBase::pumpMessages() {
    carryOutRaiseRequests();
    WindowSystem& system = WindowSystem::current();
    platform::Message message;
    // Tested again before each message, because the one just dispatched may have destroyed the
    // window.
    while (system.isWindow(windowHandle)) {
        if (!system.peekMessage(message, pumpWholeThread ? nullptr : windowHandle, platform::PM_REMOVE)) {
            break;
        }
        // A message consumed as an accelerator must not be dispatched as well, or Alt+Enter and
        // F10 would still arrive as keys.
        if (system.translateAccelerator(windowHandle, accelerators, message)) {
            continue;
        }
        system.translateMessage(message);
        system.dispatchMessage(message);
    }
}

bool KWindowBase::registerWindowClass(const std::u16string& className) {
    WindowSystem& system = WindowSystem::current();
    // Registering a name that is already taken fails, so the old class goes first. Windows refuses
    // to unregister a class while a window of it exists, so call this before creating one.
    if (system.isClassRegistered(className)) {
        system.unregisterClass(className);
    }
    return system.registerClass(platform::WindowClass{className, platform::CS_DBLCLKS, windowProcedure});
}

void KWindowBase::attachEngineState() {
    if (probe) {
        return;
    }
    KEngineInput::attachWindow(this);
    KEngineSystem::setCurrentWindow(this);
}

void KWindowBase::releaseEngineResources() {
    // The cursor clip belongs to the whole system, so it is lifted for a probe window too.
    WindowSystem::current().clipCursor(nullptr);
    if (probe) {
        return;
    }
    // The hooks run while this is still the input and current window; the registrations are
    // dropped only afterwards.
    KEngineReleaseHooks::runAll();
    KEngineInput::detachWindow(this);
    if (KEngineSystem::getCurrentWindow() == this) {
        KEngineSystem::setCurrentWindow(nullptr);
    }
}

void KWindowBase::createUnhandledAccelerators() {
    // The command number the accelerators give; no window procedure handles it.
    constexpr uint16_t unhandledCommand = 1024;
    const platform::AcceleratorEntry entries[] = {
            {platform::FVIRTKEY | platform::FNOINVERT | platform::FALT, platform::VK_RETURN, unhandledCommand},
            {platform::FVIRTKEY, platform::VK_F10, unhandledCommand}};
    // A repeated call would otherwise lose the handle of the earlier table.
    destroyAccelerators();
    accelerators = platform::WindowSystem::current().createAcceleratorTable(entries);
}

void KWindowBase::destroyAccelerators() {
    if (accelerators != nullptr) {
        platform::WindowSystem::current().destroyAcceleratorTable(accelerators);
        // Cleared so that a second call does nothing and the pump no longer uses the destroyed
        // table.
        accelerators = nullptr;
    }
}
