#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Sounds and music synthesised for the demo content: mono 16-bit samples from a recipe.
namespace demogen {

struct SoundRecipe {
    // "sine" / "square" (f0 f1: a sweep), "saw" (f vibrato), "notes" (f ...: equal steps),
    // "noise" (smoothing 0-1), "crackle" (pops per second), "formant" (f0 f1 f2: a voiced vowel
    // gliding between two formants), "silence".
    std::string kind;
    int32_t milliseconds = 100;
    std::vector<double> parameters;
    // The end fades into the start over 50 ms, so the sound repeats without a click.
    bool loop = false;
    // The noise generator's seed.
    uint32_t seed = 1;
    // The loudest sample, a fraction of full scale: a half (-6 dBFS), so that effects which
    // overlap, and the music under them, still fit at the default volumes.
    double peak = 0.5;
};

// A part of a tune: its steps, scale degrees of a major scale over the root ("-" a rest), two a
// beat, over its bass, one scale degree a bar of eight steps (repeated when the part has more
// bars than the bass names), sounding an octave below the melody's.
struct MusicSection {
    std::vector<int32_t> bass;
    std::vector<std::string> steps;
};

// A tune: its sections played in the order of the form (letters, "A" the first section), the
// form over and over at the tempo for the length. Each note rises over 5 ms, decays and dies away
// over its last 10 ms; the whole tune fades in and out over its first and last half second.
// Without sections the tune is silence.
struct MusicRecipe {
    double seconds = 10;
    double beatsPerMinute = 120;
    double rootHertz = 262;
    std::vector<MusicSection> sections;
    std::string form;
};

// The samples at the rate, the loudest at the recipe's peak (silence stays silent); none for an
// unknown kind or missing parameters.
std::optional<std::vector<int16_t>> synthesise(const SoundRecipe& recipe, int32_t rate);
// The tune's samples at the rate; none where the form names a section the recipe lacks, a
// section has no steps or no bass, a degree is not a whole number within four octaves of the root,
// or the tempo is not above 0.
std::optional<std::vector<int16_t>> compose(const MusicRecipe& recipe, int32_t rate);

// A seed from a name (FNV-1a), so that each sound has its own noise on every run.
uint32_t seedOf(const std::string& name);

}  // namespace demogen
