#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/KImageBuffer.h"
#include "engine/render/KMatrix.h"
#include "engine/render/KWindowBase.h"
#include "engine/render/d3d9/KD3D9Formats.h"
#include "platform/d3d/D3DRecords.h"
#include "platform/d3d/Ref.h"

namespace platform::d3d {
class Device;
class Device8;
class Direct3D;
class Direct3D8;
class Surface;
}  // namespace platform::d3d

class KD3D9State;
class KGraphicD3D9;

// The Direct3D 9 window: a window of the window system with one device of the software Direct3D
// stand-in (which stands in for d3d9.dll: KRendererChoice says whether it is present), full screen
// in the game's display mode or in the desktop's with the game picture scaled between bars, the
// 2D view as matrices and viewports (points reach the device as (x, -y)), and the recovery from a
// lost device: before every Reset the render targets, batch buffers and pixel shaders are
// released, after it made again. One device scene is open from one flip to the next. Main thread
// only.
class KWindowD3D9 : public KWindowBase {
public:
    // depthBuffer asks for a depth buffer with the device.
    explicit KWindowD3D9(bool depthBuffer);
    // Releases every Direct3D 9 picture's textures, batch's buffers and pixel shader, then the
    // device, the display mode and the window.
    ~KWindowD3D9() override;

    bool openGameWindow(int32_t width, int32_t height, int32_t depth, bool windowed, const char* title,
                        int32_t unused) override;
    // Gives up after a few seconds of failed Resets (KWindowD3D9::resetPatience): the previous
    // mode comes back and the result is false.
    bool toggleFullScreen(bool fullScreen) override;
    bool isAccelerated() override { return true; }
    // 32 for a 24- or 32-bit back buffer, else 16.
    int32_t getDepth() override;
    int32_t getTotalVideoMemory() override;
    int32_t getAvailableVideoMemory() override;
    // A change of sign resets the device with the other presentation interval.
    void setMaxFrameRate(int32_t framesPerSecond) override;
    void set2DView(float x, float y, float angle, float zoom, bool clear) override;
    void setWorldMatrix(const KMatrix& matrix) override;
    // An empty or inverted rectangle clips everything: draws are skipped until it is turned off.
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

    // The back buffer's viewport as opaque picture words, resampled to width x height (the caller
    // frees the pixels). False, with the image untouched, when it cannot be read.
    virtual bool getBackBufferAsImage(int32_t width, int32_t height, KImageBuffer& image);

    // For the pictures and batches.
    platform::d3d::Device* getDevice() const { return device.get(); }
    // The Direct3D 8 face of the device; null on a Direct3D 9 window.
    platform::d3d::Device8* getDevice8() const { return device8.get(); }
    // The class-wide state of this window's back end.
    KD3D9State& getShared() const { return d3d; }
    // Set while the device is lost or being reset: nothing is presented or drawn.
    bool isDeviceLost() const { return deviceLost; }
    void noteDeviceLost() { deviceLost = true; }
    // Draws are skipped while an empty clip rectangle is on.
    bool isClippedAway() const { return clipEmpty; }
    bool hasDepthBuffer() const { return depthBuffer; }
    bool allowsNonSquareTextures() const { return nonSquareTextures; }
    const KD3D9Formats::Support& getTextureFormats() const { return textureFormats; }
    const KD3D9Formats::Support& getRenderTargetFormats() const { return renderTargetFormats; }
    int32_t getLargestTextureSide() const;
    float getScale() const { return scale; }
    bool isScaled() const { return scaled; }
    int32_t getViewportX() const { return viewportX; }
    int32_t getViewportY() const { return viewportY; }
    // Drawing goes into a render target of the picture size (the view addresses it) on a texture of
    // the texture size, cleared to colour 0 first when asked; or back to the window.
    void beginTargetView(int32_t pictureWidth, int32_t pictureHeight, int32_t textureWidth, int32_t textureHeight,
                         bool clear);
    void endTargetView();
    // EndScene and BeginScene around a change of render target or viewport.
    void endScene();
    void beginScene();
    // The window whose device the pixel shaders use, none while no Direct3D 9 window has one.
    static KWindowD3D9* getCurrent();

    // The aspect correction and back-buffer size of a full-screen game on a desktop, as opening
    // and switching compute it.
    KFullScreenFit computeFullScreenScaling(int32_t desktopWidth, int32_t desktopHeight);
    // How long the mode switch retries Reset before it gives up, in ms.
    static constexpr int32_t resetPatience = 5000;

    // Releases the device objects of every Direct3D 9 pixel shader (before a reset).
    static void releasePixelShaders();
    // Makes them again on the current window's device (after a reset).
    static void restorePixelShaders();

protected:
    // For the Direct3D 8 window: the same window on the other back end's state.
    KWindowD3D9(bool depthBuffer, KD3D9State& state);

    // What the Direct3D 8 window does otherwise.
    // Finds the device library and makes the entry object.
    virtual bool loadDirect3D();
    // CreateDevice with these behaviour flags.
    virtual platform::d3d::Result makeDevice(uint32_t behaviorFlags, platform::d3d::PresentParameters& parameters);
    virtual void setDefaultRenderStates();
    // A picture of this back end (for the render-target test).
    virtual std::unique_ptr<KGraphicD3D9> makePicture() const;
    // The batches learn the window and device they draw with.
    virtual void attachBatches();
    // The window becomes the one whose device the pixel shaders use.
    virtual void makeCurrent();
    virtual void releaseShaders();
    virtual void restoreShaders();
    // After Present: the wait for the frame to be shown.
    virtual void afterPresent(platform::d3d::Result presented);
    // After the messages of a flip were pumped.
    virtual void afterPump() {}
    // The frames per second the flip is held to (0 or less: none).
    virtual int32_t frameCapRate() const { return maxFrameRate; }
    void releaseDeviceObjects();
    void cleanUp();
    // The back buffer and its description for a capture; none (logged) when either fails.
    platform::d3d::Ref<platform::d3d::Surface> fetchBackBuffer(platform::d3d::SurfaceDesc& desc);
    // Converts the viewport of a locked back buffer into the image, resampled to width x height;
    // false (logged) for a format that cannot be read.
    bool readViewport(platform::d3d::Format format, const platform::d3d::LockedRect& locked, int32_t width,
                      int32_t height, KImageBuffer& image);

    KD3D9State& d3d;
    platform::d3d::Ref<platform::d3d::Direct3D> direct3D;
    platform::d3d::Ref<platform::d3d::Device> device;
    // Direct3D 8 only.
    platform::d3d::Ref<platform::d3d::Direct3D8> direct3D8;
    platform::d3d::Ref<platform::d3d::Device8> device8;
    bool deviceLost = false;
    platform::d3d::PresentParameters presentation;

private:
    bool open(int32_t width, int32_t height, int32_t requestedDepth, bool windowed, const char* text);
    bool failOpen(const std::u16string& className);
    bool createDevice();
    void readCapabilities();
    void readFormats();
    bool checkRequirements();
    void applyFit(const KFullScreenFit& fit);
    void useWindowedValues();
    void chooseFullScreenFormat();
    int32_t chooseDepthFormat();
    void fillPresentation();
    platform::d3d::PresentInterval presentInterval() const;
    platform::d3d::SwapEffect swapEffect() const;
    // The display mode a full-screen back buffer needs; the desktop's otherwise. False when the
    // display refuses it.
    bool applyDisplayMode();

    // The reset sequence: release (render targets, batch buffers, pixel shaders), then after a
    // Reset the default states, two frames cleared to the colour, the viewport, the view, and the
    // restore.
    void releaseForReset();
    void finishReset(uint32_t clearColor);
    void restoreDeviceObjects();
    // Tries until the attempt succeeds or the patience since startedAt has run out, pumping the
    // messages and sleeping 3 ms between tries; the first failure is logged under the call's name.
    bool retryPatiently(int32_t startedAt, const char* callName, const std::function<platform::d3d::Result()>& attempt);
    bool waitForResettableDevice(int32_t startedAt);
    bool resetWithPatience(int32_t startedAt);
    bool switchMode(bool full);

    // The steps of a flip.
    void drawBars();
    // TestCooperativeLevel: a device that may be reset is reset and its objects made again.
    void recoverDevice();
    void waitForFrame();
    void setViewportTo(int32_t x, int32_t y, int32_t width, int32_t height);
    void setWindowViewport();
    void restoreUnclippedViewport();
    // Frames cleared to the colour and presented, outside any scene (after opening and resets).
    void presentClearedFrames(uint32_t color);
    void setTransforms(const KMatrix& projection, const KMatrix& view);
    // An orthographic projection of width x height units onto a viewport of shown pixels, moved
    // half a pixel up and left: whole coordinates on the edges between pixels.
    static KMatrix pixelProjection(float width, float height, int32_t shownWidth, int32_t shownHeight);
    // The projection of the view size onto the window's viewport, or onto the render target.
    KMatrix viewProjection() const;
    KMatrix offsetView() const;
    uint32_t packedClearColor() const;

    static KWindowD3D9* current;

    bool depthBuffer = false;
    int32_t depthBits = 0;
    bool inScene = false;
    bool classRegistered = false;
    bool displayModeChanged = false;
    int32_t viewWidth = 0;
    int32_t viewHeight = 0;
    int32_t targetWidth = 0;
    int32_t targetHeight = 0;
    float scale = 1.0f;
    bool clipEmpty = false;
    float clipX1 = 0;
    float clipY1 = 0;
    float clipX2 = 0;
    float clipY2 = 0;
    uint32_t textureMemory = 0;
    KD3D9Formats::Support textureFormats;
    KD3D9Formats::Support renderTargetFormats;
    KPixelShader* pixelShader = nullptr;
    platform::d3d::Format desktopFormat = platform::d3d::Format::unknown;
    KMatrix baseView;
};
