/*
 * Turns an animation into the text of a .anm file. writeAnm first checks that the mesh matches the
 * key frames, then writes the header, the key frame lines and, if there are triangles, the mesh.
 * Coordinates and key frame values go through anmNumber, whose output does not depend on the
 * locale.
 */
#include "demo/demogen/AnmWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace demogen {

std::string anmNumber(double value) {
    double rounded = std::round(value * 10000.0) / 10000.0;
    // Negative zero compares equal to zero, so this drops its sign: -0.00001 comes out as "0".
    if (rounded == 0.0) {
        rounded = 0.0;
    }
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 4);
    if (error != std::errc()) {
        return "0";
    }
    std::string text(buffer, end);
    // A finite number has a point and four decimals here, so trimming stops at the point at the
    // latest: 100.0000 becomes 100, not 1.
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

std::string writeAnm(const Animation& animation) {
    const size_t triangles = animation.meshUv.size() / 3;
    // Without triangles, mesh frames may be present only as empty lists.
    if (animation.frames.empty() || animation.meshUv.size() % 3 != 0 ||
        (triangles > 0 && animation.meshFrames.size() != animation.frames.size()) ||
        std::any_of(animation.meshFrames.begin(), animation.meshFrames.end(),
                    [&](const std::vector<AnmPoint>& frame) { return frame.size() != triangles * 3; })) {
        return "";
    }
    std::string text =
            std::to_string(animation.frames.size() - 1) + "\n" + std::to_string(animation.framesPerSecond) + "\n";
    for (const AnmKeyFrame& frame : animation.frames) {
        const double values[6] = {frame.x, frame.y, frame.angle, frame.scaleX, frame.scaleY, frame.alpha};
        const int32_t words = std::clamp(frame.words, 2, 6);
        for (int32_t i = 0; i < words; ++i) {
            if (i > 0) {
                text += ' ';
            }
            text += anmNumber(values[i]);
        }
        text += "\n";
    }
    if (triangles == 0) {
        return text;
    }
    text += std::to_string(triangles) + "\n";
    const auto points = [&text](const std::vector<AnmPoint>& list) {
        for (const AnmPoint& point : list) {
            text += anmNumber(point.x) + " " + anmNumber(point.y) + "\n";
        }
    };
    points(animation.meshUv);
    for (const std::vector<AnmPoint>& frame : animation.meshFrames) {
        points(frame);
    }
    return text;
}

}  // namespace demogen
