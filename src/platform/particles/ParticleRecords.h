#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform::particles {

// A rectangle of an atlas that the library fills with one texture, or empties. Positions and
// sizes are atlas pixels. Our particle files embed no texture data: a texture is always named by
// its file name, which the atlas looks up among the game's pictures.
struct AtlasChange {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::string fileName;
};

// One corner of a particle's quad: a position in drawing coordinates and texture coordinates as
// fractions 0..1 of the atlas.
struct ParticleCorner {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
};

// A particle as the atlas draws it: its corners clockwise on the screen from the top left, then
// its colour packed 0xAARRGGBB.
struct ParticleVertices {
    std::array<ParticleCorner, 4> corners;
    uint32_t color = 0;
};

class ParticleAtlas;

// Where a texture sits: its atlas and its rectangle there as fractions 0..1 of the atlas.
struct TextureFrame {
    ParticleAtlas* atlas = nullptr;
    float u0 = 0;
    float v0 = 0;
    float u1 = 0;
    float v1 = 0;
};

// Emitter states: a stopped emitter holds no particles; a running one emits; an interrupted one
// emits no more and stops by itself once its live particles are gone.
enum class EmitterState : int32_t {
    Stopped = 0,
    Running = 1,
    Interrupted = 2,
};

// Loop modes: 1 emits again after every run; any other value runs once and then stops.
constexpr int32_t kLoopRepeat = 1;
constexpr int32_t kLoopOnce = 2;

}  // namespace platform::particles
