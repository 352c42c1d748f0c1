// Synthesises the demo's sounds and music into Ogg Vorbis files, from two tables: sounds.tsv
// (one sound a line: recipe, length, loop) and music.tsv (one tune a line).
//
//     make_sounds <sounds table> <music table> <program folder>
//
// Mono at 22050 Hz; each file's stream serial number comes from its name, so the output is the
// same bytes on every run.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "demo/demogen/PngWriter.h"
#include "demo/demogen/SoundSynth.h"
#include "demo/demogen/Table.h"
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

bool writeOgg(const std::filesystem::path& root, const std::string& name, const std::vector<int16_t>& samples,
              float quality) {
    demogen::VorbisSettings settings;
    settings.channels = 1;
    settings.rate = kRate;
    settings.quality = quality;
    settings.serial = static_cast<int>(demogen::seedOf(name) & 0x7FFFFFFF);
    return demogen::writeContent("make_sounds", (root / (name + ".ogg")).string(),
                                 demogen::encodeVorbis(samples, settings));
}

// name, recipe, milliseconds, parameters ("-" for none), loop (0 or 1).
bool makeSounds(const std::vector<demogen::TableRow>& rows, const std::filesystem::path& root) {
    for (const demogen::TableRow& row : rows) {
        const std::vector<std::string>& c = row.columns;
        std::optional<std::vector<int16_t>> samples;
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
            samples = numbers ? demogen::synthesise(recipe, kRate) : std::nullopt;
        }
        if (!samples) {
            std::fprintf(stderr, "make_sounds: sounds line %d is not a sound\n", row.lineNumber);
            return false;
        }
        if (!writeOgg(root, c[0], *samples, kSoundQuality)) {
            return false;
        }
    }
    return true;
}

// name, seconds, beats per minute, root in hertz, steps.
bool makeMusic(const std::vector<demogen::TableRow>& rows, const std::filesystem::path& root) {
    for (const demogen::TableRow& row : rows) {
        const std::vector<std::string>& c = row.columns;
        const bool complete = c.size() == 5;
        const double seconds = complete ? demogen::parseDecimal(c[1]).value_or(0) : 0;
        const std::optional<double> tempo = complete ? demogen::parseDecimal(c[2]) : std::nullopt;
        const std::optional<double> hertz = complete ? demogen::parseDecimal(c[3]) : std::nullopt;
        if (!tempo || !hertz || seconds <= 0 || seconds > 120) {
            std::fprintf(stderr, "make_sounds: music line %d is not a tune\n", row.lineNumber);
            return false;
        }
        const demogen::MusicRecipe recipe{seconds, *tempo, *hertz,
                                          c[4] == "-" ? std::vector<std::string>{} : words(c[4])};
        if (!writeOgg(root, c[0], demogen::compose(recipe, kRate), kMusicQuality)) {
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
