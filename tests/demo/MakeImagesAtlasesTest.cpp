#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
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
// atlas's sheet and in its description, wherever their rows stand.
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
        const std::string sheet = readFile(game + "/" + entry.atlas + ".png");
        KImageBufferHolder image;
        ASSERT_TRUE(image.image.decode(KEngineImage::kTypePng, reinterpret_cast<const uint8_t*>(sheet.data()),
                                       static_cast<uint32_t>(sheet.size())));
        const int32_t x = std::stoi(place->second[0]) + std::stoi(place->second[2]) / 2;
        const int32_t y = std::stoi(place->second[1]) + std::stoi(place->second[3]) / 2;
        ASSERT_LT(x, image.image.width);
        ASSERT_LT(y, image.image.height);
        EXPECT_EQ(image.image.pixels[y * image.image.width + x], opaque(entry.colour));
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

}  // namespace
