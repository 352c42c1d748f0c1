/*
 * Plays the engine's window without opening one: a call is logged first, and only then changes a
 * field, runs a callback or returns an answer. Opening, toggling, title, quit and touch-emulation
 * calls write fields that later queries read, so a sequence of calls behaves consistently. Drawing
 * and view settings leave just their log entry, except the light, which is kept as well. The scope
 * at the end swaps the engine's current window and puts the earlier one back.
 */
#include "support/FakeWindow.h"

#include <cstring>
#include <vector>

#include "engine/core/KEngineSystem.h"
#include "engine/render/KMatrix.h"

namespace {

// Copies the elements into a vector of their own, so the argument handed to the log does not
// depend on the matrix staying unchanged.
std::vector<float> floatsOf(const KMatrix& matrix) {
    return std::vector<float>(matrix.m.begin(), matrix.m.end());
}

}  // namespace

void FakeWindow::setFullScreenScaling(bool scale) {
    calls.record("setFullScreenScaling", scale);
}

void FakeWindow::setMinimumRequirements(int32_t minTextureSide, int32_t minVideoMemory, int32_t flags) {
    calls.record("setMinimumRequirements", minTextureSide, minVideoMemory, flags);
}

int32_t FakeWindow::getDesktopWidth() {
    calls.record("getDesktopWidth");
    return desktopWidth;
}

int32_t FakeWindow::getDesktopHeight() {
    calls.record("getDesktopHeight");
    return desktopHeight;
}

int32_t FakeWindow::getDisplayFrequency() {
    calls.record("getDisplayFrequency");
    return displayFrequency;
}

double FakeWindow::getPresentRate() {
    calls.record("getPresentRate");
    // An empty std::function throws when called, so it is tested first; the integer frequency is
    // converted to double.
    return presentRate ? presentRate() : displayFrequency;
}

bool FakeWindow::fitsOnDesktop(int32_t w, int32_t h) {
    calls.record("fitsOnDesktop", w, h);
    // The limits are inclusive: on a 1280 by 1024 desktop a 1280 by 1024 window fits, and one 1281
    // wide does not.
    return w <= desktopWidth && h <= desktopHeight;
}

bool FakeWindow::openGameWindow(int32_t w, int32_t h, int32_t depth, bool windowed, const char* t, int32_t unused) {
    calls.record("openGameWindow", w, h, depth, windowed, t, unused);
    // A refused opening is still in the log, but size, mode and title keep their earlier values.
    if (!openResult) {
        return false;
    }
    width = w;
    height = h;
    fullScreen = !windowed;
    // A std::string must not be built from a null pointer, so a null title becomes an empty one.
    title = t != nullptr ? t : "";
    return true;
}

bool FakeWindow::toggleFullScreen(bool value) {
    calls.record("toggleFullScreen", value);
    // The mode is set to the given value rather than flipped, so asking for true twice stays full
    // screen. When the toggle is made to fail, the old mode remains.
    if (toggleResult) {
        fullScreen = value;
    }
    return toggleResult;
}

bool FakeWindow::isFullScreen() {
    calls.record("isFullScreen");
    return fullScreen;
}

void FakeWindow::setTitle(const char* t) {
    calls.record("setTitle", t);
    title = t != nullptr ? t : "";
}

void FakeWindow::setBrightness(float brightness) {
    calls.record("setBrightness", brightness);
}

void FakeWindow::reserved1(int32_t value) {
    calls.record("reserved1", value);
}

void FakeWindow::reserved2(int32_t value) {
    calls.record("reserved2", value);
}

bool FakeWindow::isQuitRequested() {
    calls.record("isQuitRequested");
    return quit;
}

void FakeWindow::setQuitRequested(bool value) {
    calls.record("setQuitRequested", value);
    quit = value;
}

void FakeWindow::terminate() {
    calls.record("terminate");
    // Shares the flag with setQuitRequested, so the next isQuitRequested answers true until
    // something sets it back to false.
    quit = true;
}

bool FakeWindow::hasFocus() {
    calls.record("hasFocus");
    return focus;
}

platform::WindowHandle FakeWindow::getWindowHandle() {
    calls.record("getWindowHandle");
    return nullptr;
}

bool FakeWindow::isAccelerated() {
    calls.record("isAccelerated");
    return true;
}

bool FakeWindow::hasSideBars() {
    calls.record("hasSideBars");
    return false;
}

void FakeWindow::minimize() {
    calls.record("minimize");
}

void FakeWindow::restore() {
    calls.record("restore");
}

int32_t FakeWindow::getWidth() {
    calls.record("getWidth");
    return width;
}

int32_t FakeWindow::getHeight() {
    calls.record("getHeight");
    return height;
}

int32_t FakeWindow::getViewportWidth() {
    calls.record("getViewportWidth");
    // The viewport has the window's own size, which agrees with hasSideBars answering false.
    return width;
}

int32_t FakeWindow::getViewportHeight() {
    calls.record("getViewportHeight");
    return height;
}

int32_t FakeWindow::getDepth() {
    calls.record("getDepth");
    // Constant, whatever depth openGameWindow was given.
    return 32;
}

int32_t FakeWindow::getTotalVideoMemory() {
    calls.record("getTotalVideoMemory");
    return -1;
}

int32_t FakeWindow::getAvailableVideoMemory() {
    calls.record("getAvailableVideoMemory");
    return 0;
}

char* FakeWindow::getRendererName(char* buffer, int32_t length) {
    calls.record("getRendererName", length);
    if (buffer != nullptr && length > 0) {
        // strncpy writes no terminator when the name is cut, so the last byte is set separately. A
        // length of 3 gives "fa", and a length of 1 gives an empty string. A null buffer or a
        // length below 1 is left untouched.
        std::strncpy(buffer, "fake", static_cast<size_t>(length - 1));
        buffer[length - 1] = '\0';
    }
    return buffer;
}

bool FakeWindow::getMaxTextureSize(int32_t& w, int32_t& h) {
    calls.record("getMaxTextureSize");
    w = 2048;
    h = 2048;
    return true;
}

bool FakeWindow::hasNonSquareTextures() {
    calls.record("hasNonSquareTextures");
    return true;
}

void FakeWindow::reserved3(int32_t value) {
    calls.record("reserved3", value);
}

void FakeWindow::setMaxFrameRate(int32_t framesPerSecond) {
    calls.record("setMaxFrameRate", framesPerSecond);
}

void FakeWindow::resetFrameTiming() {
    calls.record("resetFrameTiming");
}

double FakeWindow::getFrameTime() {
    calls.record("getFrameTime");
    // A fixed answer, which setMaxFrameRate and resetFrameTiming do not change.
    return 16.666666666666668;
}

void FakeWindow::setClearColor(float r, float g, float b, float a) {
    calls.record("setClearColor", r, g, b, a);
}

void FakeWindow::set2DView(float x, float y, float angle, float zoom, bool clear) {
    calls.record("set2DView", x, y, angle, zoom, clear);
}

void FakeWindow::setDefault2DView() {
    calls.record("setDefault2DView");
}

void FakeWindow::setWorldMatrix(const KMatrix& matrix) {
    calls.record("setWorldMatrix", floatsOf(matrix));
}

void FakeWindow::setClipRect(bool enable, float x1, float y1, float x2, float y2) {
    calls.record("setClipRect", enable, x1, y1, x2, y2);
}

void FakeWindow::enable3D(bool clearDepth, bool writeDepth, int32_t cullMode) {
    calls.record("enable3D", clearDepth, writeDepth, cullMode);
}

void FakeWindow::setMatrix(int32_t type, const KMatrix& matrix) {
    calls.record("setMatrix", type, floatsOf(matrix));
}

void FakeWindow::setAmbientLight(float r, float g, float b, float a) {
    calls.record("setAmbientLight", r, g, b, a);
}

void FakeWindow::setLight(int32_t index, const KLight* given) {
    calls.record("setLight", index, given != nullptr);
    // Keeps a copy, so the caller's light may go away afterwards; null clears the stored one. The
    // index is only logged: a light set at 0 and then another at 1 leaves the second.
    light = given != nullptr ? std::optional<KLight>(*given) : std::nullopt;
}

void FakeWindow::setMaterialColor(float r, float g, float b, float a) {
    calls.record("setMaterialColor", r, g, b, a);
}

void FakeWindow::disable3D() {
    calls.record("disable3D");
}

void FakeWindow::pumpMessages() {
    calls.record("pumpMessages");
    // Raised before the callback, so the first run of onPump already sees a count of 1. The
    // callback may change fields such as quit to end a loop that polls this window.
    ++pumpCount;
    if (onPump) {
        onPump();
    }
}

void FakeWindow::flipBackBuffer(bool waitWhileInactive) {
    calls.record("flipBackBuffer", waitWhileInactive);
    // Calls made inside the callback come after the flip in the log.
    if (onFlip) {
        onFlip();
    }
}

void FakeWindow::setMessageHook(KWindowMessageHook hook) {
    calls.record("setMessageHook", hook);
    messageHook = hook;
}

void FakeWindow::setEventCallback(KEngineEventCallback callback) {
    calls.record("setEventCallback", callback);
    eventCallback = callback;
}

void FakeWindow::setBuiltInCursor(bool enable) {
    calls.record("setBuiltInCursor", enable);
}

bool FakeWindow::isCursorInWindow() {
    calls.record("isCursorInWindow");
    // Follows the focus flag, so a test cannot set the cursor's presence apart from hasFocus.
    return focus;
}

bool FakeWindow::saveBackBuffer(const char* fileName, int32_t imageType, int32_t w, int32_t h) {
    calls.record("saveBackBuffer", fileName, imageType, w, h);
    return saveResult;
}

void FakeWindow::setPixelShader(KPixelShader* shader) {
    calls.record("setPixelShader", shader);
}

void FakeWindow::setPixelShaderConstant(int32_t reg, const float* value) {
    if (value != nullptr) {
        // Reads exactly four floats, so a non-null pointer must have at least that many behind it.
        calls.record("setPixelShaderConstant", reg, std::vector<float>(value, value + 4));
    } else {
        calls.record("setPixelShaderConstant", reg, nullptr);
    }
}

bool FakeWindow::isTouchEmulation() {
    calls.record("isTouchEmulation");
    return touchEmulation;
}

void FakeWindow::setTouchEmulation(bool enable) {
    calls.record("setTouchEmulation", enable);
    touchEmulation = enable;
}

void FakeWindow::suspendFullScreen() {
    calls.record("suspendFullScreen");
    ++suspendCount;
}

// The previous window is read in the initializer list, before the body replaces it. The scope does
// not own the given window, which must outlive it.
CurrentWindowScope::CurrentWindowScope(KWindow* window) : previous(KEngineSystem::getCurrentWindow()) {
    KEngineSystem::setCurrentWindow(window);
}

CurrentWindowScope::~CurrentWindowScope() {
    // Puts back what this scope found, so nested scopes must end in reverse order of their
    // creation.
    KEngineSystem::setCurrentWindow(previous);
}
