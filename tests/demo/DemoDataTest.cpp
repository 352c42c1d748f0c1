#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataKeys.h"
#include "DemoTree.h"

// The data XML of the program folder: trees of known keys, boards of known kinds, and every file
// a board or the rules name.
namespace {

using Lark::CXmlNode;

// Files the rules name whose content comes with the code that reads it (the town and its
// dialogs); each line goes when that content lands.
const std::set<std::string> kShippedLater = {
        "data/game_dialogs/mayor_level_1.xml",
        "data/game_dialogs/mayor_level_2.xml",
        "data/game_dialogs/baker_level_3.xml",
        "data/game_dialogs/mayor_level_4.xml",
};

}  // namespace

TEST(DemoData, EveryDataXmlIsATreeOfKnownKeysWithNothingButElements) {
    std::vector<std::string> offenders;
    for (const auto& [file, document] : demo::dataXml()) {
        for (const std::string& problem : document.problems) {
            offenders.push_back(file + " " + problem);
        }
        if (document.root) {
            const std::vector<std::string> unknown = demo::unknownKeys(file, *document.root);
            offenders.insert(offenders.end(), unknown.begin(), unknown.end());
        }
    }
    EXPECT_FALSE(demo::dataXml().empty());
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST(DemoData, TheMarkupCheckFindsWhatTheGamesTreePassesOver) {
    struct Case {
        const char* bytes;
        std::vector<std::string> problems;
    };
    const std::vector<Case> cases = {
            {"<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root a=\"x>y\"><c/>\r\n</root>\n", {}},
            {"<root><!-- note --><c/></root>", {"holds a comment"}},
            {"<root>word<c/></root>", {"holds text \"word\""}},
            {"<root><![CDATA[x]]></root>", {"holds the markup <![CDATA[x]]>"}},
            {" <?xml version=\"1.0\"?><root/>", {"holds the instruction <?xml version=\"1.0\"?>"}},
            {"<root/><?style x?>", {"holds the instruction <?style x?>"}},
            {"<root/><second b='>'/>", {"has a second root <second b='>'/>"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(demo::markupProblems(c.bytes), c.problems) << c.bytes;
    }
}

TEST(DemoData, TheFirstBoardsExistWithTheirKinds) {
    std::vector<std::pair<std::string, std::string>> boards = {
            {"data/splashes/splashes.xml", "splash_screen"},
            {"data/cut_scenes/start_cut_scene/start_cut_scene.xml", "cut_scene"},
            {"data/town/town.xml", "town_board"},
            // Opened after the last level.
            {"data/cut_scenes/finish_cut_scene/finish_cut_scene.xml", "cut_scene"},
    };
    // Every level the level select offers.
    for (int32_t level = 0; level < 40; ++level) {
        boards.emplace_back("data/levels/level_" + std::to_string(level) + ".xml", "game_board");
    }
    for (const auto& [file, kind] : boards) {
        const demo::XmlDocument document = demo::loadXml(file);
        ASSERT_NE(document.root, nullptr) << file;
        const std::string* level = demo::attribute(*document.root, "level_type");
        ASSERT_NE(level, nullptr) << file;
        EXPECT_EQ(*level, kind) << file;
    }
}

TEST(DemoData, EveryBoardHasAKnownKind) {
    std::vector<std::string> offenders;
    for (const auto& [file, document] : demo::dataXml()) {
        const std::string* kind = document.root ? demo::attribute(*document.root, "level_type") : nullptr;
        if (kind != nullptr && std::count(demo::boardKinds().begin(), demo::boardKinds().end(), *kind) == 0) {
            offenders.push_back(file + ": level_type \"" + *kind + "\"");
        }
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST(DemoData, EveryDataFileTheDataNamesExists) {
    static const std::set<std::string> kFileKeys = {"background",           "sounds", "dialog",   "person_xml",
                                                    "after_weather_effect", "xml",    "anim_file"};
    std::vector<std::string> offenders;
    for (const auto& [file, document] : demo::dataXml()) {
        if (!document.root) {
            continue;
        }
        demo::walk(*document.root, "", [&](const CXmlNode& node, const std::string& path) {
            for (const auto& [key, value] : demo::attributes(node)) {
                if (kFileKeys.count(key) != 0 && !demo::gameFileExists(value) && kShippedLater.count(value) == 0) {
                    offenders.push_back(file + ": " + path + " " + key + "=\"" + value + "\"");
                }
            }
        });
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST(DemoData, WhatIsShippedLaterIsStillNamedAndNotYetShipped) {
    // A file of the list that lands, or that the rules no longer name, takes its line with it.
    std::set<std::string> named;
    for (const auto& [file, document] : demo::dataXml()) {
        if (document.root) {
            demo::walk(*document.root, "", [&](const CXmlNode& node, const std::string&) {
                for (const char* const key : {"xml", "dialog"}) {
                    if (const std::string* xml = demo::attribute(node, key)) {
                        named.insert(*xml);
                    }
                }
            });
        }
    }
    for (const std::string& later : kShippedLater) {
        EXPECT_EQ(named.count(later), 1u) << later;
        EXPECT_FALSE(demo::gameFileExists(later)) << later;
    }
}
