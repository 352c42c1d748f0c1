/*
 * Checks the file names of the demo's program folder, and the entries of its picture atlases,
 * against the rules the game's look-ups depend on. Each test walks a listing from the demo
 * helpers, gathers what breaks its rule into a local list of offenders and expects that list to be
 * empty at the end, so one run reports the offenders together instead of stopping at the first.
 * The tests on companions, numbered files and written files first cut each path with split(); the
 * atlas test works on parsed XML and the decoded sheet beside it.
 */
#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoTree.h"
#include "engine/core/KEngineImage.h"
#include "engine/core/KImageBufferHolder.h"

// Names of the program folder: what the game's look-ups need of them, and nothing that the game
// writes itself.
namespace {

using Lark::CXmlNode;

// The numbered sequences and sound groups meant as such; any other "_0000" file would turn a
// scene object or a sound into a sequence.
const std::set<std::string> kSequences = {
        "images/animals/butterfly_1/stay/stay",
        "images/animals/butterfly_2/stay/stay",
        "images/animals/butterfly_3/stay/stay",
        "images/buildings/town/fontane/fontane",
        "images/buildings/water_pump/work/one_worker/interaction",
        "images/buildings/water_pump/work/tube_1_work",
        "images/buildings/water_pump/work/tube_2_work",
        "images/buildings/water_pump/work/two_workers/interaction",
        "images/levels/common/mill",
        "images/levels/common/smoke",
        "sounds/ambient/bird",
        "sounds/collect_resourse/collect_resourse",
        "sounds/level_completed/level_completed",
        "sounds/mh_start_action/mh_start_action",
        "sounds/minigame/man_smile/man_smile",
        "sounds/minigame/woman_smile/woman_smile",
        "sounds/resources_waiting/resources_waiting",
        "sounds/sheriff_start_run/sheriff_start_run",
        "sounds/spawn_resourse/spawn_resourse",
        "sounds/win_fireworks/win_fireworks",
        "sounds/worker_start_action/worker_start_action",
};

// The three parts joined in order give the path back: the folder keeps its closing slash and the
// extension its dot, so folder + stem is the path without its extension.
struct Name {
    std::string folder;
    std::string stem;
    std::string extension;
};

// Cuts at the last slash and then at the last dot after it, so a dot in a folder's name does no
// harm: "images/levels/mill_0001.png" gives "images/levels/", "mill_0001" and ".png". Without a
// slash the folder is empty, without a dot the extension is.
Name split(const std::string& file) {
    const size_t slash = file.rfind('/');
    const std::string name = file.substr(slash == std::string::npos ? 0 : slash + 1);
    const size_t dot = name.rfind('.');
    return Name{slash == std::string::npos ? "" : file.substr(0, slash + 1), name.substr(0, dot),
                dot == std::string::npos ? "" : name.substr(dot)};
}

bool isPicture(const std::string& extension) {
    return extension == ".png" || extension == ".jpg" || extension == ".webp";
}

}  // namespace

TEST(DemoNames, NamesAreLowerCaseButTheTwoDescriptorsTheCodeSpells) {
    std::vector<std::string> offenders;
    for (const std::string& file : demo::gameFiles()) {
        // The two exceptions are matched by their exact spelling, and their presence is checked
        // after the loop, so a renamed descriptor fails the test too.
        if (file == "fonts/hud_headerFont.txt" || file == "fonts/letterFont.txt") {
            continue;
        }
        if (std::any_of(file.begin(), file.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
            offenders.push_back(file);
        }
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
    EXPECT_TRUE(demo::gameFileExists("fonts/hud_headerFont.txt"));
    EXPECT_TRUE(demo::gameFileExists("fonts/letterFont.txt"));
}

TEST(DemoNames, NoFileIsTakenForAnotherOnesAlphaCompanion) {
    // Collected in full before the second walk, because a companion may be listed after the
    // picture it belongs to. Extensions are dropped, so a companion counts whatever its file type.
    std::set<std::string> stems;
    for (const std::string& file : demo::gameFiles()) {
        const Name name = split(file);
        stems.insert(name.folder + name.stem);
    }
    std::vector<std::string> offenders;
    for (const std::string& file : demo::gameFiles()) {
        const Name name = split(file);
        if (isPicture(name.extension)) {
            // For "images/a.png" these are "images/_a" and "images/a_", both sought in the
            // picture's own folder.
            for (const std::string& companion : {"_" + name.stem, name.stem + "_"}) {
                if (stems.count(name.folder + companion) != 0) {
                    offenders.push_back(name.folder + companion + " beside " + file);
                }
            }
        }
        if (name.extension == ".ogv" && demo::gameFileExists(name.folder + name.stem + "_.ogv")) {
            offenders.push_back(name.folder + name.stem + "_.ogv beside " + file);
        }
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST(DemoNames, NumberedFilesAreTheMeantSequencesFromZeroWithoutGaps) {
    // The whole stem must match and end in an underscore with exactly four digits: "smoke_0003"
    // counts as number 3 of "smoke", while "smoke_003" and "smoke_00003" are passed over.
    const std::regex numbered("(.*)_([0-9]{4})");
    std::map<std::string, std::set<int32_t>> sequences;
    for (const std::string& file : demo::gameFiles()) {
        const Name name = split(file);
        std::smatch match;
        if (std::regex_match(name.stem, match, numbered)) {
            // The folder is part of the key, so equal stems in two folders stay separate
            // sequences.
            sequences[name.folder + match[1].str()].insert(std::stoi(match[2].str()));
        }
    }
    std::vector<std::string> offenders;
    for (const auto& [stem, numbers] : sequences) {
        if (kSequences.count(stem) == 0) {
            offenders.push_back(stem + "_NNNN is not a sequence meant as one");
        }
        // The numbers are sorted and distinct, so a first of 0 and a last of size - 1 leave no
        // room for a gap: 0, 1, 3 has three numbers but ends at 3, not 2.
        if (*numbers.begin() != 0 || *numbers.rbegin() != static_cast<int32_t>(numbers.size()) - 1) {
            offenders.push_back(stem + "_NNNN does not run from 0000 without gaps");
        }
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST(DemoNames, AtlasEntriesAreUniqueInsideTheirPicturesAndNoFileOfTheirOwn) {
    std::vector<std::string> offenders;
    // Shared by the atlases, so a name repeated in a second atlas is caught as well as one
    // repeated within the same atlas.
    std::set<std::string> seen;
    int32_t atlases = 0;
    for (const auto& [file, document] : demo::dataXml()) {
        if (!document.root || file.rfind("images/", 0) != 0 || file.find("atlas_") == std::string::npos) {
            continue;
        }
        ++atlases;
        // Replaces the four characters of ".xml", so the sheet must lie beside its descriptor
        // under the same stem.
        const std::string picture = file.substr(0, file.size() - 4) + ".png";
        const std::string bytes = demo::readGameFile(picture);
        KImageBufferHolder sheet;
        if (!sheet.image.decode(KEngineImage::kTypePng, reinterpret_cast<const uint8_t*>(bytes.data()),
                                static_cast<uint32_t>(bytes.size()))) {
            offenders.push_back(file + ": its picture " + picture + " does not decode");
            continue;
        }
        for (const CXmlNode* inf : demo::children(*document.root)) {
            const std::string* n = demo::attribute(*inf, "n");
            const std::string* rectangle = demo::attribute(*inf, "r");
            const std::string name = n != nullptr ? *n : "";
            const std::vector<std::string> r = demo::words(rectangle != nullptr ? *rectangle : "");
            if (!seen.insert(name).second) {
                offenders.push_back(file + ": " + name + " is in an atlas already");
            }
            if (demo::pictureExists(name)) {
                offenders.push_back(file + ": " + name + " is a picture of its own too");
            }
            if (r.size() != 4) {
                offenders.push_back(file + ": " + name + " has no rectangle of four numbers");
                continue;
            }
            const int32_t x = std::stoi(r[0]);
            const int32_t y = std::stoi(r[1]);
            const int32_t w = std::stoi(r[2]);
            const int32_t h = std::stoi(r[3]);
            // A rectangle may touch the right and bottom edges: on a sheet 256 wide, x 200 with w
            // 56 fits and w 57 does not.
            if (x < 0 || y < 0 || w < 1 || h < 1 || x + w > sheet.image.width || y + h > sheet.image.height) {
                offenders.push_back(file + ": " + name + " lies outside its picture");
            }
        }
    }
    // Keeps the test from passing merely because no atlas was found.
    EXPECT_GE(atlases, 2);
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST(DemoNames, NothingTheGameWritesIsShipped) {
    // Compared with the whole path, so these count only at these places; the settings, profiles
    // and records below are matched by file name in whatever folder they lie.
    const std::set<std::string> caches = {"images/atlases_info.xml", "sound_groups.xml", "images_groups.xml",
                                          "town_resources.xml", "all_animations.xml"};
    std::vector<std::string> offenders;
    for (const std::string& file : demo::gameFiles()) {
        const Name name = split(file);
        const std::string fileName = name.stem + name.extension;
        // An .anm file counts only if its content begins with "b"; the extension is tested first,
        // so other files are not read.
        if (caches.count(file) != 0 || name.extension == ".bnm" || fileName == "settings.xml" ||
            fileName == "profiles.xml" || fileName.rfind("record_", 0) == 0 ||
            (name.extension == ".anm" && demo::readGameFile(file).rfind("b", 0) == 0)) {
            offenders.push_back(file);
        }
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}
