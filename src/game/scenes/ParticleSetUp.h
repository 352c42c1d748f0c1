#pragma once

#include <memory>

#include "platform/particles/ParticleManager.h"

// The game's start of the particle library: its settings, the loading and the pre-warm.
namespace Lark {

// Particle files in "particles" ("*.ptc"), interpolation on, every loaded emitter in loop mode 0
// (runs once until the game sets a mode), textures packed into shared atlases of at most 1024 x
// 1024 with a 1-pixel gap, scale 1.0 with step 0.1.
platform::particles::ParticleSettings GameParticleSettings();

// A manager with every emitter of every particle file loaded, the atlases built through the
// device and every emitter stopped.
std::unique_ptr<platform::particles::ParticleManager> LoadGameParticles(platform::particles::ParticleHost& host,
                                                                        platform::particles::ParticleDevice& device);

// Runs every emitter once: moved by the offset from where it stands, started, advanced by 10 ms
// and stopped again. It stays at the moved position.
void PreWarmEmitters(platform::particles::ParticleManager& manager, float offsetX, float offsetY);

}  // namespace Lark
