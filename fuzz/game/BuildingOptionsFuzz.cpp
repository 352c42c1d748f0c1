// A building's "command_2" options from any text, on a long-time building and on a mirrored one,
// over a level scene that may hold an attention icon; and the same text as the options of a wolf
// and a bear. Aborts when the options break their promises: the text is emptied, a long-time
// building owes what its build costs say, shifts are numbers, a click dialog comes with an
// attention icon and the level holds at most one; a wolf's scare point lies 50 pixels off in one
// of four directions or on the wolf, a bear's feed cost is not negative, and a person placed far
// from every way point holds none.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/app/rules/GameRules.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CInteractionObj.h"
#include "game/world/CLevelContext.h"

namespace {

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// A level whose scene is a board of its own.
class SceneLevel : public CLevelContext {
public:
    Lark::CBaseBoard* GetSceneBoard() override { return &scene; }

    Lark::CBaseBoard scene{"data/level.xml", false};
};

void CheckBuilding(const std::string& text, const std::string& type) {
    SceneLevel level;
    Lark::CDrawableObject place("", nullptr);
    place.SetPosition(300, 400);
    place.secondCommand = text;
    const CBuilding building(&place, type, "not_build", &level);
    Check(place.secondCommand.empty());
    const CBuildingSettings& settings = building.settings;
    if (settings.longTimeBuildingProcces) {
        Check(building.owedGold == settings.goldBuildCost && building.owedFood == settings.foodBuildCost);
        Check(building.owedWood == settings.woodBuildCost && building.owedCoal == settings.coalBuildCost);
        Check(building.undisplayedGold == building.owedGold && building.undisplayedWood == building.owedWood);
    }
    for (const float value :
         {building.spawnShiftX, building.spawnShiftY, building.workersIconShiftX, building.workersIconShiftY}) {
        Check(std::isfinite(value));
    }
    Check(building.clickDialog.empty() || building.attentionIcon != nullptr);
    Check(level.scene.FindObjectsByName("attention_icon").size() <= 1);
}

void CheckPerson(const std::string& text, const std::string& kind) {
    SceneLevel level;
    Lark::CDrawableObject place("", nullptr);
    place.secondCommand = text;
    const std::vector<int32_t> ids = kind == "bear" ? std::vector<int32_t>{1, 2} : std::vector<int32_t>{1};
    CPerson person(&level, &place, kind, &ids);
    person.SetPosition(300, 400);
    const float shiftX = person.usePointShiftX;
    const float shiftY = person.usePointShiftY;
    Check((shiftX == 0 || shiftY == 0) && std::fabs(shiftX) + std::fabs(shiftY) <= 50 &&
          std::fmod(shiftX + shiftY, 50.0f) == 0);
    Check(person.feedCost >= 0);
    Check(person.heldWayPoint == nullptr && person.wayPoints.empty());
    Check(person.ownTarget != nullptr && person.ownTarget->interactionPoints.size() == 1);
    const CFloatPoint scare = person.ownTarget->interactionPoints.front();
    // A bear without way points is fed where it stands, whatever its shift says.
    const bool shifted = person.isWolf != 0;
    Check(scare.x == 300 + (shifted ? shiftX : 0) && scare.y == 400 + (shifted ? shiftY : 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool rules = [] {
        CBuildingSettings& fallen = Lark::gBuildingSettings["fallen_tree"];
        fallen.longTimeBuildingProcces = true;
        fallen.goldBuildCost = 10;
        fallen.woodBuildCost = 5;
        fallen.coalBuildCost = 3;
        Lark::gBuildingSettings["gold_mine"].spawnShiftX = 12;
        return true;
    }();
    (void)rules;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckBuilding(text, "fallen_tree");
    CheckBuilding(text, "gold_mine_mirror");
    CheckPerson(text, "wolf");
    CheckPerson(text, "bear");
    return 0;
}
