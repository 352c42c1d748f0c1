/*
 * Fills a picture's textures from 32-bit pixel words. uploadPixels asks KGlTexturePlan for a
 * layout, has createTexture make or keep a texture for each planned one, and lets copyPixels write
 * the picture's rectangles into them, directly or through uploadMipmaps for a chain of levels.
 * Render targets share createTexture but get no pixels; when video memory runs out for one,
 * flushForTarget releases pictures loaded from files until it fits and then reloads them. The
 * counts of textures and slices are set by the callers of createTexture, not by createTexture
 * itself.
 */
#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/KEngineLog.h"
#include "engine/core/KImageBufferHolder.h"
#include "engine/render/d3d9/KD3D9Pixels.h"
#include "engine/render/d3d9/KD3D9State.h"
#include "engine/render/d3d9/KGraphicD3D9.h"
#include "engine/render/d3d9/KWindowD3D9.h"
#include "engine/render/opengl/KGlPixelCopy.h"
#include "engine/render/opengl/KGlTexturePlan.h"
#include "platform/d3d/Device.h"

// Textures from picture words: the layout, the format, the texel copy with the colour fill of
// transparent texels, mip levels, and the flush that makes room for a render target. The layout
// and the colour fill are those of the OpenGL pictures (KGlTexturePlan, KGlPixelCopy), so both
// back ends make the same texels from the same picture.

namespace {

constexpr int32_t kSmallestMipSide = 64;
// Rows staged at a time by a texel copy.
constexpr int32_t kStagingRows = 16;

// Levels of a mipmapped texture: halved while above 64 (512 gives 512, 256, 128, 64).
int32_t mipLevels(int32_t side) {
    int32_t levels = 1;
    for (; side > kSmallestMipSide; side /= 2) {
        ++levels;
    }
    return levels;
}

// The texture rectangle a copy may write: its level's size.
struct LevelArea {
    int32_t width = 0;
    int32_t height = 0;
};

// A locked level of a texture, unlocked when it goes.
class LockedLevel {
public:
    LockedLevel(platform::d3d::Texture& texture, uint32_t level, uint32_t flags)
        : texture(texture), level(level), flags(flags) {}
    ~LockedLevel() {
        // A refused lock leaves nothing to unlock.
        if (locked) {
            texture.UnlockRect(level);
        }
    }
    // A copy would unlock the same level a second time.
    LockedLevel(const LockedLevel&) = delete;
    LockedLevel& operator=(const LockedLevel&) = delete;

    platform::d3d::Result lock() {
        const platform::d3d::Result result = texture.LockRect(level, &rect, nullptr, flags);
        locked = platform::d3d::succeeded(result);
        return result;
    }
    // Valid after a successful lock only. Rows are pitch bytes apart, which may be more than the
    // width needs, and the offset is widened before the multiplication so that it cannot overflow
    // 32 bits.
    uint8_t* row(int32_t y) const { return static_cast<uint8_t*>(rect.bits) + static_cast<ptrdiff_t>(y) * rect.pitch; }

private:
    platform::d3d::Texture& texture;
    uint32_t level;
    uint32_t flags;
    platform::d3d::LockedRect rect;
    bool locked = false;
};

}  // namespace

// One attempt, with neither logging nor retry, so that createTexture and flushForTarget can each
// judge the result. Direct3D 9 allows render targets in the default pool only; other textures are
// managed, so the runtime keeps a copy and they outlast a device reset.
platform::d3d::Result KGraphicD3D9::createTextureOnce(int32_t textureWidth, int32_t textureHeight, bool forTarget,
                                                      int32_t levels, platform::d3d::Format format,
                                                      platform::d3d::Ref<platform::d3d::Texture>& made) const {
    return d3d.createTexture(static_cast<uint32_t>(textureWidth), static_cast<uint32_t>(textureHeight),
                             static_cast<uint32_t>(levels), forTarget ? platform::d3d::usage::renderTarget : 0, format,
                             forTarget ? platform::d3d::Pool::defaultPool : platform::d3d::Pool::managed, made.put());
}

// Entered when the first attempt ran out of video memory. The loop stops as soon as the result is
// anything else, be it success or another error; if no picture could be released, the result stays
// outOfVideoMemory and the call fails.
platform::d3d::Result KGraphicD3D9::flushForTarget(int32_t textureWidth, int32_t textureHeight,
                                                   platform::d3d::Format format,
                                                   platform::d3d::Ref<platform::d3d::Texture>& made) {
    d3d.log("out of VRAM for render target, size %dx%d, pixel format %d, flushing", textureWidth, textureHeight,
            static_cast<int32_t>(format));
    // Pictures loaded from files let go of their textures, one at a time, until the target fits;
    // exactly those are loaded again afterwards.
    std::vector<KGraphicD3D9*> flushed;
    platform::d3d::Result result = platform::d3d::Result::outOfVideoMemory;
    for (KObjectListable* object = list.first; object != nullptr && result == platform::d3d::Result::outOfVideoMemory;
         object = object->getNext()) {
        auto& picture = static_cast<KGraphicD3D9&>(*object);
        // Left alone are the picture being made, other render targets, whose contents exist
        // nowhere else, and pictures without a file name.
        if (&picture == this || picture.renderTarget || picture.fileName.empty()) {
            continue;
        }
        picture.releaseTextures();
        flushed.push_back(&picture);
        result = createTextureOnce(textureWidth, textureHeight, true, 1, format, made);
    }
    // Reloaded before the result is looked at, so the released pictures return even when the
    // target could not be made. Their textures are not targets, so createTexture cannot come back
    // here from a reload.
    for (KGraphicD3D9* const picture : flushed) {
        reloadTextures(*picture);
    }
    if (platform::d3d::failed(result)) {
        KEngineLog::log(
                "D3D9: CreateSurface (render target) returned 0x%X after flushing managed textures, size "
                "%dx%d, pixel format %d, ERROR",
                resultCode(result), textureWidth, textureHeight, static_cast<int32_t>(format));
        return result;
    }
    const auto count = static_cast<int32_t>(flushed.size());
    d3d.log("render target created after flushing %d texture%s", count, count >= 2 ? "s" : "");
    return result;
}

// Fills one slot and leaves textureCount to the caller. On failure after the reuse check the slot
// is empty, since the old texture is released before the new one is tried.
bool KGraphicD3D9::createTexture(int32_t index, int32_t textureWidth, int32_t textureHeight, bool forTarget,
                                 int32_t levels) {
    KD3D9State& state = d3d;
    const KWindowD3D9* const window = state.getWindow();
    if (window == nullptr || state.getDevice() == nullptr || index < 0 || index >= KTextureSlice::maxTextures) {
        return false;
    }
    const auto slot = static_cast<size_t>(index);
    // Targets and plain textures have separate tables of supported formats, as a device may sample
    // from a format it cannot render to.
    const platform::d3d::Format format =
            KD3D9Formats::choose(hiQuality, useAlpha, binaryAlpha,
                                 forTarget ? window->getRenderTargetFormats() : window->getTextureFormats());
    // A plain texture is kept if format, both sides and level count all match, so uploading a
    // picture of the same shape again needs no new texture. A render target is made anew each
    // time.
    if (!forTarget && textures[slot] && textureFormats[slot] == format &&
        textureWidths[slot] == static_cast<float>(textureWidth) &&
        textureHeights[slot] == static_cast<float>(textureHeight) &&
        textures[slot]->GetLevelCount() == static_cast<uint32_t>(levels)) {
        return true;
    }
    releaseTexture(index);
    platform::d3d::Ref<platform::d3d::Texture> made;
    platform::d3d::Result result = createTextureOnce(textureWidth, textureHeight, forTarget, levels, format, made);
    if (platform::d3d::failed(result) && forTarget) {
        // Releasing pictures helps against a lack of video memory alone; any other error ends the
        // attempt here.
        if (result != platform::d3d::Result::outOfVideoMemory) {
            d3d.log("CreateSurface returned 0x%08X for a render target, size %dx%d, pixel format %d, "
                    "ERROR",
                    resultCode(result), textureWidth, textureHeight, static_cast<int32_t>(format));
            return false;
        }
        result = flushForTarget(textureWidth, textureHeight, format, made);
    }
    if (platform::d3d::failed(result) || !made) {
        return false;
    }
    // The device's new levels are zeroed already (their stores start so): the texels outside the
    // picture read as 0 without a pass over the whole texture.
    textures[slot] = std::move(made);
    textureFormats[slot] = format;
    textureWidths[slot] = static_cast<float>(textureWidth);
    textureHeights[slot] = static_cast<float>(textureHeight);
    return true;
}

// Copies the picture rectangle from (x1, y1) up to, but not including, (x2, y2) to (toX, toY) in
// one level of a texture. The slot must already hold a texture. Failures are logged and leave the
// level as it was; the caller gets no result.
void KGraphicD3D9::copyPixels(const uint32_t* pixels, const KImageBuffer* mask, int32_t pictureWidth,
                              int32_t pictureHeight, int32_t textureIndex, int32_t x1, int32_t y1, int32_t x2,
                              int32_t y2, int32_t toX, int32_t toY, uint32_t level) {
    platform::d3d::Texture* const texture = textures[static_cast<size_t>(textureIndex)].get();
    const char* const caller = mask != nullptr ? "preparePixelsWithMask" : "preparePixels";
    platform::d3d::SurfaceDesc desc;
    const platform::d3d::Result described = texture->GetLevelDesc(level, &desc);
    if (platform::d3d::failed(described)) {
        d3d.log("GetLevelDesc returned 0x%X for %s, ERROR", resultCode(described), caller);
        return;
    }
    LockedLevel locked(*texture, level, d3d.textureFillLockFlags());
    const platform::d3d::Result lockResult = locked.lock();
    if (platform::d3d::failed(lockResult)) {
        d3d.log("LockRect returned 0x%X for %s, ERROR", resultCode(lockResult), caller);
        return;
    }
    const int32_t bytes = KD3D9Pixels::texelBytes(desc.format);
    // r5g6b5 has no alpha bits, so it has no place for what a mask says.
    if (bytes == 0 || (mask != nullptr && desc.format == platform::d3d::Format::r5g6b5)) {
        d3d.log("unsupported texture format %d for %s, ERROR", static_cast<int32_t>(desc.format), caller);
        return;
    }
    // What lands inside the level; the layout keeps every rectangle inside, this only guards.
    const LevelArea area{static_cast<int32_t>(desc.width), static_cast<int32_t>(desc.height)};
    // For example, a rectangle 100 wide placed at 200 in a level 256 wide is cut to 56 columns. A
    // negative place is refused by the check below, not clipped.
    const int32_t copyWidth = std::min(x2 - x1, area.width - toX);
    const int32_t copyHeight = std::min(y2 - y1, area.height - toY);
    if (copyWidth <= 0 || copyHeight <= 0 || toX < 0 || toY < 0) {
        return;
    }
    const KGlPixels picture{pixels, pictureWidth, pictureHeight};
    const std::optional<uint32_t> key = activeKey();
    // Only formats with alpha get the colour fill; the X8R8G8B8 texel keeps the alpha byte anyway.
    const bool withAlpha = desc.format == platform::d3d::Format::a8r8g8b8 ||
                           desc.format == platform::d3d::Format::a1r5g5b5 ||
                           desc.format == platform::d3d::Format::a4r4g4b4;
    // The words go through a few rows at a time: each depends on the picture alone, so a band
    // stages what the whole rectangle would, without a buffer (and its fresh pages) as large as
    // the picture.
    const int32_t bandRows = std::min(copyHeight, kStagingRows);
    std::vector<uint32_t> staging(static_cast<size_t>(copyWidth) * static_cast<size_t>(bandRows));
    for (int32_t band = 0; band < copyHeight; band += bandRows) {
        const int32_t rows = std::min(bandRows, copyHeight - band);
        const std::span<uint32_t> words(staging.data(), static_cast<size_t>(copyWidth) * static_cast<size_t>(rows));
        // The buffer serves every band, so it is zeroed each time: a word the copy leaves out must
        // read as 0, not as the band before.
        std::fill(words.begin(), words.end(), 0u);
        // The last two zeros put each band at the start of the staging buffer; the place in the
        // texture is added when the rows are written.
        const KGlCopyRect rect{x1, y1 + band, x1 + copyWidth, y1 + band + rows, 0, 0};
        if (mask != nullptr) {
            const KGlPixels maskPixels{mask->pixels, mask->width, mask->height};
            copyPixelsWithMask(picture, maskPixels, key, rect, words, copyWidth, rows);
        } else {
            copyPixelsBleeding(picture, withAlpha, key, rect, words, copyWidth, rows);
        }
        for (int32_t y = 0; y < rows; ++y) {
            // Turns staged 32-bit words into the level's format. The row counts from toY plus the
            // rows of earlier bands, and the column offset is in bytes, so it depends on the texel
            // size.
            KD3D9Pixels::writeRow(desc.format, words.data() + static_cast<size_t>(y) * static_cast<size_t>(copyWidth),
                                  copyWidth, locked.row(toY + band + y) + static_cast<ptrdiff_t>(toX) * bytes);
        }
    }
}

// Works on its own copies because resample changes an image in place and the caller's pixels are
// const. The result is true even if a level could not be locked, as copyPixels only logs that.
bool KGraphicD3D9::uploadMipmaps(const uint32_t* pixels, const KImageBuffer* mask, int32_t pictureWidth,
                                 int32_t pictureHeight, int32_t levels) {
    // The chain is made from copies that shrink level by level.
    const size_t count = static_cast<size_t>(pictureWidth) * static_cast<size_t>(pictureHeight);
    KImageBufferHolder picture;
    picture.image.set(pictureWidth, pictureHeight, true, new uint32_t[count]);
    std::copy_n(pixels, count, picture.image.pixels);
    KImageBufferHolder maskCopy;
    if (mask != nullptr) {
        const size_t maskCount = static_cast<size_t>(mask->width) * static_cast<size_t>(mask->height);
        maskCopy.image.set(mask->width, mask->height, true, new uint32_t[maskCount]);
        std::copy_n(mask->pixels, maskCount, maskCopy.image.pixels);
    }
    for (int32_t level = 0; level < levels; ++level) {
        if (level > 0) {
            // Each level is made from the one before, with halves rounded down and never below 1:
            // 300x100 becomes 150x50, then 75x25. Direct3D halves a texture's levels by the same
            // rule, so the picture still fits its level.
            picture.image.resample(std::max(picture.image.width / 2, 1), std::max(picture.image.height / 2, 1));
            if (mask != nullptr) {
                // The mask shrinks in step from its own size, which need not be the picture's.
                maskCopy.image.resample(std::max(maskCopy.image.width / 2, 1), std::max(maskCopy.image.height / 2, 1));
            }
        }
        copyPixels(picture.image.pixels, mask != nullptr ? &maskCopy.image : nullptr, picture.image.width,
                   picture.image.height, 0, 0, 0, picture.image.width, picture.image.height, 0, 0,
                   static_cast<uint32_t>(level));
    }
    return true;
}

// Replaces the picture's textures and layout. False means no window, device, pixels or plan, or a
// texture that could not be made; a copy that fails inside copyPixels does not change the result.
bool KGraphicD3D9::uploadPixels(const uint32_t* pixels, const KImageBuffer* mask, int32_t pictureWidth,
                                int32_t pictureHeight, bool useSlices, const KTextureSlice* table) {
    KD3D9State& state = d3d;
    const KWindowD3D9* const window = state.getWindow();
    if (window == nullptr || state.getDevice() == nullptr || pixels == nullptr) {
        return false;
    }
    // A mask counts only if it has pixels and the picture uses alpha; otherwise the plain copy is
    // taken.
    const KImageBuffer* const maskUsed = mask != nullptr && mask->pixels != nullptr && useAlpha ? mask : nullptr;
    if (useSlices && table != nullptr && KTextureSlice::countTable(table) == 0) {
        // A table without a slice: nothing to make.
        for (int32_t i = 0; i < KTextureSlice::maxTextures; ++i) {
            releaseTexture(i);
        }
        textureCount = 0;
        sliceCount = 0;
        return true;
    }
    const std::optional<KGlTexturePlan> plan =
            KGlTexturePlan::make(pictureWidth, pictureHeight, useSlices, table, window->allowsNonSquareTextures(),
                                 mipmaps, window->getLargestTextureSide());
    // Without a plan the old textures and counts are still untouched.
    if (!plan) {
        return false;
    }
    // Slots beyond the plan are emptied; those within it keep their textures so that createTexture
    // can use them again.
    for (int32_t i = plan->textureCount; i < KTextureSlice::maxTextures; ++i) {
        releaseTexture(i);
    }
    // Both counts stay 0 until the textures are made, so a failure on the way leaves no count that
    // points at an empty slot.
    textureCount = 0;
    sliceCount = 0;
    if (plan->sliceCount == 0) {
        const KGlTextureShape& shape = plan->textures[0];
        // The width alone decides: 256 gives 3 levels (256, 128, 64), and 64 or less gives one,
        // which goes the plain way below.
        const int32_t levels = mipmaps ? mipLevels(shape.width) : 1;
        if (!createTexture(0, shape.width, shape.height, false, levels)) {
            return false;
        }
        textureCount = 1;
        if (levels > 1) {
            return uploadMipmaps(pixels, maskUsed, pictureWidth, pictureHeight, levels);
        }
        copyPixels(pixels, maskUsed, pictureWidth, pictureHeight, 0, 0, 0, pictureWidth, pictureHeight, 0, 0, 0);
        return true;
    }
    // Sliced textures have one level each. For each texture the whole slice list is gone through,
    // and the slices that name it are copied from their picture rectangle to their offset.
    for (int32_t t = 0; t < plan->textureCount; ++t) {
        const KGlTextureShape& shape = plan->textures[static_cast<size_t>(t)];
        if (!createTexture(t, shape.width, shape.height, false, 1)) {
            return false;
        }
        for (int32_t s = 0; s < plan->sliceCount; ++s) {
            const KTextureSlice& slice = plan->slices[static_cast<size_t>(s)];
            if (slice.texture == t) {
                copyPixels(pixels, maskUsed, pictureWidth, pictureHeight, t, static_cast<int32_t>(slice.x1),
                           static_cast<int32_t>(slice.y1), static_cast<int32_t>(slice.x2),
                           static_cast<int32_t>(slice.y2), static_cast<int32_t>(slice.offsetX),
                           static_cast<int32_t>(slice.offsetY), 0);
            }
        }
    }
    // The layout is taken over last, after all its textures exist.
    textureCount = plan->textureCount;
    sliceCount = plan->sliceCount;
    slices = plan->slices;
    return true;
}
