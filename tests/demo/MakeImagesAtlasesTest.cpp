#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoTree.h"
#include "engine/core/KEngineImage.h"
#include "engine/core/KImageBufferHolder.h"
#include "game/app/xml/GameXmlFile.h"
#include "support/TempFolder.h"

// The picture generator on small tables of its own: the atlas entries of a table end up on their
// atlas's sheet and in its description, wherever their rows stand; a row drawn onto a picture above
// it shows in the picture and its variants.
namespace {

struct Entry {
    std::string atlas;
    std::string name;
    // rrggbb, as the table gives it; the middle of an unlabelled box shows it.
    std::string colour;
};

// Red lowest, as the engine's image record holds a pixel.
uint32_t opaque(const std::string& rrggbb) {
    const auto channel = [&rrggbb](size_t at) {
        return std::stoul(rrggbb.substr(at, 2), nullptr, 16);
    };
    return static_cast<uint32_t>(channel(0) | channel(2) << 8 | channel(4) << 16 | 0xFFu << 24);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The places of an atlas's entries by name, as its description gives them ("x y w h").
std::map<std::string, std::vector<std::string>> places(const std::string& description) {
    std::map<std::string, std::vector<std::string>> out;
    const std::unique_ptr<Lark::CXmlNode> root = Lark::LoadXmlFile(description);
    if (root == nullptr) {
        return out;
    }
    for (const Lark::CXmlNode* const entry : demo::children(*root)) {
        const std::string* const name = demo::attribute(*entry, "n");
        const std::string* const place = demo::attribute(*entry, "r");
        if (name != nullptr && place != nullptr) {
            out[*name] = demo::words(*place);
        }
    }
    return out;
}

// The pixel of a PNG file of the folder, red lowest; 0 when it cannot be read or lies outside.
uint32_t pixelOf(const std::string& path, int32_t x, int32_t y) {
    const std::string bytes = readFile(path);
    KImageBufferHolder image;
    if (!image.image.decode(KEngineImage::kTypePng, reinterpret_cast<const uint8_t*>(bytes.data()),
                            static_cast<uint32_t>(bytes.size())) ||
        x >= image.image.width || y >= image.image.height) {
        return 0;
    }
    return image.image.pixels[y * image.image.width + x];
}

// Runs make_images on the entries (no pictures of their own) into a fresh folder and checks that
// every entry is described on its atlas and drawn at the place described.
void CheckAtlases(const std::vector<Entry>& entries) {
    const TempFolder folder;
    std::string table;
    for (const Entry& entry : entries) {
        table += entry.atlas + "\t" + entry.name + "\t16x16\tbox\t" + entry.colour + "\t-\t-\n";
    }
    const std::string images = folder.write("images.tsv", "# none\n");
    const std::string atlases = folder.write("atlases.tsv", table);
    const std::string game = folder.file("game");
    const std::string command =
            std::string(VELLMARSH_DEMO_TOOLS) + "/make_images '" + images + "' '" + atlases + "' '" + game + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.atlas + " " + entry.name);
        const std::map<std::string, std::vector<std::string>> described = places(game + "/" + entry.atlas + ".xml");
        const auto place = described.find(entry.name);
        ASSERT_NE(place, described.end()) << "not described on its atlas";
        ASSERT_EQ(place->second.size(), 4u);
        const int32_t x = std::stoi(place->second[0]) + std::stoi(place->second[2]) / 2;
        const int32_t y = std::stoi(place->second[1]) + std::stoi(place->second[3]) / 2;
        EXPECT_EQ(pixelOf(game + "/" + entry.atlas + ".png", x, y), opaque(entry.colour));
    }
}

TEST(MakeImagesAtlases, EveryEntryIsOnItsSheetWhereverItsRowStands) {
    const struct {
        const char* label;
        std::vector<Entry> entries;
    } cases[] = {
            {"one block",
             {{"images/t/atlas_a", "images/t/red", "ff0000"}, {"images/t/atlas_a", "images/t/blue", "0000ff"}}},
            {"two atlases, one block each",
             {{"images/t/atlas_a", "images/t/red", "ff0000"}, {"images/t/atlas_b", "images/t/green", "00ff00"}}},
            {"a second block after another atlas",
             {{"images/t/atlas_a", "images/t/red", "ff0000"},
              {"images/t/atlas_b", "images/t/green", "00ff00"},
              {"images/t/atlas_a", "images/t/blue", "0000ff"}}},
            {"three blocks of one atlas",
             {{"images/t/atlas_a", "images/t/red", "ff0000"},
              {"images/t/atlas_b", "images/t/green", "00ff00"},
              {"images/t/atlas_a", "images/t/blue", "0000ff"},
              {"images/t/atlas_b", "images/t/grey", "808080"},
              {"images/t/atlas_a", "images/t/yellow", "ffff00"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CheckAtlases(c.entries);
    }
}

// Runs make_images on the table of pictures into a fresh folder: its exit status.
int makeImages(const TempFolder& folder, const std::string& table) {
    const std::string images = folder.write("images.tsv", table);
    const std::string atlases = folder.write("atlases.tsv", "# none\n");
    const std::string command = std::string(VELLMARSH_DEMO_TOOLS) + "/make_images '" + images + "' '" + atlases +
                                "' '" + folder.file("game") + "'";
    return std::system(command.c_str());
}

TEST(MakeImagesInsets, AnInsetIsDrawnOntoItsPictureAndItsVariantsAndWritesNoFileOfItsOwn) {
    const TempFolder folder;
    // A red box with a blue box of 8 pixels drawn onto it at (4, 4), then a hover variant.
    ASSERT_EQ(makeImages(folder,
                         "images/t/red\t16x16\tbox\tff0000\t-\tover\t-\n"
                         "images/t/red@4,4\t8x8\tbox\t0000ff\t-\t-\t-\n"),
              0);
    for (const char* name : {"images/t/red.png", "images/t/red_over.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(pixelOf(folder.file("game/") + name, 8, 8), opaque("0000ff"));
        EXPECT_EQ(pixelOf(folder.file("game/") + name, 3, 8), opaque("ff0000"));
    }
    std::set<std::string> written;
    for (const auto& file : std::filesystem::directory_iterator(folder.file("game/images/t"))) {
        written.insert(file.path().filename().string());
    }
    EXPECT_EQ(written, (std::set<std::string>{"red.png", "red_over.png"}));
}

TEST(MakeImagesInsets, AnInsetWithoutItsPictureAboveItStopsTheRun) {
    for (const char* table : {"images/t/red@4,4\t8x8\tbox\t0000ff\t-\t-\t-\n"
                              "images/t/red\t16x16\tbox\tff0000\t-\t-\t-\n",
                              "images/t/red\t16x16\tbox\tff0000\t-\t-\t-\n"
                              "images/t/red@4\t8x8\tbox\t0000ff\t-\t-\t-\n"}) {
        const TempFolder folder;
        EXPECT_NE(makeImages(folder, table), 0) << table;
    }
}

}  // namespace
