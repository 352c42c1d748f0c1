/*
 * Keeps an OpenGL picture's sampling and blending settings as GL constants, and creates, refreshes
 * and frees its textures from pixels. The setters here make no GL calls themselves: they store the
 * constant, and filter and wrap changes also mark the textures as out of date. Creation remembers
 * the caller's pixel pointer without copying the pixels, and a later update uploads from that same
 * memory, so it must stay valid until the pointer is replaced or cleared.
 */
#include "engine/render/opengl/KGraphicGL.h"

#include <optional>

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
    // Reached only by a value outside the enumeration; the other two conversions end in a fallback
    // for the same reason.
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

}  // namespace

KGraphicGL::KGraphicGL() : KGraphicBase(list) {
}

KGraphicGL::~KGraphicGL() {
    // Done here and not left to the base destructor, by which time this class's overrides and
    // members are gone.
    releaseTextures();
}

void KGraphicGL::raiseTextureFlags(bool filterFlag, bool wrapFlag) {
    for (Texture& texture : textures) {
        // Flags are only ever raised here, so a filter change does not lose a wrap change still
        // waiting.
        texture.filterDirty = texture.filterDirty || filterFlag;
        texture.wrapDirty = texture.wrapDirty || wrapFlag;
    }
}

void KGraphicGL::setMipmaps(bool value) {
    mipmaps = value;
    // The minification filter depends on both settings, so each setter recomputes it from the pair
    // and they may be called in either order.
    filter = toGl(getMinificationFilter(linearFilter, mipmaps));
    raiseTextureFlags(true, false);
}

void KGraphicGL::setFiltering(bool linear) {
    linearFilter = linear;
    filter = toGl(getMinificationFilter(linearFilter, mipmaps));
    raiseTextureFlags(true, false);
}

void KGraphicGL::useBlendFactors(const KBlendFactors& factors) {
    blendSource = toGl(factors.source);
    blendDestination = toGl(factors.destination);
}

void KGraphicGL::setTextureWrap(int32_t mode) {
    // An unknown code leaves the earlier wrap mode and the flags as they were.
    if (const std::optional<KTextureWrap> value = getTextureWrapFromCode(mode)) {
        wrap = toGl(*value);
        raiseTextureFlags(false, true);
    }
}

float KGraphicGL::getTextureCoordWidth() const {
    // Texels to one unit of texture coordinate. Rectangles are addressed in texels, so x = 64
    // stays 64; in a 2D texture 256 wide it becomes 64 / 256 = 0.25.
    return textures[0].target == GL_TEXTURE_RECTANGLE ? 1.0f : textures[0].width;
}

float KGraphicGL::getTextureCoordHeight() const {
    return textures[0].target == GL_TEXTURE_RECTANGLE ? 1.0f : textures[0].height;
}

KGraphicGL::TextureInfo KGraphicGL::getTextureInfo(int32_t index) const {
    if (index < 0 || index >= textureCount) {
        // An index out of range gives the defaults: name 0 and a size of 1 x 1.
        return TextureInfo{};
    }
    const Texture& texture = textures[static_cast<size_t>(index)];
    return TextureInfo{texture.name, texture.internalFormat, static_cast<int32_t>(texture.width),
                       static_cast<int32_t>(texture.height), texture.target};
}

KGlTexelOutline* KGraphicGL::getTrimOutline() {
    // Smaller mipmap levels blend in texels from further away, and repeating reads across the
    // edges, so the outline would not cover what shows. The pointer returned refers to a member
    // and is good only until the outline is reset or replaced.
    const bool plainSampling = (filter == GL_NEAREST || filter == GL_LINEAR) && wrap == GL_CLAMP_TO_EDGE;
    return outline && plainSampling && textureCount == 1 && sliceCount == 0 ? &*outline : nullptr;
}

bool KGraphicGL::createFromPixels(const uint32_t* pixels, int32_t pictureWidth, int32_t pictureHeight,
                                  bool newHiQuality, bool newUseAlpha, bool useSlices, const KTextureSlice* table) {
    releaseTextures();
    // Cleared before the checks and set again only after a successful upload, so after a failed
    // creation updateFromPixels does nothing.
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
    // A local copy, so the upload reads its table from outside the picture's own slices. Passing
    // sliceCount > 0 keeps an unsliced picture unsliced.
    const KSliceTable layout = getTerminatedSlices();
    uploadPixels(keptPixels, nullptr, static_cast<int32_t>(width), static_cast<int32_t>(height), sliceCount > 0,
                 layout.data());
}

void KGraphicGL::releaseDeviceTextures() {
    // The outline describes the texels about to be deleted, so it goes with them.
    outline.reset();
    releaseRenderTarget();
    // Goes through every slot, whatever textureCount says.
    for (int32_t i = 0; i < KTextureSlice::maxTextures; ++i) {
        deleteTexture(i);
    }
    pieceCount = 0;
}
