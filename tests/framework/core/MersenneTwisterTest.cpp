/*
 * Checks the random number generator against std::mt19937, whose 32-bit outputs are masked to 31
 * bits so that they fit a non-negative int. Tests of derived draws run a second generator with the
 * same seed in step with the first, so they check both the value and that a call uses up one
 * output. The global generator is shared state, so its test seeds it before comparing.
 */
#include <random>

#include <gtest/gtest.h>

#include "framework/core/MersenneTwister.h"

namespace {

// Drawn from a copy while the program's static objects are being built, before main.
const int firstGlobalOutputBeforeMain = Lark::MersenneTwister(Lark::gRandom).Next();

TEST(MersenneTwister, GlobalGeneratorIsSeededBeforeMain) {
    std::mt19937 standard(4357u);
    EXPECT_EQ(firstGlobalOutputBeforeMain, static_cast<int>(standard() & 0x7FFFFFFFu));
}

TEST(MersenneTwister, MatchesStandardMt19937WithTheTopBitCleared) {
    // The second number is the seed that gives the same sequence in the standard generator; they
    // differ for 0, which stands for 4357.
    const std::pair<unsigned, std::mt19937::result_type> seeds[] = {
            {4357u, 4357u}, {0u, 4357u}, {1u, 1u}, {5489u, 5489u}, {0xFFFFFFFFu, 0xFFFFFFFFu}, {123456789u, 123456789u},
    };
    for (const auto& [seed, standardSeed] : seeds) {
        Lark::MersenneTwister ours;
        ours.Seed(seed);
        std::mt19937 standard(standardSeed);
        // The state holds 624 words, so 10,000 outputs pass through its regeneration many times.
        for (int i = 0; i < 10000; ++i) {
            const auto expected = static_cast<int>(standard() & 0x7FFFFFFFu);
            ASSERT_EQ(ours.Next(), expected) << "seed " << seed << " output " << i;
        }
    }
}

TEST(MersenneTwister, UnseededGeneratorsStartFrom4357) {
    Lark::MersenneTwister first;
    Lark::MersenneTwister second;
    std::mt19937 standard(4357u);
    for (int i = 0; i < 2000; ++i) {
        const int value = first.Next();
        EXPECT_EQ(value, second.Next());
        EXPECT_EQ(value, static_cast<int>(standard() & 0x7FFFFFFFu));
    }
}

TEST(MersenneTwister, ReseedingRestartsTheSequence) {
    Lark::MersenneTwister generator;
    generator.Seed(77);
    std::vector<int> first;
    // 700 draws go beyond one block of 624, so seeding again has to reset the position as well as
    // the words.
    for (int i = 0; i < 700; ++i) {
        first.push_back(generator.Next());
    }
    generator.Seed(77);
    for (int i = 0; i < 700; ++i) {
        EXPECT_EQ(generator.Next(), first[i]);
    }
}

TEST(MersenneTwister, NextIntIsTheOutputModuloN) {
    Lark::MersenneTwister generator;
    Lark::MersenneTwister reference;
    // Outputs stay below 0x80000000, so the two largest bounds return them unchanged.
    for (const unsigned n : {1u, 2u, 3u, 7u, 100u, 1000003u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        for (int i = 0; i < 200; ++i) {
            const int value = generator.NextInt(n);
            EXPECT_EQ(static_cast<unsigned>(value), static_cast<unsigned>(reference.Next()) % n);
            EXPECT_GE(value, 0);
            EXPECT_LT(static_cast<unsigned>(value), n);
        }
    }
}

TEST(MersenneTwister, NextIntOfZeroGivesZeroAndStillDraws) {
    Lark::MersenneTwister generator;
    Lark::MersenneTwister reference;
    // A plain modulo would divide by zero here. The draw still happens, which keeps the sequence
    // in step with the reference.
    EXPECT_EQ(generator.NextInt(0), 0);
    reference.Next();
    EXPECT_EQ(generator.Next(), reference.Next());
}

TEST(MersenneTwister, NextFloatScalesTheOutput) {
    Lark::MersenneTwister generator;
    Lark::MersenneTwister reference;
    for (const float x : {1.0f, 0.5f, 100.0f, -3.0f, 0.0f}) {
        for (int i = 0; i < 500; ++i) {
            const float value = generator.NextFloat(x);
            // The divisor is the largest possible output, so the fraction runs from 0 to 1 with
            // both ends included and x itself can be returned. A negative x gives values from x up
            // to 0.
            const long double fraction = static_cast<long double>(reference.Next()) / 2147483647.0L;
            EXPECT_EQ(value, static_cast<float>(static_cast<long double>(x) * fraction));
            EXPECT_GE(std::abs(value), 0.0f);
            EXPECT_LE(std::abs(value), std::abs(x));
        }
    }
}

TEST(MersenneTwister, GlobalGeneratorAndItsFunctions) {
    // Seed 0 stands for 4357, so the unseeded reference matches.
    Lark::SeedRandom(0);
    Lark::MersenneTwister reference;
    EXPECT_EQ(Lark::RandomInt(1000), reference.Next() % 1000);
    const long double fraction = static_cast<long double>(reference.Next()) / 2147483647.0L;
    EXPECT_EQ(Lark::RandomFloat(2.0f), static_cast<float>(2.0L * fraction));
    EXPECT_EQ(Lark::RandomInt(0), 0);
    // Makes up for the output that RandomInt(0) used.
    reference.Next();
    // A negative bound is taken as the large unsigned number of the same bits.
    EXPECT_EQ(static_cast<unsigned>(Lark::RandomInt(-1)), static_cast<unsigned>(reference.Next()) % 0xFFFFFFFFu);
    Lark::SeedRandom(99);
    reference.Seed(99);
    EXPECT_EQ(Lark::gRandom.Next(), reference.Next());
}

}  // namespace
