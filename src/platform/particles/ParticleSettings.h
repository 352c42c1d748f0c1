#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::particles {

// How a particle manager loads, packs and runs its emitters.
struct ParticleSettings {
    // Where loadFiles looks for particle files.
    std::string folder = "particles";
    std::string extension = ".ptc";
    // New particles of an emitter that moved since the last update are spread along the way.
    bool interpolation = true;
    // The loop mode every loaded emitter gets; none keeps each file's own "loop" (1 repeats,
    // 0 runs once).
    std::optional<int32_t> loopModeOfLoaded;
    // The largest atlas, the transparent pixels between textures, and the scale textures are
    // packed at with the step by which a texture too large for an atlas is made smaller.
    int32_t atlasWidth = 1024;
    int32_t atlasHeight = 1024;
    int32_t frameStep = 1;
    float atlasScale = 1.0f;
    float scaleStep = 0.1f;
    // On, textures are packed together into shared atlases; off, every texture is an atlas of
    // its own that the device makes from the texture's file.
    bool packAtlases = true;
    // The seed every emitter's random stream is derived from, with the emitter's serial number.
    uint64_t seed = 0;
};

}  // namespace platform::particles
