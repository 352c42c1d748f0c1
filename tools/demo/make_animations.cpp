// Writes the demo's key-frame animations (.anm) from a table, animations.tsv: one animation a
// line, made by a kind of motion.
//
//     make_animations <table> <program folder>
//
// The output is the same bytes on every run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "demo/demogen/AnmWriter.h"
#include "demo/demogen/PngWriter.h"
#include "demo/demogen/Table.h"

namespace {

using demogen::Animation;
using demogen::AnmKeyFrame;
using demogen::AnmPoint;

// How far along the key frame lies, 0 at the first and 1 at the last.
double along(size_t index, size_t count) {
    return count > 1 ? static_cast<double>(index) / static_cast<double>(count - 1) : 0.0;
}

// A banner of two triangles whose right edge waves up and down.
void addWave(Animation& animation, double amount) {
    animation.meshUv = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
    for (size_t i = 0; i < animation.frames.size(); ++i) {
        const double lift = amount * std::sin(2.0 * std::numbers::pi * along(i, animation.frames.size()));
        const AnmPoint topLeft{-0.05, -0.04};
        const AnmPoint topRight{0.05, -0.04 + lift};
        const AnmPoint bottomLeft{-0.05, 0.04};
        const AnmPoint bottomRight{0.05, 0.04 + lift};
        animation.meshFrames.push_back({topLeft, topRight, bottomLeft, topRight, bottomRight, bottomLeft});
    }
}

// kind, key frames, frames per second, amount. Kinds: "bounce" (up by the amount and back, in
// two words a line), "pulse" (scale up by the amount and back), "fade" (alpha from 0 to 1),
// "vanish" (alpha from 1 to 0), "hold" (standing still: its length is what counts), "shake" (x to
// either side by the amount), "drop" (falls from the amount above onto its place), "drift" (sinks
// by the amount and fades out), "tilt" (turns by the amount in degrees and fades out), "cross"
// (x from the amount to the left to the amount to the right), "wave" (a mesh banner).
std::optional<Animation> makeAnimation(const std::string& kind, int32_t count, int32_t fps, double amount) {
    if (count < 1 || fps < 1) {
        return std::nullopt;
    }
    Animation animation;
    animation.framesPerSecond = fps;
    // A finished animation shows the values of its next-to-last key frame, and a scene object
    // may keep them; the motions that come back to rest are there already, the last frame
    // holding them.
    const bool backToRest = kind == "bounce" || kind == "pulse" || kind == "shake";
    const size_t moving = backToRest && count > 2 ? static_cast<size_t>(count - 1) : static_cast<size_t>(count);
    for (int32_t i = 0; i < count; ++i) {
        const double t = std::min(along(static_cast<size_t>(i), moving), 1.0);
        const double arch = t < 1.0 ? std::sin(std::numbers::pi * t) : 0.0;
        AnmKeyFrame frame;
        if (kind == "bounce") {
            frame.y = -amount * arch;
            frame.words = 2;
        } else if (kind == "pulse") {
            frame.scaleX = 1.0 + amount * arch;
            frame.scaleY = frame.scaleX;
        } else if (kind == "fade") {
            frame.alpha = t;
        } else if (kind == "vanish") {
            frame.alpha = 1.0 - t;
        } else if (kind == "shake") {
            frame.x = (i % 2 == 0 ? 1 : -1) * amount * (1.0 - t);
            frame.words = 2;
        } else if (kind == "drop") {
            frame.y = -amount * (1.0 - t * t);
            frame.words = 2;
        } else if (kind == "drift") {
            frame.y = amount * t;
            frame.alpha = 1.0 - t;
        } else if (kind == "tilt") {
            frame.angle = amount * t * t;
            frame.alpha = 1.0 - t * t;
        } else if (kind == "cross") {
            frame.x = amount * (2.0 * t - 1.0);
            frame.words = 2;
        } else if (kind != "hold" && kind != "wave") {
            return std::nullopt;
        }
        animation.frames.push_back(frame);
    }
    if (kind == "wave") {
        addWave(animation, amount);
    }
    return animation;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_animations <table> <program folder>\n");
        return 2;
    }
    const std::optional<std::vector<demogen::TableRow>> rows = demogen::readTable(argv[1]);
    if (!rows) {
        std::fprintf(stderr, "make_animations: cannot read %s\n", argv[1]);
        return 1;
    }
    for (const demogen::TableRow& row : *rows) {
        const std::vector<std::string>& c = row.columns;
        const std::optional<int32_t> count = c.size() == 5 ? demogen::parseInteger(c[2]) : std::nullopt;
        const std::optional<int32_t> fps = c.size() == 5 ? demogen::parseInteger(c[3]) : std::nullopt;
        const std::optional<double> amount = c.size() == 5 ? demogen::parseDecimal(c[4]) : std::nullopt;
        const std::optional<Animation> animation =
                count && fps && amount ? makeAnimation(c[1], *count, *fps, *amount) : std::nullopt;
        const std::string text = animation ? demogen::writeAnm(*animation) : "";
        if (text.empty()) {
            std::fprintf(stderr, "make_animations: line %d is not an animation\n", row.lineNumber);
            return 1;
        }
        if (!demogen::writeContent("make_animations", (std::filesystem::path(argv[2]) / (c[0] + ".anm")).string(),
                                   text)) {
            return 1;
        }
    }
    return 0;
}
