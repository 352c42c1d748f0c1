#include "engine/render/opengl/KGraphicGL.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/KEngineFiles.h"
#include "engine/core/KEngineImage.h"
#include "engine/render/KBlendFactor.h"
#include "engine/render/KGraphicModes.h"
#include "engine/render/opengl/KGlStateCache.h"

KObjectList KGraphicGL::list;

namespace {

GLenum toGl(KBlendFactor factor) {
    switch (factor) {
        case KBlendFactor::zero:
            return GL_ZERO;
        case KBlendFactor::one:
            return GL_ONE;
        case KBlendFactor::destinationColor:
            return GL_DST_COLOR;
        case KBlendFactor::oneMinusDestinationColor:
            return GL_ONE_MINUS_DST_COLOR;
        case KBlendFactor::sourceAlpha:
            return GL_SRC_ALPHA;
        case KBlendFactor::oneMinusSourceAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case KBlendFactor::destinationAlpha:
            return GL_DST_ALPHA;
        case KBlendFactor::oneMinusDestinationAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case KBlendFactor::sourceAlphaSaturate:
            return GL_SRC_ALPHA_SATURATE;
        case KBlendFactor::sourceColor:
            return GL_SRC_COLOR;
        case KBlendFactor::oneMinusSourceColor:
            return GL_ONE_MINUS_SRC_COLOR;
    }
    return GL_ONE;
}

GLenum toGl(KTextureFilter filter) {
    switch (filter) {
        case KTextureFilter::nearest:
            return GL_NEAREST;
        case KTextureFilter::linear:
            return GL_LINEAR;
        case KTextureFilter::nearestMipmapNearest:
            return GL_NEAREST_MIPMAP_NEAREST;
        case KTextureFilter::linearMipmapLinear:
            return GL_LINEAR_MIPMAP_LINEAR;
    }
    return GL_NEAREST;
}

GLenum toGl(KTextureWrap wrap) {
    switch (wrap) {
        case KTextureWrap::clampToEdge:
            return GL_CLAMP_TO_EDGE;
        case KTextureWrap::repeat:
            return GL_REPEAT;
        case KTextureWrap::mirroredRepeat:
            return GL_MIRRORED_REPEAT;
    }
    return GL_CLAMP_TO_EDGE;
}

float clampUnit(float value) {
    return value > 0 ? (value < 1 ? value : 1.0f) : 0.0f;
}

}  // namespace

KGraphicGL::KGraphicGL() : KGraphic(list) {
}

KGraphicGL::~KGraphicGL() {
    releaseTextures();
}

void KGraphicGL::setTransparentColor(bool enabled, int32_t c1, int32_t c2, int32_t c3) {
    transparentEnabled = enabled;
    transparentKey = enabled ? makeTransparentKey(c1, c2, c3) : 0;
}

std::optional<uint32_t> KGraphicGL::activeKey() const {
    return transparentEnabled ? std::optional<uint32_t>(transparentKey) : std::nullopt;
}

void KGraphicGL::setBinaryAlpha(bool value) {
    binaryAlpha = value;
}

void KGraphicGL::raiseTextureFlags(bool filterFlag, bool wrapFlag) {
    for (Texture& texture : textures) {
        texture.filterDirty = texture.filterDirty || filterFlag;
        texture.wrapDirty = texture.wrapDirty || wrapFlag;
    }
}

void KGraphicGL::setMipmaps(bool value) {
    mipmaps = value;
    filter = toGl(getMinificationFilter(linearFilter, mipmaps));
    raiseTextureFlags(true, false);
}

void KGraphicGL::setFiltering(bool linear) {
    linearFilter = linear;
    filter = toGl(getMinificationFilter(linearFilter, mipmaps));
    raiseTextureFlags(true, false);
}

void KGraphicGL::setBlendMode(int32_t mode) {
    if (const std::optional<KBlendFactors> factors = getBlendModeFactors(mode)) {
        blendSource = toGl(factors->source);
        blendDestination = toGl(factors->destination);
    }
}

void KGraphicGL::setBlendFactors(int32_t source, int32_t destination) {
    const KBlendFactors factors = getBlendFactorsFromCodes(source, destination);
    blendSource = toGl(factors.source);
    blendDestination = toGl(factors.destination);
}

void KGraphicGL::setTextureWrap(int32_t mode) {
    if (const std::optional<KTextureWrap> value = getTextureWrapFromCode(mode)) {
        wrap = toGl(*value);
        raiseTextureFlags(false, true);
    }
}

void KGraphicGL::setTint(float r, float g, float b, float a) {
    tint = {clampUnit(r), clampUnit(g), clampUnit(b), clampUnit(a)};
    tinted = std::any_of(tint.begin(), tint.end(), [](float value) { return value < 1; });
}

float KGraphicGL::getTextureCoordWidth() const {
    return textures[0].target == GL_TEXTURE_RECTANGLE ? 1.0f : textures[0].width;
}

float KGraphicGL::getTextureCoordHeight() const {
    return textures[0].target == GL_TEXTURE_RECTANGLE ? 1.0f : textures[0].height;
}

KGraphicGL::TextureInfo KGraphicGL::getTextureInfo(int32_t index) const {
    if (index < 0 || index >= textureCount) {
        return TextureInfo{};
    }
    const Texture& texture = textures[static_cast<size_t>(index)];
    return TextureInfo{texture.name, texture.internalFormat, static_cast<int32_t>(texture.width),
                       static_cast<int32_t>(texture.height), texture.target};
}

bool KGraphicGL::decodeInto(const char* fileName, const uint8_t* bytes, size_t size, KImageBuffer& image) const {
    if (bytes == nullptr || size > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    return image.decode(KEngineImage::getFormatFromExtension(fileName != nullptr ? fileName : ""), bytes,
                        static_cast<uint32_t>(size));
}

bool KGraphicGL::loadFromFile(const char* fileName, bool newHiQuality, bool newUseAlpha, bool useSlices, int32_t mode,
                              const KTextureSlice* table) {
    if (mode == KLoadMode::uploadKept) {
        return loadFromMemory(fileName, nullptr, 0, newHiQuality, newUseAlpha, useSlices, mode, table);
    }
    if ((mode != KLoadMode::decodeAndUpload && mode != KLoadMode::decodeOnly) || fileName == nullptr) {
        return false;
    }
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!KEngineFiles::loadFile(fileName, data, size)) {
        return false;
    }
    const std::unique_ptr<uint8_t[]> bytes(data);
    return loadFromMemory(fileName, bytes.get(), size, newHiQuality, newUseAlpha, useSlices, mode, table);
}

bool KGraphicGL::loadFromMemory(const char* fileName, const uint8_t* bytes, size_t size, bool newHiQuality,
                                bool newUseAlpha, bool useSlices, int32_t mode, const KTextureSlice* table) {
    if (mode != KLoadMode::decodeAndUpload && mode != KLoadMode::decodeOnly && mode != KLoadMode::uploadKept) {
        return false;
    }
    if (mode != KLoadMode::uploadKept) {
        releaseTextures();
        keptPixels = nullptr;
        KImageBuffer decoded;
        if (!decodeInto(fileName, bytes, size, decoded)) {
            return false;
        }
        keptImage = decoded;
        width = static_cast<float>(decoded.width);
        height = static_cast<float>(decoded.height);
        hiQuality = newHiQuality;
        useAlpha = newUseAlpha;
    }
    if (mode == KLoadMode::decodeOnly) {
        return true;
    }
    return uploadKept(useSlices, table);
}

bool KGraphicGL::loadFromFileWithMask(const char* fileName, const char* maskFileName, bool newHiQuality, bool useSlices,
                                      int32_t mode, const KTextureSlice* table) {
    if (mode == KLoadMode::uploadKept) {
        return loadFromMemoryWithMask(fileName, nullptr, 0, maskFileName, nullptr, 0, newHiQuality, useSlices, mode,
                                      table);
    }
    if ((mode != KLoadMode::decodeAndUpload && mode != KLoadMode::decodeOnly) || fileName == nullptr ||
        maskFileName == nullptr) {
        return false;
    }
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!KEngineFiles::loadFile(fileName, data, size)) {
        return false;
    }
    const std::unique_ptr<uint8_t[]> bytes(data);
    uint8_t* maskData = nullptr;
    uint32_t maskSize = 0;
    if (!KEngineFiles::loadFile(maskFileName, maskData, maskSize)) {
        return false;
    }
    const std::unique_ptr<uint8_t[]> maskBytes(maskData);
    return loadFromMemoryWithMask(fileName, bytes.get(), size, maskFileName, maskBytes.get(), maskSize, newHiQuality,
                                  useSlices, mode, table);
}

bool KGraphicGL::loadFromMemoryWithMask(const char* fileName, const uint8_t* bytes, size_t size,
                                        const char* maskFileName, const uint8_t* maskBytes, size_t maskSize,
                                        bool newHiQuality, bool useSlices, int32_t mode, const KTextureSlice* table) {
    if (mode != KLoadMode::decodeAndUpload && mode != KLoadMode::decodeOnly && mode != KLoadMode::uploadKept) {
        return false;
    }
    if (mode != KLoadMode::uploadKept) {
        releaseTextures();
        keptPixels = nullptr;
        KImageBuffer decoded;
        if (!decodeInto(fileName, bytes, size, decoded)) {
            return false;
        }
        KImageBuffer decodedMask;
        if (!decodeInto(maskFileName, maskBytes, maskSize, decodedMask)) {
            decoded.freePixels();
            return false;
        }
        keptImage = decoded;
        keptMask = decodedMask;
        width = static_cast<float>(decoded.width);
        height = static_cast<float>(decoded.height);
        hiQuality = newHiQuality;
        useAlpha = true;
    }
    if (mode == KLoadMode::decodeOnly) {
        return true;
    }
    return uploadKept(useSlices, table);
}

bool KGraphicGL::uploadKept(bool useSlices, const KTextureSlice* table) {
    if (keptImage.pixels == nullptr) {
        return false;
    }
    if (!keptImage.hasAlpha && keptMask.pixels == nullptr && !transparentEnabled) {
        useAlpha = false;
    }
    const bool uploaded = uploadPixels(keptImage.pixels, keptMask.pixels != nullptr ? &keptMask : nullptr,
                                       keptImage.width, keptImage.height, useSlices, table);
    freeKeptImages();
    if (!uploaded) {
        releaseTextures();
    }
    return uploaded;
}

bool KGraphicGL::createFromPixels(const uint32_t* pixels, int32_t pictureWidth, int32_t pictureHeight,
                                  bool newHiQuality, bool newUseAlpha, bool useSlices, const KTextureSlice* table) {
    releaseTextures();
    keptPixels = nullptr;
    if (pixels == nullptr || pictureWidth <= 0 || pictureHeight <= 0) {
        return false;
    }
    width = static_cast<float>(pictureWidth);
    height = static_cast<float>(pictureHeight);
    hiQuality = newHiQuality;
    useAlpha = newUseAlpha;
    if (!uploadPixels(pixels, nullptr, pictureWidth, pictureHeight, useSlices, table)) {
        releaseTextures();
        return false;
    }
    keptPixels = pixels;
    return true;
}

void KGraphicGL::updateFromPixels() {
    if (keptPixels == nullptr) {
        return;
    }
    KSliceTable layout = slices;
    if (sliceCount < KTextureSlice::maxSlices) {
        layout[static_cast<size_t>(sliceCount)] = KTextureSlice{};
    }
    uploadPixels(keptPixels, nullptr, static_cast<int32_t>(width), static_cast<int32_t>(height), sliceCount > 0,
                 layout.data());
}

void KGraphicGL::freeKeptImages() {
    keptImage.freePixels();
    keptImage.clear();
    keptMask.freePixels();
    keptMask.clear();
}

void KGraphicGL::releaseTextures() {
    releaseRenderTarget();
    for (int32_t i = 0; i < KTextureSlice::maxTextures; ++i) {
        deleteTexture(i);
    }
    textureCount = 0;
    sliceCount = 0;
    pieceCount = 0;
    freeKeptImages();
}
