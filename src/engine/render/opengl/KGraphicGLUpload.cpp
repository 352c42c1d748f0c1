/*
 * Turns a picture in memory into OpenGL textures. A plan settles how many textures are needed,
 * their shapes and which slice goes where; for each texture the pixels are converted with colour
 * key and mask into a staging buffer, then loaded over an existing texture of the same shape or
 * into a new one. Mip levels are made from halved copies of the source. At the end the slice and
 * piece tables used for drawing are stored, and KGlStateCache is reset because textures were bound
 * without it.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/KImageBufferHolder.h"
#include "engine/render/KEngineRender.h"
#include "engine/render/opengl/KGlPixelCopy.h"
#include "engine/render/opengl/KGlStateCache.h"
#include "engine/render/opengl/KGlTexturePlan.h"
#include "engine/render/opengl/KGraphicGL.h"
#include "engine/render/opengl/KWindowGL.h"

namespace {

// The sized formats ask for eight bits a channel; the unsized ones leave the depth to the driver.
GLint internalFormatFor(bool useAlpha, bool hiQuality) {
    if (useAlpha) {
        return hiQuality ? GL_RGBA8 : GL_RGBA;
    }
    return hiQuality ? GL_RGB8 : GL_RGB;
}

// Filled with zeros, so texels that no pixel reaches are transparent black in a format with alpha.
std::vector<uint32_t> makeStaging(int32_t width, int32_t height) {
    return std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

// The mask counts only when the picture uses alpha; otherwise it is ignored and the pixels are
// copied as if there were none.
void convert(const KGlPixels& picture, const KImageBuffer* mask, bool useAlpha, std::optional<uint32_t> key,
             const KGlCopyRect& rect, std::vector<uint32_t>& staging, int32_t stagingWidth, int32_t stagingHeight) {
    if (mask != nullptr && useAlpha) {
        const KGlPixels maskPixels{mask->pixels, mask->width, mask->height};
        copyPixelsWithMask(picture, maskPixels, key, rect, staging, stagingWidth, stagingHeight);
    } else {
        copyPixelsBleeding(picture, useAlpha, key, rect, staging, stagingWidth, stagingHeight);
    }
}

// A copy of the pixels that the mip chain may halve.
uint32_t* copyOf(const uint32_t* pixels, int32_t width, int32_t height) {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto* const copy = new uint32_t[count];
    std::memcpy(copy, pixels, count * sizeof(uint32_t));
    return copy;
}

}  // namespace

// The index must lie inside the array; an empty slot is fine.
void KGraphicGL::deleteTexture(int32_t index) {
    Texture& texture = textures[static_cast<size_t>(index)];
    if (texture.name != 0) {
        KGlStateCache& cache = KGlStateCache::get();
        // Without a context the name died with the one it was made in.
        if (cache.hasContext()) {
            // OpenGL may give a deleted name out again, so the cache must not go on taking it for
            // the texture it knew.
            cache.forgetTexture(texture.name);
            KGlFunctions::get().deleteTextures(1, &texture.name);
        }
    }
    // Also clears the stored size and format, so loadTexture cannot mistake the slot for a texture
    // it may reuse.
    texture = Texture{};
}

// Expects textureWidth times textureHeight texels of four bytes without gaps between rows. The
// texture stays bound afterwards, which loadMipmaps relies on.
void KGraphicGL::loadTexture(int32_t index, int32_t textureWidth, int32_t textureHeight, GLenum target, GLint format,
                             const uint32_t* data) {
    const KGlFunctions& gl = KGlFunctions::get();
    Texture& texture = textures[static_cast<size_t>(index)];
    gl.pixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // New texels can go into existing storage only if size, format and target are all unchanged; a
    // difference in one of them needs a new texture.
    if (texture.name != 0 && texture.width == static_cast<float>(textureWidth) &&
        texture.height == static_cast<float>(textureHeight) && texture.internalFormat == format &&
        texture.target == target) {
        texture.filterDirty = true;
        texture.wrapDirty = true;
        gl.bindTexture(target, texture.name);
        gl.texSubImage2D(target, 0, 0, 0, textureWidth, textureHeight, GL_RGBA, GL_UNSIGNED_BYTE, data);
        return;
    }
    deleteTexture(index);
    gl.genTextures(1, &texture.name);
    texture.internalFormat = format;
    texture.width = static_cast<float>(textureWidth);
    texture.height = static_cast<float>(textureHeight);
    texture.target = target;
    // A new texture starts with OpenGL's own filter, which expects mip levels and fails without
    // them. The flags make the next bindTexture set the picture's filter and wrap.
    texture.filterDirty = true;
    texture.wrapDirty = true;
    gl.bindTexture(target, texture.name);
    gl.texImage2D(target, 0, format, textureWidth, textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
}

// Fills the levels below the full size. Texture 0 must still be bound and is taken as square, with
// side as both its width and height.
void KGraphicGL::loadMipmaps(const uint32_t* pixels, const KImageBuffer* mask, int32_t pictureWidth,
                             int32_t pictureHeight, int32_t side, std::optional<uint32_t> key) {
    const KGlFunctions& gl = KGlFunctions::get();
    const Texture& texture = textures[0];
    KImageBufferHolder level;
    level.image.set(pictureWidth, pictureHeight, true, copyOf(pixels, pictureWidth, pictureHeight));
    KImageBufferHolder levelMask;
    if (mask != nullptr) {
        levelMask.image.set(mask->width, mask->height, true, copyOf(mask->pixels, mask->width, mask->height));
    }
    GLint levelIndex = 0;
    // For a picture of 100 by 60 in a texture of side 128, level 1 has side 64 and a picture of 50
    // by 30, level 2 has side 32 and 25 by 15, down to level 7 with side 1. Each level is halved
    // from the one before.
    for (int32_t levelSide = side / 2; levelSide > 0; levelSide /= 2) {
        ++levelIndex;
        // A side that halves to 0 stays 1, so the picture never outgrows its level.
        level.image.resample(std::max(level.image.width / 2, 1), std::max(level.image.height / 2, 1));
        if (mask != nullptr) {
            // The mask is halved from its own size, step by step with the picture.
            levelMask.image.resample(std::max(levelMask.image.width / 2, 1), std::max(levelMask.image.height / 2, 1));
        }
        std::vector<uint32_t> staging = makeStaging(levelSide, levelSide);
        const KGlPixels picture{level.image.pixels, level.image.width, level.image.height};
        // Colour key and mask are applied to the halved pixels of each level, not carried over
        // from the level above.
        convert(picture, mask != nullptr ? &levelMask.image : nullptr, useAlpha, key,
                KGlCopyRect{0, 0, picture.width, picture.height, 0, 0}, staging, levelSide, levelSide);
        gl.texImage2D(texture.target, levelIndex, texture.internalFormat, levelSide, levelSide, 0, GL_RGBA,
                      GL_UNSIGNED_BYTE, staging.data());
    }
}

// Replaces the picture's textures with the given pixels, which are only read. All checks come
// before the first change, so a false result leaves the earlier textures as they were.
bool KGraphicGL::uploadPixels(const uint32_t* pixels, const KImageBuffer* mask, int32_t pictureWidth,
                              int32_t pictureHeight, bool useSlices, const KTextureSlice* table) {
    KGlStateCache& cache = KGlStateCache::get();
    const KWindowGL* const window = cache.getWindow();
    if (window == nullptr || pixels == nullptr) {
        return false;
    }
    const KGlCapabilities& caps = window->getCapabilities();
    const std::optional<KGlTexturePlan> plan = KGlTexturePlan::make(
            pictureWidth, pictureHeight, useSlices, table, caps.nonSquareTextures, mipmaps, caps.maxTextureSize);
    if (!plan) {
        return false;
    }
    // Only slots beyond the new plan are emptied. Going from four textures to one deletes those
    // from index 1 on, while texture 0 stays for loadTexture to reuse.
    for (int32_t i = plan->textureCount; i < KTextureSlice::maxTextures; ++i) {
        deleteTexture(i);
    }
    // The outline describes the earlier texels and must not outlive them.
    outline.reset();
    const GLint format = internalFormatFor(useAlpha, hiQuality);
    const std::optional<uint32_t> key = activeKey();
    const KGlPixels picture{pixels, pictureWidth, pictureHeight};
    for (int32_t t = 0; t < plan->textureCount; ++t) {
        const KGlTextureShape& shape = plan->textures[static_cast<size_t>(t)];
        std::vector<uint32_t> staging = makeStaging(shape.width, shape.height);
        // Without slices the whole picture goes to the top left corner, and the rest of the
        // texture keeps its zeros.
        if (plan->sliceCount == 0) {
            convert(picture, mask, useAlpha, key, KGlCopyRect{0, 0, pictureWidth, pictureHeight, 0, 0}, staging,
                    shape.width, shape.height);
        }
        for (int32_t s = 0; s < plan->sliceCount; ++s) {
            const KTextureSlice& slice = plan->slices[static_cast<size_t>(s)];
            // One texture can hold several slices, so each texture collects all of its own before
            // it is loaded once.
            if (slice.texture != t) {
                continue;
            }
            const KGlCopyRect rect{static_cast<int32_t>(slice.x1),      static_cast<int32_t>(slice.y1),
                                   static_cast<int32_t>(slice.x2),      static_cast<int32_t>(slice.y2),
                                   static_cast<int32_t>(slice.offsetX), static_cast<int32_t>(slice.offsetY)};
            convert(picture, mask, useAlpha, key, rect, staging, shape.width, shape.height);
        }
        // Taken from the staging texels because key and mask have set their alpha by then. With
        // slices or several textures the outline stays empty.
        if (useAlpha && plan->textureCount == 1 && plan->sliceCount == 0) {
            outline = KGlTexelOutline::find(staging, shape.width, shape.height, pictureWidth, pictureHeight);
        }
        const GLenum target = shape.rectangle ? GL_TEXTURE_RECTANGLE : GL_TEXTURE_2D;
        loadTexture(t, shape.width, shape.height, target, format, staging.data());
        // Levels left from earlier texels would show them again wherever the picture is drawn small.
        if (mipmaps && plan->sliceCount == 0) {
            // Has to follow loadTexture directly, while the texture is still bound.
            loadMipmaps(pixels, mask, pictureWidth, pictureHeight, shape.width, key);
        }
    }
    textureCount = plan->textureCount;
    sliceCount = plan->sliceCount;
    slices = plan->slices;
    // drawSliced and drawSlicedToQuad walk these pieces rather than the slices, so the two tables
    // must be renewed together.
    pieceCount = sliceCount > 0 ? KEngineRender::splitSlicesIntoPieces(std::span(slices.data(), sliceCount),
                                                                       static_cast<float>(pictureWidth),
                                                                       static_cast<float>(pictureHeight), pieces)
                                : 0;
    // The loads bound textures without telling the cache, whose record of the bound texture would
    // otherwise be wrong.
    cache.reset();
    return true;
}
