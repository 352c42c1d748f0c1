#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Key-frame animation files (.anm): the frame count less one, the frames per second, one line
// per key frame ("x y angle sx sy alpha", positions in fractions of the screen relative to the
// object, fewer words keep the rest at their defaults), then optionally a triangle mesh: the
// triangle count, three "u v" lines per triangle and, for each key frame, three "x y" lines per
// triangle.
namespace demogen {

struct AnmKeyFrame {
    double x = 0;
    double y = 0;
    double angle = 0;
    double scaleX = 1;
    double scaleY = 1;
    double alpha = 1;
    // How many of the six values the line carries (2 to 6).
    int32_t words = 6;
};

struct AnmPoint {
    double x = 0;
    double y = 0;
};

struct Animation {
    int32_t framesPerSecond = 15;
    std::vector<AnmKeyFrame> frames;
    // Three texture corners per triangle.
    std::vector<AnmPoint> meshUv;
    // For each key frame, three positions per triangle.
    std::vector<std::vector<AnmPoint>> meshFrames;
};

// The file's text; empty when the animation has no frame or its mesh does not fit its frames.
std::string writeAnm(const Animation& animation);

// A number as the files carry it: at most four decimals, no trailing zeros, never "-0".
std::string anmNumber(double value);

}  // namespace demogen
