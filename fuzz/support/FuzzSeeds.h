#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Implemented by each fuzz target's seed file: the inputs that start its corpus.
struct FuzzSeed {
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<FuzzSeed> makeFuzzSeeds();

// A seed whose bytes are the text's, as they stand.
inline FuzzSeed TextSeed(std::string name, std::string_view text) {
    return {std::move(name), std::vector<uint8_t>(text.begin(), text.end())};
}
