#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "DemoTree.h"
#include "InteractionFrames.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "game/app/CGameApp.h"
#include "game/app/rules/GameRules.h"
#include "game/app/rules/NameTables.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "support/AppEnvironment.h"
#include "support/DemoProgramFolder.h"
#include "support/FakeLevelContext.h"
#include "support/RecordingGraphic.h"

// The buildings of the demo built by the game's own code on a copy of the program folder: each
// has the layouts of every look it can reach, and the persons that work there have the frames of
// what they do there.
namespace {

// Building types that show their work with looks of their own rather than a "work" layout.
const std::set<std::string> kOwnWorkLooks = {"sawmill_work", "gold_mine",  "coal_mine",      "farm",
                                             "pigsty",       "elevator",   "golden_foundry", "sawmill_money",
                                             "indian_hut",   "gold_river", "luggage"};

// A start state of a building type and what placed it there.
struct Placement {
    std::string type;
    std::string state;
    std::string where;
};

class DemoBuildings : public testing::Test, protected AppEnvironment {
protected:
    DemoBuildings() {
        DemoProgramFolder::CopyInto(VELLMARSH_DEMO_GAME, program.path());
        static int32_t started = 0;
        app.SetTitle(Lark::WidenString(Lark::Format("DemoBuildings-%d-%d", getpid(), ++started)));
        EXPECT_TRUE(app.Init());
        Lark::gGameApp = &app;
    }
    ~DemoBuildings() override {
        Lark::gGameApp = nullptr;
        app.Shutdown();
    }

    // The looks a building can reach from its start state, by the rules of its state machine:
    // the place and process of each stage or the broken and repair looks, the built one, the
    // upgrade and its look when the type can be upgraded, a work layout for a type without looks
    // of its own, and the empty looks of a type whose production runs out.
    static std::set<std::string> ReachableLayouts(const std::string& type, const std::string& state) {
        const std::string base = Lark::GetBuildingBaseType(type);
        const CBuildingSettings& settings = Lark::gBuildingSettings[base];
        std::set<std::string> folders = {"stay"};
        if (state == "broken") {
            folders.insert({"broken", "repair_process"});
        } else if (state != "stay") {
            folders.insert({"building_place", "building_process"});
            for (int32_t stage = 2; stage <= settings.buildCountToBuild; ++stage) {
                folders.insert({Lark::Format("building_place_%i", stage), Lark::Format("building_process_%i", stage)});
            }
        }
        const bool upgradable =
                Lark::gBuildingUpgradeLevels.count(base) != 0 ||
                std::any_of(settings.actionButtons.begin(), settings.actionButtons.end(),
                            [](const CActionButtonSettings& button) { return button.kind == ActionUpgrade; });
        if (upgradable) {
            folders.insert({"upgrade_process", "stay_level_2"});
        }
        const bool works = settings.interactipable || !settings.resourceConcentrateName.empty();
        const bool pump = type == "water_pump";
        if (works && !pump && kOwnWorkLooks.count(base) == 0) {
            folders.insert("work");
        }
        if (works && !pump && base != "indian_hut" && settings.spawnResourceCountBeforeEmpty > 0) {
            folders.insert("empty");
            if (upgradable) {
                folders.insert("empty_level_2");
            }
        }
        return folders;
    }

    static bool IsProcessLayout(const std::string& folder) {
        return folder.rfind("building_process", 0) == 0 || folder == "repair_process" || folder == "upgrade_process";
    }

    // Looks whose HUD icon the info panel shows: places, broken, built and empty ones.
    static bool HasHudIcon(const std::string& folder) {
        return folder.rfind("building_place", 0) == 0 || folder == "broken" || folder.rfind("stay", 0) == 0 ||
               folder.rfind("empty", 0) == 0;
    }

    // What is wrong with the layouts of the placement, as the game reads them, and with the HUD
    // icons of its looks (one for every piece of luggage).
    std::vector<std::string> LayoutProblems(const Placement& placement) {
        std::vector<std::string> problems;
        const bool luggage = Lark::GetBuildingBaseType(placement.type) == "luggage";
        for (const std::string& folder : ReachableLayouts(placement.type, placement.state)) {
            const std::string path = "data/buildings/" + placement.type + "/" + folder + "/back.xml";
            const std::string what = placement.where + " " + placement.type + " (" + placement.state + "): " + path;
            const std::string icon = luggage ? "images/buildings/luggage/hud_icon"
                                             : "images/buildings/" + placement.type + "/" + folder + "/hud_icon";
            if (HasHudIcon(folder) && !demo::pictureExists(icon)) {
                problems.push_back(what + " has no HUD icon " + icon);
            }
            if (Lark::LoadXmlFile(path) == nullptr) {
                problems.push_back(what + " is missing");
                continue;
            }
            Lark::CBaseBoard layout(path, false);
            layout.LoadObjects(path);
            if (layout.objects.empty()) {
                problems.push_back(what + " shows nothing");
            }
            const bool timed = std::any_of(layout.objects.begin(), layout.objects.end(), [](Lark::CDrawableObject* o) {
                return o->GetAnimation() != nullptr && !o->GetAnimation()->IsLooped();
            });
            if (IsProcessLayout(folder) && !timed) {
                problems.push_back(what + " has no animation that ends");
            }
        }
        // A pump that has run dry keeps its look, but the info panel shows it with the empty icon.
        const std::string dryIcon = "images/buildings/" + placement.type + "/empty/hud_icon";
        if (placement.type == "water_pump" && !demo::pictureExists(dryIcon)) {
            problems.push_back(placement.where + " water_pump, run dry: has no HUD icon " + dryIcon);
        }
        return problems;
    }

    std::vector<std::string> LayoutProblems(const std::vector<Placement>& placements) {
        std::vector<std::string> problems;
        for (const Placement& placement : placements) {
            const std::vector<std::string> found = LayoutProblems(placement);
            problems.insert(problems.end(), found.begin(), found.end());
        }
        return problems;
    }

    // The building types placed on the levels' maps with their start states, as the level reads
    // them from the images of its objects.
    static std::vector<Placement> MapPlacements() {
        std::vector<Placement> placements;
        for (int32_t level = 0; level < 40; ++level) {
            const std::string file = Lark::Format("data/levels/level_%i.xml", level);
            const std::unique_ptr<Lark::CXmlNode> board = Lark::LoadXmlFile(file);
            const Lark::CXmlAttribute* const background = board ? board->FindAttribute("background") : nullptr;
            const std::unique_ptr<Lark::CXmlNode> objects =
                    background != nullptr ? Lark::LoadXmlFile(background->value) : nullptr;
            if (objects == nullptr) {
                continue;
            }
            for (const Lark::CXmlNode* object : demo::children(*objects)) {
                const std::string* image = demo::attribute(*object, "image");
                std::string type;
                std::string state;
                if (image != nullptr && Lark::GetBuildingByImage(*image, type, state)) {
                    placements.push_back({type, state, file});
                }
            }
        }
        return placements;
    }

    RecordingGraphic::RealSizes realSizes;
    Lark::CGameApp app;
    FakeLevelContext level;
};

TEST_F(DemoBuildings, EveryLayoutFolderHasTheLooksItsStartStatesReach) {
    // A type that may start unbuilt has its place layout, one that may start broken its broken
    // one; any other starts built.
    std::vector<Placement> placements;
    for (const auto& entry : std::filesystem::directory_iterator("data/buildings")) {
        const std::string type = entry.path().filename().string();
        // A building type keeps a folder per look; a folder of scenes alone (the supply plane's)
        // is no building.
        if (std::none_of(std::filesystem::directory_iterator(entry.path()), std::filesystem::directory_iterator(),
                         [](const std::filesystem::directory_entry& look) { return look.is_directory(); })) {
            continue;
        }
        for (const auto& [folder, state] : {std::pair<const char*, const char*>{"building_place", "not_build"},
                                            std::pair<const char*, const char*>{"broken", "broken"}}) {
            if (std::filesystem::exists(entry.path() / folder)) {
                placements.push_back({type, state, "layouts"});
            }
        }
        if (!std::filesystem::exists(entry.path() / "building_place") &&
            !std::filesystem::exists(entry.path() / "broken")) {
            placements.push_back({type, "stay", "layouts"});
        }
    }
    EXPECT_GE(placements.size(), 10u);
    const std::vector<std::string> offenders = LayoutProblems(placements);
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST_F(DemoBuildings, EveryBuildingOnTheMapsHasTheLooksItCanReach) {
    const std::vector<Placement> placements = MapPlacements();
    EXPECT_FALSE(placements.empty());
    const std::vector<std::string> offenders = LayoutProblems(placements);
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST_F(DemoBuildings, TheMapCheckFindsTheBuildingsOfALevelAndTheLooksTheyLack) {
    // The check itself, on a level planted in the copy: the buildings are read from the images
    // of its map's objects, and a type without layouts is named.
    program.write("data/levels/level_39.xml",
                  "<level level_type=\"game_board\" background=\"data/levels/map_39.xml\"/>");
    program.write(
            "data/levels/map_39.xml",
            "<objects>\n"
            "  <Object image=\"images/buildings/camp/stay/camp\" center_pos=\"300 300\"/>\n"
            "  <Object image=\"images/buildings/bridge/broken/bridge_broken\" center_pos=\"500 300\"/>\n"
            "  <Object image=\"images/buildings/gold_mine/building_place/building_place\" center_pos=\"700 300\"/>\n"
            "  <Object image=\"images/levels/common/smoke_0000\" center_pos=\"100 100\"/>\n"
            "</objects>\n");
    std::vector<std::string> planted;
    for (const Placement& placement : MapPlacements()) {
        if (placement.where == "data/levels/level_39.xml") {
            planted.push_back(placement.type + " " + placement.state);
        }
    }
    EXPECT_EQ(planted, (std::vector<std::string>{"camp stay", "bridge broken", "gold_mine not_build"}));

    EXPECT_TRUE(LayoutProblems({{"camp", "stay", "map"}, {"bridge", "broken", "map"}}).empty());
    const std::vector<std::string> mine = LayoutProblems({{"gold_mine", "not_build", "map"}});
    const auto names = [&mine](const std::string& text) {
        return std::any_of(mine.begin(), mine.end(),
                           [&text](const std::string& problem) { return problem.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(names("data/buildings/gold_mine/building_place/back.xml is missing")) << demo::report(mine);
    EXPECT_TRUE(names("data/buildings/gold_mine/building_process/back.xml is missing")) << demo::report(mine);
    EXPECT_TRUE(names("has no HUD icon images/buildings/gold_mine/building_place/hud_icon")) << demo::report(mine);
}

TEST_F(DemoBuildings, TheLooksOfTheRulesAreWhatTheStateMachineReaches) {
    // The check itself: each rule that adds looks is seen.
    CBuildingSettings& mill = Lark::gBuildingSettings["demo_check_mill"];
    mill.buildCountToBuild = 2;
    mill.spawnResourceCountBeforeEmpty = 3;
    Lark::gBuildingUpgradeLevels["demo_check_mill"] = 2;
    EXPECT_EQ(ReachableLayouts("demo_check_mill", "not_build"),
              (std::set<std::string>{"building_place", "building_process", "building_place_2", "building_process_2",
                                     "stay", "upgrade_process", "stay_level_2", "work", "empty", "empty_level_2"}));
    mill.interactipable = false;
    EXPECT_EQ(ReachableLayouts("demo_check_mill", "broken"),
              (std::set<std::string>{"broken", "repair_process", "stay", "upgrade_process", "stay_level_2"}));
    EXPECT_EQ(ReachableLayouts("water_pump", "stay"), (std::set<std::string>{"stay"}));
}

TEST_F(DemoBuildings, EveryInteractionOfABuildingIsASetItsPersonLoadsWithFrames) {
    std::vector<std::string> offenders;
    Lark::CDrawableObject place("", nullptr);
    place.SetPosition(512, 384);
    std::vector<std::string> types;
    for (const auto& [type, settings] : Lark::gBuildingSettings) {
        types.push_back(type);
    }
    EXPECT_FALSE(types.empty());
    for (const std::string& type : types) {
        for (const char* state : {"stay", "not_build"}) {
            const CBuilding building(&place, type, state, &level);
            const std::string kind = building.heroWorks ? "main_person" : "worker";
            const CPerson person(&level, nullptr, kind, nullptr);
            for (const std::string& problem :
                 InteractionFrameProblems(person, kind, building.currentInteraction, type + " (" + state + ")")) {
                offenders.push_back(problem);
            }
        }
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

}  // namespace
