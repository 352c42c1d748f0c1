#pragma once

#include <cstdint>

namespace platform::particles {

// The particle library's own random numbers (xorshift64*, seeded through splitmix64), so that
// effects never draw from, or disturb, the game's recorded generator. The same seed gives the
// same sequence on every machine.
class ParticleRandom {
public:
    explicit ParticleRandom(uint64_t seed = 0) { reseed(seed); }

    void reseed(uint64_t seed);
    uint32_t next();
    // Uniform in [0, 1).
    float unit();
    // Uniform in [centre - spread, centre + spread).
    float around(float centre, float spread);

private:
    uint64_t state = 1;
};

// A well-mixed 64-bit value from a seed and a serial number; different serials give unrelated
// streams.
uint64_t mixSeed(uint64_t seed, uint64_t serial);

}  // namespace platform::particles
