#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Implemented by each fuzz target's seed file: the inputs that start its corpus.
struct FuzzSeed {
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<FuzzSeed> makeFuzzSeeds();
