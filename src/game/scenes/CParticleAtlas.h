#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/ui/graphics/TriVertex.h"
#include "platform/particles/ParticleAtlas.h"

namespace Lark {

class CParticleDevice;
class LarkImage;

// The picture a particle texture is loaded from: its file name without the last four characters
// (the extension) under "images/particles/"; the image loader then tries its own extensions.
std::string ParticleTexturePath(std::string_view fileName);

// One particle atlas in a framework image. Particles of every atlas are collected in one
// process-wide batch of kBatchTriangles triangles, two per particle, and drawn with the atlas
// image through the device's drawing context when the batch is flushed or full; nothing is
// allocated per particle.
class CParticleAtlas : public platform::particles::ParticleAtlas {
public:
    static constexpr int32_t kBatchTriangles = 500;

    // An empty file name makes a transparent width x height image; otherwise the image is the
    // particle texture of that name (none when it cannot be loaded).
    CParticleAtlas(int32_t width, int32_t height, const std::string& fileName, CParticleDevice& device);
    ~CParticleAtlas() override;

    // Null after ReleaseImage, or when the texture could not be loaded.
    LarkImage* GetImage() const { return image.get(); }
    // The triangles waiting in the shared batch.
    static int32_t GetBatchedTriangles();

    void ReleaseImage();
    // Copies the texture into the change's rectangle, scaled by nearest neighbour. A texture that
    // does not load leaves the rectangle as it was and is reported in a message box "ERROR".
    void LoadTexture(const platform::particles::AtlasChange& change);
    // The change's rectangle becomes transparent black.
    void ClearRect(const platform::particles::AtlasChange& change);
    // The alpha factor is clamped to 0..1. Below 1 it scales every channel of the colour in the
    // additive draw mode, only the alpha otherwise. Positions get the drawing context's translation.
    void AddParticle(const platform::particles::ParticleVertices& vertices, float alphaFactor);
    void Flush();
    void SetBlendMode(bool additive);

private:
    void releaseImage() override { ReleaseImage(); }
    void loadTexture(const platform::particles::AtlasChange& change) override { LoadTexture(change); }
    void clearRect(const platform::particles::AtlasChange& change) override { ClearRect(change); }
    void setBlendMode(bool additive) override { SetBlendMode(additive); }
    void addParticle(const platform::particles::ParticleVertices& vertices, float alphaFactor) override {
        AddParticle(vertices, alphaFactor);
    }
    void flush() override { Flush(); }

    CParticleDevice& device;
    std::unique_ptr<LarkImage> image;
};

}  // namespace Lark
