/*
 * Builds a chain of surfaces and passes the application's level calls on to them by index. For
 * drawing, sampleView gives level 0 as 32-bit texels: directly from the surface where the format
 * allows it, otherwise from a widened copy kept in the texture.
 */
#include "platform/d3d/Texture.h"

#include <algorithm>

#include "platform/d3d/Device.h"
#include "platform/d3d/PixelFormat.h"
#include "platform/d3d/Surface.h"

namespace platform::d3d {

// Halves the longer side, rounding down, until it is 1: 256 x 64 gives 9 levels, and 5 x 3 gives 3
// (5, 2, 1).
uint32_t fullChainLevels(uint32_t width, uint32_t height) {
    uint32_t levels = 1;
    for (uint32_t side = std::max(width, height); side > 1; side /= 2) {
        ++levels;
    }
    return levels;
}

Texture::Texture(Device& owner, uint32_t width, uint32_t height, uint32_t levelCount, uint32_t usageFlags,
                 Format pixelFormat, Pool memoryPool, uint64_t memoryBytes)
    : Resource(owner, Ownership::application, nullptr, memoryPool, usageFlags, memoryBytes), format(pixelFormat) {
    // Render targets are drawn into, not locked; other default-pool textures only when dynamic.
    const bool renderTarget = (usageFlags & usage::renderTarget) != 0;
    const bool lockable = !renderTarget && (memoryPool != Pool::defaultPool || (usageFlags & usage::dynamic) != 0);
    // makeLevel asks this texture for its device, pool and usage, which works inside the
    // constructor because the Resource base is already built.
    for (uint32_t i = 0; i < levelCount; ++i) {
        // Each side stops at 1 while the other goes on shrinking: 8 x 2 is followed by 4 x 1, 2 x
        // 1 and 1 x 1.
        levels.emplace_back(
                Surface::makeLevel(*this, format, std::max(width >> i, 1u), std::max(height >> i, 1u), lockable));
    }
}

// Defined here, where Surface is a complete type, as the unique_ptr elements need for deletion.
Texture::~Texture() = default;

Result Texture::GetLevelDesc(uint32_t index, SurfaceDesc* desc) const {
    Device& owner = getDevice();
    owner.trace().note(DeviceCall::getLevelDesc, {index});
    if (const std::optional<Result> failure = owner.faults().takeFailure(DeviceCall::getLevelDesc)) {
        return *failure;
    }
    if (index >= levels.size()) {
        return Result::invalidCall;
    }
    return levels[index]->GetDesc(desc);
}

Result Texture::GetSurfaceLevel(uint32_t index, Surface** surface) {
    Device& owner = getDevice();
    owner.trace().note(DeviceCall::getSurfaceLevel, {index});
    if (const std::optional<Result> failure = owner.faults().takeFailure(DeviceCall::getSurfaceLevel)) {
        return *failure;
    }
    if (surface == nullptr || index >= levels.size()) {
        return Result::invalidCall;
    }
    // The reference is taken before the pointer is handed out; on the failing paths above, the
    // caller's pointer is left unchanged.
    levels[index]->AddRef();
    *surface = levels[index].get();
    return Result::ok;
}

Result Texture::LockRect(uint32_t index, LockedRect* locked, const Rect* rect, uint32_t flags) {
    // The surface's own LockRect does the tracing and the fault check, so a bad index returns
    // before either.
    if (index >= levels.size()) {
        return Result::invalidCall;
    }
    return levels[index]->LockRect(locked, rect, flags);
}

Result Texture::UnlockRect(uint32_t index) {
    if (index >= levels.size()) {
        return Result::invalidCall;
    }
    return levels[index]->UnlockRect();
}

// The view points into the level's pixels or into the widened copy and owns neither, so it must
// not outlive the texture or a later rebuild of that copy.
TexelView Texture::sampleView() {
    // Read only: sampling leaves the level's content stamp as it is.
    const Surface& top = *levels.front();
    const auto width = static_cast<int32_t>(top.getWidth());
    const auto height = static_cast<int32_t>(top.getHeight());
    if (format == Format::a8r8g8b8 || format == Format::x8r8g8b8) {
        // The stride is counted in texels, hence the pitch divided by 4. The last value carries
        // full alpha bits for X8R8G8B8, whose top byte is not alpha.
        return TexelView{reinterpret_cast<const uint32_t*>(top.row(0)), width, height,
                         static_cast<int32_t>(top.getPitch() / 4), format == Format::x8r8g8b8 ? 0xFF000000u : 0};
    }
    // The copy is reused while the level's generation matches the one it was made from. Its rows
    // lie without padding, so its stride is the width.
    if (widenedGeneration != top.getGeneration() || widened.empty()) {
        widened.resize(size_t{top.getWidth()} * top.getHeight());
        for (uint32_t y = 0; y < top.getHeight(); ++y) {
            unpackRow(format, top.row(y), widened.data() + size_t{y} * top.getWidth(), width);
        }
        widenedGeneration = top.getGeneration();
    }
    return TexelView{widened.data(), width, height, width, 0};
}

}  // namespace platform::d3d
