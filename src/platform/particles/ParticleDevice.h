#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/particles/ParticleAtlas.h"

namespace platform::particles {

// The drawing device the library renders through: the program derives from it and makes the
// atlases. The last device constructed is the process's current one until it is destroyed.
class ParticleDevice {
public:
    ParticleDevice(int32_t width, int32_t height);
    ParticleDevice(const ParticleDevice&) = delete;
    ParticleDevice& operator=(const ParticleDevice&) = delete;
    virtual ~ParticleDevice();

    // Null when no device lives.
    static ParticleDevice* getCurrent();

    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }

    // An empty file name asks for a transparent width x height atlas that textures are packed
    // into; otherwise the atlas is that one texture, width x height being its size.
    virtual std::unique_ptr<ParticleAtlas> createAtlas(int32_t atlasWidth, int32_t atlasHeight,
                                                       const std::string& fileName) = 0;
    // Around a whole frame of particle drawing, for devices that need it; the library itself
    // never calls them while it renders emitters.
    virtual void beginScene() {}
    virtual void endScene() {}

private:
    int32_t width;
    int32_t height;
};

}  // namespace platform::particles
