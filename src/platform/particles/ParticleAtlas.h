#pragma once

#include <cstdint>
#include <string>

#include "platform/particles/ParticleRecords.h"

namespace platform::particles {

// A texture atlas as the library sees it: the program derives from it to keep the atlas picture
// and to draw. The library owns every atlas it asks a device for and calls, in this order when it
// renders: setBlendMode for each run of particles that share an atlas and a blend mode, then
// addParticle for each particle of the run, then flush. Before it deletes an atlas it calls
// releaseImage.
class ParticleAtlas {
public:
    ParticleAtlas(int32_t width, int32_t height, std::string fileName)
        : width(width), height(height), fileName(std::move(fileName)) {}
    ParticleAtlas(const ParticleAtlas&) = delete;
    ParticleAtlas& operator=(const ParticleAtlas&) = delete;
    virtual ~ParticleAtlas() = default;

    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    // The texture the whole atlas was made from, or empty for an atlas that textures are packed into.
    const std::string& getFileName() const { return fileName; }

    virtual void releaseImage() = 0;
    // Copies the named texture into the change's rectangle, scaled to fit it. A texture that
    // cannot be had leaves the rectangle as it was; the atlas reports that itself.
    virtual void loadTexture(const AtlasChange& change) = 0;
    // Makes the change's rectangle transparent.
    virtual void clearRect(const AtlasChange& change) = 0;
    virtual void setBlendMode(bool additive) = 0;
    // The alpha factor is the caller's fade of the whole emitter; the atlas clamps it to 0..1.
    virtual void addParticle(const ParticleVertices& vertices, float alphaFactor) = 0;
    // Draws what addParticle collected since the last flush.
    virtual void flush() = 0;

private:
    int32_t width;
    int32_t height;
    std::string fileName;
};

}  // namespace platform::particles
