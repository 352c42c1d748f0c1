// Renders the image fonts listed in a table (fonts.tsv) from TrueType faces with FreeType: for
// each, a glyph sheet PNG and a font descriptor that cuts it into glyphs, and with --xml also a
// described-font XML of the same glyphs.
//
//     make_fonts <table> <set> <output folder> [--xml]
//
// <set> picks the lines of that set ("game" or "test"), or "all". The output is the same bytes
// on every run.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "demo/demogen/FontFiles.h"
#include "demo/demogen/GlyphFace.h"
#include "demo/demogen/ImageFontSheet.h"
#include "demo/demogen/PngWriter.h"

namespace {

// One parsed line: the recipe shapes the sheet, set decides whether the line is rendered, and face
// is the font file to look for.
struct TableLine {
    demogen::ImageFontRecipe recipe;
    std::string set;
    std::string face;
};

// Empty parts between separators are kept, but not one after a trailing separator: "a,,b" gives
// three parts, "a," gives one, and empty text gives none.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

// Reads a decimal from 0 to 0x10FFFF, the highest Unicode code point; the same limit serves sizes
// and advances. A value too long for strtol comes back as the extreme of long and so fails the
// range test.
std::optional<int32_t> number(const std::string& text) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Empty text needs its own test, since strtol then stops at the terminator as it does after a
    // good number.
    if (text.empty() || *end != '\0' || value < 0 || value > 0x10FFFF) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// "32-91,93-126": code points and ranges of them.
std::optional<std::u32string> characters(const std::string& text) {
    std::u32string out;
    for (const std::string& part : split(text, ',')) {
        const std::vector<std::string> ends = split(part, '-');
        const std::optional<int32_t> first = ends.empty() ? std::nullopt : number(ends[0]);
        // A lone number is a range of one: "93" gives first and last 93, while "32-34" gives 32,
        // 33 and 34. An empty part, a third end or a falling range refuses the whole text.
        const std::optional<int32_t> last = ends.size() == 2 ? number(ends[1]) : first;
        if (!first || !last || ends.size() > 2 || *last < *first) {
            return std::nullopt;
        }
        for (int32_t c = *first; c <= *last; ++c) {
            // Characters stay in the order of the text, and a code point listed twice is added
            // twice.
            out += static_cast<char32_t>(c);
        }
    }
    return out;
}

// Columns in order: stem, set, face, pixel size, layers, characters, fixed advance. One bad column
// refuses the line.
std::optional<TableLine> parseLine(const std::string& line) {
    const std::vector<std::string> columns = split(line, '\t');
    // Because split drops an empty last part, a line whose advance is left blank has six columns
    // and is refused here.
    if (columns.size() != 7) {
        return std::nullopt;
    }
    TableLine parsed;
    parsed.recipe.stem = columns[0];
    parsed.set = columns[1];
    parsed.face = columns[2];
    const std::optional<int32_t> pixels = number(columns[3]);
    const std::optional<std::u32string> chars = characters(columns[5]);
    const std::optional<int32_t> advance = number(columns[6]);
    // A pixel size of zero is refused but an advance of zero is accepted. The layers must match
    // one of the two spellings exactly, so "Main,Shadow" is no font line.
    if (!pixels || *pixels == 0 || !chars || !advance || (columns[4] != "Main" && columns[4] != "Shadow,Main")) {
        return std::nullopt;
    }
    parsed.recipe.pixelSize = *pixels;
    parsed.recipe.shadow = columns[4] == "Shadow,Main";
    parsed.recipe.characters = *chars;
    parsed.recipe.fixedAdvance = *advance;
    return parsed;
}

// Changes only ASCII letters, whatever the locale, so file names come out the same on every
// machine and the bytes of UTF-8 characters are left as they are.
std::string lowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Renders one line and prints its own message on failure, so the caller only has to stop. A stem
// "Title" gives title.png and Title.txt, and title.xml when withXml is set.
bool render(const TableLine& line, const std::filesystem::path& folder, bool withXml) {
    const std::string facePath = demogen::findFontFile(line.face);
    if (facePath.empty()) {
        std::fprintf(stderr, "make_fonts: %s is not installed (fonts-dejavu-core)\n", line.face.c_str());
        return false;
    }
    const demogen::GlyphFace face(facePath, line.recipe.pixelSize);
    if (!face.isOpen()) {
        std::fprintf(stderr, "make_fonts: FreeType cannot open %s\n", facePath.c_str());
        return false;
    }
    const demogen::ImageFontSheet sheet(face, line.recipe);
    const std::string sheetName = lowerCase(line.recipe.stem) + ".png";
    const std::vector<uint8_t> png = sheet.png();
    // The writes run in turn and stop at the first failure; files already written stay in the
    // folder. The descriptor and the XML are given sheetName, the name the sheet is saved under.
    if (png.empty() || !demogen::writeFile((folder / sheetName).string(), png) ||
        !demogen::writeFile((folder / (line.recipe.stem + ".txt")).string(), sheet.descriptor(sheetName)) ||
        (withXml && !demogen::writeFile((folder / (lowerCase(line.recipe.stem) + ".xml")).string(),
                                        sheet.describedFontXml(sheetName)))) {
        std::fprintf(stderr, "make_fonts: cannot write %s into %s\n", line.recipe.stem.c_str(), folder.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // A fifth argument other than --xml leaves this false, and the count test below then prints
    // the usage.
    const bool withXml = argc == 5 && std::string(argv[4]) == "--xml";
    if (argc != 4 && !withXml) {
        std::fprintf(stderr, "usage: make_fonts <table> <game|test|all> <output folder> [--xml]\n");
        return 2;
    }
    std::ifstream table(argv[1]);
    if (!table) {
        std::fprintf(stderr, "make_fonts: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string set = argv[2];
    const std::filesystem::path folder = argv[3];
    std::error_code error;
    // The overload with an error code does not throw, and a folder that already exists is no
    // error.
    std::filesystem::create_directories(folder, error);
    std::string text;
    int32_t lineNumber = 0;
    while (std::getline(table, text)) {
        // Counted before blank and comment lines are skipped, so that the message gives the line's
        // place in the table.
        ++lineNumber;
        if (text.empty() || text[0] == '#') {
            continue;
        }
        // Each line is parsed before its set is looked at, so a malformed line stops the run even
        // when it belongs to a set that was not asked for. Fonts from the lines above it are
        // already written by then.
        const std::optional<TableLine> line = parseLine(text);
        if (!line) {
            std::fprintf(stderr, "make_fonts: %s:%d is not a font line\n", argv[1], lineNumber);
            return 1;
        }
        if ((set == "all" || line->set == set) && !render(*line, folder, withXml)) {
            return 1;
        }
    }
    return 0;
}
