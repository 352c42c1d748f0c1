/*
 * Scrambles seeds into 64-bit states and draws integers and floats from them. reseed sets the
 * state, next advances it, and unit and around each spend one next per call, so the calls made
 * since reseed fix the place in the sequence.
 */
#include "platform/particles/ParticleRandom.h"

namespace platform::particles {

namespace {

uint64_t splitMix(uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

}  // namespace

uint64_t mixSeed(uint64_t seed, uint64_t serial) {
    // The seed is scrambled before the serial joins it: a plain seed ^ serial would give 3 for
    // both (1, 2) and (2, 1).
    return splitMix(splitMix(seed) ^ serial);
}

void ParticleRandom::reseed(uint64_t seed) {
    state = splitMix(seed);
    if (state == 0) {
        state = 0x9E3779B97F4A7C15ull;  // xorshift never leaves 0
    }
}

uint32_t ParticleRandom::next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return static_cast<uint32_t>((state * 0x2545F4914F6CDD1Dull) >> 32);
}

float ParticleRandom::unit() {
    // 24 bits fill a float's mantissa exactly, so the result stays below 1.
    return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f);
}

float ParticleRandom::around(float centre, float spread) {
    return centre + spread * (2.0f * unit() - 1.0f);
}

}  // namespace platform::particles
