// Goals of a level file that can never be met, or would be met at once: each is said in one log
// line, and a count below 1 is read as 1. The level keeps every goal, as a level left without
// goals would be won at its start.

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/LarkFormat.h"
#include "framework/core/LarkLog.h"
#include "game/app/CGameApp.h"
#include "game/app/rules/GameRules.h"
#include "game/app/text/GameTextUtils.h"
#include "game/app/xml/CXmlNode.h"
#include "game/app/xml/GameXmlAttributes.h"
#include "game/level/CGameBoard.h"
#include "game/world/CBuilding.h"

namespace Lark {

void CGameBoard::CheckGoal(CLevelGoal& goal, const CXmlNode& element, int32_t index) {
    std::vector<std::string> faults;
    if (goal.needCount < 1) {
        faults.push_back(Format("it needs %i, read as 1", goal.needCount));
        goal.needCount = 1;
    }
    if (goal.type == CLevelGoal::BuildBuildings && gBuildingSettings.count(goal.needName) == 0) {
        faults.push_back(Format("the rules know no building \"%s\"", goal.needName.c_str()));
    }
    if (goal.type == CLevelGoal::CollectResources && ResourceCounter(goal.needName) == nullptr) {
        faults.push_back(Format("\"%s\" is no resource", goal.needName.c_str()));
    }
    const CXmlAttribute* const text = element.FindAttribute("text");
    if (text == nullptr) {
        faults.emplace_back("it has no text, so its line is blank");
    } else if (gGameApp != nullptr && !gGameApp->HasText(ReadDecimalInt(text->value))) {
        faults.push_back(Format("its text %s is not in the text table, so its line is blank", text->value.c_str()));
    }
    if (faults.empty()) {
        return;
    }
    std::string said = faults.front();
    for (size_t fault = 1; fault < faults.size(); ++fault) {
        said += "; " + faults[fault];
    }
    LogMessage("Level %s, goal %i (%s): %s", boardPath.c_str(), index, GetStringAttribute(element, "type").c_str(),
               said.c_str());
}

void CGameBoard::CheckBuildingGoalPlaces() {
    for (const CLevelGoal& goal : goals) {
        // A building the rules do not know is said by CheckGoal; gold dust becomes a building
        // only when a research point finds it.
        if (goal.type != CLevelGoal::BuildBuildings || gBuildingSettings.count(goal.needName) == 0 ||
            goal.needName == "gold_dust") {
            continue;
        }
        const auto places =
                std::count_if(buildingOrder.begin(), buildingOrder.end(),
                              [&goal](const CBuilding* building) { return building->baseType == goal.needName; });
        if (places < goal.needCount) {
            LogMessage(
                    "Level %s, goal %i (build_n_buildings): it needs %i \"%s\" and the board has places for %i, so it "
                    "can never be met",
                    boardPath.c_str(), goal.fileIndex, goal.needCount, goal.needName.c_str(),
                    static_cast<int32_t>(places));
        }
    }
}

}  // namespace Lark
