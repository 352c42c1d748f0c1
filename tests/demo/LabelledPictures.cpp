/*
 * Turns the rows of the two tables into a flat list of labelled cels and has the generator draw
 * the same pictures again without labels. The constructor does all of this in order: it reads both
 * tables, lets each row append its cels, writes the tables with the label column blanked, then
 * runs the generator on them. Atlas rows also fill atlasPlaces, which the check after the
 * generator's run goes through, so the rows must come first. Failures end up as text in problem,
 * where a later one replaces an earlier one. Pixels are read later, when a file is first asked
 * for.
 */
#include "LabelledPictures.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "DemoTree.h"
#include "demo/demogen/Table.h"
#include "game/app/xml/GameXmlFile.h"

namespace labelled_pictures {
namespace {

// Indices count from 0, so the label is the fifth column of an images row and the sixth of an
// atlases row. The column counts are exact: a row of any other length is reported as a problem.
constexpr size_t kImageColumns = 7;
constexpr size_t kImageLabel = 4;
constexpr size_t kAtlasColumns = 7;
constexpr size_t kAtlasLabel = 5;
constexpr const char* kFiles = "files:";

// Binary mode keeps the bytes as they are for the comparison of descriptions; a file that cannot
// be opened reads as empty text.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// "files:N" gives N; anything else 0.
int32_t SequenceLength(const std::string& text) {
    // Searching backwards from position 0 can match at the very start alone, so "files:12" passes
    // and "x files:12" does not.
    if (text.rfind(kFiles, 0) != 0) {
        return 0;
    }
    return demogen::parseInteger(text.substr(std::char_traits<char>::length(kFiles))).value_or(0);
}

// The name of a sequence's frame: the stem without its "0000", numbered.
std::string FrameName(const std::string& first, int32_t index) {
    // The name must end in its four digits, as they are cut off unchecked: "run_0000" with index
    // 12 gives "run_0012".
    char number[16];
    std::snprintf(number, sizeof number, "%04d", static_cast<int>(index));
    return first.substr(0, first.size() - 4) + number;
}

// The table's rows with the label column turned to "-", a line each.
std::string WithoutLabels(const std::vector<demogen::TableRow>& rows, size_t labelColumn) {
    std::string text;
    // Each row is copied, so the caller's rows keep their labels.
    for (demogen::TableRow row : rows) {
        if (row.columns.size() > labelColumn) {
            row.columns[labelColumn] = "-";
        }
        for (size_t i = 0; i < row.columns.size(); ++i) {
            text += (i == 0 ? "" : "\t") + row.columns[i];
        }
        text += "\n";
    }
    return text;
}

// Entries without both attributes, or whose place is not four numbers, are left out. An unreadable
// description gives an empty map, which AddAtlasRow then reports as an entry that is not on its
// atlas.
std::map<std::string, Lark::Rect> PlacesOf(const std::filesystem::path& description) {
    std::map<std::string, Lark::Rect> places;
    const std::unique_ptr<Lark::CXmlNode> root = Lark::LoadXmlFile(description.string());
    if (root == nullptr) {
        return places;
    }
    for (const Lark::CXmlNode* const entry : demo::children(*root)) {
        const std::string* const name = demo::attribute(*entry, "n");
        const std::string* const place = demo::attribute(*entry, "r");
        const std::vector<std::string> numbers = place != nullptr ? demo::words(*place) : std::vector<std::string>{};
        if (name != nullptr && numbers.size() == 4) {
            places[*name] = Lark::Rect{std::stoi(numbers[0]), std::stoi(numbers[1]), std::stoi(numbers[2]),
                                       std::stoi(numbers[3])};
        }
    }
    return places;
}

}  // namespace

}  // namespace labelled_pictures

LabelledPictures::LabelledPictures(const std::filesystem::path& tables, const std::filesystem::path& tools,
                                   const std::filesystem::path& program)
    : program(program), tools(tools) {
    const std::optional<std::vector<demogen::TableRow>> images = demogen::readTable((tables / "images.tsv").string());
    const std::optional<std::vector<demogen::TableRow>> atlases = demogen::readTable((tables / "atlases.tsv").string());
    if (!images || !atlases) {
        problem = "cannot read the tables in " + tables.string();
        return;
    }
    for (const demogen::TableRow& row : *images) {
        AddImageRow(row.columns);
    }
    for (const demogen::TableRow& row : *atlases) {
        AddAtlasRow(row.columns);
    }
    bare.write("images.tsv", labelled_pictures::WithoutLabels(*images, labelled_pictures::kImageLabel));
    bare.write("atlases.tsv", labelled_pictures::WithoutLabels(*atlases, labelled_pictures::kAtlasLabel));
    // After a problem in any row the generator is not run, and the folder holds the two tables but
    // no pictures.
    if (problem.empty()) {
        DrawWithoutLabels(bare.path());
    }
}

void LabelledPictures::AddImageRow(const std::vector<std::string>& columns) {
    if (columns.size() != labelled_pictures::kImageColumns) {
        problem = "an images row of " + std::to_string(columns.size()) + " columns";
        return;
    }
    const std::string& name = columns[0];
    const std::string& label = columns[labelled_pictures::kImageLabel];
    const std::optional<std::pair<int32_t, int32_t>> size = demogen::parseSize(columns[1]);
    // Rows without a label, markers and rows whose size does not parse add no cels and count as no
    // problem.
    if (label == "-" || columns[2] == "marker" || !size) {
        return;
    }
    const Lark::Rect whole{0, 0, size->first, size->second};
    // Here the last column holds the number of files instead of a grid, so each frame is one whole
    // cel in a PNG of its own: "files:3" on "a0000" gives a0000.png, a0001.png and a0002.png.
    if (const int32_t files = labelled_pictures::SequenceLength(columns[6]); files > 0) {
        for (int32_t index = 0; index < files; ++index) {
            AddCels(labelled_pictures::FrameName(name, index), labelled_pictures::FrameName(name, index) + ".png",
                    whole, "-", label);
        }
        return;
    }
    // Variants "over,down" of "b" give b, b_over and b_down, each a file of its own with the same
    // size, grid and label.
    std::vector<std::string> names{name};
    if (columns[5] != "-") {
        for (const std::string& variant : demogen::splitText(columns[5], ',')) {
            names.push_back(name + "_" + variant);
        }
    }
    for (const std::string& picture : names) {
        AddCels(picture, picture + ".png", whole, columns[6], label);
    }
}

void LabelledPictures::AddAtlasRow(const std::vector<std::string>& columns) {
    if (columns.size() != labelled_pictures::kAtlasColumns) {
        problem = "an atlases row of " + std::to_string(columns.size()) + " columns";
        return;
    }
    const std::string& atlas = columns[0];
    const std::string& label = columns[labelled_pictures::kAtlasLabel];
    if (label == "-") {
        return;
    }
    // The description is read once per atlas, and an empty result is kept too. The key stored here
    // also makes DrawWithoutLabels compare this atlas.
    if (atlasPlaces.find(atlas) == atlasPlaces.end()) {
        atlasPlaces[atlas] = labelled_pictures::PlacesOf(program / (atlas + ".xml"));
    }
    const std::map<std::string, Lark::Rect>& places = atlasPlaces[atlas];
    const int32_t files = labelled_pictures::SequenceLength(columns[6]);
    std::vector<std::string> entries;
    // A row that is no sequence still gives one entry, under its plain name.
    for (int32_t index = 0; index < std::max(files, 1); ++index) {
        entries.push_back(files > 0 ? labelled_pictures::FrameName(columns[1], index) : columns[1]);
    }
    for (const std::string& entry : entries) {
        const auto place = places.find(entry);
        if (place == places.end()) {
            problem = entry + " is not on " + atlas;
            return;
        }
        AddCels(entry, atlas + ".png", place->second, files > 0 ? "-" : columns[6], label);
    }
}

void LabelledPictures::AddCels(const std::string& picture, const std::string& file, const Lark::Rect& place,
                               const std::string& grid, const std::string& label) {
    // For "4x2@100" the part before the "@" gives 4 columns and 2 rows; the rest is not used here.
    const std::vector<std::string> parts = demogen::splitText(grid, '@');
    const std::optional<std::pair<int32_t, int32_t>> cells = demogen::parseSize(parts[0]);
    if (grid == "-" || !cells) {
        cels.push_back(Cel{picture, file, place, label});
        return;
    }
    // Whole division: a place 100 wide in 3 columns gives cels of 33, and the last pixel column
    // belongs to none.
    const int32_t width = place.width / cells->first;
    const int32_t height = place.height / cells->second;
    // Cels are numbered row by row: in a 4x2 grid, number 5 is column 1 of row 1, counted from 0.
    for (int32_t i = 0; i < cells->first * cells->second; ++i) {
        const Lark::Rect rect{place.x + (i % cells->first) * width, place.y + (i / cells->first) * height, width,
                              height};
        cels.push_back(Cel{picture + " cel " + std::to_string(i), file, rect, label});
    }
}

bool LabelledPictures::DrawWithoutLabels(const std::filesystem::path& tables) {
    const std::filesystem::path out = tables / "game";
    const std::string command = "'" + (tools / "make_images").string() + "' '" + (tables / "images.tsv").string() +
                                "' '" + (tables / "atlases.tsv").string() + "' '" + out.string() + "'";
    if (std::system(command.c_str()) != 0) {
        problem = "the generator failed: " + command;
        return false;
    }
    // The entries are packed by their sizes alone: without labels they lie where they lay.
    for (const auto& [atlas, places] : atlasPlaces) {
        // A cel has one rect for both the drawn and the bare sheet, so the two descriptions must
        // agree byte for byte.
        if (labelled_pictures::ReadText(out / (atlas + ".xml")) !=
            labelled_pictures::ReadText(program / (atlas + ".xml"))) {
            problem = atlas + " is packed otherwise without labels";
            return false;
        }
    }
    return true;
}

const PicturePixels& LabelledPictures::Drawn(const std::string& file) {
    return Cached(drawn, program, file);
}

const PicturePixels& LabelledPictures::Bare(const std::string& file) {
    return Cached(bareFiles, bare.path() / "game", file);
}

// References into a std::map survive later insertions, so a caller can hold a drawn and a bare
// picture at once while others are read. An unreadable file is kept as an empty picture and not
// tried again.
const PicturePixels& LabelledPictures::Cached(std::map<std::string, PicturePixels>& read,
                                              const std::filesystem::path& root, const std::string& file) {
    auto found = read.find(file);
    if (found == read.end()) {
        found = read.emplace(file, ReadPicturePixels((root / file).string())).first;
    }
    return found->second;
}
