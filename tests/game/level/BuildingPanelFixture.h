#pragma once

#include <string>
#include <vector>

#include "game/app/rules/CActionButtonSettings.h"
#include "game/level/DemoLevelPlayFixture.h"
#include "game/world/CBuilding.h"

// Demo level 3 started quietly: the camp (hiring for 10 gold and 10 food), a built farm (add and
// remove worker, an upgrade for 20 gold and 10 wood), three workers of at most five, 70 gold,
// 40 wood and 30 food. Nothing is selected and the mouse rests away from every button.
class BuildingPanel : public DemoLevelPlay {
protected:
    void SetUp() override;

    Lark::CGameBoard& Board() { return *Level(); }
    CBuilding& Camp() { return *camp; }
    CBuilding& Farm() { return *farm; }
    // The farm turned trader: it trades by these commands and has no worker inside.
    CBuilding& Trader(const std::vector<CActionButtonSettings>& trades);
    // A worker of the pool given the building as its job.
    void SendWorkerTo(CBuilding& building);
    // Where the HUD mouse position rests; a point inside the button, or far from every button.
    static void PointAt(const Lark::CMyButton& button);
    static void PointAway();
    // The picture the application gives for the name.
    Lark::LarkImage* Picture(const std::string& name);

    CBuilding* camp = nullptr;
    CBuilding* farm = nullptr;
};

// A trade command of the kind with its gold and food costs, yielding count of what it trades.
CActionButtonSettings TradeCommand(CActionKind kind, int32_t goldCost, int32_t foodCost, int32_t count);
