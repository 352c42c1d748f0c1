#include "engine/render/d3d9/KGraphicD3D9.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/core/KEngineFiles.h"
#include "engine/core/KEngineImage.h"
#include "engine/core/KEngineLog.h"
#include "engine/core/KImageBufferHolder.h"
#include "engine/core/image/KImagePixels.h"
#include "engine/render/KBlendFactor.h"
#include "engine/render/KGraphicModes.h"
#include "engine/render/d3d9/KD3D9Pixels.h"
#include "engine/render/d3d9/KD3D9State.h"
#include "engine/render/d3d9/KWindowD3D9.h"
#include "platform/d3d/Device.h"
#include "platform/window/WindowSystem.h"

using namespace platform::d3d;

KObjectList KGraphicD3D9::list;

namespace {

uint32_t toDevice(KBlendFactor factor) {
    switch (factor) {
        case KBlendFactor::zero:
            return static_cast<uint32_t>(Blend::zero);
        case KBlendFactor::one:
            return static_cast<uint32_t>(Blend::one);
        case KBlendFactor::destinationColor:
            return static_cast<uint32_t>(Blend::destColor);
        case KBlendFactor::oneMinusDestinationColor:
            return static_cast<uint32_t>(Blend::invDestColor);
        case KBlendFactor::sourceAlpha:
            return static_cast<uint32_t>(Blend::srcAlpha);
        case KBlendFactor::oneMinusSourceAlpha:
            return static_cast<uint32_t>(Blend::invSrcAlpha);
        case KBlendFactor::destinationAlpha:
            return static_cast<uint32_t>(Blend::destAlpha);
        case KBlendFactor::oneMinusDestinationAlpha:
            return static_cast<uint32_t>(Blend::invDestAlpha);
        case KBlendFactor::sourceAlphaSaturate:
            return static_cast<uint32_t>(Blend::srcAlphaSat);
        case KBlendFactor::sourceColor:
            return static_cast<uint32_t>(Blend::srcColor);
        case KBlendFactor::oneMinusSourceColor:
            return static_cast<uint32_t>(Blend::invSrcColor);
    }
    return static_cast<uint32_t>(Blend::one);
}

uint32_t toDevice(KTextureWrap wrap) {
    switch (wrap) {
        case KTextureWrap::clampToEdge:
            return static_cast<uint32_t>(TextureAddress::clamp);
        case KTextureWrap::repeat:
            return static_cast<uint32_t>(TextureAddress::wrap);
        case KTextureWrap::mirroredRepeat:
            return static_cast<uint32_t>(TextureAddress::mirror);
    }
    return static_cast<uint32_t>(TextureAddress::clamp);
}

float clampUnit(float value) {
    return value > 0 ? (value < 1 ? value : 1.0f) : 0.0f;
}

// The bytes of a file, freed when they go.
struct FileBytes {
    std::unique_ptr<uint8_t[]> data;
    uint32_t size = 0;

    bool load(const char* fileName) {
        uint8_t* bytes = nullptr;
        if (fileName == nullptr || !KEngineFiles::loadFile(fileName, bytes, size)) {
            return false;
        }
        data.reset(bytes);
        return true;
    }
};

}  // namespace

KGraphicD3D9::KGraphicD3D9() : KGraphicD3D9(KD3D9State::get(), list) {
}

KGraphicD3D9::KGraphicD3D9(KD3D9State& state, KObjectList& pictures) : KGraphic(pictures), d3d(state) {
    textureFormats.fill(Format::unknown);
}

KGraphicD3D9::~KGraphicD3D9() {
    KD3D9State& state = d3d;
    if (state.getCurrentTarget() == this) {
        // Drawing gives way to the window (or the next outer target) before the target goes.
        endCurrentTarget(d3d);
    }
    state.removeTarget(this);
    releaseTextures();
    freeImages();
}

void KGraphicD3D9::setTransparentColor(bool enabled, int32_t c1, int32_t c2, int32_t c3) {
    colorKeyOn = enabled;
    colorKey = enabled ? makeTransparentKey(c1, c2, c3) : 0;
}

void KGraphicD3D9::setBinaryAlpha(bool value) {
    binaryAlpha = value;
}

void KGraphicD3D9::setMipmaps(bool value) {
    mipmaps = value;
}

void KGraphicD3D9::setFiltering(bool linear) {
    filter = static_cast<uint32_t>(linear ? TextureFilter::linear : TextureFilter::point);
}

void KGraphicD3D9::setBlendMode(int32_t mode) {
    if (const std::optional<KBlendFactors> factors = getBlendModeFactors(mode)) {
        sourceBlend = toDevice(factors->source);
        destinationBlend = toDevice(factors->destination);
    }
}

void KGraphicD3D9::setBlendFactors(int32_t source, int32_t destination) {
    const KBlendFactors factors = getBlendFactorsFromCodes(source, destination);
    sourceBlend = toDevice(factors.source);
    destinationBlend = toDevice(factors.destination);
}

void KGraphicD3D9::setTextureWrap(int32_t mode) {
    if (const std::optional<KTextureWrap> wrap = getTextureWrapFromCode(mode)) {
        addressMode = toDevice(*wrap);
    }
}

void KGraphicD3D9::setTint(float r, float g, float b, float a) {
    tint = {clampUnit(r), clampUnit(g), clampUnit(b), clampUnit(a)};
}

uint32_t KGraphicD3D9::getTintColor(float alpha) const {
    return KD3D9Pixels::packColor(tint[0], tint[1], tint[2], tint[3] * alpha);
}

Texture* KGraphicD3D9::getTexture(int32_t index) const {
    return index >= 0 && index < textureCount ? textures[static_cast<size_t>(index)].get() : nullptr;
}

Format KGraphicD3D9::getTextureFormat(int32_t index) const {
    return getTexture(index) != nullptr ? textureFormats[static_cast<size_t>(index)] : Format::unknown;
}

void KGraphicD3D9::forgetSources() {
    fileName.clear();
    maskFileName.clear();
    pixelCopy = {};
    callerPixels = nullptr;
}

void KGraphicD3D9::freeImages() {
    image.freePixels();
    image.clear();
    maskImage.freePixels();
    maskImage.clear();
}

bool KGraphicD3D9::decodeInto(const char* name, const uint8_t* bytes, size_t size, KImageBuffer& decoded) const {
    if (bytes == nullptr || size > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    return decoded.decode(KEngineImage::getFormatFromExtension(name != nullptr ? name : ""), bytes,
                          static_cast<uint32_t>(size));
}

bool KGraphicD3D9::waitForDevice() const {
    KD3D9State& state = d3d;
    KWindowD3D9* const window = state.getWindow();
    if (window == nullptr || state.getDevice() == nullptr) {
        return false;
    }
    // The flip resets the device as soon as it can; it may also block while the window is inactive.
    // A window that is closing will not bring the device back: the load fails instead of spinning.
    while (window->isDeviceLost() || state.getDevice()->TestCooperativeLevel() != Result::ok) {
        if (window->isQuitRequested() || !platform::WindowSystem::current().isWindow(window->getWindowHandle())) {
            return false;
        }
        d3d.log("device lost, waiting for reset");
        window->flipBackBuffer(true);
        if (state.getWindow() != window || state.getDevice() == nullptr) {
            return false;
        }
    }
    return true;
}

bool KGraphicD3D9::loadFromFile(const char* name, bool newHiQuality, bool newUseAlpha, bool useSlices, int32_t mode,
                                const KTextureSlice* table) {
    if (mode == KLoadMode::uploadKept) {
        return loadFromMemory(name, nullptr, 0, newHiQuality, newUseAlpha, useSlices, mode, table);
    }
    if (mode != KLoadMode::decodeAndUpload && mode != KLoadMode::decodeOnly) {
        return false;
    }
    FileBytes bytes;
    if (!bytes.load(name)) {
        return false;
    }
    const bool loaded =
            loadFromMemory(name, bytes.data.get(), bytes.size, newHiQuality, newUseAlpha, useSlices, mode, table);
    if (loaded) {
        fileName = name;
    }
    return loaded;
}

bool KGraphicD3D9::loadFromFileWithMask(const char* name, const char* maskName, bool newHiQuality, bool useSlices,
                                        int32_t mode, const KTextureSlice* table) {
    if (mode == KLoadMode::uploadKept) {
        return loadFromMemoryWithMask(name, nullptr, 0, maskName, nullptr, 0, newHiQuality, useSlices, mode, table);
    }
    if (mode != KLoadMode::decodeAndUpload && mode != KLoadMode::decodeOnly) {
        return false;
    }
    FileBytes bytes;
    FileBytes maskBytes;
    if (!bytes.load(name) || !maskBytes.load(maskName)) {
        return false;
    }
    const bool loaded = loadFromMemoryWithMask(name, bytes.data.get(), bytes.size, maskName, maskBytes.data.get(),
                                               maskBytes.size, newHiQuality, useSlices, mode, table);
    if (loaded) {
        fileName = name;
        maskFileName = maskName;
    }
    return loaded;
}

bool KGraphicD3D9::loadFromMemory(const char* name, const uint8_t* bytes, size_t size, bool newHiQuality,
                                  bool newUseAlpha, bool useSlices, int32_t mode, const KTextureSlice* table) {
    if (mode != KLoadMode::decodeAndUpload && mode != KLoadMode::decodeOnly && mode != KLoadMode::uploadKept) {
        return false;
    }
    if (mode != KLoadMode::uploadKept) {
        releaseTextures();
        renderTarget = false;
        forgetSources();
        KImageBuffer decoded;
        if (!decodeInto(name, bytes, size, decoded)) {
            return false;
        }
        image = decoded;
        width = static_cast<float>(decoded.width);
        height = static_cast<float>(decoded.height);
        hiQuality = newHiQuality;
        useAlpha = newUseAlpha;
    }
    if (mode == KLoadMode::decodeOnly) {
        return true;
    }
    return uploadKeptImage(useSlices, table);
}

bool KGraphicD3D9::loadFromMemoryWithMask(const char* name, const uint8_t* bytes, size_t size, const char* maskName,
                                          const uint8_t* maskBytes, size_t maskSize, bool newHiQuality, bool useSlices,
                                          int32_t mode, const KTextureSlice* table) {
    if (mode != KLoadMode::decodeAndUpload && mode != KLoadMode::decodeOnly && mode != KLoadMode::uploadKept) {
        return false;
    }
    if (mode != KLoadMode::uploadKept) {
        releaseTextures();
        renderTarget = false;
        forgetSources();
        KImageBuffer decoded;
        if (!decodeInto(name, bytes, size, decoded)) {
            return false;
        }
        KImageBuffer decodedMask;
        if (!decodeInto(maskName, maskBytes, maskSize, decodedMask)) {
            decoded.freePixels();
            return false;
        }
        image = decoded;
        maskImage = decodedMask;
        width = static_cast<float>(decoded.width);
        height = static_cast<float>(decoded.height);
        hiQuality = newHiQuality;
        useAlpha = true;
    }
    if (mode == KLoadMode::decodeOnly) {
        return true;
    }
    return uploadKeptImage(useSlices, table);
}

bool KGraphicD3D9::uploadKeptImage(bool useSlices, const KTextureSlice* table) {
    if (image.pixels == nullptr || !waitForDevice()) {
        freeImages();
        return false;
    }
    if (!image.hasAlpha && maskImage.pixels == nullptr && !colorKeyOn) {
        useAlpha = false;
    }
    const bool uploaded = uploadPixels(table, image.pixels, maskImage.pixels != nullptr ? &maskImage : nullptr,
                                       image.width, image.height, useSlices);
    freeImages();
    if (!uploaded) {
        releaseTextures();
    }
    return uploaded;
}

bool KGraphicD3D9::createFromPixels(const uint32_t* pixels, int32_t pictureWidth, int32_t pictureHeight,
                                    bool newHiQuality, bool newUseAlpha, bool useSlices, const KTextureSlice* table) {
    if (pixels == nullptr || imagePixelCount(pictureWidth, pictureHeight) <= 0) {
        releaseTextures();
        forgetSources();
        return false;
    }
    if (renderTarget) {
        releaseTextures();
        renderTarget = false;
    }
    fileName.clear();
    maskFileName.clear();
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
    if (!uploadPixels(table, pixelCopy.data(), nullptr, pictureWidth, pictureHeight, useSlices)) {
        releaseTextures();
        return false;
    }
    callerPixels = pixels;
    return true;
}

void KGraphicD3D9::updateFromPixels() {
    if (callerPixels == nullptr || pixelCopy.empty()) {
        return;
    }
    std::copy_n(callerPixels, pixelCopy.size(), pixelCopy.begin());
    KSliceTable layout = slices;
    if (sliceCount < KTextureSlice::maxSlices) {
        layout[static_cast<size_t>(sliceCount)] = KTextureSlice{};
    }
    uploadPixels(layout.data(), pixelCopy.data(), nullptr, static_cast<int32_t>(width), static_cast<int32_t>(height),
                 sliceCount != 0);
}

bool KGraphicD3D9::copyBackBuffer(KPixelFunction /*function*/, bool useSlices, const KTextureSlice* table) {
    KWindowD3D9* const window = d3d.getWindow();
    if (window == nullptr) {
        return false;
    }
    KImageBufferHolder captured;
    if (!window->getBackBufferAsImage(window->getWidth(), window->getHeight(), captured.image)) {
        return false;
    }
    if (renderTarget) {
        releaseTextures();
        renderTarget = false;
    }
    forgetSources();
    width = static_cast<float>(captured.image.width);
    height = static_cast<float>(captured.image.height);
    hiQuality = true;
    useAlpha = false;
    const size_t count = static_cast<size_t>(captured.image.width) * static_cast<size_t>(captured.image.height);
    pixelCopy.assign(captured.image.pixels, captured.image.pixels + count);
    if (!uploadPixels(table, pixelCopy.data(), nullptr, captured.image.width, captured.image.height, useSlices)) {
        releaseTextures();
        return false;
    }
    return true;
}

void KGraphicD3D9::releaseTexture(int32_t index) {
    const auto slot = static_cast<size_t>(index);
    d3d.forgetTexture(textures[slot].get());
    textures[slot].reset();
    textureFormats[slot] = Format::unknown;
    textureWidths[slot] = 0;
    textureHeights[slot] = 0;
}

void KGraphicD3D9::releaseTarget() {
    if (targetSurface) {
        depthSurface.reset();
        targetLost = true;
        targetSurface.reset();
    }
    depthSurface.reset();
}

void KGraphicD3D9::releaseTextures() {
    releaseTarget();
    for (int32_t i = 0; i < KTextureSlice::maxTextures; ++i) {
        releaseTexture(i);
    }
    textureCount = 0;
    sliceCount = 0;
    freeImages();
}
