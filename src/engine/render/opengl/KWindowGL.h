#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/KMatrix.h"
#include "engine/render/KWindowBase.h"
#include "engine/render/opengl/KGlCapabilities.h"
#include "engine/render/opengl/KGlTargetCopy.h"
#include "platform/window/WindowTypes.h"

// The OpenGL window: a window of the window system with an SDL2 compatibility-profile context, full
// screen by a change of the display mode (or the desktop's mode with the game picture scaled
// between bars), the 2D view as an orthographic projection, and the probe of the driver that
// decides what the OpenGL pictures and batches may use. Render targets are framebuffer objects.
// Main thread only: the context is current on it.
class KWindowGL : public KWindowBase {
public:
    // depthBuffer asks the pixel format for a 16-bit depth buffer.
    explicit KWindowGL(bool depthBuffer);
    // Releases the engine's shared objects, every OpenGL picture's textures and batch's storage,
    // then the context, the display mode and the window.
    ~KWindowGL() override;

    void setMinimumRequirements(int32_t minTextureSide, int32_t minVideoMemory, int32_t flags) override;
    bool openGameWindow(int32_t width, int32_t height, int32_t depth, bool windowed, const char* title,
                        int32_t unused) override;
    bool toggleFullScreen(bool fullScreen) override;
    // The first call opens a hidden probe window and keeps whether its driver renders in hardware.
    bool isAccelerated() override;
    int32_t getTotalVideoMemory() override { return -1; }
    int32_t getAvailableVideoMemory() override { return 0; }
    // Also sets the swap interval when the driver can: 1 for a rate of 0 or more, else 0.
    void setMaxFrameRate(int32_t framesPerSecond) override;
    void set2DView(float x, float y, float angle, float zoom, bool clear) override;
    void setWorldMatrix(const KMatrix& matrix) override;
    // An empty or inverted rectangle clips everything.
    void setClipRect(bool enable, float x1, float y1, float x2, float y2) override;
    void enable3D(bool clearDepth, bool writeDepth, int32_t cullMode) override;
    void setMatrix(int32_t type, const KMatrix& matrix) override;
    void setAmbientLight(float r, float g, float b, float a) override;
    void setLight(int32_t index, const KLight* light) override;
    void setMaterialColor(float r, float g, float b, float a) override;
    void disable3D() override;
    void flipBackBuffer(bool waitWhileInactive) override;
    // False when the size cannot be produced, the image cannot be encoded or the file cannot be
    // written.
    bool saveBackBuffer(const char* fileName, int32_t imageType, int32_t width, int32_t height) override;
    void setPixelShader(KPixelShader* shader) override;
    void setPixelShaderConstant(int32_t reg, const float* value) override;

    // What the probe found when the window opened.
    const KGlCapabilities& getCapabilities() const { return capabilities; }
    // Makes this window's context current again (after another context was used); false without one.
    bool makeContextCurrent();

    // For the render targets of the pictures: the view addresses a target texture of that size
    // (cleared to colour 0 first when asked), or the window again.
    void beginTargetView(int32_t textureWidth, int32_t textureHeight, bool clear);
    void endTargetView();
    // The back buffer's pixels inside the viewport as R, G, B bytes, top row first. Sets the
    // size; empty when there is nothing to read.
    std::vector<uint8_t> readViewport(int32_t& width, int32_t& height);
    // Where game units fall one to one on the back buffer's pixels now: the window's own 2D view,
    // unturned and unzoomed at a whole-pixel offset, unscaled, with no clip, no pixel shader and
    // no 3D state, so that a texel drawn on a whole pixel is the pixel's colour. None otherwise.
    std::optional<KGlPixelPlacement> getPixelPlacement() const;
    int32_t getViewportOffsetX() const { return viewportX; }
    int32_t getViewportOffsetY() const { return viewportY; }
    bool isScaled() const { return scaled; }

protected:
    // Steps 1-6 of a flip: cursor clip and mouse mapping, clip off, built-in cursor, default view,
    // bars, dimming; the frame is then ready to present.
    void finishFrame();
    // The back buffer is the client area: a window sized from outside gets the whole frame
    // stretched over it, as the Direct3D windows present theirs.
    void clientResized() override;

private:
    bool open(int32_t width, int32_t height, int32_t requestedDepth, bool windowed, const char* text);
    bool createContext();
    void probeDriver();
    void logCapabilities() const;
    bool checkRequirements();
    void setDefaultState();
    void applyFit();
    void setWindowProjection();
    void bindPictures();
    void releasePictures();
    void applySwapInterval();
    void drawBars();
    // Turns the scissor test on or off (and keeps whether it is on).
    void setScissorTest(bool on);
    // Tells the state cache whether OpenGL units fall one to one on whole pixels now: the window's
    // own 2D view unturned and unzoomed at a whole-pixel offset (pixelTransform), drawn unscaled
    // and without a scissor (under one a driver may blend some rectangles in another way).
    void updatePixelView();
    // Undoes an open: context, display mode, accelerator table and window.
    void cleanUp();
    // Fails an open after the window class was registered.
    bool failOpen(const std::u16string& className);

    bool depthBuffer = false;
    platform::GlContext context = nullptr;
    KGlCapabilities capabilities;
    bool acceleratedKnown = false;
    bool accelerated = false;
    KMatrix projection;
    KMatrix view;
    KPixelShader* pixelShader = nullptr;
    int32_t viewWidth = 0;
    int32_t viewHeight = 0;
    // The model-view and projection transform of the 2D view alone moves by whole pixels: by
    // these, then.
    bool pixelTransform = false;
    int32_t pixelOffsetX = 0;
    int32_t pixelOffsetY = 0;
    // Between enable3D and disable3D.
    bool threeD = false;
    bool scissorTest = false;
};
