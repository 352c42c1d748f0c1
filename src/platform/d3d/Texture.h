#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d/D3DRecords.h"
#include "platform/d3d/Resource.h"
#include "platform/d3d/raster/TexelView.h"

namespace platform::d3d {

class Surface;

// A texture: a chain of levels, each a surface half the size of the one before. Only level 0 is
// sampled (the device keeps and locks the others, but does not choose among them).
class Texture final : public Resource {
public:
    // Made by Device::CreateTexture; levels is the count after the caller resolved 0.
    Texture(Device& device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
            uint64_t memoryBytes);
    ~Texture() override;

    uint32_t GetLevelCount() const { return static_cast<uint32_t>(levels.size()); }
    Result GetLevelDesc(uint32_t level, SurfaceDesc* desc) const;
    // The level as a surface, with a reference (on the texture) that the caller releases.
    Result GetSurfaceLevel(uint32_t level, Surface** surface);
    Result LockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags);
    Result UnlockRect(uint32_t level);

    Format getFormat() const { return format; }
    Surface& level(uint32_t index) { return *levels[index]; }
    // Level 0 for the sampler; a format other than A8R8G8B8 and X8R8G8B8 is widened into a copy,
    // made again when the level has changed since.
    TexelView sampleView();

private:
    const Format format;
    std::vector<std::unique_ptr<Surface>> levels;
    std::vector<uint32_t> widened;
    uint64_t widenedGeneration = ~uint64_t{0};
};

// Levels in a full chain from that size down to 1 x 1.
uint32_t fullChainLevels(uint32_t width, uint32_t height);

}  // namespace platform::d3d
