// Writes the practice levels of the demo from levels.tsv: each a level file on one of the four
// maps of the playable levels, with its own start resources, gold time and goals, and no opening
// dialog.
//
//     make_levels <levels.tsv> <program folder>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "demo/demogen/PngWriter.h"
#include "demo/demogen/Table.h"

namespace {

// Turns each table row into one level file, stopping at the first row that fails. The main loop
// hands a row's columns to levelFile, which checks them and has goalElements build the goals part,
// then writes the returned text under the number in the first column. A malformed row comes back
// as an empty optional, and only main reports it, with the row's line number. Files written before
// a failure stay on disk.
constexpr int32_t kMaps = 4;
constexpr int32_t kFireMap = 4;

// The goals column: "type need_name need_count text" items separated by ";", "-" for no name.
std::optional<std::string> goalElements(const std::string& column) {
    std::string elements;
    for (const std::string& item : demogen::splitText(column, ';')) {
        std::vector<std::string> words;
        // Empty words are dropped, so extra spaces between the four fields do no harm.
        for (const std::string& word : demogen::splitText(item, ' ')) {
            if (!word.empty()) {
                words.push_back(word);
            }
        }
        // An item without exactly four words, a blank one included, rejects the whole column
        // rather than being skipped.
        if (words.size() != 4 || !demogen::parseInteger(words[2]) || !demogen::parseInteger(words[3])) {
            return std::nullopt;
        }
        // For example, "build house 2 15" becomes type="build" need_name="house" need_count="2"
        // text="15"; with "-" as the second word, need_name is left out.
        elements += "    <g type=\"" + words[0] + "\"";
        if (words[1] != "-") {
            elements += " need_name=\"" + words[1] + "\"";
        }
        elements += " need_count=\"" + words[2] + "\" text=\"" + words[3] + "\"/>\n";
    }
    return elements;
}

std::optional<std::string> levelFile(const std::vector<std::string>& c) {
    if (c.size() != 9) {
        return std::nullopt;
    }
    // Columns 0 to 7 must be integers; column 8 holds the goals and is checked by goalElements.
    for (size_t column = 0; column < 8; ++column) {
        if (!demogen::parseInteger(c[column])) {
            return std::nullopt;
        }
    }
    // The loop above has already parsed this column, so the optional holds a value here.
    const int32_t map = *demogen::parseInteger(c[1]);
    const std::optional<std::string> goals = goalElements(c[8]);
    if (map < 1 || map > kMaps || !goals) {
        return std::nullopt;
    }
    const std::string sounds = map == kFireMap ? "data/levels/level_4_sounds.xml" : "data/levels/level_sounds.xml";
    return "<level level_type=\"game_board\" background=\"data/levels/level_" + c[1] + "_objects.xml\"\n" +
           "       music=\"music/level_a.ogg music/level_b.ogg\" sounds=\"" + sounds + "\"\n" + "       gold=\"" +
           c[2] + "\" wood=\"" + c[3] + "\" food=\"" + c[4] + "\" workers_at_main_building=\"" + c[5] +
           "\" workers_at_main_building_max=\"" + c[6] + "\" gold_time=\"" + c[7] + "\">\n  <goals>\n" + *goals +
           "  </goals>\n</level>\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_levels <levels.tsv> <program folder>\n");
        return 2;
    }
    const std::optional<std::vector<demogen::TableRow>> rows = demogen::readTable(argv[1]);
    if (!rows) {
        std::fprintf(stderr, "make_levels: cannot read %s\n", argv[1]);
        return 1;
    }
    for (const demogen::TableRow& row : *rows) {
        const std::optional<std::string> file = levelFile(row.columns);
        if (!file) {
            std::fprintf(stderr, "make_levels: %s:%d is not a level row\n", argv[1], row.lineNumber);
            return 1;
        }
        // levelFile has accepted the row by now, so column 0 exists and is an integer.
        const std::string path = std::string(argv[2]) + "/data/levels/level_" + row.columns[0] + ".xml";
        if (!demogen::writeFile(path, *file)) {
            std::fprintf(stderr, "make_levels: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
