#pragma once

#include "engine/render/KWindowBase.h"
#include "support/CallLog.h"

// A game window on the window base with no device, for tests that need the real message
// translation, pump, flip steps and mode switches: it opens a plain window through the window
// system (use it with a ScriptedWindowSource), follows the OpenGL window's order of opening,
// switching and flipping, and records what a device would have drawn in `calls`: set2DView,
// setClipRect, fillRect (bars and dimming, game or screen coordinates), screenView (the whole
// screen addressed for the bars), present. With direct3D9Messages it translates messages as the
// Direct3D 9 window does and has no accelerator table.
class ScriptedGameWindow : public KWindowBase {
public:
    explicit ScriptedGameWindow(bool direct3D9Messages = false);
    ~ScriptedGameWindow() override;

    CallLog calls{"window"};
    // Leaves the platform window behind at destruction, as a faulty back end would.
    bool keepPlatformWindow = false;

    bool openGameWindow(int32_t width, int32_t height, int32_t depth, bool windowed, const char* title,
                        int32_t unused) override;
    bool toggleFullScreen(bool fullScreen) override;
    bool isAccelerated() override { return true; }
    int32_t getTotalVideoMemory() override { return -1; }
    int32_t getAvailableVideoMemory() override { return 0; }
    void set2DView(float x, float y, float angle, float zoom, bool clear) override;
    void setWorldMatrix(const KMatrix& matrix) override;
    void setClipRect(bool enable, float x1, float y1, float x2, float y2) override;
    void enable3D(bool clearDepth, bool writeDepth, int32_t cullMode) override;
    void setMatrix(int32_t type, const KMatrix& matrix) override;
    void setAmbientLight(float r, float g, float b, float a) override;
    void setLight(int32_t index, const KLight* light) override;
    void setMaterialColor(float r, float g, float b, float a) override;
    void disable3D() override;
    void flipBackBuffer(bool waitWhileInactive) override;
    bool saveBackBuffer(const char* fileName, int32_t imageType, int32_t width, int32_t height) override;
    void setPixelShader(KPixelShader* shader) override;
    void setPixelShaderConstant(int32_t reg, const float* value) override;

    // The base's state, for the tests.
    int32_t getViewportX() const { return viewportX; }
    int32_t getViewportY() const { return viewportY; }
    int32_t getScreenWidth() const { return screenWidth; }
    int32_t getScreenHeight() const { return screenHeight; }
    bool isFullScreen() const { return fullScreen; }
    bool isScaled() const { return scaled; }
    bool isCursorOverFrame() const { return cursorOverFrame; }
    bool willSkipInactiveWait() const { return skipInactiveWait; }
    bool isReturnToFullScreenPending() const { return pendingReturnToFullScreen; }
    float getCarriedFraction() const { return carriedFraction; }
    int32_t getPreviousFlip() const { return previousFlip; }
    const std::u16string& getTitleBuffer() const { return title; }
    platform::AcceleratorTable getAccelerators() const { return accelerators; }
    void setRendererName(std::string name) { rendererName = std::move(name); }
    // Runs one flip step at a time.
    using KWindowBase::capFrameRate;
    using KWindowBase::getBarGeometry;
    using KWindowBase::getDimming;
    using KWindowBase::recordFrameTime;
    using KWindowBase::updateCursorClip;
    using KWindowBase::waitWhileInactive;

private:
    void cleanUp();
    void applyFit();
    platform::Rect windowedRect() const;
};
