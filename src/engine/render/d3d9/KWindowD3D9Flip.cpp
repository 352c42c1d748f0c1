/*
 * Ends one frame and starts the next on the Direct3D 9 window. While the scene is still open the
 * flip draws what lies over the game: cursor, bars, dimming. It then closes the scene, checks the
 * device, presents, pumps messages, paces the frame and opens a new scene. Two flags carry the
 * state between these steps: deviceLost holds back the present, and inScene tells the scene
 * helpers whether there is a scene to end or begin.
 */
#include "engine/core/KEngineLog.h"
#include "engine/render/KEngineRender.h"
#include "engine/render/d3d9/KBatchD3D9.h"
#include "engine/render/d3d9/KD3D9State.h"
#include "engine/render/d3d9/KGraphicD3D9.h"
#include "engine/render/d3d9/KWindowD3D9.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/Query.h"

namespace {

constexpr uint32_t kRecoveryClearColor = 0xFF000000u;

}  // namespace

void KWindowD3D9::drawBars() {
    const std::optional<BarGeometry> bars = getBarGeometry();
    if (!bars) {
        return;
    }
    for (const KFlipRect& strip : bars->gameStrips) {
        KGraphicD3D9::fillRect(d3d, strip.x1, strip.y1, strip.x2, strip.y2, 0, 0, 0, 1);
    }
    if (!bars->screenBars) {
        return;
    }
    // The whole back buffer, addressed in its own pixels.
    endScene();
    // The viewport clips drawing, so strips outside the game's viewport need one that spans the
    // back buffer.
    setViewportTo(0, 0, screenWidth, screenHeight);
    beginScene();
    const auto width = static_cast<float>(screenWidth);
    const auto height = static_cast<float>(screenHeight);
    KMatrix view;
    // Moves the top left corner to that of the centred projection: at 800x600 the point (0, 0)
    // goes to (-400, 300).
    KEngineRender::matrixTranslation(view, -width * 0.5f, height * 0.5f, 0);
    setTransforms(pixelProjection(width, height, screenWidth, screenHeight), view);
    for (const KFlipRect& strip : bars->screenStrips) {
        KGraphicD3D9::fillRect(d3d, strip.x1, strip.y1, strip.x2, strip.y2, 0, 0, 0, 1);
    }
    endScene();
    setWindowViewport();
    beginScene();
    // setTransforms replaced the game's view; the dimming drawn after the bars is in game
    // coordinates again.
    set2DView(0, 0, 0, 1, false);
}

void KWindowD3D9::recoverDevice() {
    const platform::d3d::Result result = device->TestCooperativeLevel();
    if (platform::d3d::failed(result)) {
        deviceLost = true;
        if (result != platform::d3d::Result::deviceNotReset) {
            return;
        }
        d3d.log("device lost, resetting");
        releaseDeviceObjects();
        // Reset may write to the structure it is given, so it gets a copy and presentation keeps
        // the values asked for.
        platform::d3d::PresentParameters parameters = presentation;
        const platform::d3d::Result reset = device->Reset(&parameters);
        if (platform::d3d::failed(reset)) {
            d3d.log("Reset returned 0x%X for flipBackBuffer, ERROR", resultCode(reset));
        }
        deviceLost = false;
        finishReset(kRecoveryClearColor);
        return;
    }
    if (deviceLost) {
        // The device came back usable without a reset of ours (the flag may also have been left
        // by a reset that gave up): make what may have been released again, or the window would
        // never present again.
        d3d.log("device usable again, restoring");
        deviceLost = false;
        finishReset(kRecoveryClearColor);
    }
}

void KWindowD3D9::waitForFrame() {
    platform::d3d::Ref<platform::d3d::Query> query;
    if (platform::d3d::failed(device->CreateQuery(platform::d3d::QueryType::event, query.put())) || !query) {
        return;
    }
    query->Issue(platform::d3d::issue::end);
    uint32_t done = 0;
    // The event is signalled once the GPU has finished the work issued before it. The flush sends
    // that work off, without which the wait might not end; an error such as a lost device ends the
    // loop too, as it is not pending.
    while (query->GetData(&done, sizeof(done), platform::d3d::getData::flush) == platform::d3d::Result::pending) {
    }
}

void KWindowD3D9::afterPresent(platform::d3d::Result /*presented*/) {
    if (maxFrameRate >= 0 && fullScreen) {
        waitForFrame();
    }
}

void KWindowD3D9::flipBackBuffer(bool waitWhileInactiveAsked) {
    if (device) {
        // The clip goes first, or it would cut the cursor and the bars.
        endClipRect();
        drawBuiltInCursor();
        set2DView(0, 0, 0, 1, false);
        drawBars();
        if (const std::optional<Dimming> dimming = getDimming()) {
            KGraphicD3D9::fillRect(d3d, dimming->rect.x1, dimming->rect.y1, dimming->rect.x2, dimming->rect.y2, 0, 0, 0,
                                   dimming->alpha);
        }
        if (inScene) {
            device->EndScene();
            inScene = false;
        }
        KGraphicD3D9::endAllRenderTargets(d3d);
        KBatchD3D9::rewindAll(d3d);
        recoverDevice();
        platform::d3d::Result presented = platform::d3d::Result::deviceLost;
        if (!deviceLost) {
            presented = device->Present(nullptr, nullptr, nullptr, nullptr);
        }
        afterPresent(presented);
    }
    pumpMessages();
    afterPump();
    waitWhileInactive(waitWhileInactiveAsked);
    // Without a usable device no scene is opened and inScene stays false; the next flip tries the
    // recovery again.
    if (!device || deviceLost || device->TestCooperativeLevel() != platform::d3d::Result::ok) {
        return;
    }
    updateCursorClip();
    const int32_t now = capFrameRate(tickTouch(), frameCapRate());
    recordFrameTime(now);
    setWindowViewport();
    if (platform::d3d::failed(device->BeginScene())) {
        return;
    }
    inScene = true;
    returnToFullScreenIfPending();
}
