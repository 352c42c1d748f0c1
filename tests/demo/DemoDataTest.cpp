/*
 * Checks the data files against each other and against the game. The plain tests read the XML
 * through the demo helpers and compare its names, links and paths, while the DemoLevels tests also
 * look names up in the game's rule tables and load persons, boards and layouts with its own
 * classes. Town checks start from the town board, whose background attribute leads to the objects
 * file, and the rules tree is read once and shared. Most tests gather their findings in a list and
 * report them together at the end; a fatal assertion is used where the next step would dereference
 * a null pointer.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "DataKeys.h"
#include "DemoLevelsFixture.h"
#include "DemoTree.h"
#include "WayGraphs.h"
#include "framework/core/LarkFormat.h"
#include "game/app/CGameApp.h"
#include "game/app/rules/CStoreItem.h"
#include "game/app/rules/CTownPersonInfo.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/app/rules/GameRules.h"
#include "game/app/rules/NameTables.h"
#include "game/persons/CPersonInteractionSet.h"
#include "game/persons/CTownContext.h"
#include "game/persons/CTownPerson.h"
#include "game/scenes/CBaseBoard.h"
#include "game/world/LayoutBoardFile.h"
#include "support/MissingResourceLog.h"

// The data XML of the program folder: trees of known keys, boards of known kinds, every file a
// board or the rules name, and the town: its graphs, residents, store items, buildings' looks and
// persons' frames.
namespace {

using Lark::CXmlNode;

// Goes both to demo::loadXml and to the game's CBaseBoard, so it has to stay a path that both
// accept. The test of the first boards spells the same path out again.
constexpr const char* kTown = "data/town/town.xml";
constexpr const char* kRules = "data/game_settings.xml";
// The passers-by the town board sends walking; a name the rules list among the town's persons
// would stand still instead.
const std::vector<std::string> kPassersBy = {"man_1", "man_2", "woman_1", "woman_2"};
// The stars a finished level 0 gives in normal mode.
constexpr int32_t kStarsOfLevelZero = 3;

// The town's objects file, as its board names it; no tree when either is missing.
demo::XmlDocument TownObjects() {
    // Two loads in a row: the board is parsed for its background path, then the file at that path.
    // The tree is parsed anew on each call and belongs to the caller.
    const demo::XmlDocument town = demo::loadXml(kTown);
    const std::string* const background = town.root ? demo::attribute(*town.root, "background") : nullptr;
    return background != nullptr ? demo::loadXml(*background) : demo::XmlDocument{};
}

// The pointers lead into the document's tree, so the document has to outlive them. Callers
// therefore keep it in a local variable; a temporary inside a range-for header could be gone
// before the first pass of the loop. A document without a root gives an empty list.
std::vector<const CXmlNode*> Objects(const demo::XmlDocument& document) {
    return document.root ? demo::children(*document.root) : std::vector<const CXmlNode*>{};
}

// The file name of a medium: what follows its last '/'.
std::string FileName(const std::string& medium) {
    // A name without a slash comes back whole: rfind gives npos, and npos + 1 wraps to 0. With
    // "images/town/back" the slash is at 11 and the result is "back".
    return medium.substr(medium.rfind('/') + 1);
}

// compare clamps the length to what the text has, so a text shorter than the start compares
// unequal and needs no size check of its own.
bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// The size test has to come first. With a text shorter than the end, the unsigned subtraction
// would wrap to a huge position and compare would throw std::out_of_range.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The entries of a list of the rules, in order.
std::vector<const CXmlNode*> RulesList(const char* list) {
    // Static, so the file is parsed on the first call and the tree lives until the program ends.
    // That is why the node pointers can be returned without handing over a document.
    static const demo::XmlDocument rules = demo::loadXml(kRules);
    for (const CXmlNode* const child : rules.root ? demo::children(*rules.root) : std::vector<const CXmlNode*>{}) {
        // The first element of that name wins; a second list of the same name would not be read.
        if (child->name == list) {
            return demo::children(*child);
        }
    }
    // A missing rules file, a missing list and an empty list look the same to the caller. A test
    // for which an empty list would mean a silent pass has to check for that itself, as the store
    // item test does.
    return {};
}

// The ids of a "linked_to_id" value; none without one.
std::vector<int32_t> LinkedIds(const CXmlNode& object) {
    // Order and repeats are kept as written. A word that does not begin with a number becomes 0
    // through atoi, and so reads as a link to point 0.
    std::vector<int32_t> ids;
    if (const std::string* const links = demo::attribute(object, "linked_to_id")) {
        for (const std::string& word : demo::words(*links)) {
            ids.push_back(std::atoi(word.c_str()));
        }
    }
    return ids;
}

// The resident a town object places: the name in images/town_persons/<name>/stay/stay_0000.
std::optional<std::string> ResidentOf(const std::string& image) {
    // For images/town_persons/mayor/stay/stay_0000 the prefix has 20 characters, the suffix 15 and
    // the whole 40, so 40 - 20 - 15 = 5 characters from position 20 give "mayor".
    const std::string folder = "images/town_persons/";
    const std::string stand = "/stay/stay_0000";
    // The size test also covers what the two other tests let through. In
    // images/town_persons/stay/stay_0000 (34 characters) the prefix and suffix share a slash, and
    // 34 - 35 would wrap. At exactly 35 characters the name between them would be empty, which is
    // no resident either.
    if (!StartsWith(image, folder) || !EndsWith(image, stand) || image.size() <= folder.size() + stand.size()) {
        return std::nullopt;
    }
    return image.substr(folder.size(), image.size() - folder.size() - stand.size());
}

}  // namespace

// Two kinds of finding per file: the problems noted when its bytes were read, and the keys its
// kind does not define. The first are collected even when no tree came out, the second need a
// root.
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
    // With no files the loop has nothing to complain about, so an empty listing would otherwise
    // pass.
    EXPECT_FALSE(demo::dataXml().empty());
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

// Feeds markupProblems small documents and compares the exact messages. The first row is the
// accepted form: a declaration at the very start, a '>' inside a quoted value and line breaks
// between elements give no problem. The fifth row differs by one leading space, which is enough to
// have the declaration reported as an instruction.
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
            // The menus the town, the options and the finish cut scene lead to; the trophy room
            // through the debug board loader.
            {"data/select_level/select_level.xml", "selectlevel_board"},
            {"data/credits/credits.xml", "credits_board"},
            {"data/trophy_room/trophy_room.xml", "trophyroom_board"},
    };
    // Every level the level select offers.
    for (int32_t level = 0; level < 40; ++level) {
        // Adds level_0 to level_39, so a gap anywhere in that range fails the test.
        boards.emplace_back("data/levels/level_" + std::to_string(level) + ".xml", "game_board");
    }
    for (const auto& [file, kind] : boards) {
        const demo::XmlDocument document = demo::loadXml(file);
        // Fatal, because the root is dereferenced next. The test ends at the first file that is
        // missing or has no kind, and boards further down the list are not looked at in that run;
        // a wrong kind alone lets the loop go on.
        ASSERT_NE(document.root, nullptr) << file;
        const std::string* level = demo::attribute(*document.root, "level_type");
        ASSERT_NE(level, nullptr) << file;
        EXPECT_EQ(*level, kind) << file;
    }
}

TEST(DemoData, EveryBoardHasAKnownKind) {
    std::vector<std::string> offenders;
    for (const auto& [file, document] : demo::dataXml()) {
        // Just the root is asked for its kind. A data file without level_type is not treated as a
        // board here and passes.
        const std::string* kind = document.root ? demo::attribute(*document.root, "level_type") : nullptr;
        if (kind != nullptr && std::count(demo::boardKinds().begin(), demo::boardKinds().end(), *kind) == 0) {
            offenders.push_back(file + ": level_type \"" + *kind + "\"");
        }
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST(DemoData, EveryDataFileTheDataNamesExists) {
    // The attributes whose value is taken as a file path, whatever element they stand on. A new
    // attribute that names a file has to be added here, or its targets go unchecked; one of these
    // names used for something other than a path would be reported as a missing file.
    static const std::set<std::string> kFileKeys = {"background",           "sounds", "dialog",   "person_xml",
                                                    "after_weather_effect", "xml",    "anim_file"};
    std::vector<std::string> offenders;
    for (const auto& [file, document] : demo::dataXml()) {
        if (!document.root) {
            continue;
        }
        demo::walk(*document.root, "", [&](const CXmlNode& node, const std::string& path) {
            for (const auto& [key, value] : demo::attributes(node)) {
                if (kFileKeys.count(key) != 0 && !demo::gameFileExists(value)) {
                    offenders.push_back(file + ": " + path + " " + key + "=\"" + value + "\"");
                }
            }
        });
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

// One pass over the town's objects sorts them by image into points of the persons' graph ("path"),
// points of the second graph ("path_2") and residents with their home points; other images are
// skipped. Checks that need the whole picture, such as whether a home point exists, wait until the
// loop is done, since a resident may stand in the file before the points it links to.
TEST(DemoData, TheTownsWayPointsFormTwoGraphsAndEveryResidentStandsByItsHomePoints) {
    std::set<std::string> listed;
    for (const CXmlNode* const person : RulesList("town_persons")) {
        // The list names each person by its element's tag, not by an attribute.
        listed.insert(person->name);
    }
    std::vector<std::string> offenders;
    demo::WayGraph persons;
    demo::WayGraph second;
    // The persons' graph in scene order, as the town board lists it.
    std::vector<int32_t> order;
    // Home point to the resident that claims it, so that a point can have one owner.
    std::map<int32_t, std::string> owners;
    const demo::XmlDocument objects = TownObjects();
    ASSERT_NE(objects.root, nullptr) << kTown << " names no objects file";
    for (const CXmlNode* const object : Objects(objects)) {
        const std::string* const image = demo::attribute(*object, "image");
        if (image == nullptr) {
            continue;
        }
        const std::string name = FileName(*image);
        if (name == "path" || name == "path_2") {
            const std::string* const id = demo::attribute(*object, "id");
            // A point without an id counts as number 0, so a second such point in the same graph
            // is reported as a duplicate.
            const int32_t number = id != nullptr ? std::atoi(id->c_str()) : 0;
            demo::WayGraph& graph = name == "path" ? persons : second;
            // On a repeated number emplace leaves the first entry as it is, so the links of the
            // later point do not enter the graph checks.
            if (!graph.emplace(number, LinkedIds(*object)).second) {
                offenders.push_back(name + Lark::Format(" %i is there twice", number));
            }
            if (name == "path") {
                order.push_back(number);
            }
            continue;
        }
        const std::optional<std::string> resident = ResidentOf(*image);
        if (!resident) {
            continue;
        }
        if (listed.count(*resident) == 0) {
            offenders.push_back(*resident + " stands in the town but is no town person of the rules");
        }
        for (const int32_t home : LinkedIds(*object)) {
            // When the point is taken, emplace returns the existing entry, which is how the
            // message can name the first owner. A resident that lists the same point twice is
            // reported too, with its own name on both sides.
            const auto [owner, added] = owners.emplace(home, *resident);
            if (!added) {
                offenders.push_back(Lark::Format("home point %i belongs to ", home) + owner->second + " and " +
                                    *resident);
            }
        }
    }
    for (const std::string& problem : demo::wayGraphProblems("path", persons, second)) {
        offenders.push_back(problem);
    }
    for (const std::string& problem : demo::wayGraphProblems("path_2", second, persons)) {
        offenders.push_back(problem);
    }
    for (const auto& [home, owner] : owners) {
        if (persons.count(home) == 0) {
            offenders.push_back(owner + Lark::Format("'s home point %i is no point of the persons' graph", home));
        }
    }
    // A passer-by wanders to a random point that is no home point, never drawing the graph's last.
    const bool wanderTarget = std::any_of(order.begin(), order.empty() ? order.end() : order.end() - 1,
                                          [&](int32_t id) { return owners.count(id) == 0; });
    // Example: with points 1, 2, 3 in scene order and 1 a home point, 2 will do. If 2 is a home
    // point as well, just 3 is left, and as the last it does not count. An empty graph searches an
    // empty range and is reported here too; the condition above avoids stepping back from its end.
    if (!wanderTarget) {
        offenders.push_back("no point but the last or a home point for passers-by to wander to");
    }
    for (const std::string& passerBy : kPassersBy) {
        if (listed.count(passerBy) != 0) {
            offenders.push_back(passerBy + " is listed as a town person and would stand still");
        }
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
    // Passers-by stop to chat at home points.
    EXPECT_FALSE(owners.empty());
}

// Gathers the images placed in the town first, then holds each item of the rules against them and
// against the files. An item called "fountain" needs the image
// images/buildings/town/fountain/fountain in the town, the layout
// data/town/buildings/fountain/back.xml, and its button picture plain and with _over, _down and
// _disabled.
TEST(DemoData, EveryStoreItemHasItsPlaceholderLayoutAndButtonPictures) {
    std::set<std::string> placed;
    const demo::XmlDocument town = TownObjects();
    for (const CXmlNode* const object : Objects(town)) {
        if (const std::string* const image = demo::attribute(*object, "image")) {
            placed.insert(*image);
        }
    }
    std::vector<std::string> offenders;
    // Below zero means that no item has been seen yet.
    int32_t cheapest = -1;
    const std::vector<const CXmlNode*> items = RulesList("town_buildings_to_buy");
    for (const CXmlNode* const item : items) {
        const std::string* const named = demo::attribute(*item, "name");
        const std::string* const cost = demo::attribute(*item, "cost");
        const std::string name = named != nullptr ? *named : "";
        // An item without a cost counts as 3 stars. Costs of 5, 2 and none thus make cheapest 5,
        // then 2, then still 2.
        const int32_t stars = cost != nullptr ? std::atoi(cost->c_str()) : 3;
        cheapest = cheapest < 0 ? stars : std::min(cheapest, stars);
        const std::string button = "images/town_hud/store/" + name;
        const std::string placeholder = "images/buildings/town/" + name + "/" + name;
        const std::string layout = "data/town/buildings/" + name + "/back.xml";
        const std::vector<std::pair<std::string, bool>> needs = {
                {"placeholder " + placeholder + " in the town", placed.count(placeholder) != 0},
                {"layout " + layout, demo::gameFileExists(layout)},
                {"picture " + button, demo::pictureExists(button)},
                {"picture " + button + "_over", demo::pictureExists(button + "_over")},
                {"picture " + button + "_down", demo::pictureExists(button + "_down")},
                {"picture " + button + "_disabled", demo::pictureExists(button + "_disabled")},
        };
        for (const auto& [what, there] : needs) {
            if (!there) {
                offenders.push_back("store item \"" + name + "\" lacks its " + what);
            }
        }
    }
    // Needed for the price check below as well: without items cheapest stays -1, which would pass
    // as affordable.
    EXPECT_FALSE(items.empty());
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
    // A new player can buy something with the stars of the first level, and so meets the store's
    // tutorial in the first town.
    EXPECT_LE(cheapest, kStarsOfLevelZero);
}

TEST(DemoData, TheTownsOwnDialogsCarryWhatTheTownAsksOfThem) {
    struct Need {
        const char* file;
        // An attribute of the root or of some phrase, and its value.
        const char* key;
        const char* value;
    };
    const std::vector<Need> needs = {
            // The mayor's first word in town ends by starting the next level.
            {"data/game_dialogs/mayor_level_1.xml", "start_game_on_end", "1"},
            // The store's tutorial holds the store panel out while it speaks.
            {"data/game_dialogs/tutorial_make_townpurchase.xml", "special_marker", "show_store_panel"},
            {"data/game_dialogs/dialog_end_game.xml", "person_xml", "data/game_dialogs/mayor_back.xml"},
    };
    for (const Need& need : needs) {
        const demo::XmlDocument dialog = demo::loadXml(need.file);
        ASSERT_NE(dialog.root, nullptr) << need.file;
        bool found = false;
        demo::walk(*dialog.root, "", [&](const CXmlNode& node, const std::string&) {
            // Key and value must meet on the same node, and the value must match exactly. The
            // "found ||" keeps a match from being lost when the walk goes on to later nodes.
            const std::string* const value = demo::attribute(node, need.key);
            found = found || (value != nullptr && *value == need.value);
        });
        EXPECT_TRUE(found) << need.file << " has no " << need.key << "=\"" << need.value << "\"";
        // A key on the root alone would satisfy the search, so the dialog must also have at least
        // one child.
        EXPECT_FALSE(demo::children(*dialog.root).empty()) << need.file << " says nothing";
    }
}

// Sorts each town building into a family, derives from that the looks it can show, and checks the
// layout of each look. An old building "bank" with both build and upgrade levels has
// bank_destroyed, bank and bank_upgrade; all three need a y_sort_pos, and the last two also
// confetti.
TEST_F(DemoLevels, EveryTownBuildingIsKnownAndHasTheLooksItCanReach) {
    std::vector<std::string> offenders;
    std::set<std::string> families;
    const demo::XmlDocument town = TownObjects();
    for (const CXmlNode* const object : Objects(town)) {
        const std::string* const image = demo::attribute(*object, "image");
        std::string name;
        if (image == nullptr || !Lark::GetTownBuildingByImage(*image, name)) {
            // A town picture the game does not take for a building stays a flat picture.
            if (image != nullptr && StartsWith(*image, "images/buildings/town/") &&
                !StartsWith(*image, "images/buildings/town/train/")) {
                // Pictures under town/train/ are exempt, as they are not expected to be buildings.
                offenders.push_back(*image + " is no town building the game knows");
            }
            continue;
        }
        const bool store = std::any_of(Lark::gStoreItems.begin(), Lark::gStoreItems.end(),
                                       [&](const Lark::CStoreItem& item) { return item.name == name; });
        const bool tree = Lark::gTownTrees.count(name) != 0;
        const bool built = Lark::gTownBuildingBuildLevels.count(name) != 0;
        // A look, and whether a change of the building brings it in (with confetti).
        std::vector<std::pair<std::string, bool>> looks;
        // The order of the branches decides: a name that is a store item or tree is settled here
        // with one look and no confetti, even if it also appears among the new buildings.
        if (store || tree) {
            families.insert(store ? "store item" : "town tree");
            looks.emplace_back(name, false);
        } else if (Lark::gNewTownBuildings.count(name) != 0) {
            families.insert("new building");
            looks.emplace_back(name, built);
        } else {
            families.insert("old building");
            looks.emplace_back(name + "_destroyed", false);
            if (built) {
                looks.emplace_back(name, true);
            }
        }
        // Stands outside the chain above, so a building of any family can have an upgrade look in
        // addition to its others.
        if (Lark::gTownBuildingUpgradeLevels.count(name) != 0) {
            families.insert("upgrade");
            looks.emplace_back(name + "_upgrade", true);
        }
        for (const auto& [look, change] : looks) {
            const std::string layout = "data/town/buildings/" + look + "/back.xml";
            const demo::XmlDocument scene = demo::loadXml(layout);
            if (!scene.root) {
                offenders.push_back(name + " lacks its look " + layout);
                // A missing layout is reported once, without further complaints about its sort
                // line or confetti.
                continue;
            }
            bool sortLine = false;
            bool confetti = false;
            for (const CXmlNode* const part : Objects(scene)) {
                const std::string* const medium = demo::attribute(*part, "image");
                const std::string file = medium != nullptr ? FileName(*medium) : "";
                sortLine = sortLine || file == "y_sort_pos";
                // Matches a file name such as bank_confetti.emt: the extension and the "_confetti"
                // part are both required, and one matching part is enough.
                confetti = confetti || (EndsWith(file, ".emt") && file.find("_confetti") != std::string::npos);
            }
            if (!sortLine) {
                offenders.push_back(layout + " has no y_sort_pos");
            }
            if (change && !confetti) {
                offenders.push_back(layout + " comes in without confetti");
            }
        }
    }
    // An unreadable objects file gives no offenders and passes this line. The comparison of
    // families below is what fails then, as the set stays empty.
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
    // The demo's town shows every kind of building and an upgrade.
    EXPECT_EQ(families, (std::set<std::string>{"old building", "new building", "store item", "town tree", "upgrade"}));
}

TEST_F(DemoLevels, EveryTownPersonLoadsItsFramesWithoutAMissingPicture) {
    // A town that answers nothing: the persons only load.
    struct NoTown : CTownContext {};
    NoTown town;
    // Created before the loop so that the loading of all persons falls within its lifetime; it is
    // read at the very end.
    MissingResourceLog missing;
    // The passers-by come from the constant because the rules must not list them; the residents
    // are then added from the rules.
    std::vector<std::string> names = kPassersBy;
    for (const Lark::CTownPersonInfo& resident : Lark::gTownPersons) {
        names.push_back(resident.name);
    }
    std::vector<std::string> offenders;
    for (const std::string& name : names) {
        const CTownPerson person(&town, name, 100, 100, 0);
        const auto none = [](const CPersonInteractionSet& set) {
            // True when all five directions are empty, so a single direction with frames is enough
            // for talking and for listening. Walking is judged more strictly below, where a
            // passer-by needs all five.
            return set.up.IsEmpty() && set.down.IsEmpty() && set.right.IsEmpty() && set.rightUp.IsEmpty() &&
                   set.rightDown.IsEmpty();
        };
        // The empty test must stay first, since front() on an empty vector is undefined.
        if (person.GetStaySets().empty() || person.GetStaySets().front().IsEmpty()) {
            offenders.push_back(name + " has no stay frames");
        }
        if (none(person.GetTalkFrames()) || none(person.GetNoTalkFrames())) {
            offenders.push_back(name + " cannot talk and listen");
        }
        const CPersonInteractionSet& walk = person.GetWalkFrames();
        // Residents stand still, so missing walk frames are no finding for them.
        const bool passerBy = std::count(kPassersBy.begin(), kPassersBy.end(), name) != 0;
        if (passerBy && (walk.up.IsEmpty() || walk.down.IsEmpty() || walk.right.IsEmpty() || walk.rightUp.IsEmpty() ||
                         walk.rightDown.IsEmpty())) {
            offenders.push_back(name + " cannot walk every way");
        }
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
    EXPECT_EQ(missing.unexpected(), std::vector<std::string>{});
}

// The fatal assertions come before any global is changed. Inside the season loop only EXPECT
// checks are used, so a failure still reaches the lines that reset the season globals; an ASSERT
// there would leave the test with them set.
TEST_F(DemoLevels, TheTownsScenesLoadInEverySeasonWithNothingMissing) {
    const demo::XmlDocument town = demo::loadXml(kTown);
    ASSERT_NE(town.root, nullptr);
    const std::string* const background = demo::attribute(*town.root, "background");
    ASSERT_NE(background, nullptr);
    std::vector<std::string> layouts;
    // Taken from the files rather than from the town's objects, so layouts of buildings not placed
    // in the town are loaded too.
    for (const std::string& file : demo::gameFiles()) {
        if (StartsWith(file, "data/town/buildings/") && EndsWith(file, "/back.xml")) {
            layouts.push_back(file);
        }
    }
    EXPECT_FALSE(layouts.empty());
    // A level of each season; the town loads its scenes taking every picture's seasonal variant
    // where there is one.
    for (const int32_t level : {5, 15, 25, 35}) {
        // Has to be set before the suffix is asked for, as it selects the season that the rest of
        // the pass works with.
        Lark::gSeasonLevelOverride = level;
        const std::string season = Lark::GetSeasonSuffix();
        // The season with an empty suffix has its weather under weather_summer; a suffix of
        // "_winter" would give weather_winter.
        const std::string weather = "weather" + (season.empty() ? std::string("_summer") : season);
        EXPECT_TRUE(demo::pictureExists("images/town/back" + season)) << season;
        MissingResourceLog missing;
        // Must be on before the scene loads its objects and stay on through the layouts, or the
        // plain pictures would be loaded and a gap in the seasonal ones missed.
        Lark::gUseSeasonVariants = true;
        Lark::CBaseBoard scene(kTown, false);
        scene.LoadObjects(*background);
        for (const CXmlNode* const element : demo::children(*town.root)) {
            if (element->name == weather) {
                scene.ReadWeather(*element);
            }
        }
        for (const std::string& layout : layouts) {
            EXPECT_FALSE(LoadLayoutBoardFile(layout, {0, 0})->objects.empty()) << layout;
        }
        Lark::gUseSeasonVariants = false;
        EXPECT_FALSE(scene.weatherObjects.empty()) << weather;
        // The log is new in each pass, so what it holds belongs to this level's season.
        EXPECT_EQ(missing.unexpected(), std::vector<std::string>{}) << "level " << level;
    }
    // The override is global and would otherwise stay at 35 for tests that run later in the same
    // process.
    Lark::gSeasonLevelOverride = -1;
}
