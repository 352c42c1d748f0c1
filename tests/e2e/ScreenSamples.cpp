/*
 * Checks a screenshot against lists of expected colours and looks for coloured discs in it.
 * WaitForSamples has the game wait until Shows accepts a screenshot; on a miss, Describe turns the
 * same samples into text and the picture is saved. FindDisc works on a single screenshot and does
 * no waiting.
 */
#include "e2e/ScreenSamples.h"

#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

#include "e2e/GameProcess.h"
#include "e2e/ReturningPlayer.h"

namespace e2e {

// Stops at the first sample that misses; an empty list counts as shown.
bool Shows(const Screenshot& shot, const std::vector<Sample>& samples) {
    for (const Sample& sample : samples) {
        if (!ShowsAt(shot, sample.x, sample.y, sample.colour)) {
            return false;
        }
    }
    return true;
}

std::string Describe(const std::optional<Screenshot>& shot, const std::vector<Sample>& samples) {
    if (!shot.has_value()) {
        return "no screenshot";
    }
    std::string text;
    for (const Sample& sample : samples) {
        char line[120];
        std::snprintf(line, sizeof line, "%s (%d, %d): %06x, expected %06x\n", sample.what, static_cast<int>(sample.x),
                      static_cast<int>(sample.y), static_cast<unsigned>(shot->Pixel(sample.x, sample.y)),
                      static_cast<unsigned>(sample.colour));
        text += line;
    }
    return text;
}

bool WaitForSamples(const GameProcess& game, const std::vector<Sample>& samples, std::chrono::seconds limit,
                    const std::string& name, std::string* description) {
    const std::optional<Screenshot> shot =
            game.WaitForScreen([&](const Screenshot& s) { return Shows(s, samples); }, limit);
    // A returned screenshot alone does not mean success, so the samples are checked once more on
    // it. The description is written only on a miss.
    const bool shown = shot.has_value() && Shows(*shot, samples);
    if (!shown) {
        *description = Describe(shot, samples);
        if (shot.has_value()) {
            shot->Save(testing::TempDir() + name + ".ppm");
        }
    }
    return shown;
}

std::optional<ScreenPoint> FindDisc(const Screenshot& shot, const std::vector<uint32_t>& colours,
                                    const ScreenArea& area, int32_t depth) {
    constexpr int32_t kTolerance = 6;
    const int32_t right = std::min(area.right, shot.width());
    // Steps of two pixels are enough, as a disc is far wider than that.
    for (int32_t y = area.top; y < area.bottom; y += 2) {
        for (int32_t x = area.left; x + 4 < right; x += 2) {
            for (const uint32_t colour : colours) {
                // The four corners of a patch 4 wide and depth high must share one colour, which
                // passes over thin lines.
                if (shot.Shows(x, y, colour, kTolerance) && shot.Shows(x + 4, y, colour, kTolerance) &&
                    shot.Shows(x, y + depth, colour, kTolerance) && shot.Shows(x + 4, y + depth, colour, kTolerance)) {
                    // The first hit lies near the disc's top, so the point moves down into it: a
                    // patch at (100, 200) gives (102, 212).
                    return ScreenPoint{x + 2, y + 12};
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace e2e
