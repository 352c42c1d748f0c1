/*
 * Holds one rectangle of pixels and lends it to a caller between a lock and an unlock. A colour
 * fill may wait in the deferred record, so code that reads the memory goes through row, which
 * writes the fill first. LockRect keeps the read-only flag for UnlockRect, which reports a change
 * only after a lock that allowed writing.
 */
#include "platform/d3d/Surface.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/d3d/Device.h"
#include "platform/d3d/PixelFormat.h"
#include "platform/d3d/Texture.h"

namespace platform::d3d {

namespace {

// Counts from 1, so 0 is no surface's serial. The counter is atomic because surfaces of several
// devices share it; relaxed order is enough for distinct numbers.
uint64_t nextSerial() {
    static std::atomic<uint64_t> made{0};
    return made.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

// A depth surface gets pitch 0 and one float per pixel, so its rows are reached through depthRow,
// not row. The store is sized from the members set above.
Surface::Surface(Device& owner, Ownership ownership, Texture* texture, Pool memoryPool, uint32_t usageFlags,
                 Format pixelFormat, uint32_t w, uint32_t h, bool canLock, uint64_t memoryBytes)
    : Resource(owner, ownership, texture, memoryPool, usageFlags, memoryBytes),
      container(texture),
      format(pixelFormat),
      width(w),
      height(h),
      pitch(isDepthFormat(pixelFormat) ? 0 : rowPitch(pixelFormat, w)),
      lockable(canLock),
      serial(nextSerial()) {
    pixels = PixelStore(isDepthFormat(format) ? size_t{width} * height * sizeof(float) : size_t{pitch} * height);
}

void Surface::deferFill(const Rect& area, Color color) {
    // Only one fill can wait. An older one that the new area covers is dropped unwritten;
    // otherwise it is written now, or its pixels outside the new area would be lost.
    if (deferred.isPending() && !deferred.liesInside(area)) {
        writeDeferred();
    }
    uint8_t pixel[4] = {};
    packPixel(format, color, pixel);
    deferred.start(area, pixel, findPixelFormat(format)->bytesPerPixel, height);
    touch();
}

void Surface::leaveLentMemory() {
    if (!pixels.isBorrowed()) {
        return;
    }
    // The copy is complete before the assignment, which gives up the borrowed store.
    PixelStore own(pixels.size());
    std::copy_n(pixels.data(), pixels.size(), own.data());
    pixels = std::move(own);
}

void Surface::fillDepth() {
    std::fill_n(reinterpret_cast<float*>(pixels.data()), size_t{width} * height, 1.0f);
    depthFilled = true;
}

Surface::~Surface() = default;

Surface* Surface::makeLevel(Texture& texture, Format format, uint32_t width, uint32_t height, bool lockable) {
    return new Surface(texture.getDevice(), Ownership::container, &texture, texture.getPool(), texture.getUsage(),
                       format, width, height, lockable, 0);
}

Surface* Surface::makeBackBuffer(Device& device, Format format, uint32_t width, uint32_t height, bool lockable) {
    return new Surface(device, Ownership::device, nullptr, Pool::defaultPool, usage::renderTarget, format, width,
                       height, lockable, 0);
}

Surface* Surface::makeDepthStencil(Device& device, Ownership ownership, Format format, uint32_t width, uint32_t height,
                                   uint64_t memoryBytes) {
    return new Surface(device, ownership, nullptr, Pool::defaultPool, usage::depthStencil, format, width, height, false,
                       memoryBytes);
}

Result Surface::GetDesc(SurfaceDesc* desc) const {
    if (desc == nullptr) {
        return Result::invalidCall;
    }
    *desc = SurfaceDesc{format, ResourceType::surface, getUsage(), getPool(), MultiSample::none, 0, width, height};
    return Result::ok;
}

Result Surface::LockRect(LockedRect* lockedRect, const Rect* rect, uint32_t flags) {
    Device& owner = getDevice();
    owner.trace().note(DeviceCall::lockRect, {flags});
    if (const std::optional<Result> failure = owner.faults().takeFailure(DeviceCall::lockRect)) {
        return *failure;
    }
    if (lockedRect == nullptr || !lockable || locked) {
        return Result::invalidCall;
    }
    Rect area{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    if (rect != nullptr) {
        // Right and bottom are exclusive: a rectangle may end at the surface's width, but an empty
        // one fails.
        if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
            rect->right > area.right || rect->bottom > area.bottom) {
            return Result::invalidCall;
        }
        area = *rect;
    }
    const int32_t bytes = findPixelFormat(format)->bytesPerPixel;
    lockedRect->pitch = static_cast<int32_t>(pitch);
    // With 4 bytes per pixel, a rectangle starting at (10, 5) gets the address of row 5 plus 40.
    // Calling row also writes a waiting fill, so the caller sees it.
    lockedRect->bits = row(static_cast<uint32_t>(area.top)) + area.left * bytes;
    locked = true;
    lockedReadOnly = (flags & lock::readOnly) != 0;
    return Result::ok;
}

Result Surface::UnlockRect() {
    getDevice().trace().note(DeviceCall::unlockRect);
    if (!locked) {
        return Result::invalidCall;
    }
    locked = false;
    if (!lockedReadOnly) {
        // Noted again here although LockRect's row call did so: a content stamp read during the
        // lock clears the mark, and later writes through the pointer would go unseen.
        noteWrite();
        touch();
    }
    return Result::ok;
}

}  // namespace platform::d3d
