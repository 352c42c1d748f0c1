#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "e2e/Screenshot.h"

namespace e2e {

// A point of the screen and the colour it must show there.
struct Sample {
    const char* what;
    int32_t x;
    int32_t y;
    uint32_t colour;
};

// Whether the screenshot shows every sample.
bool Shows(const Screenshot& shot, const std::vector<Sample>& samples);

// Each sample with the colour the screenshot has there, one line each, for a failure's message.
std::string Describe(const std::optional<Screenshot>& shot, const std::vector<Sample>& samples);

}  // namespace e2e
