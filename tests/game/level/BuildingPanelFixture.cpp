#include "game/level/BuildingPanelFixture.h"

#include "game/app/widgets/CMyButton.h"

void BuildingPanel::SetUp() {
    ASSERT_TRUE(PlayQuietLevel(3));
    camp = BuildingOfType("camp");
    farm = BuildingOfType("farm");
    ASSERT_NE(camp, nullptr);
    ASSERT_NE(farm, nullptr);
    ASSERT_TRUE(farm->IsBuilt());
    ASSERT_EQ(Board().workerCount, 3);
    ASSERT_EQ(Board().maxWorkers, 5);
    PointAway();
}

CBuilding& BuildingPanel::Trader(const std::vector<CActionButtonSettings>& trades) {
    farm->baseType = "indian_hut";
    farm->settings.workerPlacedInside = false;
    farm->settings.actionButtons = trades;
    return *farm;
}

void BuildingPanel::SendWorkerTo(CBuilding& building) {
    for (CPerson* const worker : PoolWorkers()) {
        if (worker->GetJob() == nullptr) {
            worker->WalkRouteToJob({}, &building, building.posX, building.posY);
            return;
        }
    }
    ADD_FAILURE() << "no worker without a job";
}

void BuildingPanel::PointAt(const Lark::CMyButton& button) {
    Lark::gMouseX = button.GetX() + button.GetWidth() / 2;
    Lark::gMouseY = button.GetY() + button.GetHeight() / 2;
}

void BuildingPanel::PointAway() {
    Lark::gMouseX = 20;
    Lark::gMouseY = 120;
}

Lark::LarkImage* BuildingPanel::Picture(const std::string& name) {
    return app.GetImage(name, true).image;
}

CActionButtonSettings TradeCommand(CActionKind kind, int32_t goldCost, int32_t foodCost, int32_t count) {
    CActionButtonSettings command;
    command.kind = kind;
    command.goldCost = goldCost;
    command.foodCost = foodCost;
    command.produceName = kind <= ActionBuyFood3 ? "food" : "wood";
    command.produceCount = count;
    return command;
}
