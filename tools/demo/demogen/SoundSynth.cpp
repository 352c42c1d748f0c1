/*
 * Computes mono samples from two kinds of recipe. For a single sound, synthesise draws a raw wave
 * as doubles, shapes its ends (a cross-fade for a loop, an envelope otherwise) and then scales it
 * to the wanted peak. For a tune, compose first flattens the form into a list of steps, then adds
 * a melody and a bass voice sample by sample at fixed levels, without a scaling pass. Both go
 * through sample() for the 16-bit result, and both return nothing for a recipe they refuse.
 */
#include "demo/demogen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "demo/demogen/Table.h"

namespace demogen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The two voices of compose reach at most 0.45 + 0.25 = 0.7, so a tune stays within 0.7 * 0.6 =
// 0.42 of full scale.
constexpr double kMusicLevel = 0.6;

// A small generator of its own, so that the noise is the same on every machine.
class Noise {
public:
    // A state of 0 would stay 0 through every shift and xor, so a seed of 0 is swapped for a fixed
    // non-zero one.
    explicit Noise(uint32_t seed) : state(seed == 0 ? 0x9E3779B9u : seed) {}
    // -1 to 1.
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The divisor is half the largest 32-bit value, so the largest state, 4294967295, gives 2
        // - 1 = 1.
        return static_cast<double>(state) / 2147483647.5 - 1.0;
    }

private:
    uint32_t state;
};

// Rises over 5 ms and falls over the last fifth.
double envelope(size_t i, size_t count, int32_t rate) {
    const double attack = std::min(1.0, static_cast<double>(i) / (0.005 * rate));
    // With 1000 samples the tail is 200: the factor is still 1 at i = 800 and down to 1 / 200 at i
    // = 999. The floor of 1 covers sounds under five samples, whose tail is shorter than one
    // sample.
    const double tail = static_cast<double>(count) * 0.2;
    const double release = std::min(1.0, static_cast<double>(count - i) / std::max(tail, 1.0));
    return attack * release;
}

// A note of the tune: a quick attack, a decay over its step, and a short release at its end, so
// that it neither starts nor stops with a step.
double noteEnvelope(double within, double stepSeconds) {
    // The argument within runs from 0 to 1 across the step. For a step of 0.25 s the release
    // starts at 0.24 s, when the decay has already brought the note to about 0.06.
    constexpr double kAttackSeconds = 0.005;
    constexpr double kReleaseSeconds = 0.010;
    const double seconds = within * stepSeconds;
    const double attack = std::min(1.0, seconds / kAttackSeconds);
    const double release = std::clamp((stepSeconds - seconds) / kReleaseSeconds, 0.0, 1.0);
    return attack * std::exp(-3.0 * within) * release;
}

// One step of a tune: its melody's degree (none for a rest) over its bass's.
struct TuneStep {
    std::optional<int32_t> degree;
    int32_t bass = 0;
};

// The steps of one pass through the form; none when the recipe does not make a tune.
std::optional<std::vector<TuneStep>> tuneSteps(const MusicRecipe& recipe) {
    constexpr size_t kBarSteps = 8;
    // Four octaves either way of the root are more than any tune needs.
    constexpr int32_t kFarthestDegree = 28;
    const auto heard = [](int32_t degree) {
        return std::abs(degree) <= kFarthestDegree;
    };
    std::vector<TuneStep> out;
    for (const char letter : recipe.form) {
        const size_t index = static_cast<size_t>(letter - 'A');
        // A letter below 'A' would wrap to a huge index. 'C' gives 2 and so needs at least three
        // sections.
        if (letter < 'A' || index >= recipe.sections.size()) {
            return std::nullopt;
        }
        const MusicSection& section = recipe.sections[index];
        // An empty bass must be refused here, as its size is the divisor that picks the bar's bass
        // below.
        if (section.bass.empty() || section.steps.empty() ||
            !std::all_of(section.bass.begin(), section.bass.end(), heard)) {
            return std::nullopt;
        }
        for (size_t k = 0; k < section.steps.size(); ++k) {
            const std::string& word = section.steps[k];
            const std::optional<int32_t> degree = word == "-" ? std::nullopt : parseInteger(word);
            // A rest and a word that does not parse both leave the degree empty; only the word
            // itself tells them apart.
            if (word != "-" && !(degree && heard(*degree))) {
                return std::nullopt;
            }
            // With two bass degrees and 24 steps, steps 0-7 take the first, 8-15 the second and
            // 16-23 the first again.
            out.push_back({degree, section.bass[(k / kBarSteps) % section.bass.size()]});
        }
    }
    return out;
}

int16_t sample(double value) {
    return static_cast<int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
}

double parameter(const SoundRecipe& recipe, size_t index, double fallback) {
    return index < recipe.parameters.size() ? recipe.parameters[index] : fallback;
}

// Phase is summed from sample to sample instead of computed from the time, so a changing frequency
// bends the wave without a jump. "silence" has no branch and keeps the zeros the vector starts
// with.
std::vector<double> waveform(const SoundRecipe& recipe, int32_t rate, size_t count) {
    std::vector<double> out(count, 0.0);
    Noise noise(recipe.seed);
    double phase = 0;
    double smooth = 0;
    const double seconds = static_cast<double>(count) / rate;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double along = seconds > 0 ? t / seconds : 0;
        const std::string& kind = recipe.kind;
        if (kind == "sine" || kind == "square") {
            // Without a second parameter the end frequency equals the start and the pitch holds. A
            // sweep from 400 to 800 is at 600 halfway.
            const double f = parameter(recipe, 0, 440) +
                             (parameter(recipe, 1, parameter(recipe, 0, 440)) - parameter(recipe, 0, 440)) * along;
            phase += kTwoPi * f / rate;
            out[i] = kind == "sine" ? std::sin(phase) : (std::sin(phase) >= 0 ? 0.5 : -0.5);
        } else if (kind == "saw") {
            const double f = parameter(recipe, 0, 90) * (1.0 + 0.03 * std::sin(kTwoPi * parameter(recipe, 1, 5) * t));
            // Here the phase counts whole cycles, not radians; its fraction is the ramp.
            phase += f / rate;
            out[i] = 0.5 * (2.0 * (phase - std::floor(phase)) - 1.0);
        } else if (kind == "notes") {
            const size_t notes = std::max<size_t>(recipe.parameters.size(), 1);
            // With three notes, halfway along gives 1.5: note 1, half played, at a level of 1 -
            // 0.6 * 0.5 = 0.7. The min keeps rounding from stepping past the last note.
            const size_t note = std::min(notes - 1, static_cast<size_t>(along * static_cast<double>(notes)));
            phase += kTwoPi * parameter(recipe, note, 440) / rate;
            const double local = along * static_cast<double>(notes) - static_cast<double>(note);
            out[i] = std::sin(phase) * (1.0 - 0.6 * local);
        } else if (kind == "noise") {
            const double keep = std::clamp(parameter(recipe, 0, 0.5), 0.0, 0.99);
            // Each sample keeps a share of the one before, which dulls the noise and lowers its
            // level; the factor below raises the level again. The cap of 0.99 always lets some new
            // noise in.
            smooth = smooth * keep + noise.next() * (1.0 - keep);
            out[i] = smooth * (1.0 + 2.0 * keep);
        } else if (kind == "crackle") {
            const double density = parameter(recipe, 0, 30) / rate;
            smooth *= 0.9;
            // The draw is mapped to 0-1 and compared with the chance of a pop in one sample: 30
            // pops a second at a rate of 44100 is about 0.0007. Between pops the last one dies
            // away by a tenth a sample.
            if ((noise.next() + 1.0) * 0.5 < density) {
                smooth = noise.next();
            }
            out[i] = smooth + 0.1 * noise.next();
        } else if (kind == "formant") {
            const double f0 = parameter(recipe, 0, 140) * (1.0 + 0.05 * std::sin(kTwoPi * 3 * t));
            // The cosine takes the formant from the first frequency to the second and back, twice
            // over the sound.
            const double formant =
                    parameter(recipe, 1, 700) + (parameter(recipe, 2, 1200) - parameter(recipe, 1, 700)) *
                                                        (0.5 - 0.5 * std::cos(kTwoPi * 2 * along));
            phase += kTwoPi * f0 / rate;
            double voiced = 0;
            for (int32_t harmonic = 1; harmonic <= 12; ++harmonic) {
                // Harmonics near the formant sound loudest. With f0 at 140 and the formant at 700,
                // the fifth harmonic lies on it and gets the full third, the fourth, at 560, about
                // 0.24.
                const double distance = (harmonic * f0 - formant) / 250.0;
                voiced += std::sin(phase * harmonic) * std::exp(-distance * distance) / 3.0;
            }
            out[i] = voiced;
        }
    }
    return out;
}

}  // namespace

uint32_t seedOf(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        // The cast keeps the hash the same whether char is signed or not; the product wraps at 32
        // bits by design of the hash.
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    return hash;
}

std::optional<std::vector<int16_t>> synthesise(const SoundRecipe& recipe, int32_t rate) {
    // Must name the same kinds as the branches of waveform: one listed here without a branch there
    // comes out silent.
    static const char* const kKinds[] = {"sine", "square", "saw", "notes", "noise", "crackle", "formant", "silence"};
    if (std::none_of(std::begin(kKinds), std::end(kKinds), [&](const char* kind) { return recipe.kind == kind; }) ||
        recipe.milliseconds <= 0 || rate <= 0) {
        return std::nullopt;
    }
    const size_t count = static_cast<size_t>(recipe.milliseconds) * static_cast<size_t>(rate) / 1000;
    std::vector<double> wave = waveform(recipe, rate, count);
    if (recipe.loop) {
        // A loop keeps its level to the end; its last 50 ms fade into its first.
        const size_t fade = std::min(count / 2, static_cast<size_t>(rate) / 20);
        const size_t body = count - fade;
        for (size_t i = 0; i < fade; ++i) {
            const double mix = static_cast<double>(i) / static_cast<double>(fade);
            // At i = 0 this is wave[body] alone, the sample that followed the new last one, so the
            // wrap runs on smoothly.
            wave[i] = wave[i] * mix + wave[body + i] * (1.0 - mix);
        }
        wave.resize(body);
    } else {
        for (size_t i = 0; i < count; ++i) {
            wave[i] *= envelope(i, count, rate);
        }
    }
    // Measured after the fades, so that the peak is that of the samples which are kept. An
    // all-zero wave takes a scale of 0 instead of dividing by 0.
    double peak = 0;
    for (const double value : wave) {
        peak = std::max(peak, std::abs(value));
    }
    const double scale = peak > 0 ? recipe.peak / peak : 0;
    std::vector<int16_t> out(wave.size());
    std::transform(wave.begin(), wave.end(), out.begin(), [scale](double v) { return sample(v * scale); });
    return out;
}

std::optional<std::vector<int16_t>> compose(const MusicRecipe& recipe, int32_t rate) {
    const std::optional<std::vector<TuneStep>> steps = tuneSteps(recipe);
    // Written as a negation so that a tempo that is not a number is refused too.
    if (!steps || !(recipe.beatsPerMinute > 0) || rate <= 0) {
        return std::nullopt;
    }
    const size_t count = static_cast<size_t>(recipe.seconds * rate);
    std::vector<int16_t> out(count, 0);
    // An empty form makes silence, and must leave before the step index is taken modulo the number
    // of steps.
    if (steps->empty()) {
        return out;
    }
    const double stepSeconds = 60.0 / recipe.beatsPerMinute / 2.0;
    const auto hertz = [&](int32_t degree) {
        static constexpr int32_t kMajor[] = {0, 2, 4, 5, 7, 9, 11};
        // Rounds down for negative degrees as well, so the table index stays 0-6. Degree -1 gives
        // octave -1 and index 6, which is -12 + 11 = -1 semitone; degree 8 gives octave 1 and
        // index 1, which is 14.
        const int32_t octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
        const int32_t semitone = 12 * octave + kMajor[degree - 7 * octave];
        return recipe.rootHertz * std::pow(2.0, semitone / 12.0);
    };
    double melodyPhase = 0;
    double bassPhase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const size_t step = static_cast<size_t>(t / stepSeconds);
        const double within = t / stepSeconds - static_cast<double>(step);
        const TuneStep& now = (*steps)[step % steps->size()];
        double value = 0;
        if (now.degree) {
            melodyPhase += kTwoPi * hertz(*now.degree) / rate;
            value += 0.45 * std::sin(melodyPhase) * noteEnvelope(within, stepSeconds);
        }
        // Seven degrees down is one octave. The bass has no envelope per step, so its running
        // phase is what keeps a change of note free of a jump.
        bassPhase += kTwoPi * hertz(now.bass - 7) / rate;
        value += 0.25 * std::sin(bassPhase);
        const double edge = std::min({1.0, t / 0.5, (recipe.seconds - t) / 0.5});
        out[i] = sample(value * edge * kMusicLevel);
    }
    return out;
}

}  // namespace demogen
