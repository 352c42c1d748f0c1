#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/particles/ParticleDevice.h"

namespace Lark {

class CGameApp;
class Graphics;

// The game's particle device: it makes the atlases that keep the particle textures in framework
// images and draws through the drawing context a board hands it at the start of each draw.
class CParticleDevice : public platform::particles::ParticleDevice {
public:
    // The application is kept for the atlases; the device may outlive it.
    CParticleDevice(int32_t width, int32_t height, CGameApp* application);

    // The game's device that the particle library currently draws through; null when there is none.
    static CParticleDevice* GetCurrent();

    CGameApp* GetApplication() const { return application; }
    // Null until a board draws; particles are drawn through it, and dropped while there is none.
    Graphics* GetGraphics() const { return graphics; }
    void SetGraphics(Graphics* g) { graphics = g; }

    // Fills the device's whole area of the current drawing context with opaque black.
    void BeginScene();
    // An empty file name gives a transparent atlas to pack textures into; otherwise the atlas is
    // that texture's picture.
    std::unique_ptr<platform::particles::ParticleAtlas> CreateAtlas(int32_t width, int32_t height,
                                                                    const std::string& fileName);

private:
    std::unique_ptr<platform::particles::ParticleAtlas> createAtlas(int32_t atlasWidth, int32_t atlasHeight,
                                                                    const std::string& fileName) override {
        return CreateAtlas(atlasWidth, atlasHeight, fileName);
    }
    void beginScene() override { BeginScene(); }

    CGameApp* application;
    Graphics* graphics = nullptr;
};

}  // namespace Lark
