#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform::particles {

// One effect as a particle file describes it; every emitter made from it shares it unchanged.
// Units: seconds, pixels, pixels per second (squared for gravity), degrees (0 points right, 90
// up), colour channels 0..255. Gravity and direction count y upward; the screen's y grows down.
struct EmitterDefinition {
    std::string name;
    // A file name with a four-character extension, looked up among the particle textures.
    std::string texture;
    bool additive = false;
    // Whether an emitter loops when the manager keeps the file's own loop setting.
    bool loop = true;
    float duration = 1;
    float rate = 20;
    float life = 1;
    float lifeVariation = 0;
    float speed = 50;
    float speedVariation = 0;
    float direction = 90;
    // The full width of the cone particles leave in.
    float spread = 30;
    float gravityX = 0;
    float gravityY = 0;
    float sizeStart = 16;
    float sizeEnd = 16;
    // Red, green, blue, alpha.
    std::array<float, 4> colorStart = {255, 255, 255, 255};
    std::array<float, 4> colorEnd = {255, 255, 255, 0};
    // Half extents of the rectangle around the emitter where particles appear.
    float areaHalfWidth = 0;
    float areaHalfHeight = 0;
    // Live particles at most.
    int32_t maxParticles = 200;
};

}  // namespace platform::particles
