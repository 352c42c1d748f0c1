// Synthesises the demo's sounds and music into Ogg Vorbis files, from two tables: sounds.tsv
// (one sound a line: recipe, length, loop) and music.tsv (one tune a line).
//
//     make_sounds <sounds table> <music table> <program folder>
//
// Mono at 22050 Hz; each file's stream serial number comes from its name, so the output is the
// same bytes on every run. Every effect peaks at -6 dBFS as the game decodes it.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "demo/demogen/PngWriter.h"
#include "demo/demogen/SoundSynth.h"
#include "demo/demogen/Table.h"
#include "demo/demogen/VorbisPeak.h"
#include "demo/demogen/VorbisWriter.h"

namespace {

constexpr int32_t kRate = 22050;
constexpr float kSoundQuality = 0.1f;
constexpr float kMusicQuality = 0.3f;

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& word : demogen::splitText(text, ' ')) {
        if (!word.empty()) {
            out.push_back(word);
        }
    }
    return out;
}

demogen::VorbisSettings settingsFor(const std::string& name, float quality) {
    demogen::VorbisSettings settings;
    settings.channels = 1;
    settings.rate = kRate;
    settings.quality = quality;
    settings.serial = static_cast<int>(demogen::seedOf(name) & 0x7FFFFFFF);
    return settings;
}

bool writeOgg(const std::filesystem::path& root, const std::string& name, const std::vector<uint8_t>& file) {
    return demogen::writeContent("make_sounds", (root / (name + ".ogg")).string(), file);
}

// Lossy encoding moves a sound's loudest sample, most of all a noise's or a square wave's (by up
// to 6 dB at the effects' quality), and not in proportion to the level: the recipe's peak is
// corrected from what the decoder gives back, and of the files made the one that peaks nearest to
// what the recipe asked for is kept, once one lies within a tenth of a decibel of it or after
// eight.
std::optional<std::vector<uint8_t>> encodeAtPeak(demogen::SoundRecipe recipe, const std::string& name) {
    constexpr int32_t kTries = 8;
    constexpr double kCloseEnough = 0.1;
    const double wanted = recipe.peak;
    std::vector<uint8_t> best;
    double bestMiss = 0;
    for (int32_t attempt = 0; attempt < kTries; ++attempt) {
        const std::optional<std::vector<int16_t>> samples = demogen::synthesise(recipe, kRate);
        if (!samples) {
            return std::nullopt;
        }
        std::vector<uint8_t> file = demogen::encodeVorbis(*samples, settingsFor(name, kSoundQuality));
        const std::optional<double> peak = demogen::decodedPeak(file);
        if (!peak || *peak <= 0) {
            return file;
        }
        const double miss = std::abs(20.0 * std::log10(*peak / wanted));
        if (best.empty() || miss < bestMiss) {
            best = std::move(file);
            bestMiss = miss;
        }
        if (bestMiss <= kCloseEnough) {
            break;
        }
        recipe.peak *= wanted / *peak;
    }
    return best;
}

// name, recipe, milliseconds, parameters ("-" for none), loop (0 or 1).
bool makeSounds(const std::vector<demogen::TableRow>& rows, const std::filesystem::path& root) {
    for (const demogen::TableRow& row : rows) {
        const std::vector<std::string>& c = row.columns;
        std::optional<std::vector<uint8_t>> file;
        if (c.size() == 5 && (c[4] == "0" || c[4] == "1")) {
            demogen::SoundRecipe recipe;
            recipe.kind = c[1];
            recipe.milliseconds = demogen::parseInteger(c[2]).value_or(0);
            recipe.loop = c[4] == "1";
            recipe.seed = demogen::seedOf(c[0]);
            bool numbers = true;
            for (const std::string& word : c[3] == "-" ? std::vector<std::string>{} : words(c[3])) {
                const std::optional<double> value = demogen::parseDecimal(word);
                numbers = numbers && value.has_value();
                recipe.parameters.push_back(value.value_or(0));
            }
            file = numbers ? encodeAtPeak(recipe, c[0]) : std::nullopt;
        }
        if (!file) {
            std::fprintf(stderr, "make_sounds: sounds line %d is not a sound\n", row.lineNumber);
            return false;
        }
        if (!writeOgg(root, c[0], *file)) {
            return false;
        }
    }
    return true;
}

// The sections column: "-" for none, else sections separated by "|", each its bass degrees, a
// ":" and its steps.
std::optional<std::vector<demogen::MusicSection>> sectionsOf(const std::string& text) {
    std::vector<demogen::MusicSection> out;
    if (text == "-") {
        return out;
    }
    for (const std::string& part : demogen::splitText(text, '|')) {
        const std::vector<std::string> halves = demogen::splitText(part, ':');
        if (halves.size() != 2) {
            return std::nullopt;
        }
        demogen::MusicSection section;
        for (const std::string& word : words(halves[0])) {
            const std::optional<int32_t> degree = demogen::parseInteger(word);
            if (!degree) {
                return std::nullopt;
            }
            section.bass.push_back(*degree);
        }
        section.steps = words(halves[1]);
        out.push_back(std::move(section));
    }
    return out;
}

// name, seconds, beats per minute, root in hertz, form, sections.
bool makeMusic(const std::vector<demogen::TableRow>& rows, const std::filesystem::path& root) {
    for (const demogen::TableRow& row : rows) {
        const std::vector<std::string>& c = row.columns;
        const bool complete = c.size() == 6;
        const double seconds = complete ? demogen::parseDecimal(c[1]).value_or(0) : 0;
        const std::optional<double> tempo = complete ? demogen::parseDecimal(c[2]) : std::nullopt;
        const std::optional<double> hertz = complete ? demogen::parseDecimal(c[3]) : std::nullopt;
        const std::optional<std::vector<demogen::MusicSection>> sections = complete ? sectionsOf(c[5]) : std::nullopt;
        std::optional<std::vector<int16_t>> samples;
        if (tempo && hertz && sections && seconds > 0 && seconds <= 300) {
            samples = demogen::compose({seconds, *tempo, *hertz, *sections, c[4] == "-" ? "" : c[4]}, kRate);
        }
        if (!samples) {
            std::fprintf(stderr, "make_sounds: music line %d is not a tune\n", row.lineNumber);
            return false;
        }
        if (!writeOgg(root, c[0], demogen::encodeVorbis(*samples, settingsFor(c[0], kMusicQuality)))) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_sounds <sounds table> <music table> <program folder>\n");
        return 2;
    }
    const std::optional<std::vector<demogen::TableRow>> sounds = demogen::readTable(argv[1]);
    const std::optional<std::vector<demogen::TableRow>> music = demogen::readTable(argv[2]);
    if (!sounds || !music) {
        std::fprintf(stderr, "make_sounds: cannot read the tables\n");
        return 1;
    }
    return makeSounds(*sounds, argv[3]) && makeMusic(*music, argv[3]) ? 0 : 1;
}
