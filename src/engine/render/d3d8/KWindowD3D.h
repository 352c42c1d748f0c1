#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/d3d9/KWindowD3D9.h"

// The Direct3D 8 window: the Direct3D 9 window on the Direct3D 8 face of the software device
// (which stands in for d3d8.dll), with its pictures (KGraphicD3D) and batches (KBatchD3D), and
// these differences:
// - Alt+Enter and F10 become a command nothing handles (an accelerator table), system keys make
//   no engine event, and only this window's messages are pumped;
// - in full screen the swap effect copies with vertical sync (unless the rate is negative), and
//   after each Present a corner of the back buffer is locked to wait for the frame;
// - a full-screen window that is no longer in front steps aside: it gives up its device objects,
//   resets the device and minimises itself; a later flip recovers as from a lost device;
// - windowed with the maximum frame rate 0, flips are held to the desktop's refresh rate;
// - the back buffer is lockable, and a capture reads it directly;
// - pixel shaders are device handles, and shader constants are not sent.
// Main thread only.
class KWindowD3D final : public KWindowD3D9 {
public:
    explicit KWindowD3D(bool depthBuffer);
    ~KWindowD3D() override;

    bool getBackBufferAsImage(int32_t width, int32_t height, KImageBuffer& image) override;
    void setPixelShader(KPixelShader* shader) override;
    void setPixelShaderConstant(int32_t reg, const float* value) override;

    // The desktop's refresh rate as the default render states last read it (0 before).
    int32_t getDesktopRefreshRate() const { return desktopRefreshRate; }
    // The Direct3D 8 window whose device the pixel shaders use, none while no window has one.
    static KWindowD3D* getCurrent();
    // Deletes the device shader of every Direct3D 8 pixel shader (before a reset).
    static void releasePixelShaders();
    // Makes them again on the current window's device (after a reset).
    static void restorePixelShaders();

protected:
    bool loadDirect3D() override;
    platform::d3d::Result makeDevice(uint32_t behaviorFlags, platform::d3d::PresentParameters& parameters) override;
    void setDefaultRenderStates() override;
    std::unique_ptr<KGraphicD3D9> makePicture() const override;
    void attachBatches() override;
    void makeCurrent() override { current = this; }
    void releaseShaders() override;
    void restoreShaders() override;
    void afterPresent(platform::d3d::Result presented) override;
    void afterPump() override;
    int32_t frameCapRate() const override;

private:
    // Full screen and no longer in front: the device objects are given up, the device is reset
    // and the window minimised.
    void stepAside();

    static KWindowD3D* current;

    int32_t desktopRefreshRate = 0;
};
