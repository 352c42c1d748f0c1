#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "DemoLevelsFixture.h"
#include "DemoTree.h"
#include "InteractionFrames.h"
#include "framework/core/LarkFormat.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/app/rules/GameRules.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CResourceProducer.h"
#include "support/FakeLevelContext.h"

namespace demo_producers_test {

// The resource producers of the demo as the game's own level start makes them: each placed one
// has its settings and a way point for its worker, each type the layout and pictures of every
// look its uses reach, and the worker has the frames of each type's interaction.
namespace {

constexpr int32_t kLevels = 40;
constexpr const char* kProducerPictures = "images/resource_producers/";

std::string LevelFile(int32_t level) {
    return Lark::Format("data/levels/level_%i.xml", level);
}

// The folder of the object's picture with '/' separators and a trailing one.
std::string PictureFolder(const Lark::CDrawableObject& object) {
    std::string folder = object.GetImageFolder();
    std::replace(folder.begin(), folder.end(), '\\', '/');
    return folder;
}

bool IsTree(const std::string& type) {
    return type == "pine_tree" || type == "oak_tree";
}

class DemoProducers : public DemoLevels {
protected:
    // What is wrong with the producers of one level as its start makes them: a map object drawn
    // from a producer's pictures whose name has no producer settings (it would stand there
    // dead), and a producer without exactly one work point and its way point. The producer types
    // met are added to `types`.
    static std::vector<std::string> MapProblems(int32_t level, std::set<std::string>& types) {
        std::vector<std::string> problems;
        Lark::CGameBoard board(LevelFile(level));
        board.LevelLoaded();
        for (const Lark::CDrawableObject* const object : board.objects) {
            if (PictureFolder(*object).rfind(kProducerPictures, 0) == 0 &&
                !Lark::HasProducerSettings(object->GetName())) {
                problems.push_back(LevelFile(level) + " " + object->GetName() + " has no producer settings");
            }
        }
        for (const std::unique_ptr<CResourceProducer>& producer : board.producerOrder) {
            types.insert(producer->typeName);
            const std::string what = LevelFile(level) + " " + producer->typeName;
            if (producer->interactionPoints.size() != 1 || producer->wayPoints.size() != 1 ||
                producer->wayPoints.front() == nullptr) {
                problems.push_back(what + Lark::Format(" at %g %g has %i work points and %i way points", producer->posX,
                                                       producer->posY,
                                                       static_cast<int32_t>(producer->interactionPoints.size()),
                                                       static_cast<int32_t>(producer->wayPoints.size())));
            }
        }
        return problems;
    }

    // What the type lacks of its layout and of the pictures and animations its looks ask for:
    // the HUD icons, the stage pictures of each use before the last and the fall of a tree, the
    // empty picture of a winter bush.
    static std::vector<std::string> LookProblems(const std::string& type) {
        std::vector<std::string> problems;
        const std::string path = "data/resource_producers/" + type + "/back.xml";
        for (const char* icon : {"/hud_icon", "/hud_empty_icon"}) {
            const std::string picture = kProducerPictures + type + icon;
            if (!demo::pictureExists(picture)) {
                problems.push_back(type + " has no HUD icon " + picture);
            }
        }
        if (Lark::LoadXmlFile(path) == nullptr) {
            problems.push_back(type + ": " + path + " is missing");
            return problems;
        }
        Lark::CBaseBoard layout(path, false);
        layout.LoadObjects(path);
        const Lark::CDrawableObject* const body = layout.FindObjectByName(type);
        const bool staged = IsTree(type) || type == "fruits_bush_winter";
        if (layout.objects.empty()) {
            problems.push_back(type + ": " + path + " shows nothing");
        }
        if ((staged || type == "fruits_bush") && body == nullptr) {
            problems.push_back(type + ": " + path + " has no object " + type + " for its looks");
            return problems;
        }
        const int32_t uses = std::max(Lark::gProducerSettings[type].chargeAfterNUsings, 1);
        for (int32_t use = 2; staged && use <= uses; ++use) {
            const std::string picture = PictureFolder(*body) + Lark::Format("%s_0%i", type, use);
            if (!demo::pictureExists(picture)) {
                problems.push_back(type + " has no stage picture " + picture);
            }
        }
        const std::string fall = "data/animations/resources/" + type + "/" + type + "_falling.anm";
        if (IsTree(type) && !demo::gameFileExists(fall)) {
            problems.push_back(type + " has no fall " + fall);
        }
        if (type == "fruits_bush_winter" && !demo::pictureExists(PictureFolder(*body) + "fruits_bush_winter_empty")) {
            problems.push_back(type + " has no empty picture");
        }
        return problems;
    }

    // Each producer type of the rules names as its interaction a set the worker loads, with
    // frames in every direction.
    std::vector<std::string> InteractionProblems() {
        std::vector<std::string> problems;
        const CPerson worker(&level, nullptr, "worker", nullptr);
        for (const auto& [type, settings] : Lark::gProducerSettings) {
            for (const std::string& problem :
                 InteractionFrameProblems(worker, "worker", settings.interactionAnimName, type)) {
                problems.push_back(problem);
            }
        }
        return problems;
    }

    static bool Names(const std::vector<std::string>& problems, const std::string& text) {
        return std::any_of(problems.begin(), problems.end(),
                           [&text](const std::string& problem) { return problem.find(text) != std::string::npos; });
    }

    FakeLevelContext level;
};

TEST_F(DemoProducers, EveryProducerOfEveryMapHasSettingsAndAWayPointAndItsTypeItsLooks) {
    std::vector<std::string> offenders;
    std::set<std::string> types;
    for (int32_t level = 0; level < kLevels; ++level) {
        for (const std::string& problem : MapProblems(level, types)) {
            offenders.push_back(problem);
        }
    }
    EXPECT_TRUE(types.count("pine_tree") != 0 && types.count("fruits_bush") != 0) << types.size();
    for (const std::string& type : types) {
        for (const std::string& problem : LookProblems(type)) {
            offenders.push_back(problem);
        }
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST_F(DemoProducers, EveryInteractionOfAProducerIsASetTheWorkerLoadsWithFrames) {
    EXPECT_FALSE(Lark::gProducerSettings.empty());
    const std::vector<std::string> offenders = InteractionProblems();
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST_F(DemoProducers, TheChecksNameAProducerWithoutSettingsWayPointLooksOrFrames) {
    // A level planted in the copy: a tree with no way point near it and a heap the rules do not
    // list; a tree type of five uses whose pictures stop at the third, and an interaction the
    // worker does not know.
    program.write("data/levels/level_39.xml",
                  "<level level_type=\"game_board\" background=\"data/levels/map_39.xml\"/>");
    program.write("data/levels/map_39.xml",
                  "<objects>\n"
                  "  <Object image=\"images/resource_producers/pine_tree/pine_tree\" center_pos=\"300 300\"/>\n"
                  "  <Object image=\"images/resource_producers/stone_heap/stone_heap\" center_pos=\"600 300\"/>\n"
                  "</objects>\n");
    std::set<std::string> types;
    const std::vector<std::string> map = MapProblems(39, types);
    EXPECT_TRUE(Names(map, "level_39.xml stone_heap has no producer settings")) << demo::report(map);
    EXPECT_TRUE(Names(map, "level_39.xml pine_tree at 300 300 has 1 work points and 0 way points"))
            << demo::report(map);
    EXPECT_EQ(types, (std::set<std::string>{"pine_tree"}));

    Lark::gProducerSettings["pine_tree"].chargeAfterNUsings = 5;
    const std::vector<std::string> looks = LookProblems("pine_tree");
    EXPECT_TRUE(Names(looks, "pine_tree has no stage picture images/resource_producers/pine_tree/pine_tree_04"))
            << demo::report(looks);
    EXPECT_TRUE(Names(looks, "pine_tree_05")) << demo::report(looks);
    EXPECT_FALSE(Names(looks, "pine_tree_03")) << demo::report(looks);
    const std::vector<std::string> heap = LookProblems("stone_heap");
    EXPECT_TRUE(Names(heap, "data/resource_producers/stone_heap/back.xml is missing")) << demo::report(heap);
    EXPECT_TRUE(Names(heap, "has no HUD icon images/resource_producers/stone_heap/hud_icon")) << demo::report(heap);

    Lark::gProducerSettings["demo_check_heap"].interactionAnimName = "juggle";
    const std::vector<std::string> sets = InteractionProblems();
    EXPECT_TRUE(Names(sets, "demo_check_heap: a worker loads no set juggle")) << demo::report(sets);
    EXPECT_FALSE(Names(sets, "pine_tree")) << demo::report(sets);
}

}  // namespace

}  // namespace demo_producers_test
