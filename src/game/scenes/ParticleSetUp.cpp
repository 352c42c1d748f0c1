/*
 * Builds the game's particle manager from fixed settings and can run its emitters once ahead of
 * use. LoadGameParticles returns a manager with its emitters stopped, and PreWarmEmitters then
 * takes such a manager and leaves the emitters stopped again.
 */
#include "game/scenes/ParticleSetUp.h"

namespace Lark {

namespace {

constexpr float kPreWarmStep = 10;

}  // namespace

platform::particles::ParticleSettings GameParticleSettings() {
    platform::particles::ParticleSettings settings;
    settings.folder = "particles";
    settings.extension = ".ptc";
    settings.interpolation = true;
    settings.loopModeOfLoaded = 0;
    settings.atlasWidth = 1024;
    settings.atlasHeight = 1024;
    settings.frameStep = 1;
    settings.atlasScale = 1.0f;
    settings.scaleStep = 0.1f;
    settings.packAtlases = true;
    return settings;
}

std::unique_ptr<platform::particles::ParticleManager> LoadGameParticles(platform::particles::ParticleHost& host,
                                                                        platform::particles::ParticleDevice& device) {
    auto manager = std::make_unique<platform::particles::ParticleManager>(GameParticleSettings(), host);
    manager->loadFiles();
    // The files are loaded first, because the atlases are built for the textures that the loaded
    // emitters use.
    manager->buildAtlases(device);
    manager->stopAll();
    return manager;
}

void PreWarmEmitters(platform::particles::ParticleManager& manager, float offsetX, float offsetY) {
    for (size_t index = 0; index < manager.getEmitterCount(); ++index) {
        platform::particles::ParticleEmitter& emitter = manager.getEmitter(index);
        const platform::particles::EmitterPosition at = emitter.getPosition();
        // The offset adds to the current position, so a second call moves the emitters again: x
        // 100 with offset 50 becomes 150, then 200.
        emitter.setPosition({at.x + offsetX, at.y + offsetY, at.z});
        emitter.setState(platform::particles::EmitterState::Running);
        emitter.update(kPreWarmStep);
        emitter.setState(platform::particles::EmitterState::Stopped);
    }
}

}  // namespace Lark
