/*
 * Checks the lookups that turn image paths and type names into names of animals, persons,
 * buildings and cursors. The path lookups return whether they know a path and write the answer
 * through reference arguments, so the tests look at both, and in places also at a refusal leaving
 * the arguments alone. The suite takes its name from an alias of RulesFixture, which resets the
 * process-wide rules around a test. The two town tests must call ReadRules before their lookups,
 * because part of the names they expect come from the rules and not from fixed tables.
 */
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "game/app/rules/GameRules.h"
#include "game/app/rules/NameTables.h"

namespace name_tables_test {

using namespace Lark;

namespace {

using NameTables = RulesFixture;

// Both sides are compared as if normalized to lower case and forward slashes: the first pair
// differs in case and in both separators, yet each side comes down to images/hud/way.
TEST_F(NameTables, PathsCompareWithoutCaseOrSlashDirection) {
    EXPECT_TRUE(PathsEqual("Images/Hud\\Way", "images\\hud/way"));
    // A shared beginning is not enough: way2 is one character longer, and wax has the same length
    // but another last letter.
    EXPECT_FALSE(PathsEqual("images/hud/way", "images/hud/way2"));
    EXPECT_FALSE(PathsEqual("images/hud/way", "images/hud/wax"));
    EXPECT_TRUE(PathsEqual("", ""));
    EXPECT_EQ(NormalizePath("Images\\HUD/Way_01"), "images/hud/way_01");
    // Only ASCII letters change: other bytes of the 8-bit names stay as they are.
    EXPECT_EQ(NormalizePath("\xC0\\\xE0"), "\xC0/\xE0");
}

// An image stands for its kind only when the whole path matches the kind's standing image, so a
// known kind in the wrong folder is still refused.
TEST_F(NameTables, AnimalsAndPersonsByTheirStayImage) {
    std::string kind = "unchanged";
    // The answer is the table's lower-case spelling, not the piece of the path as it was given.
    EXPECT_TRUE(GetAnimalKindByImage("IMAGES\\ANIMALS\\FROG\\STAY\\STAY_0000", kind));
    EXPECT_EQ(kind, "frog");
    EXPECT_TRUE(GetAnimalKindByImage("images/animals/rabbit_winter/stay/stay_0000", kind));
    EXPECT_EQ(kind, "rabbit_winter");
    EXPECT_TRUE(GetPersonKindByImage("images/persons/bear/stay/stay_down/stay_down_0000", kind));
    EXPECT_EQ(kind, "bear");
    EXPECT_TRUE(GetPersonKindByImage("images/persons/worker/stay/stay_0000", kind));
    EXPECT_EQ(kind, "worker");
    // The bear is known by its stay_down image alone, unlike the worker, whose image lies directly
    // in the stay folder.
    EXPECT_FALSE(GetPersonKindByImage("images/persons/bear/stay/stay_0000", kind));
    EXPECT_FALSE(GetAnimalKindByImage("images/persons/wolf/stay/stay_0000", kind));
    // Two refused lookups have run since the worker was found, so this shows that a refusal does
    // not touch the output.
    EXPECT_EQ(kind, "worker");
}

// Two lookups with different rules: GetTownPersonByImage accepts only persons listed under
// town_persons in the rules, while GetTownPersonNameFromPath cuts the name out of the path without
// asking the list.
TEST_F(NameTables, TownPersons) {
    ReadRules(R"(<r><town_persons><mayor/><baker/></town_persons></r>)");
    std::string name;
    EXPECT_TRUE(GetTownPersonByImage("images/town_persons/Baker/stay/stay_0000", name));
    EXPECT_EQ(name, "baker");
    // The path has the right form, but the rules read above list no smith.
    EXPECT_FALSE(GetTownPersonByImage("images/town_persons/smith/stay/stay_0000", name));

    // The name is what follows town_persons up to the next slash. Smith is accepted here although
    // the rules do not list him, and a path that ends at the folder still succeeds, with an empty
    // name.
    const std::pair<const char*, const char*> paths[] = {
            {"images/town_persons/mayor/stay/stay_0000", "mayor"},
            {"images\\town_persons\\smith\\talk", "smith"},
            {"images/town_persons/", ""},
            {"images/town_persons", ""},
            {"town_persons/x", "x"},
    };
    for (const auto& [path, expected] : paths) {
        // Set again for each row, so that an expected empty name proves that the lookup wrote it.
        name = "unchanged";
        EXPECT_TRUE(GetTownPersonNameFromPath(path, name)) << path;
        EXPECT_EQ(name, expected) << path;
    }
    name = "unchanged";
    EXPECT_FALSE(GetTownPersonNameFromPath("images/persons/mayor/stay", name));
    EXPECT_EQ(name, "unchanged");
}

// Names come from three places: fixed images, the items of town_buildings_to_buy and the trees in
// town_trees. Garden is found only through the items and oak only through the trees.
TEST_F(NameTables, TownBuildingsInTheirOrder) {
    ReadRules(
            R"(<r town_trees="oak"><town_buildings_to_buy><i name="bar_destroyed"/><i name="garden"/></town_buildings_to_buy></r>)");
    // For the fixed buildings the _destroyed ending is dropped from the answer, so
    // station_destroyed gives station, while apartament_5_6 and iron_road are answered whole.
    const std::pair<const char*, const char*> cases[] = {
            {"images/buildings/town/tawn_hall_destroyed/tawn_hall_destroyed", "tawn_hall"},
            {"images/buildings/town/cheriff_destroyed/cheriff_destroyed", "cheriff"},
            {"images/buildings/town/apartament_5_6/apartament_5_6", "apartament_5_6"},
            {"images/buildings/town/iron_road/iron_road", "iron_road"},
            {"images/buildings/town/station_destroyed/station_destroyed", "station"},
            {"images/buildings/town/bank/bank", "bank"},
            // A store item named like a destroyed look answers the fixed name first.
            {"images/buildings/town/bar_destroyed/bar_destroyed", "bar"},
            {"images/buildings/town/garden/garden", "garden"},
            {"images/buildings/town/oak/oak", "oak"},
    };
    for (const auto& [image, expected] : cases) {
        std::string name;
        EXPECT_TRUE(GetTownBuildingByImage(image, name)) << image;
        EXPECT_EQ(name, expected) << image;
    }
    std::string name;
    // A building known by its destroyed image is not known by its plain one, and pine fails
    // because town_trees holds oak alone.
    EXPECT_FALSE(GetTownBuildingByImage("images/buildings/town/bar/bar", name));
    EXPECT_FALSE(GetTownBuildingByImage("images/buildings/town/station/station", name));
    EXPECT_FALSE(GetTownBuildingByImage("images/buildings/town/pine/pine", name));
}

// One image gives two answers, the building's type and its state. The building_place images answer
// not_build, the others here mostly the state their folder names.
TEST_F(NameTables, LevelBuildingsByTypeAndState) {
    struct Case {
        const char* image;
        const char* type;
        const char* state;
    };
    // The file name does not follow from the type: coal_mine has coal_broken and bridge_ver has
    // bridge_full, so the pairs have to be listed and cannot be composed. The pastor is a person's
    // image that still answers as a building not yet built.
    const Case cases[] = {
            {"images/buildings/luggage/luggage_07", "luggage_07", "stay"},
            {"images/buildings/luggage/luggage_16", "luggage_16", "stay"},
            {"images/buildings/gold_mine/broken/gold_mine_broken", "gold_mine", "broken"},
            {"images/buildings/gold_mine/stay/gold_mine_stay", "gold_mine", "stay"},
            {"images/buildings/gold_mine_mirror/building_place/building_place", "gold_mine_mirror", "not_build"},
            {"images/buildings/rails_lvl34/building_place/rails", "rails_lvl34", "not_build"},
            {"images/buildings/bridge_ver/stay/bridge_full", "bridge_ver", "stay"},
            {"images/buildings/bridge_mirror/broken/bridge_broken_mirror", "bridge_mirror", "broken"},
            {"images/buildings/gangplank_level_25/building_place/building_place", "gangplank_level_25", "not_build"},
            {"images/buildings/obstruction_snow/building_place/obstruction", "obstruction_snow", "not_build"},
            {"images/buildings/gold_river_up_left/stay/gold_river_stay", "gold_river_up_left", "stay"},
            {"images/buildings/coal_mine/broken/coal_broken", "coal_mine", "broken"},
            {"images/buildings/broken_indian_hut_mirror/building_place/broken_indian_hut", "broken_indian_hut_mirror",
             "not_build"},
            {"images/buildings/wharf/stay/wharf", "wharf", "stay"},
            {"IMAGES\\BUILDINGS\\WATER_TOWER\\BUILDING_PLACE\\BUILDING_PLACE", "water_tower", "not_build"},
            {"images/persons/pastor/freezing/freezing_0000", "pastor", "not_build"},
    };
    for (const Case& c : cases) {
        std::string type;
        std::string state;
        EXPECT_TRUE(GetBuildingByImage(c.image, type, state)) << c.image;
        EXPECT_EQ(type, c.type) << c.image;
        EXPECT_EQ(state, c.state) << c.image;
    }
    // Near misses: luggage numbers outside the range or without their leading zero, a mirrored
    // folder with the unmirrored file name, coal_mine_broken where the table has coal_broken, and
    // a path with its extension left on.
    const char* unknown[] = {
            "images/buildings/luggage/luggage_17",         "images/buildings/luggage/luggage_7",
            "images/buildings/luggage/luggage_00",         "images/buildings/gold_mine_mirror/stay/gold_mine_stay",
            "images/buildings/water_pump/stay/water_pump", "images/buildings/coal_mine/broken/coal_mine_broken",
            "images/buildings/farm/stay/farm_stay.png",    "",
    };
    for (const char* image : unknown) {
        // Marker values, so that a refusal that wrote to either output would show.
        std::string type = "t";
        std::string state = "s";
        EXPECT_FALSE(GetBuildingByImage(image, type, state)) << image;
        EXPECT_EQ(type, "t");
        EXPECT_EQ(state, "s");
    }
}

// Variants of a building share one base type: endings for direction, side or number fall away, and
// a type without a known base comes back unchanged, the empty one included.
TEST_F(NameTables, BaseTypes) {
    // In old_luggage_x the base stands in the middle, so luggage is looked for anywhere in the
    // name and not just at its start.
    const std::pair<const char*, const char*> cases[] = {
            {"bridge_gor", "bridge"},
            {"gold_river_down_right", "gold_river"},
            {"fish_river_mirror", "fish_river"},
            {"gold_mine_mirror", "gold_mine"},
            {"broken_indian_hut_mirror", "broken_indian_hut"},
            {"luggage_07", "luggage"},
            {"old_luggage_x", "luggage"},
            {"bridge", "bridge"},
            {"farm", "farm"},
            {"", ""},
    };
    for (const auto& [type, base] : cases) {
        EXPECT_EQ(GetBuildingBaseType(type), base) << type;
    }
}

TEST_F(NameTables, CursorKinds) {
    // The position in this array is the expected kind, so the names must keep the order of the
    // cursor constants and number at least CursorKindCount.
    const char* names[] = {"fish",           "hammer",   "hammer_2", "money",       "pointer", "pointer_2",
                           "research_point", "revolver", "shovel",   "shovel_snow", "ax"};
    for (int32_t kind = 0; kind < CursorKindCount; ++kind) {
        EXPECT_EQ(GetCursorKind(names[kind]), kind) << names[kind];
    }
    // An unknown name falls back to the pointer. Unlike paths, cursor names match exactly: a
    // capital letter or a trailing blank is enough to miss.
    EXPECT_EQ(GetCursorKind(""), CursorPointer);
    EXPECT_EQ(GetCursorKind("Fish"), CursorPointer);
    EXPECT_EQ(GetCursorKind("ax "), CursorPointer);
}

}  // namespace

}  // namespace name_tables_test
