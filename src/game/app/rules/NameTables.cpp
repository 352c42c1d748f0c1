/*
 * Maps image paths to animal and person kinds, town names and building types, and maps type and
 * cursor names to their base type or enum value. Image look-ups build or read a full path for each
 * candidate and hand it to PathsEqual, so letter case and slash direction do not matter there;
 * type and cursor names are compared exactly. Fixed tables cover most of the work, while town
 * persons, store items and trees come from the rule lists gTownPersons, gStoreItems and
 * gTownTrees, so those lists must be filled before an image that depends on them can match.
 */
#include "game/app/rules/NameTables.h"

#include <iterator>

#include "framework/core/LarkFormat.h"
#include "game/app/rules/GameRules.h"

namespace Lark {

namespace {

// A name and what it stands for: an image and its kind, or a building type and its base type.
struct NamePair {
    const char* name;
    const char* meaning;
};

// Paths are written out in full because the folders differ between kinds: the bear below sits one
// folder deeper than the wolf. They carry no file extension, so an image given with one does not
// match.
constexpr NamePair kAnimals[] = {
        {"images/animals/frog/stay/stay_0000", "frog"},
        {"images/animals/rabbit_summer/stay/stay_0000", "rabbit_summer"},
        {"images/animals/rabbit_winter/stay/stay_0000", "rabbit_winter"},
};

constexpr NamePair kPersons[] = {
        {"images/persons/wolf/stay/stay_0000", "wolf"},
        {"images/persons/bear/stay/stay_down/stay_down_0000", "bear"},
        {"images/persons/robber/stay/stay_0000", "robber"},
        {"images/persons/worker/stay/stay_0000", "worker"},
};

// The old town buildings, recognised by their destroyed look.
constexpr const char* kDestroyedTownBuildings[] = {"trade_mission", "apartament_1", "bar",    "cheriff",
                                                   "hotel",         "sawmill",      "stores", "tawn_hall",
                                                   "theater",       "water_build"};
// The new town buildings, recognised by their normal look.
constexpr const char* kNewTownBuildingLooks[] = {"apartament_2", "apartament_3", "apartament_4", "apartament_5_6",
                                                 "church",       "provision",    "iron_road"};

// The file of each look of a building type in its folders building_place, stay and broken; null
// where the look is not recognised.
struct BuildingLooks {
    // Both the folder under images/buildings and the type handed back to the caller.
    const char* type;
    const char* place;
    const char* stay;
    const char* broken;
};

// Each type appears once and is part of the path compared, so an image can match one row at most
// and the row order does not affect the result. Mirrored and turned variants have their own folder
// but may reuse the file names of their base, as gold_mine_mirror does with gold_mine_broken.
constexpr BuildingLooks kBuildings[] = {
        {"gold_mine", "building_place", "gold_mine_stay", "gold_mine_broken"},
        {"rails_lvl34", "rails", nullptr, nullptr},
        {"hidden_goldmine", nullptr, "hidden_goldmine", nullptr},
        {"ice_crack", "ice_crack", nullptr, nullptr},
        {"gold_mine_mirror", "building_place", nullptr, "gold_mine_broken"},
        {"water_pump", "building_place", nullptr, nullptr},
        {"camp", nullptr, "camp", nullptr},
        {"wharf", "wharf", "wharf", nullptr},
        {"dam", "dam", "dam", nullptr},
        {"bridge", "building_place", "bridge_full", "bridge_broken"},
        {"bridge_mirror", "building_place", "bridge_full_mirror", "bridge_broken_mirror"},
        {"gangplank_level_21", "building_place", nullptr, nullptr},
        {"gangplank_level_22", "building_place", nullptr, nullptr},
        {"gangplank_level_23", "building_place", nullptr, nullptr},
        {"gangplank_level_25", "building_place", nullptr, nullptr},
        {"gangplank_level_26", "building_place", nullptr, nullptr},
        {"gangplank_level_27", "building_place", nullptr, nullptr},
        {"bridge_gor", "building_place", "bridge_full", "bridge_broken"},
        {"bridge_ver", "building_place", "bridge_full", "bridge_broken"},
        {"bridge_rope", "building_place", nullptr, nullptr},
        {"lodge", "building_place", "lodge_stay", nullptr},
        {"hole", "hole", nullptr, nullptr},
        {"obstruction_lvl24", "obstruction", nullptr, nullptr},
        {"obstruction_lvl18", "obstruction", nullptr, nullptr},
        {"obstruction_cave", "obstruction", nullptr, nullptr},
        {"obstruction", "obstruction", nullptr, nullptr},
        {"obstruction_snow", "obstruction", nullptr, nullptr},
        {"bridge_lvl18", "building_place", nullptr, nullptr},
        {"bridge_lvl18_2", "building_place", nullptr, nullptr},
        {"fallen_tree", "fallen_tree", nullptr, nullptr},
        {"fallen_tree_big", "fallen_tree", nullptr, nullptr},
        {"sawmill_money", nullptr, "sawmill_money", nullptr},
        {"neighbor", "neighbor", nullptr, nullptr},
        {"gold_river", "building_place", "gold_river_stay", nullptr},
        {"gold_river_down", "building_place", "gold_river_stay", nullptr},
        {"gold_river_down_left", "building_place", "gold_river_stay", nullptr},
        {"gold_river_left", "building_place", "gold_river_stay", nullptr},
        {"gold_river_up_right", "building_place", "gold_river_stay", nullptr},
        {"gold_river_up_left", "building_place", "gold_river_stay", nullptr},
        {"gold_river_up", "building_place", "gold_river_stay", nullptr},
        {"gold_river_down_right", "building_place", "gold_river_stay", nullptr},
        {"gold_river_right", "building_place", "gold_river_stay", nullptr},
        {"gold_river_mirror", "building_place", "gold_river_stay", nullptr},
        {"fish_river", "building_place", "fish_river_stay", nullptr},
        {"fish_river_mirror", "building_place", "fish_river_stay", nullptr},
        {"sawmill_work", "building_place", "sawmill_work", "sawmill_work_broken"},
        {"pigsty", "building_place", "pigsty_stay", "pigsty_broken"},
        {"farm", "building_place", "farm_stay", "farm_broken"},
        {"research_point", "building_place", nullptr, nullptr},
        {"indian_hut", nullptr, "indian_hut", nullptr},
        {"broken_indian_hut", "broken_indian_hut", nullptr, nullptr},
        {"broken_indian_hut_mirror", "broken_indian_hut", nullptr, nullptr},
        {"coal_mine", "building_place", "coal_mine_stay", "coal_broken"},
        {"elevator", "building_place", "elevator_stay", nullptr},
        {"golden_foundry", "building_place", "golden_foundry_stay", nullptr},
        {"sheriff_house", "building_place", "sheriff_house_stay", nullptr},
        {"water_tower", "building_place", nullptr, nullptr},
};

// The highest luggage number, inclusive: luggage_01 to luggage_16 are recognised.
constexpr int32_t kLuggageCount = 16;
// Lies outside images/buildings, so it cannot be a row of kBuildings and gets its own test in
// GetBuildingByImage.
constexpr const char* kFreezingPastor = "images/persons/pastor/freezing/freezing_0000";

// No base type here is itself listed as a variant, so a single look-up reaches the final type. A
// type that is missing, such as bridge_rope, counts as its own base.
constexpr NamePair kBaseTypes[] = {
        {"bridge_mirror", "bridge"},
        {"bridge_gor", "bridge"},
        {"bridge_ver", "bridge"},
        {"gold_river_mirror", "gold_river"},
        {"gold_river_down", "gold_river"},
        {"gold_river_down_left", "gold_river"},
        {"gold_river_left", "gold_river"},
        {"gold_river_up_right", "gold_river"},
        {"gold_river_up", "gold_river"},
        {"gold_river_up_left", "gold_river"},
        {"gold_river_down_right", "gold_river"},
        {"gold_river_right", "gold_river"},
        {"fish_river_mirror", "fish_river"},
        {"gold_mine_mirror", "gold_mine"},
        {"broken_indian_hut_mirror", "broken_indian_hut"},
};

// The position of a name is its CCursorKind value, so the order must follow the enum. When a kind
// is added, add its name too: a short list still compiles but leaves a null pointer at the end,
// which GetCursorKind would then compare against.
constexpr const char* kCursorNames[CursorKindCount] = {
        "fish",           "hammer",   "hammer_2", "money",       "pointer", "pointer_2",
        "research_point", "revolver", "shovel",   "shovel_snow", "ax",
};

// Separators become '/', as the data writes them, so that a name in a log line reads as written.
char NormalizeChar(char c) {
    if (c == '\\') {
        return '/';
    }
    // Only ASCII letters are lowered, whatever the locale; bytes of multi-byte characters pass
    // through unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Searches the half-open range from begin up to, but not including, end, so tables of different
// sizes can share it.
bool FindKind(const NamePair* begin, const NamePair* end, std::string_view image, std::string& kind) {
    for (const NamePair* entry = begin; entry != end; ++entry) {
        if (PathsEqual(image, entry->name)) {
            kind = entry->meaning;
            return true;
        }
    }
    return false;
}

// "images/buildings/town/<folder>/<file>".
bool IsTownLook(std::string_view image, const std::string& folder, const std::string& file) {
    // The callers here pass the same text as folder and file: "bar_destroyed" gives
    // images/buildings/town/bar_destroyed/bar_destroyed.
    return PathsEqual(image, "images/buildings/town/" + folder + "/" + file);
}

// Covers the town buildings whose names are fixed in code. The name handed back has no
// "_destroyed" suffix: the look hotel_destroyed/hotel_destroyed gives "hotel", while hotel/hotel
// is not matched here.
bool FindTownBuildingByName(std::string_view image, std::string& name) {
    for (const char* building : kDestroyedTownBuildings) {
        // The suffix belongs to the folder as well as the file, so one string serves for both.
        const std::string destroyed = std::string(building) + "_destroyed";
        if (IsTownLook(image, destroyed, destroyed)) {
            name = building;
            return true;
        }
    }
    for (const char* building : kNewTownBuildingLooks) {
        if (IsTownLook(image, building, building)) {
            name = building;
            return true;
        }
    }
    // Handled like the destroyed buildings above: the suffix is part of the look but not of the
    // name.
    if (IsTownLook(image, "station_destroyed", "station_destroyed")) {
        name = "station";
        return true;
    }
    if (IsTownLook(image, "bank", "bank")) {
        name = "bank";
        return true;
    }
    return false;
}

bool IsBuildingLook(std::string_view image, const char* type, const char* folder, const char* file) {
    // The null test must come first, since appending a null pointer to a std::string is undefined.
    // A null file therefore means that this look of the type matches no image.
    return file != nullptr && PathsEqual(image, std::string("images/buildings/") + type + "/" + folder + "/" + file);
}

}  // namespace

// Compares character by character without building normalized copies, which matters because the
// look-ups call it for many candidates.
bool PathsEqual(std::string_view first, std::string_view second) {
    // Normalizing swaps one character for one other, so paths of different length can never be
    // equal. Doubled separators are not merged: "a//b" differs from "a/b".
    if (first.size() != second.size()) {
        return false;
    }
    for (size_t i = 0; i < first.size(); ++i) {
        if (NormalizeChar(first[i]) != NormalizeChar(second[i])) {
            return false;
        }
    }
    return true;
}

// Two paths give the same key exactly when PathsEqual holds for them, because both use
// NormalizeChar. "Images\Animals\Frog" becomes "images/animals/frog".
std::string NormalizePath(std::string_view path) {
    std::string normalized(path);
    for (char& c : normalized) {
        c = NormalizeChar(c);
    }
    return normalized;
}

bool GetAnimalKindByImage(std::string_view image, std::string& kind) {
    return FindKind(std::begin(kAnimals), std::end(kAnimals), image, kind);
}

bool GetPersonKindByImage(std::string_view image, std::string& kind) {
    return FindKind(std::begin(kPersons), std::end(kPersons), image, kind);
}

bool GetTownPersonByImage(std::string_view image, std::string& name) {
    for (const CTownPersonInfo& person : gTownPersons) {
        // The name is taken from the rules, not cut from the image, so it keeps the spelling of
        // the rules even when the image path differs in case.
        if (PathsEqual(image, "images/town_persons/" + person.name + "/stay/stay_0000")) {
            name = person.name;
            return true;
        }
    }
    return false;
}

// Unlike the look-ups by image, this neither consults gTownPersons nor ignores case: the folder
// must be written in lower case, and the name is returned as the path spells it.
// "images/town_persons/anna/stay" gives "anna".
bool GetTownPersonNameFromPath(std::string_view path, std::string& name) {
    constexpr std::string_view kFolder = "town_persons";
    const size_t found = path.find(kFolder);
    if (found == std::string_view::npos) {
        return false;
    }
    // The extra 1 steps over the separator. When the path ends right after the folder name, that
    // position is one past the end and substr would throw, so it is held to the path's size; the
    // name is then empty and the result still true.
    const std::string_view rest = path.substr(std::min(path.size(), found + kFolder.size() + 1));
    // Either kind of slash ends the name; without one, the whole rest is taken.
    name = std::string(rest.substr(0, rest.find_first_of("/\\")));
    return true;
}

// Tries the names fixed in code first, then the store items, then the trees. Items and trees are
// recognised by a look that carries their plain name as folder and file.
bool GetTownBuildingByImage(std::string_view image, std::string& name) {
    if (FindTownBuildingByName(image, name)) {
        return true;
    }
    for (const CStoreItem& item : gStoreItems) {
        if (IsTownLook(image, item.name, item.name)) {
            name = item.name;
            return true;
        }
    }
    for (const std::string& tree : gTownTrees) {
        if (IsTownLook(image, tree, tree)) {
            name = tree;
            return true;
        }
    }
    return false;
}

// Tries the numbered luggage, then the table, then the one image outside the buildings folder.
// Type and state are set together, so a caller sees either both or neither changed.
bool GetBuildingByImage(std::string_view image, std::string& type, std::string& state) {
    // Luggage files lie directly in their folder, without a folder for the state, so they do not
    // fit kBuildings. The format pads to two digits: 7 gives "luggage_07", and an image named
    // luggage_7 is not recognised.
    for (int32_t number = 1; number <= kLuggageCount; ++number) {
        if (PathsEqual(image, Format("images/buildings/luggage/luggage_%.2i", number))) {
            type = Format("luggage_%.2i", number);
            state = "stay";
            return true;
        }
    }
    for (const BuildingLooks& looks : kBuildings) {
        const char* found = nullptr;
        // The folder decides the state, not the file name: "dam" is the file in both
        // building_place and stay, giving "not_build" for the first and "stay" for the second. For
        // bridge_mirror, broken/bridge_broken_mirror gives "broken".
        if (IsBuildingLook(image, looks.type, "building_place", looks.place)) {
            found = "not_build";
        } else if (IsBuildingLook(image, looks.type, "stay", looks.stay)) {
            found = "stay";
        } else if (IsBuildingLook(image, looks.type, "broken", looks.broken)) {
            found = "broken";
        }
        if (found != nullptr) {
            type = looks.type;
            state = found;
            return true;
        }
    }
    if (PathsEqual(image, kFreezingPastor)) {
        type = "pastor";
        state = "not_build";
        return true;
    }
    return false;
}

std::string GetBuildingBaseType(std::string_view type) {
    for (const NamePair& entry : kBaseTypes) {
        // An exact comparison, which suits the lower-case types that GetBuildingByImage returns.
        if (type == entry.name) {
            return entry.meaning;
        }
    }
    // Folds the numbered pieces into one type, so "luggage_07" gives "luggage". The text may stand
    // anywhere in the type, not just at its start.
    if (type.find("luggage_") != std::string_view::npos) {
        return "luggage";
    }
    return std::string(type);
}

CCursorKind GetCursorKind(std::string_view name) {
    for (int32_t kind = 0; kind < CursorKindCount; ++kind) {
        // Case matters here: "Fish" is not "fish" and falls through to the default below.
        if (name == kCursorNames[kind]) {
            return static_cast<CCursorKind>(kind);
        }
    }
    return CursorPointer;
}

}  // namespace Lark
