/*
 * Turns a picture into a texture that can be drawn into, switches the device between such targets
 * and the window's back buffer, and makes textures again once they were released. Beginning a
 * target pushes it on the stack in KD3D9State and points the device at its surfaces; ending one
 * returns to the saved back buffer and then begins the target beneath again, if there is one.
 * attachDevice has to run first, since it puts the window, the device and the saved surfaces into
 * that shared state.
 */
#include <utility>

#include "engine/core/KEngineLog.h"
#include "engine/render/d3d9/KD3D9State.h"
#include "engine/render/d3d9/KGraphicD3D9.h"
#include "engine/render/d3d9/KWindowD3D9.h"
#include "engine/render/opengl/KGlTexturePlan.h"
#include "platform/d3d/Device.h"

// Render targets and what every picture does around the window's device.

namespace {

// The depth formats a target's own depth surface is tried in.
constexpr platform::d3d::Format kTargetDepthFormats[] = {platform::d3d::Format::d16,   platform::d3d::Format::d15s1,
                                                         platform::d3d::Format::d24x8, platform::d3d::Format::d32,
                                                         platform::d3d::Format::d24s8, platform::d3d::Format::d24x4s4};

// Shared by attachDevice and endCurrentTarget, so drawing to the window gets the same scale and
// offset at the start and after a target has ended.
KD3D9State::BatchScaling windowScaling(const KWindowD3D9& window) {
    return KD3D9State::BatchScaling{window.getScale(), window.isScaled(), static_cast<float>(window.getViewportX()),
                                    static_cast<float>(window.getViewportY())};
}

}  // namespace

bool KGraphicD3D9::createRenderTarget(int32_t targetWidth, int32_t targetHeight, bool targetHiQuality, bool targetAlpha,
                                      bool targetDepth) {
    if (!waitForDevice()) {
        return false;
    }
    return makeRenderTarget(targetWidth, targetHeight, targetHiQuality, targetAlpha, targetDepth);
}

// Expects the wait for the device to be over: createRenderTarget waits first, while reloadTextures
// comes here directly. The old textures and sources go before the arguments are checked, so a
// refused call leaves the picture without its former contents.
bool KGraphicD3D9::makeRenderTarget(int32_t targetWidth, int32_t targetHeight, bool targetHiQuality, bool targetAlpha,
                                    bool targetDepth) {
    releaseTextures();
    // What the target shows is drawn into it, not loaded: nothing to make it again from but itself.
    forgetSources();
    // Set before createTexture, which chooses the texel format from hiQuality and useAlpha.
    // reloadTextures hands the three remembered values back in to make the same target again.
    hiQuality = targetHiQuality;
    useAlpha = targetAlpha;
    wantsDepth = targetDepth;
    KD3D9State& state = d3d;
    const KWindowD3D9* const window = state.getWindow();
    if (window == nullptr || state.getDevice() == nullptr || targetWidth <= 0 || targetHeight <= 0) {
        return false;
    }
    const KGlTextureShape shape =
            KGlTexturePlan::slicedShape(targetWidth, targetHeight, window->allowsNonSquareTextures());
    if (!createTexture(0, shape.width, shape.height, true, 1)) {
        return false;
    }
    textureCount = 1;
    // A target without a surface cannot be drawn into: it is no target.
    if (platform::d3d::failed(textures[0]->GetSurfaceLevel(0, targetSurface.put()))) {
        releaseTextures();
        return false;
    }
    // The depth surface takes the texture's shape, not the requested size, because Direct3D 9
    // wants it at least as large as the surface drawn into. The first accepted format wins; if
    // none is, the whole target is given up.
    if (wantsDepth && window->hasDepthBuffer()) {
        platform::d3d::Result result = platform::d3d::Result::notAvailable;
        for (const platform::d3d::Format format : kTargetDepthFormats) {
            result = state.createDepthSurface(static_cast<uint32_t>(shape.width), static_cast<uint32_t>(shape.height),
                                              format, depthSurface.put());
            if (platform::d3d::succeeded(result)) {
                break;
            }
        }
        if (platform::d3d::failed(result)) {
            d3d.log("CreateDepthStencilSurface returned 0x%X while creating render target depth "
                    "buffer, ERROR",
                    resultCode(result));
            releaseTextures();
            return false;
        }
    }
    sliceCount = 0;
    renderTarget = true;
    clearPending = true;
    // The requested size, from which activateTarget makes the viewport; the texture's own size
    // stays in textureWidths and textureHeights.
    width = static_cast<float>(targetWidth);
    height = static_cast<float>(targetHeight);
    return true;
}

void KGraphicD3D9::clearRenderTarget() {
    // Nothing is cleared yet: the next activateTarget passes the flag to beginTargetView and then
    // resets it.
    clearPending = true;
}

bool KGraphicD3D9::isRenderTargetLost() {
    // The exchange resets the flag as it is read, so a loss is reported once. For a picture that
    // is no render target the flag is not touched.
    return renderTarget && std::exchange(targetLost, false);
}

// Needs a window, a device and a target surface, which beginRenderToTarget checks. The scene is
// ended before the surfaces change and begun again once the viewport is set.
void KGraphicD3D9::activateTarget() {
    KD3D9State& state = d3d;
    KWindowD3D9* const window = state.getWindow();
    platform::d3d::Device* const device = state.getDevice();
    window->endScene();
    state.setRenderTarget(targetSurface.get(), depthSurface.get());
    const platform::d3d::Viewport viewport{0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0, 1};
    device->SetViewport(&viewport);
    window->beginScene();
    state.setBatchScaling(KD3D9State::BatchScaling{});
    window->beginTargetView(static_cast<int32_t>(width), static_cast<int32_t>(height),
                            static_cast<int32_t>(textureWidths[0]), static_cast<int32_t>(textureHeights[0]),
                            clearPending);
    clearPending = false;
    state.resetCache();
}

void KGraphicD3D9::beginRenderToTarget() {
    KD3D9State& state = d3d;
    if (!renderTarget || !targetSurface || state.getWindow() == nullptr || state.getDevice() == nullptr) {
        return;
    }
    state.pushTarget(this);
    activateTarget();
}

// Goes back to the window in the reverse manner of activateTarget. Without a window or device
// there is nothing to switch back, so the whole stack is dropped, which also ends the loop in
// endAllRenderTargets.
void KGraphicD3D9::endCurrentTarget(KD3D9State& d3d) {
    KD3D9State& state = d3d;
    KWindowD3D9* const window = state.getWindow();
    platform::d3d::Device* const device = state.getDevice();
    if (window == nullptr || device == nullptr) {
        state.clearTargets();
        return;
    }
    window->endScene();
    state.setRenderTarget(state.getSavedBackBuffer(), state.getSavedDepth());
    const platform::d3d::Viewport viewport{static_cast<uint32_t>(window->getViewportX()),
                                           static_cast<uint32_t>(window->getViewportY()),
                                           static_cast<uint32_t>(window->getViewportWidth()),
                                           static_cast<uint32_t>(window->getViewportHeight()),
                                           0,
                                           1};
    device->SetViewport(&viewport);
    window->beginScene();
    state.resetCache();
    state.setBatchScaling(windowScaling(*window));
    window->endTargetView();
    // The first pop removes the ended target and gives the one beneath; the second removes that
    // one too, because beginRenderToTarget pushes it again. With A begun, then B, ending B leaves
    // A alone on the stack and active. A keeps its picture unless a clear was asked for meanwhile.
    if (KGraphicD3D9* const outer = state.popTarget()) {
        state.popTarget();
        outer->beginRenderToTarget();
    }
}

void KGraphicD3D9::endRenderToTarget() {
    // A call without a begun target does nothing. Otherwise the innermost target ends, whichever
    // render target the call is made on.
    if (!renderTarget || d3d.getCurrentTarget() == nullptr) {
        return;
    }
    endCurrentTarget(d3d);
}

void KGraphicD3D9::endAllRenderTargets() {
    endAllRenderTargets(KD3D9State::get());
}

void KGraphicD3D9::endAllRenderTargets(KD3D9State& d3d) {
    KD3D9State& state = d3d;
    while (state.getCurrentTarget() != nullptr) {
        d3d.log("missing endRenderToTarget");
        endCurrentTarget(d3d);
    }
    state.clearTargets();
    state.resetCache();
}

void KGraphicD3D9::attachDevice(KWindowD3D9* window) {
    KD3D9State& state = window->getShared();
    state.attach(window, window->getDevice(), window->getDevice8());
    state.setBatchScaling(windowScaling(*window));
    state.clearTargets();
    state.resetCache();
    // These saved surfaces are what endCurrentTarget sets when it returns to the window.
    state.fetchSavedSurfaces(window->hasDepthBuffer());
}

void KGraphicD3D9::releaseDeviceResources(bool all) {
    releaseDeviceResources(KD3D9State::get(), all);
}

// Render targets live in the default pool, which Direct3D 9 wants emptied before a device reset;
// managed textures survive one, so they go only when all is set, as when the window closes.
void KGraphicD3D9::releaseDeviceResources(KD3D9State& state, bool all) {
    state.releaseSavedSurfaces();
    KObjectListable::forEach<KGraphicD3D9>(state.getPictures(), [all](KGraphicD3D9& picture) {
        if (all || picture.renderTarget) {
            picture.releaseTextures();
        }
    });
    if (all) {
        state.clearTargets();
    }
}

void KGraphicD3D9::restoreRenderTargets() {
    restoreRenderTargets(KD3D9State::get());
}

void KGraphicD3D9::restoreRenderTargets(KD3D9State& d3d) {
    KObjectListable::forEach<KGraphicD3D9>(d3d.getPictures(), [](KGraphicD3D9& picture) {
        if (picture.renderTarget) {
            reloadTextures(picture);
        }
    });
}

// Makes the textures again from the first source found: the target's own settings, then the kept
// pixels, then the file. A picture with none of these keeps the textures it has.
void KGraphicD3D9::reloadTextures(KGraphicD3D9& picture) {
    // Size and slice layout are copied out first, as releasing and loading work on the same
    // picture.
    const auto pictureWidth = static_cast<int32_t>(picture.width);
    const auto pictureHeight = static_cast<int32_t>(picture.height);
    const KSliceTable layout = picture.getTerminatedSlices();
    const bool sliced = picture.sliceCount != 0;
    if (picture.renderTarget) {
        picture.makeRenderTarget(pictureWidth, pictureHeight, picture.hiQuality, picture.useAlpha, picture.wantsDepth);
    } else if (!picture.pixelCopy.empty()) {
        picture.releaseTextures();
        picture.uploadPixels(picture.pixelCopy.data(), nullptr, pictureWidth, pictureHeight, sliced, layout.data());
    } else if (!picture.fileName.empty()) {
        const std::string file = picture.fileName;
        const std::string mask = picture.maskFileName;
        picture.releaseTextures();
        if (!mask.empty()) {
            picture.loadFromFileWithMask(file.c_str(), mask.c_str(), picture.hiQuality, sliced, 0, layout.data());
        } else {
            picture.loadFromFile(file.c_str(), picture.hiQuality, picture.useAlpha, sliced, 0, layout.data());
        }
    }
    picture.d3d.clearTexture();
}
