/*
 * Imitates a picture without a device: calls are logged, and the loading methods keep enough state
 * for the size, slicing and render target queries to answer. File and memory loads go through
 * load, which picks a size and, depending on mode, passes it to uploaded; createFromPixels,
 * createRenderTarget and copyBackBuffer call uploaded themselves. Three static switches, raised by
 * scope objects, add decoded sizes, decoded pixels and copies of the inputs for all pictures at
 * once. The drawing methods only log.
 */
#include "support/RecordingGraphic.h"

#include <cstdint>
#include <string>

#include "engine/core/KEngineImage.h"
#include "engine/core/KEngineSystem.h"
#include "engine/core/KImageBufferHolder.h"
#include "engine/render/KWindow.h"

KObjectList RecordingGraphic::list;
// The switches are static so that they also reach pictures made deep inside the code under test,
// which a test cannot configure one by one.
bool RecordingGraphic::realSizes = false;
bool RecordingGraphic::realPixels = false;
bool RecordingGraphic::keepInputs = false;

// The old value is saved before the switch is raised, so scopes nest: the end of an inner scope
// restores true, and only the end of the outer one gives false again.
RecordingGraphic::RealSizes::RealSizes() : previous(realSizes) {
    realSizes = true;
}

RecordingGraphic::RealSizes::~RealSizes() {
    // Scopes must end in the reverse order of their start, or an older value is written back too
    // early.
    realSizes = previous;
}

// For loads this matters only together with realSizes, because load decodes nothing without it.
// createFromPixels looks at this switch alone.
RecordingGraphic::RealPixels::RealPixels() : previous(realPixels) {
    realPixels = true;
}

RecordingGraphic::RealPixels::~RealPixels() {
    realPixels = previous;
}

RecordingGraphic::KeptInputs::KeptInputs() : previous(keepInputs) {
    keepInputs = true;
}

RecordingGraphic::KeptInputs::~KeptInputs() {
    // Lowering the switch does not clear kept, so the copies can still be examined after the
    // scope.
    keepInputs = previous;
}

void RecordingGraphic::keepBytes(const uint8_t* bytes, size_t size, const uint8_t* maskBytes, size_t maskSize) {
    // Returning here leaves the previous copy in place: a load without bytes does not erase the
    // last one kept.
    if (!keepInputs || bytes == nullptr) {
        return;
    }
    // Copied, so a test can compare the bytes after the caller has freed its buffer.
    kept.bytes.assign(bytes, bytes + size);
    if (maskBytes != nullptr) {
        kept.maskBytes.assign(maskBytes, maskBytes + maskSize);
    } else {
        // The old mask must go, or the new bytes would be paired with the mask of an earlier load.
        kept.maskBytes.clear();
    }
}

void RecordingGraphic::keepPixels(const uint32_t* from, int32_t pixelWidth, int32_t pixelHeight) {
    // Sizes of zero or less are refused before the casts below, where a negative one would turn
    // into a huge count.
    if (!keepInputs || from == nullptr || pixelWidth <= 0 || pixelHeight <= 0) {
        return;
    }
    // Both factors are widened first: 65536 by 65536 would overflow in int32_t. The source must
    // hold one value per pixel with no gaps between rows.
    kept.pixels.assign(from, from + static_cast<size_t>(pixelWidth) * static_cast<size_t>(pixelHeight));
    kept.pixelWidth = pixelWidth;
    kept.pixelHeight = pixelHeight;
}

std::vector<RecordingGraphic*> RecordingGraphic::live() {
    std::vector<RecordingGraphic*> all;
    // Relies on the list holding RecordingGraphic objects only. The pointers are borrowed and go
    // stale when a picture is deleted.
    KObjectListable::forEach<RecordingGraphic>(list, [&](RecordingGraphic& graphic) { all.push_back(&graphic); });
    return all;
}

RecordingGraphic::RecordingGraphic() : KGraphic(list) {
}

bool RecordingGraphic::load(int32_t mode, bool useSlices, const char* fileName, const uint8_t* bytes, size_t size) {
    // A refused load returns before any size, flag or pixel pointer changes, so the picture stays
    // as it was.
    if (failLoads || mode < 0 || mode > 2) {
        return false;
    }
    // These stand unless the decoding below succeeds. Bytes that cannot be decoded do not fail the
    // load: it goes on with this size and returns true.
    float newWidth = loadWidth;
    float newHeight = loadHeight;
    KImageBufferHolder decoded;
    // The cheap tests come first, and the size test must precede the cast to uint32_t, which would
    // cut off a larger size.
    if (realSizes && bytes != nullptr && size <= UINT32_MAX &&
        decoded.image.decode(KEngineImage::getFormatFromExtension(fileName), bytes, static_cast<uint32_t>(size))) {
        newWidth = static_cast<float>(decoded.image.width);
        newHeight = static_cast<float>(decoded.image.height);
        if (realPixels) {
            const size_t count = static_cast<size_t>(decoded.image.width) * static_cast<size_t>(decoded.image.height);
            // decoded is local to this method, so its pixels are copied into the object before
            // pixels is pointed at them. The next decoded load may move that storage, so do not
            // hold on to the pointer.
            decodedPixels.assign(decoded.image.pixels, decoded.image.pixels + count);
            pixels = decodedPixels.data();
            calls.setLabel(fileName);
        }
    }
    // Mode 1 sets only the picture size, mode 2 uploads with the size already held, and mode 0
    // does both. For a 64 by 32 picture, mode 1 makes width 64 and leaves textureWidth alone; a
    // later mode 2 then makes textureWidth 64 too.
    if (mode == 1) {
        width = newWidth;
        height = newHeight;
    } else {
        uploaded(mode == 0 ? newWidth : width, mode == 0 ? newHeight : height, useSlices);
    }
    return true;
}

// The texture gets exactly the picture's size, with no rounding up to a power of two, so tests
// that need the two to differ must arrange it themselves.
void RecordingGraphic::uploaded(float newWidth, float newHeight, bool useSlices) {
    width = newWidth;
    height = newHeight;
    textureWidth = newWidth;
    textureHeight = newHeight;
    sliced = useSlices;
    renderTarget = false;
}

void RecordingGraphic::setTransparentColor(bool enabled, int32_t c1, int32_t c2, int32_t c3) {
    // Only logged: the colour has no effect on pixels decoded later.
    calls.record("setTransparentColor", enabled, c1, c2, c3);
}

void RecordingGraphic::setBinaryAlpha(bool binaryAlpha) {
    calls.record("setBinaryAlpha", binaryAlpha);
}

void RecordingGraphic::setMipmaps(bool mipmaps) {
    calls.record("setMipmaps", mipmaps);
}

bool RecordingGraphic::loadFromFile(const char* fileName, bool hiQuality, bool useAlpha, bool useSlices, int32_t mode,
                                    const KTextureSlice* slices) {
    // Logged before load runs, so failed attempts show up too. hiQuality, useAlpha and slices go
    // no further than the log.
    calls.record("loadFromFile", fileName, hiQuality, useAlpha, useSlices, mode, slices);
    return load(mode, useSlices);
}

bool RecordingGraphic::loadFromMemory(const char* fileName, const uint8_t* bytes, size_t size, bool hiQuality,
                                      bool useAlpha, bool useSlices, int32_t mode, const KTextureSlice* slices) {
    calls.record("loadFromMemory", fileName, bytes, size, hiQuality, useAlpha, useSlices, mode, slices);
    // Runs before load, so the bytes are kept even when the load is then refused.
    keepBytes(bytes, size, nullptr, 0);
    return load(mode, useSlices, fileName, bytes, size);
}

bool RecordingGraphic::loadFromFileWithMask(const char* fileName, const char* maskFileName, bool hiQuality,
                                            bool useSlices, int32_t mode, const KTextureSlice* slices) {
    calls.record("loadFromFileWithMask", fileName, maskFileName, hiQuality, useSlices, mode, slices);
    return load(mode, useSlices);
}

bool RecordingGraphic::loadFromMemoryWithMask(const char* fileName, const uint8_t* bytes, size_t size,
                                              const char* maskFileName, const uint8_t* maskBytes, size_t maskSize,
                                              bool hiQuality, bool useSlices, int32_t mode,
                                              const KTextureSlice* slices) {
    calls.record("loadFromMemoryWithMask", fileName, bytes, size, maskFileName, maskBytes, maskSize, hiQuality,
                 useSlices, mode, slices);
    // The mask is kept but not applied: load is given the picture's bytes alone, so decoded pixels
    // come out unmasked.
    keepBytes(bytes, size, maskBytes, maskSize);
    return load(mode, useSlices, fileName, bytes, size);
}

bool RecordingGraphic::createFromPixels(const uint32_t* newPixels, int32_t newWidth, int32_t newHeight, bool hiQuality,
                                        bool useAlpha, bool useSlices, const KTextureSlice* slices) {
    calls.record("createFromPixels", newPixels, newWidth, newHeight, hiQuality, useAlpha, useSlices, slices);
    if (failLoads) {
        return false;
    }
    uploaded(static_cast<float>(newWidth), static_cast<float>(newHeight), useSlices);
    // Borrowed, not copied: the caller's buffer must stay alive as long as pixels is read, and
    // updateFromPixels reads it again.
    pixels = newPixels;
    if (realPixels) {
        // One counter serves all pictures and never restarts, so the labels run "pixels 1",
        // "pixels 2" and depend on what was made earlier in the process.
        static int32_t made = 0;
        calls.setLabel("pixels " + std::to_string(++made));
    }
    keepPixels(newPixels, newWidth, newHeight);
    return true;
}

void RecordingGraphic::updateFromPixels() {
    calls.record("updateFromPixels");
    // Uses the current width and height, so the buffer behind pixels must still have that size.
    // After releaseTextures the pointer is null and nothing is copied.
    keepPixels(pixels, static_cast<int32_t>(width), static_cast<int32_t>(height));
}

void RecordingGraphic::releaseTextures() {
    calls.record("releaseTextures");
    empty();
}

// width and height are left alone: a released picture still reports its size, while its texture
// shrinks to 1 by 1. decodedPixels also keeps its storage, though pixels no longer points there.
void RecordingGraphic::empty() {
    sliced = false;
    renderTarget = false;
    pixels = nullptr;
    textureWidth = 1;
    textureHeight = 1;
}

bool RecordingGraphic::createRenderTarget(int32_t newWidth, int32_t newHeight, bool hiQuality, bool hasAlpha,
                                          bool hasDepth) {
    calls.record("createRenderTarget", newWidth, newHeight, hiQuality, hasAlpha, hasDepth);
    if (failRenderTargets) {
        // Unlike a failed load, a failed render target drops the texture state the picture had
        // before.
        empty();
        return false;
    }
    uploaded(static_cast<float>(newWidth), static_cast<float>(newHeight), false);
    // Must come after uploaded, which clears this flag.
    renderTarget = true;
    return true;
}

void RecordingGraphic::clearRenderTarget() {
    calls.record("clearRenderTarget");
}

void RecordingGraphic::beginRenderToTarget() {
    calls.record("beginRenderToTarget");
}

void RecordingGraphic::endRenderToTarget() {
    calls.record("endRenderToTarget");
}

bool RecordingGraphic::isRenderTargetLost() {
    calls.record("isRenderTargetLost");
    // Answers once: a loss set by a test is reported to the first call, and the next one gets
    // false unless it is set again.
    const bool lost = renderTargetLost;
    renderTargetLost = false;
    return lost;
}

bool RecordingGraphic::copyBackBuffer(KPixelFunction function, bool useSlices, const KTextureSlice* slices) {
    calls.record("copyBackBuffer", function, useSlices, slices);
    if (failLoads) {
        return false;
    }
    KWindow* const window = KEngineSystem::getCurrentWindow();
    // With an 800 by 600 window the picture becomes 800 by 600. Without a window it keeps its size
    // but still counts as uploaded, so the texture takes that size and the render target flag
    // falls.
    if (window != nullptr) {
        uploaded(static_cast<float>(window->getWidth()), static_cast<float>(window->getHeight()), useSlices);
    } else {
        uploaded(width, height, useSlices);
    }
    return true;
}

float RecordingGraphic::getWidth() const {
    // Queries are logged as well, so a test that asks for a size adds a line to the very log it
    // may be checking.
    calls.record("getWidth");
    return width;
}

float RecordingGraphic::getHeight() const {
    calls.record("getHeight");
    return height;
}

float RecordingGraphic::getTextureWidth() const {
    calls.record("getTextureWidth");
    return textureWidth;
}

float RecordingGraphic::getTextureHeight() const {
    calls.record("getTextureHeight");
    return textureHeight;
}

void RecordingGraphic::setFiltering(bool linear) {
    // Like the other render state setters here, this stores nothing: the value can be found only
    // in the log.
    calls.record("setFiltering", linear);
}

void RecordingGraphic::setBlendMode(int32_t mode) {
    calls.record("setBlendMode", mode);
}

void RecordingGraphic::setBlendFactors(int32_t source, int32_t destination) {
    calls.record("setBlendFactors", source, destination);
}

void RecordingGraphic::setTextureWrap(int32_t mode) {
    calls.record("setTextureWrap", mode);
}

void RecordingGraphic::setTint(float r, float g, float b, float a) {
    calls.record("setTint", r, g, b, a);
}

void RecordingGraphic::drawPoint(float x, float y, float r, float g, float b, float a) {
    calls.record("drawPoint", x, y, r, g, b, a);
}

void RecordingGraphic::drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    calls.record("drawLine", x1, y1, x2, y2, r, g, b, a);
}

void RecordingGraphic::drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    calls.record("drawRect", x1, y1, x2, y2, r, g, b, a);
}

void RecordingGraphic::drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float r,
                                float g, float b, float a) {
    calls.record("drawQuad", x1, y1, x2, y2, x3, y3, x4, y4, r, g, b, a);
}

void RecordingGraphic::drawOpaque(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy, bool flipX,
                                  bool flipY) {
    // The destination is in whole pixels here; drawOpaqueF takes floats and logs under its own
    // name, so a test can tell the two apart.
    calls.record("drawOpaque", sx1, sy1, sx2, sy2, dx, dy, flipX, flipY);
}

void RecordingGraphic::drawOpaqueTransformed(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy,
                                             float angle, float zoom, bool flipX, bool flipY, float centreDx,
                                             float centreDy) {
    calls.record("drawOpaqueTransformed", sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, centreDx, centreDy);
}

void RecordingGraphic::drawBlended(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy, bool flipX,
                                   bool flipY) {
    calls.record("drawBlended", sx1, sy1, sx2, sy2, dx, dy, flipX, flipY);
}

void RecordingGraphic::drawBlendedTransformed(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy,
                                              float angle, float zoom, float alpha, bool flipX, bool flipY,
                                              float centreDx, float centreDy) {
    calls.record("drawBlendedTransformed", sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, centreDx,
                 centreDy);
}

void RecordingGraphic::drawToQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                                  float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                                  float dx4, float dy4) {
    calls.record("drawToQuad", sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4, dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4);
}

void RecordingGraphic::drawStretched(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2,
                                     float dy2, float alpha, float angle, bool flipX, bool flipY, float centreDx,
                                     float centreDy) {
    calls.record("drawStretched", sx1, sy1, sx2, sy2, dx1, dy1, dx2, dy2, alpha, angle, flipX, flipY, centreDx,
                 centreDy);
}

void RecordingGraphic::drawOpaqueF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                                   bool flipY) {
    calls.record("drawOpaqueF", sx1, sy1, sx2, sy2, dx, dy, flipX, flipY);
}

void RecordingGraphic::drawOpaqueTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                              float angle, float zoom, bool flipX, bool flipY, float centreDx,
                                              float centreDy) {
    calls.record("drawOpaqueTransformedF", sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, centreDx, centreDy);
}

void RecordingGraphic::drawBlendedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                                    bool flipY) {
    calls.record("drawBlendedF", sx1, sy1, sx2, sy2, dx, dy, flipX, flipY);
}

void RecordingGraphic::drawBlendedTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                               float angle, float zoom, float alpha, bool flipX, bool flipY,
                                               float centreDx, float centreDy) {
    calls.record("drawBlendedTransformedF", sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, centreDx,
                 centreDy);
}

void RecordingGraphic::drawOpaqueMasked(float sx1, float sy1, float sx2, float sy2, KGraphic* mask, float mx1,
                                        float my1, float mx2, float my2, float dx1, float dy1, float dx2, float dy2,
                                        bool flipX, bool flipY) {
    calls.record("drawOpaqueMasked", sx1, sy1, sx2, sy2, mask, mx1, my1, mx2, my2, dx1, dy1, dx2, dy2, flipX, flipY);
}

float RecordingGraphic::getTextureCoordWidth() const {
    calls.record("getTextureCoordWidth");
    // The same value as getTextureWidth under a different log name, which shows which of the two
    // the caller used.
    return textureWidth;
}

float RecordingGraphic::getTextureCoordHeight() const {
    calls.record("getTextureCoordHeight");
    return textureHeight;
}

bool RecordingGraphic::isSliced() const {
    calls.record("isSliced");
    // Follows useSlices of the last upload. A mode 1 load does not change it; a render target or a
    // release sets it to false.
    return sliced;
}

void RecordingGraphic::drawOpaqueTransformedSliced(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy,
                                                   float angle, float zoom, bool flipX, bool flipY, float centreDx,
                                                   float centreDy) {
    // Logged without looking at sliced, so the name shows the path the caller chose even for a
    // picture that has no slices.
    calls.record("drawOpaqueTransformedSliced", sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, centreDx,
                 centreDy);
}

void RecordingGraphic::drawBlendedTransformedSliced(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy,
                                                    float angle, float zoom, float alpha, bool flipX, bool flipY,
                                                    float centreDx, float centreDy) {
    calls.record("drawBlendedTransformedSliced", sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, centreDx,
                 centreDy);
}

void RecordingGraphic::drawOpaqueTransformedFSliced(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                                    float angle, float zoom, bool flipX, bool flipY, float centreDx,
                                                    float centreDy) {
    calls.record("drawOpaqueTransformedFSliced", sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, centreDx,
                 centreDy);
}

void RecordingGraphic::drawBlendedTransformedFSliced(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                                     float angle, float zoom, float alpha, bool flipX, bool flipY,
                                                     float centreDx, float centreDy) {
    // The arguments have the same order as in drawBlendedTransformedF, so the two log entries
    // differ only by name.
    calls.record("drawBlendedTransformedFSliced", sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY,
                 centreDx, centreDy);
}
