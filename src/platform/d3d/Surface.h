#pragma once

#include <cstdint>

#include "platform/d3d/AreaCopy.h"
#include "platform/d3d/D3DRecords.h"
#include "platform/d3d/DeferredFill.h"
#include "platform/d3d/PixelStore.h"
#include "platform/d3d/Resource.h"

namespace platform::d3d {

class Texture;

// A rectangle of pixels in one format, stored in that format's own layout (PixelFormat.h): a level
// of a texture, the back buffer, or a depth-stencil surface (whose depth values are kept as floats
// and cannot be locked).
class Surface final : public Resource {
public:
    ~Surface() override;

    Result GetDesc(SurfaceDesc* desc) const;
    // Locks the whole surface (rect null) or a rectangle inside it. Fails for surfaces that cannot
    // be locked (render targets, depth surfaces, a back buffer without the lockable flag), for a
    // rectangle outside the surface and while already locked.
    Result LockRect(LockedRect* locked, const Rect* rect, uint32_t flags);
    Result UnlockRect();

    // What the device itself reads and writes.
    Format getFormat() const { return format; }
    uint32_t getWidth() const { return width; }
    uint32_t getHeight() const { return height; }
    uint32_t getPitch() const { return pitch; }
    // The row, and every row after it at the pitch: a fill still deferred is written first.
    uint8_t* row(uint32_t y) {
        settle();
        noteWrite();
        return pixels.data() + size_t{y} * pitch;
    }
    const uint8_t* row(uint32_t y) const {
        settle();
        return pixels.data() + size_t{y} * pitch;
    }
    // A colour fill of the area (inside the surface), written when the pixels are next read or
    // drawn into (Device::Clear).
    void deferFill(const Rect& area, Color color);
    // The one row, for the device's own drawing into it: only that row's deferred fill is written.
    uint8_t* drawRow(uint32_t y) {
        noteWrite();
        uint8_t* const start = pixels.data() + size_t{y} * pitch;
        if (deferred.isPending()) {
            deferred.writeRow(y, start);
        }
        return start;
    }
    // The same, where the drawing replaces pixels [left, right) of the row whatever they hold: the
    // deferred fill is not written there, and the rest of the row stays deferred where it can.
    uint8_t* drawRowReplacing(uint32_t y, int32_t left, int32_t right) {
        noteWrite();
        coverDeferredRow(y, left, right);
        return pixels.data() + size_t{y} * pitch;
    }
    // Where the row lies, without writing anything deferred: for a prefetch hint only.
    const uint8_t* rowAddress(uint32_t y) const { return pixels.data() + size_t{y} * pitch; }
    // The depth values (all 1 until written) are filled in at the first call: the memory of a
    // device's own depth buffer that nothing draws with is never touched.
    float* depthRow(uint32_t y) {
        noteWrite();
        if (!depthFilled) {
            fillDepth();
        }
        return reinterpret_cast<float*>(pixels.data()) + size_t{y} * width;
    }
    // The pixels lie from now on in memory that a presenter lent (Presenter::lendFrameMemory),
    // which holds them already, at this surface's pitch.
    void lieIn(uint8_t* lent) { pixels = PixelStore::borrowed(lent, pixels.size()); }
    // The pixels move out of the lent memory into memory of the surface's own.
    void leaveLentMemory();
    bool liesInLentMemory() const { return pixels.isBorrowed(); }
    bool isLocked() const { return locked; }
    bool isRenderTarget() const { return (getUsage() & usage::renderTarget) != 0; }
    bool isDepthStencil() const { return (getUsage() & usage::depthStencil) != 0; }
    bool isLockable() const { return lockable; }
    // The texture whose level this is, or null.
    Texture* getContainer() const { return container; }

    // Tells this surface apart from every other made in the process.
    uint64_t getSerial() const { return serial; }
    // The state of the pixel memory: a new value once anything may have written it since the last
    // call (a fill still deferred has not written it). Reading the pixels through a const surface
    // keeps it.
    uint64_t getContentStamp() const {
        if (written) {
            ++stamp;
            written = false;
        }
        return stamp;
    }
    // The pixels now hold what that drawing laid on them.
    void recordAreaCopy(const AreaCopy& copy) {
        lastCopy = copy;
        copyHeld = true;
    }
    // Whether the pixels still hold what that drawing would lay on them.
    bool holdsAreaCopy(const AreaCopy& copy) const { return copyHeld && copy.source != 0 && lastCopy == copy; }
    // Pixels [left, right) of the row are drawn again as they are: the deferred fill is not
    // written there. False where the fill had to be written over them, which the drawing must then
    // write again.
    bool keepRowAsDrawn(uint32_t y, int32_t left, int32_t right) {
        if (!coverDeferredRow(y, left, right)) {
            return true;
        }
        noteWrite();
        return false;
    }

    // Every pixel of the area is drawn again as it is: the deferred fill is not written there. False
    // where the fill still reaches into the area after that, whose rows the drawing must then go
    // through one by one (keepRowAsDrawn).
    bool keepAreaAsDrawn(const Rect& area) {
        if (!deferred.isPending()) {
            return true;
        }
        deferred.cover(area);
        return !deferred.overlaps(area);
    }

    // A colour surface: a level of a texture, or one of the device's own.
    static Surface* makeLevel(Texture& texture, Format format, uint32_t width, uint32_t height, bool lockable);
    static Surface* makeBackBuffer(Device& device, Format format, uint32_t width, uint32_t height, bool lockable);
    // A depth-stencil surface, made by the application (CreateDepthStencilSurface) or the device's
    // automatic one.
    static Surface* makeDepthStencil(Device& device, Ownership ownership, Format format, uint32_t width,
                                     uint32_t height, uint64_t memoryBytes);

private:
    Surface(Device& device, Ownership ownership, Texture* container, Pool pool, uint32_t usage, Format format,
            uint32_t width, uint32_t height, bool lockable, uint64_t memoryBytes);

    void fillDepth();
    // Writes the deferred fill. Readers of a const surface see its pixels as they stand, so a
    // const read writes it too (the surface itself is never a const object).
    void settle() const {
        if (deferred.isPending()) {
            const_cast<Surface*>(this)->writeDeferred();
        }
    }
    // Pixels [left, right) of the row are about to be replaced: the deferred fill is not written
    // there where it can be trimmed away; true where it still reached into them and the row's fill
    // was written.
    bool coverDeferredRow(uint32_t y, int32_t left, int32_t right) {
        if (!deferred.isPending()) {
            return false;
        }
        deferred.cover(y, left, right);
        if (!deferred.overlaps(y, left, right)) {
            return false;
        }
        deferred.writeRow(y, pixels.data() + size_t{y} * pitch);
        return true;
    }
    // Writes the deferred fill: the copy laid last still holds where the fill lies outside it.
    void writeDeferred() {
        written = true;
        copyHeld = copyHeld && !deferred.overlaps(lastCopy.area);
        deferred.writeAll(pixels.data(), pitch);
    }
    void noteWrite() {
        written = true;
        copyHeld = false;
    }

    Texture* const container;
    const Format format;
    const uint32_t width;
    const uint32_t height;
    const uint32_t pitch;
    const bool lockable;
    bool locked = false;
    bool lockedReadOnly = false;
    // The colour bytes, or a depth surface's floats.
    PixelStore pixels;
    DeferredFill deferred;
    bool depthFilled = false;
    const uint64_t serial;
    mutable uint64_t stamp = 0;
    mutable bool written = true;
    // What the last straight laying left in an area, while no write since reached into it.
    AreaCopy lastCopy;
    bool copyHeld = false;
};

}  // namespace platform::d3d
