#pragma once

#include <cstdint>

#include "platform/d3d/D3DRecords.h"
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
    uint8_t* row(uint32_t y) { return pixels.data() + size_t{y} * pitch; }
    const uint8_t* row(uint32_t y) const { return pixels.data() + size_t{y} * pitch; }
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
    bool depthFilled = false;
};

}  // namespace platform::d3d
