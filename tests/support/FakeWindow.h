#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/render/KLight.h"
#include "engine/render/KWindow.h"
#include "support/CallLog.h"

// A window with no device. Every call, queries included, is recorded in `calls` with its
// arguments (a matrix as its 16 floats, a light as whether it was given); the queries answer from
// the fields below, which tests may set. It keeps the hook and callback it is given, so a test can
// send engine events through `eventCallback`. Installing it as the engine's current window is the
// caller's choice (CurrentWindowScope).
class FakeWindow : public KWindow {
public:
    CallLog calls{"window"};

    int32_t pumpCount = 0;
    int32_t suspendCount = 0;
    // Run by every pumpMessages, after the count is raised.
    std::function<void()> onPump;
    // Run by every flipBackBuffer, after it is recorded; the fake flip pumps nothing by itself.
    std::function<void()> onFlip;

    // Set by the recording makers.
    int32_t rendererType = -1;
    bool depthBuffer = false;

    bool quit = false;
    bool focus = true;
    bool openResult = true;
    bool toggleResult = true;
    bool fullScreen = false;
    bool saveResult = false;
    bool touchEmulation = false;
    int32_t width = 1024;
    int32_t height = 768;
    int32_t desktopWidth = 1280;
    int32_t desktopHeight = 1024;
    int32_t displayFrequency = 60;
    // The rate getPresentRate answers; without it, the display frequency (as if every present came
    // at the display's refresh).
    std::function<double()> presentRate;
    std::string title;
    KWindowMessageHook messageHook = nullptr;
    KEngineEventCallback eventCallback = nullptr;
    // The last light given to setLight, when it was not null.
    std::optional<KLight> light;

    void setFullScreenScaling(bool scale) override;
    void setMinimumRequirements(int32_t minTextureSide, int32_t minVideoMemory, int32_t flags) override;
    int32_t getDesktopWidth() override;
    int32_t getDesktopHeight() override;
    int32_t getDisplayFrequency() override;
    double getPresentRate() override;
    bool fitsOnDesktop(int32_t w, int32_t h) override;
    bool openGameWindow(int32_t w, int32_t h, int32_t depth, bool windowed, const char* t, int32_t unused) override;
    bool toggleFullScreen(bool fullScreen) override;
    bool isFullScreen() override;
    void setTitle(const char* t) override;
    void setBrightness(float brightness) override;
    void reserved1(int32_t value) override;
    void reserved2(int32_t value) override;
    bool isQuitRequested() override;
    void setQuitRequested(bool value) override;
    void terminate() override;
    bool hasFocus() override;
    platform::WindowHandle getWindowHandle() override;
    bool isAccelerated() override;
    bool hasSideBars() override;
    void minimize() override;
    void restore() override;
    int32_t getWidth() override;
    int32_t getHeight() override;
    int32_t getViewportWidth() override;
    int32_t getViewportHeight() override;
    int32_t getDepth() override;
    int32_t getTotalVideoMemory() override;
    int32_t getAvailableVideoMemory() override;
    char* getRendererName(char* buffer, int32_t length) override;
    bool getMaxTextureSize(int32_t& w, int32_t& h) override;
    bool hasNonSquareTextures() override;
    void reserved3(int32_t value) override;
    void setMaxFrameRate(int32_t framesPerSecond) override;
    void resetFrameTiming() override;
    double getFrameTime() override;
    void setClearColor(float r, float g, float b, float a) override;
    void set2DView(float x, float y, float angle, float zoom, bool clear) override;
    void setDefault2DView() override;
    void setWorldMatrix(const KMatrix& matrix) override;
    void setClipRect(bool enable, float x1, float y1, float x2, float y2) override;
    void enable3D(bool clearDepth, bool writeDepth, int32_t cullMode) override;
    void setMatrix(int32_t type, const KMatrix& matrix) override;
    void setAmbientLight(float r, float g, float b, float a) override;
    void setLight(int32_t index, const KLight* light) override;
    void setMaterialColor(float r, float g, float b, float a) override;
    void disable3D() override;
    void pumpMessages() override;
    void flipBackBuffer(bool waitWhileInactive) override;
    void setMessageHook(KWindowMessageHook hook) override;
    void setEventCallback(KEngineEventCallback callback) override;
    void setBuiltInCursor(bool enable) override;
    bool isCursorInWindow() override;
    bool saveBackBuffer(const char* fileName, int32_t imageType, int32_t w, int32_t h) override;
    void setPixelShader(KPixelShader* shader) override;
    void setPixelShaderConstant(int32_t reg, const float* value) override;
    bool isTouchEmulation() override;
    void setTouchEmulation(bool enable) override;
    void suspendFullScreen() override;
};

// Makes a window the engine's current window for the life of the scope.
class CurrentWindowScope {
public:
    explicit CurrentWindowScope(KWindow* window);
    ~CurrentWindowScope();
    CurrentWindowScope(const CurrentWindowScope&) = delete;
    CurrentWindowScope& operator=(const CurrentWindowScope&) = delete;

private:
    KWindow* previous;
};
