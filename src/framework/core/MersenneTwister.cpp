/*
 * Generates random numbers in batches of 624: Regenerate renews the whole state in place, and Next
 * hands out one mixed word per call. The other draws all go through Next and use up exactly one
 * number each, so a replay needs the same seed and the same order of calls.
 */
#include "framework/core/MersenneTwister.h"

namespace Lark {

// constinit makes the build fail if the seeding could not be done at compile time.
constinit MersenneTwister gRandom;

namespace {

constexpr uint32_t kShift = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;

constexpr uint32_t Twist(uint32_t upper, uint32_t lower, uint32_t far) {
    const uint32_t y = (upper & kUpperMask) | (lower & kLowerMask);
    return far ^ (y >> 1) ^ ((y & 1u) != 0 ? kMatrixA : 0u);
}

}  // namespace

void MersenneTwister::Regenerate() {
    uint32_t i = 0;
    for (; i < kStateSize - kShift; ++i) {
        state[i] = Twist(state[i], state[i + 1], state[i + kShift]);
    }
    // From i = 227 on, i + 397 would pass the end, so it wraps to 0 and reads words already
    // renewed above. The order of the loops therefore matters.
    for (; i < kStateSize - 1; ++i) {
        state[i] = Twist(state[i], state[i + 1], state[i + kShift - kStateSize]);
    }
    state[kStateSize - 1] = Twist(state[kStateSize - 1], state[0], state[kShift - 1]);
    index = 0;
}

int MersenneTwister::Next() {
    // Seed leaves the index at 624, so the first draw after seeding regenerates.
    if (index >= static_cast<int32_t>(kStateSize)) {
        Regenerate();
    }
    uint32_t y = state[static_cast<uint32_t>(index)];
    ++index;
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return static_cast<int>(y & 0x7FFFFFFFu);
}

int MersenneTwister::NextInt(unsigned n) {
    const auto value = static_cast<unsigned>(Next());
    if (n == 0) {
        return 0;
    }
    return static_cast<int>(value % n);
}

float MersenneTwister::NextFloat(float x) {
    // The divisor is the largest value Next can give, so the fraction reaches exactly 1.
    const long double fraction = static_cast<long double>(Next()) / 2147483647.0L;
    return static_cast<float>(static_cast<long double>(x) * fraction);
}

int RandomInt(int n) {
    return gRandom.NextInt(static_cast<unsigned>(n));
}

float RandomFloat(float x) {
    return gRandom.NextFloat(x);
}

void SeedRandom(int seed) {
    gRandom.Seed(static_cast<unsigned>(seed));
}

}  // namespace Lark
