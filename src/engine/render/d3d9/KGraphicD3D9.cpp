/*
 * Fills a picture's device textures from 32-bit pixel words and gives them up again when the
 * device or the picture goes. createFromPixels and copyBackBuffer both store the words in
 * pixelCopy and upload from that copy, while updateFromPixels refreshes it from the caller's array
 * and uploads again. The setters only record filter, wrap and blend values already translated to
 * device codes. Textures are released through the shared KD3D9State, so that its cache never keeps
 * a pointer to one that is gone.
 */
#include "engine/render/d3d9/KGraphicD3D9.h"

#include <algorithm>
#include <optional>

#include "engine/core/KImageBufferHolder.h"
#include "engine/core/image/KImagePixels.h"
#include "engine/render/KBlendFactor.h"
#include "engine/render/KGraphicModes.h"
#include "engine/render/d3d9/KD3D9Pixels.h"
#include "engine/render/d3d9/KD3D9State.h"
#include "engine/render/d3d9/KWindowD3D9.h"
#include "platform/d3d/Device.h"
#include "platform/window/WindowSystem.h"

KObjectList KGraphicD3D9::list;

namespace {

// Has no default case, so a compiler can warn about a factor added later. A value outside the
// enumeration falls through to one.
uint32_t graphicToDevice(KBlendFactor factor) {
    switch (factor) {
        case KBlendFactor::zero:
            return static_cast<uint32_t>(platform::d3d::Blend::zero);
        case KBlendFactor::one:
            return static_cast<uint32_t>(platform::d3d::Blend::one);
        case KBlendFactor::destinationColor:
            return static_cast<uint32_t>(platform::d3d::Blend::destColor);
        case KBlendFactor::oneMinusDestinationColor:
            return static_cast<uint32_t>(platform::d3d::Blend::invDestColor);
        case KBlendFactor::sourceAlpha:
            return static_cast<uint32_t>(platform::d3d::Blend::srcAlpha);
        case KBlendFactor::oneMinusSourceAlpha:
            return static_cast<uint32_t>(platform::d3d::Blend::invSrcAlpha);
        case KBlendFactor::destinationAlpha:
            return static_cast<uint32_t>(platform::d3d::Blend::destAlpha);
        case KBlendFactor::oneMinusDestinationAlpha:
            return static_cast<uint32_t>(platform::d3d::Blend::invDestAlpha);
        case KBlendFactor::sourceAlphaSaturate:
            return static_cast<uint32_t>(platform::d3d::Blend::srcAlphaSat);
        case KBlendFactor::sourceColor:
            return static_cast<uint32_t>(platform::d3d::Blend::srcColor);
        case KBlendFactor::oneMinusSourceColor:
            return static_cast<uint32_t>(platform::d3d::Blend::invSrcColor);
    }
    return static_cast<uint32_t>(platform::d3d::Blend::one);
}

uint32_t graphicToDevice(KTextureWrap wrap) {
    switch (wrap) {
        case KTextureWrap::clampToEdge:
            return static_cast<uint32_t>(platform::d3d::TextureAddress::clamp);
        case KTextureWrap::repeat:
            return static_cast<uint32_t>(platform::d3d::TextureAddress::wrap);
        case KTextureWrap::mirroredRepeat:
            return static_cast<uint32_t>(platform::d3d::TextureAddress::mirror);
    }
    return static_cast<uint32_t>(platform::d3d::TextureAddress::clamp);
}

}  // namespace

KGraphicD3D9::KGraphicD3D9() : KGraphicD3D9(KD3D9State::get(), list) {
}

// Takes the state and list as parameters, so the same code can serve a back end other than the one
// the default constructor picks. Format unknown marks an empty slot, as releaseTexture leaves it.
KGraphicD3D9::KGraphicD3D9(KD3D9State& state, KObjectList& pictures) : KGraphicBase(pictures), d3d(state) {
    textureFormats.fill(platform::d3d::Format::unknown);
}

KGraphicD3D9::~KGraphicD3D9() {
    KD3D9State& state = d3d;
    // This check has to come before removeTarget, which would take the picture off the stack and
    // hide that it was current.
    if (state.getCurrentTarget() == this) {
        // Drawing gives way to the window (or the next outer target) before the target goes.
        endCurrentTarget(d3d);
    }
    // Also clears entries further down the stack, where the picture may wait as an outer target.
    state.removeTarget(this);
    releaseTextures();
}

void KGraphicD3D9::setMipmaps(bool value) {
    mipmaps = value;
}

void KGraphicD3D9::setFiltering(bool linear) {
    filter = static_cast<uint32_t>(linear ? platform::d3d::TextureFilter::linear : platform::d3d::TextureFilter::point);
}

void KGraphicD3D9::useBlendFactors(const KBlendFactors& factors) {
    sourceBlend = graphicToDevice(factors.source);
    destinationBlend = graphicToDevice(factors.destination);
}

void KGraphicD3D9::setTextureWrap(int32_t mode) {
    // An unrecognised code leaves the earlier address mode in force.
    if (const std::optional<KTextureWrap> wrap = getTextureWrapFromCode(mode)) {
        addressMode = graphicToDevice(*wrap);
    }
}

// The argument scales only the tint's alpha, and packColor clamps the product: tint alpha 0.5 with
// alpha 0.5 gives 0.25, stored as 63.
uint32_t KGraphicD3D9::getTintColor(float alpha) const {
    return KD3D9Pixels::packColor(tint[0], tint[1], tint[2], tint[3] * alpha);
}

// The picture keeps ownership of the result. Null comes back for an index out of range and for a
// slot whose texture has been released.
platform::d3d::Texture* KGraphicD3D9::getTexture(int32_t index) const {
    return index >= 0 && index < textureCount ? textures[static_cast<size_t>(index)].get() : nullptr;
}

platform::d3d::Format KGraphicD3D9::getTextureFormat(int32_t index) const {
    return getTexture(index) != nullptr ? textureFormats[static_cast<size_t>(index)] : platform::d3d::Format::unknown;
}

void KGraphicD3D9::forgetSources() {
    fileName.clear();
    maskFileName.clear();
    pixelCopy = {};
    callerPixels = nullptr;
}

// Drops only the flag and the remembered sources; textures and surfaces stay for the caller to
// deal with.
void KGraphicD3D9::forgetEarlierSources() {
    renderTarget = false;
    forgetSources();
}

void KGraphicD3D9::rememberFiles(const char* name, const char* maskName) {
    fileName = name;
    maskFileName = maskName != nullptr ? maskName : "";
}

// True only once the device reports ok. It can block for as long as the device stays lost, and it
// runs window flips meanwhile.
bool KGraphicD3D9::waitForDevice() const {
    KD3D9State& state = d3d;
    KWindowD3D9* const window = state.getWindow();
    if (window == nullptr || state.getDevice() == nullptr) {
        return false;
    }
    // The flip resets the device as soon as it can; it may also block while the window is inactive.
    // A window that is closing will not bring the device back: the load fails instead of spinning.
    while (window->isDeviceLost() || state.getDevice()->TestCooperativeLevel() != platform::d3d::Result::ok) {
        if (window->isQuitRequested() || !platform::WindowSystem::current().isWindow(window->getWindowHandle())) {
            return false;
        }
        d3d.log("device lost, waiting for reset");
        window->flipBackBuffer(true);
        // The flip may have detached or replaced the window or device, so this is checked before
        // the loop condition uses the pointers again.
        if (state.getWindow() != window || state.getDevice() == nullptr) {
            return false;
        }
    }
    return true;
}

bool KGraphicD3D9::createFromPixels(const uint32_t* pixels, int32_t pictureWidth, int32_t pictureHeight,
                                    bool newHiQuality, bool newUseAlpha, bool useSlices, const KTextureSlice* table) {
    // Bad input also empties the picture: its textures and sources go, and nothing of the earlier
    // content is kept.
    if (pixels == nullptr || imagePixelCount(pictureWidth, pictureHeight) <= 0) {
        releaseTextures();
        forgetSources();
        return false;
    }
    // A former render target cannot be refilled as an ordinary picture, so its textures go before
    // the flag is cleared.
    if (renderTarget) {
        releaseTextures();
        renderTarget = false;
    }
    fileName.clear();
    maskFileName.clear();
    // Stays null until the upload has succeeded, so updateFromPixels does nothing after a failed
    // load.
    callerPixels = nullptr;
    // The copy keeps its storage when the size stays (a video refreshed every frame).
    const size_t count = static_cast<size_t>(pictureWidth) * static_cast<size_t>(pictureHeight);
    pixelCopy.assign(pixels, pixels + count);
    if (!waitForDevice()) {
        releaseTextures();
        return false;
    }
    width = static_cast<float>(pictureWidth);
    height = static_cast<float>(pictureHeight);
    hiQuality = newHiQuality;
    useAlpha = newUseAlpha;
    if (!uploadPixels(pixelCopy.data(), nullptr, pictureWidth, pictureHeight, useSlices, table)) {
        releaseTextures();
        return false;
    }
    // Only the address is kept. The caller's array must stay valid, with at least width times
    // height words, for as long as updateFromPixels may be called.
    callerPixels = pixels;
    return true;
}

void KGraphicD3D9::updateFromPixels() {
    if (callerPixels == nullptr || pixelCopy.empty()) {
        return;
    }
    // The length comes from the copy made at creation, so an update cannot change the picture's
    // size: a 640 by 480 picture reads 307200 words each time.
    std::copy_n(callerPixels, pixelCopy.size(), pixelCopy.begin());
    // The present slice layout is passed back in, so the refreshed picture is cut up as before.
    const KSliceTable layout = getTerminatedSlices();
    uploadPixels(pixelCopy.data(), nullptr, static_cast<int32_t>(width), static_cast<int32_t>(height), sliceCount != 0,
                 layout.data());
}

bool KGraphicD3D9::copyBackBuffer(KPixelFunction /*function*/, bool useSlices, const KTextureSlice* table) {
    KWindowD3D9* const window = d3d.getWindow();
    if (window == nullptr) {
        return false;
    }
    KImageBufferHolder captured;
    // Captured before anything is released, so a failed capture leaves the picture as it was.
    if (!window->getBackBufferAsImage(window->getWidth(), window->getHeight(), captured.image)) {
        return false;
    }
    if (renderTarget) {
        releaseTextures();
        renderTarget = false;
    }
    // Clears callerPixels too, so a later updateFromPixels cannot overwrite the capture with an
    // older array.
    forgetSources();
    width = static_cast<float>(captured.image.width);
    height = static_cast<float>(captured.image.height);
    hiQuality = true;
    // Captured pixels are opaque, so there is no alpha to use.
    useAlpha = false;
    const size_t count = static_cast<size_t>(captured.image.width) * static_cast<size_t>(captured.image.height);
    pixelCopy.assign(captured.image.pixels, captured.image.pixels + count);
    if (!uploadPixels(pixelCopy.data(), nullptr, captured.image.width, captured.image.height, useSlices, table)) {
        releaseTextures();
        return false;
    }
    return true;
}

// The index is not checked and must lie between 0 and maxTextures - 1. An empty slot does no harm.
void KGraphicD3D9::releaseTexture(int32_t index) {
    const auto slot = static_cast<size_t>(index);
    // Has to run before the reset, while the slot still holds the pointer that the cache is
    // compared with.
    d3d.forgetTexture(textures[slot].get());
    textures[slot].reset();
    textureFormats[slot] = platform::d3d::Format::unknown;
    textureWidths[slot] = 0;
    textureHeights[slot] = 0;
}

void KGraphicD3D9::releaseTarget() {
    // targetLost is set only when there was a colour surface, so ordinary pictures are not marked.
    if (targetSurface) {
        depthSurface.reset();
        targetLost = true;
        targetSurface.reset();
    }
    depthSurface.reset();
}

// Leaves the file names, pixelCopy and the slice data alone; only device objects go. The surfaces
// are released ahead of the textures.
void KGraphicD3D9::releaseDeviceTextures() {
    releaseTarget();
    // Runs over all slots, not just the first textureCount, so none can keep a device reference.
    for (int32_t i = 0; i < KTextureSlice::maxTextures; ++i) {
        releaseTexture(i);
    }
}
