#pragma once

#include <cstdint>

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
        uint8_t* const start = pixels.data() + size_t{y} * pitch;
        if (deferred.isPending()) {
            deferred.writeRow(y, start);
        }
        return start;
    }
    // The same, where the drawing replaces pixels [left, right) of the row whatever they hold: the
    // deferred fill is not written there, and the rest of the row stays deferred where it can.
    uint8_t* drawRowReplacing(uint32_t y, int32_t left, int32_t right) {
        uint8_t* const start = pixels.data() + size_t{y} * pitch;
        if (deferred.isPending()) {
            deferred.cover(y, left, right);
            if (deferred.overlaps(y, left, right)) {
                deferred.writeRow(y, start);
            }
        }
        return start;
    }
    // Where the row lies, without writing anything deferred: for a prefetch hint only.
    const uint8_t* rowAddress(uint32_t y) const { return pixels.data() + size_t{y} * pitch; }
    // The depth values (all 1 until written) are filled in at the first call: the memory of a
    // device's own depth buffer that nothing draws with is never touched.
    float* depthRow(uint32_t y) {
        if (!depthFilled) {
            fillDepth();
        }
        return reinterpret_cast<float*>(pixels.data()) + size_t{y} * width;
    }
    bool isLocked() const { return locked; }
    bool isRenderTarget() const { return (getUsage() & usage::renderTarget) != 0; }
    bool isDepthStencil() const { return (getUsage() & usage::depthStencil) != 0; }
    bool isLockable() const { return lockable; }
    // The texture whose level this is, or null.
    Texture* getContainer() const { return container; }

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
            const_cast<Surface*>(this)->deferred.writeAll(const_cast<uint8_t*>(pixels.data()), pitch);
        }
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
};

}  // namespace platform::d3d
