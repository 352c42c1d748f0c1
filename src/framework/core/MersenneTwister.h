#pragma once

#include <array>
#include <cstdint>

namespace Lark {

// The MT19937 generator. Its outputs are the standard MT19937 outputs with the top bit cleared,
// so recordings made against one build replay on another.
class MersenneTwister {
public:
    static constexpr uint32_t kDefaultSeed = 4357;

    constexpr MersenneTwister() { Seed(kDefaultSeed); }

    // Seed 0 is taken as the default seed.
    constexpr void Seed(unsigned seed) {
        state[0] = seed == 0 ? kDefaultSeed : seed;
        for (uint32_t i = 1; i < kStateSize; ++i) {
            state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
        }
        index = kStateSize;
    }

    // 0 to 2147483647.
    int Next();
    // Next() modulo n. n = 0 still draws a value and gives 0.
    int NextInt(unsigned n);
    // 0 to x, both ends included.
    float NextFloat(float x);

private:
    static constexpr uint32_t kStateSize = 624;

    void Regenerate();

    std::array<uint32_t, kStateSize> state{};
    int32_t index = kStateSize;
};

// The program-wide generator, seeded with the default seed before any code runs. Main thread only.
extern constinit MersenneTwister gRandom;

// Draw from gRandom. A negative n is taken as the unsigned number of the same bits.
int RandomInt(int n);
float RandomFloat(float x);
void SeedRandom(int seed);

}  // namespace Lark
