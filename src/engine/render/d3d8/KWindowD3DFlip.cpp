#include "engine/core/KEngineLog.h"
#include "engine/render/d3d8/KBatchD3D.h"
#include "engine/render/d3d8/KGraphicD3D.h"
#include "engine/render/d3d8/KWindowD3D.h"
#include "engine/render/d3d9/KD3D9State.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/Device8.h"
#include "platform/d3d/Surface.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"

// What the Direct3D 8 window does in a flip, and its capture.

namespace {

constexpr uint32_t kReadLock = platform::d3d::lock::readOnly | platform::d3d::lock::noDirtyUpdate;
// The corner of the back buffer locked after Present to wait for the frame.
constexpr int32_t kSyncSide = 32;

}  // namespace

void KWindowD3D::afterPresent(platform::d3d::Result presented) {
    if (presented != platform::d3d::Result::ok || !fullScreen || !device8) {
        return;
    }
    // Locking the back buffer waits until the device has finished the frame.
    platform::d3d::Ref<platform::d3d::Surface> backBuffer;
    if (platform::d3d::failed(device8->GetBackBuffer(0, platform::d3d::BackBufferType::mono, backBuffer.put())) ||
        !backBuffer) {
        return;
    }
    platform::d3d::LockedRect locked;
    const platform::Rect corner{0, 0, kSyncSide, kSyncSide};
    if (platform::d3d::succeeded(backBuffer->LockRect(&locked, &corner, kReadLock)) ||
        platform::d3d::succeeded(backBuffer->LockRect(&locked, nullptr, kReadLock))) {
        backBuffer->UnlockRect();
    }
}

void KWindowD3D::afterPump() {
    platform::WindowSystem& system = platform::WindowSystem::current();
    if (!fullScreen || !system.isWindow(windowHandle) || system.getForegroundWindow() == windowHandle) {
        return;
    }
    deviceLost = true;
    if (!isQuitRequested()) {
        stepAside();
    }
}

void KWindowD3D::stepAside() {
    releasePixelShaders();
    KBatchD3D::releaseAllDeviceBuffers();
    KGraphicD3D::releaseDeviceResources(false);
    if (device8) {
        // Whatever it answers, the flag set makes the next flips wait and then recover.
        platform::d3d::PresentParameters parameters = presentation;
        device8->Reset(&parameters);
    }
    platform::WindowSystem::current().showWindow(windowHandle, platform::SW_MINIMIZE);
}

int32_t KWindowD3D::frameCapRate() const {
    // A windowed window has no vertical sync: it is held to the desktop's refresh rate.
    if (maxFrameRate == 0 && !fullScreen) {
        return desktopRefreshRate;
    }
    return maxFrameRate;
}

bool KWindowD3D::getBackBufferAsImage(int32_t width, int32_t height, KImageBuffer& image) {
    // The back buffer is lockable: it is read where it is.
    platform::d3d::SurfaceDesc desc;
    const platform::d3d::Ref<platform::d3d::Surface> backBuffer = fetchBackBuffer(desc);
    if (!backBuffer) {
        return false;
    }
    platform::d3d::LockedRect locked;
    const platform::d3d::Result lockResult = backBuffer->LockRect(&locked, nullptr, kReadLock);
    if (platform::d3d::failed(lockResult)) {
        d3d.log("LockRect returned 0x%X for getBackBufferAsImage, ERROR", resultCode(lockResult));
        return false;
    }
    const bool read = readViewport(desc.format, locked, width, height, image);
    backBuffer->UnlockRect();
    return read;
}
