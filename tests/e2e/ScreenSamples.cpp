#include "e2e/ScreenSamples.h"

#include <cstdio>

#include "e2e/ReturningPlayer.h"

namespace e2e {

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

}  // namespace e2e
