#pragma once

#include <chrono>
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

// Waiting for what a step shows.
class GameProcess;
// Waits up to the time for the samples; on a miss the description says what showed instead and
// the last screenshot is kept under the name (".ppm" added) in the test's temporary folder.
bool WaitForSamples(const GameProcess& game, const std::vector<Sample>& samples, std::chrono::seconds limit,
                    const std::string& name, std::string* description);

// Drops lying in a level's field (the screen between the resource panel and the HUD bar).
struct ScreenPoint {
    int32_t x;
    int32_t y;
};
// Where a search for drops looks: the rows from top to bottom, the columns from left to right.
struct ScreenArea {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
// The field of a level with the usual resource panel and HUD bar.
constexpr ScreenArea kLevelField{0, 60, 1024, 650};
// A disc of one of the colours (a drop's 40-pixel picture) in the area, at least depth pixels
// high: a point well inside it, where the pointer picks it up; none when no such disc shows.
std::optional<ScreenPoint> FindDisc(const Screenshot& shot, const std::vector<uint32_t>& colours,
                                    const ScreenArea& area = kLevelField, int32_t depth = 4);

}  // namespace e2e
