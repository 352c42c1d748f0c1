#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/sound/KSound.h"
#include "support/SoundDeviceScope.h"
#include "support/TempFolder.h"

namespace make_sounds_music_test {

// The sound generator's music on small tables of its own: a tune plays its sections in the order
// of its form, and a line that makes no tune is refused.
namespace {

constexpr double kRoot = 220;

// make_sounds on no effects and the one tune line, into a fresh folder; its exit status.
int MakeTune(const TempFolder& folder, const std::string& line) {
    const std::string sounds = folder.write("sounds.tsv", "# none\n");
    const std::string music = folder.write("music.tsv", line + "\n");
    const std::string command = std::string(VELLMARSH_DEMO_TOOLS) + "/make_sounds '" + sounds + "' '" + music + "' '" +
                                folder.file("game") + "' 2>/dev/null";
    return std::system(command.c_str());
}

// The strength of one frequency over the samples from first to last (Goertzel's filter).
double Strength(const std::vector<int16_t>& samples, size_t first, size_t last, double hertz, double rate) {
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hertz / rate);
    double previous = 0;
    double beforePrevious = 0;
    for (size_t i = first; i < last; ++i) {
        const double now = samples[i] + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = now;
    }
    return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

TEST(MakeSoundsMusic, ATunePlaysItsSectionsInTheOrderOfItsForm) {
    const TempFolder folder;
    // One step a second; A holds the root for four steps, B the octave above, over one bass.
    ASSERT_EQ(MakeTune(folder, "music/t\t12\t30\t220\tABA\t0: 0 0 0 0 | 0: 7 7 7 7"), 0);
    SoundDeviceScope scope;
    KSound sound;
    ASSERT_TRUE(sound.loadSample(folder.file("game/music/t.ogg").c_str(), 100, false, 1));
    const platform::audio::ManualSoundDevice::BufferState decoded = scope.device().getBuffers().at(0);
    ASSERT_EQ(decoded.format.channels, 1);
    const double rate = decoded.format.samplesPerSecond;
    std::vector<int16_t> samples(decoded.bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(decoded.bytes[2 * i] | decoded.bytes[2 * i + 1] << 8);
    }
    ASSERT_NEAR(static_cast<double>(samples.size()) / rate, 12.0, 0.1);
    // The first half of each step, where its note still sounds, in each four-second section.
    for (const auto& [second, octave] : {std::pair{1, false}, std::pair{5, true}, std::pair{10, false}}) {
        SCOPED_TRACE(second);
        const size_t first = static_cast<size_t>(second * rate);
        const size_t last = first + static_cast<size_t>(rate / 2);
        const double root = Strength(samples, first, last, kRoot, rate);
        const double above = Strength(samples, first, last, 2 * kRoot, rate);
        EXPECT_GT(octave ? above : root, 10 * (octave ? root : above));
    }
}

TEST(MakeSoundsMusic, AFormOrASectionThatMakesNoTuneIsRefused) {
    for (const char* const line :
         {"music/t\t12\t30\t220\tABC\t0: 0 0 | 0: 7 7", "music/t\t12\t30\t220\tA\t: 0 0",
          "music/t\t12\t30\t220\tA\t0 0 0", "music/t\t12\t30\t220\tA\t0: 0 x", "music/t\t12\t30\t220\tA\t0: 0 99",
          "music/t\t12\t30\t220\tA", "music/t\t12\t0\t220\tA\t0: 0"}) {
        SCOPED_TRACE(line);
        const TempFolder folder;
        EXPECT_NE(MakeTune(folder, line), 0);
        EXPECT_FALSE(std::filesystem::exists(folder.file("game/music/t.ogg")));
    }
}

}  // namespace

}  // namespace make_sounds_music_test
