#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/KWindow.h"

// A window with no device: it records the calls that matter to the code under test and answers
// the rest with fixed, settable values. Installing it as the engine's current window is the
// caller's choice (CurrentWindowScope).
class FakeWindow : public KWindow {
public:
    int32_t pumpCount = 0;
    int32_t suspendCount = 0;
    // Run by every pumpMessages, after the count is raised.
    std::function<void()> onPump;

    bool quit = false;
    bool focus = true;
    int32_t width = 1024;
    int32_t height = 768;
    std::string title;

    void setFullScreenScaling(bool) override {}
    void setMinimumRequirements(int32_t, int32_t, int32_t) override {}
    int32_t getDesktopWidth() override { return 1280; }
    int32_t getDesktopHeight() override { return 1024; }
    int32_t getDisplayFrequency() override { return 60; }
    bool fitsOnDesktop(int32_t w, int32_t h) override { return w <= 1280 && h <= 1024; }
    bool openGameWindow(int32_t w, int32_t h, int32_t, bool, const char* t, int32_t) override;
    bool toggleFullScreen(bool) override { return true; }
    void setTitle(const char* t) override { title = t != nullptr ? t : ""; }
    void setBrightness(float) override {}
    void reserved1(int32_t) override {}
    void reserved2(int32_t) override {}
    bool isQuitRequested() override { return quit; }
    void setQuitRequested(bool value) override { quit = value; }
    void terminate() override { quit = true; }
    bool hasFocus() override { return focus; }
    platform::WindowHandle getWindowHandle() override { return nullptr; }
    bool isAccelerated() override { return true; }
    bool hasSideBars() override { return false; }
    void minimize() override {}
    void restore() override {}
    int32_t getWidth() override { return width; }
    int32_t getHeight() override { return height; }
    int32_t getViewportWidth() override { return width; }
    int32_t getViewportHeight() override { return height; }
    int32_t getDepth() override { return 32; }
    int32_t getTotalVideoMemory() override { return -1; }
    int32_t getAvailableVideoMemory() override { return 0; }
    char* getRendererName(char* buffer, int32_t length) override;
    bool getMaxTextureSize(int32_t& w, int32_t& h) override;
    bool hasNonSquareTextures() override { return true; }
    void reserved3(int32_t) override {}
    void setMaxFrameRate(int32_t) override {}
    void resetFrameTiming() override {}
    double getFrameTime() override { return 16.666666666666668; }
    void setClearColor(float, float, float, float) override {}
    void set2DView(float, float, float, float, bool) override {}
    void setDefault2DView() override {}
    void setWorldMatrix(const KMatrix&) override {}
    void setClipRect(bool, float, float, float, float) override {}
    void enable3D(bool, bool, int32_t) override {}
    void setMatrix(int32_t, const KMatrix&) override {}
    void setAmbientLight(float, float, float, float) override {}
    void setLight(int32_t, const KLight*) override {}
    void setMaterialColor(float, float, float, float) override {}
    void disable3D() override {}
    void pumpMessages() override;
    void flipBackBuffer(bool) override {}
    void setMessageHook(KWindowMessageHook) override {}
    void setEventCallback(KEngineEventCallback) override {}
    void setBuiltInCursor(bool) override {}
    bool isCursorInWindow() override { return focus; }
    bool saveBackBuffer(const char*, int32_t, int32_t, int32_t) override { return false; }
    void setPixelShader(KPixelShader*) override {}
    void setPixelShaderConstant(int32_t, const float*) override {}
    bool isTouchEmulation() override { return false; }
    void setTouchEmulation(bool) override {}
    void suspendFullScreen() override { ++suspendCount; }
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
