// A building's "command_2" options from any text, on a long-time building and on a mirrored one,
// over a level scene that may hold an attention icon. Aborts when the options break their
// promises: the text is emptied, a long-time building owes what its build costs say, shifts are
// numbers, a click dialog comes with an attention icon and the level holds at most one.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/app/rules/GameRules.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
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
    return 0;
}
