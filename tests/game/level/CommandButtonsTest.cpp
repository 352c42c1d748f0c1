/*
 * Drives the board's command and upgrade buttons by calling its press and order methods directly
 * rather than by sending clicks, then reads the board's fields to see what changed. A command
 * press acts for the selected building, so those tests call SelectBuilding first; OrderUpgrade is
 * handed its building and needs no selection. Both paths meet in the same order queue and the same
 * stock of gold, food, wood and coal. PlaceUpgradeButtons settles where an upgrade button stands
 * and whether it shows, RefreshUpgradeButtons whether it can be pressed. Each test runs on a fresh
 * fixture, so stock figures such as the 70 gold at the start don't carry over.
 */
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/BuildingPanelFixture.h"

namespace {

using Lark::CGameBoard;
using Lark::CMyButton;

// Walks one table in the order the buttons are expected to join, so a row's place in it fixes both
// the button's id, counted from 1, and its layer, above the row before. Moving a row therefore
// changes what is expected of its neighbours too. Food and wood buttons share the places 645, 733
// and 821.
TEST_F(BuildingPanel, TheTwelveHudButtonsJoinInTheirOrderAtTheirPlaces) {
    CGameBoard& board = Board();
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    const struct {
        // A pointer to the board's owning member, so one loop can reach twelve separately named
        // fields.
        std::unique_ptr<CMyButton> CGameBoard::*member;
        const char* image;
        bool hasDisabledImage;
        int32_t x;
        int32_t y;
        CActionKind kind;
    } rows[] = {
            {&CGameBoard::toMenuButton, "images/hud/to_menu_button", false, 926, 670, ActionNone},
            {&CGameBoard::addWorkerButton, "images/hud/add_worker_button", true, 650, 685, ActionAddWorker},
            {&CGameBoard::removeWorkerButton, "images/hud/remove_worker_button", true, 765, 685, ActionRemoveWorker},
            {&CGameBoard::spareButton, nullptr, false, -100, -100, ActionUpgrade},
            {&CGameBoard::buyFoodButton, "images/hud/buy_food_button", true, 645, 685, ActionBuyFood1},
            {&CGameBoard::buyFood2Button, "images/hud/buy_food_2_button", true, 733, 685, ActionBuyFood2},
            {&CGameBoard::buyFood3Button, "images/hud/buy_food_3_button", true, 821, 685, ActionBuyFood3},
            {&CGameBoard::buyWorkerButton, "images/hud/buy_worker_button", true, 560, 685, ActionBuyWorker},
            {&CGameBoard::buyWoodButton, "images/hud/buy_wood_button", true, 645, 685, ActionBuyWood1},
            {&CGameBoard::buyWood2Button, "images/hud/buy_wood_2_button", true, 733, 685, ActionBuyWood2},
            {&CGameBoard::buyWood3Button, "images/hud/buy_wood_3_button", true, 821, 685, ActionBuyWood3},
            {&CGameBoard::skipDialogButton, "images/dialogs/button_skip", false, 0, 0, ActionNone},
    };
    CMyButton* previous = nullptr;
    int32_t id = 1;
    for (const auto& row : rows) {
        CMyButton* const button = (board.*row.member).get();
        ASSERT_NE(button, nullptr) << id;
        SCOPED_TRACE(id);
        // The id moves on only here, after the trace and the null check have used it, so a failure
        // names the button it belongs to.
        EXPECT_EQ(button->GetId(), id++);
        EXPECT_TRUE(widgets.HasWidget(button));
        if (previous != nullptr) {
            EXPECT_TRUE(widgets.IsBelow(previous, button));
        }
        previous = button;
        EXPECT_EQ(button->GetX(), row.x);
        EXPECT_EQ(button->GetY(), row.y);
        // A row without a picture expects the 100 by 100 size. Placed at -100, -100, such a button
        // ends at 0, 0 and covers nothing of the screen.
        Lark::LarkImage* const normal = row.image != nullptr ? Picture(row.image) : nullptr;
        EXPECT_EQ(button->GetWidth(), normal != nullptr ? normal->GetWidth() : 100);
        EXPECT_EQ(button->GetHeight(), normal != nullptr ? normal->GetHeight() : 100);
        // The name is joined only when a disabled picture is expected; the row with a null image
        // must keep that flag false, as a string can't be built from null.
        EXPECT_EQ(button->GetDisabledImage(),
                  row.hasDisabledImage ? Picture(std::string(row.image) + "_disabled") : nullptr);
        EXPECT_EQ(board.GetCommandButtonKind(button), row.kind);
        // The two ActionNone rows carry no command, so they are left out of the lookup by kind and
        // have no cost label to check.
        if (row.kind != ActionNone) {
            EXPECT_EQ(board.GetCommandButton(row.kind), button);
            // Nothing is selected yet.
            EXPECT_FALSE(button->IsVisible());
            const CButtonCostLabel& label = board.buttonCostTexts.at(button);
            EXPECT_EQ(label.alpha, 0.0f);
            EXPECT_TRUE(label.goldText.empty() && label.foodText.empty() && label.productText.empty());
            EXPECT_EQ(label.productIcon, nullptr);
        }
    }
    // Twelve rows less the two without a command leave ten; the sizes also catch an extra entry
    // that the loop would not meet.
    EXPECT_EQ(board.commandButtons.size(), 10u);
    EXPECT_EQ(board.buttonCostTexts.size(), 10u);
    EXPECT_TRUE(board.toMenuButton->IsVisible());
    EXPECT_FALSE(board.skipDialogButton->IsVisible());
    EXPECT_EQ(board.skipDialogButton->GetLabel(), app.GetText(123));
    EXPECT_EQ(board.skipDialogButton->GetGameFont(), app.GetFont(Lark::CGameApp::SimpleFont));
}

TEST_F(BuildingPanel, LeavingTheWidgetTreeTakesEveryHudAndUpgradeButtonWithIt) {
    CGameBoard& board = Board();
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    // With no upgrade buttons the test would still pass, but on the twelve HUD buttons alone.
    ASSERT_FALSE(board.upgradeButtons.empty());
    std::vector<CMyButton*> buttons = {
            board.toMenuButton.get(),   board.addWorkerButton.get(), board.removeWorkerButton.get(),
            board.spareButton.get(),    board.buyFoodButton.get(),   board.buyFood2Button.get(),
            board.buyFood3Button.get(), board.buyWorkerButton.get(), board.buyWoodButton.get(),
            board.buyWood2Button.get(), board.buyWood3Button.get(),  board.skipDialogButton.get()};
    for (const auto& [building, button] : board.upgradeButtons) {
        buttons.push_back(button.get());
    }
    for (CMyButton* const button : buttons) {
        EXPECT_TRUE(widgets.HasWidget(button));
    }
    // Called on the board directly, with the same list checked before and after, so a button left
    // behind in the tree shows up.
    board.RemovedFromManager(&widgets);
    for (CMyButton* const button : buttons) {
        EXPECT_FALSE(widgets.HasWidget(button));
    }
}

TEST_F(BuildingPanel, ATradeJoinsTheQueueBehindWhatWaitsAndIsPaidAtOnce) {
    CGameBoard& board = Board();
    CBuilding& trader = Trader({TradeCommand(ActionBuyFood2, 10, 5, 20)});
    // An order for another building waits first; with an empty queue, front and back would be the
    // same place.
    board.orderQueue.push_back({&Camp(), ActionNone});
    board.SelectBuilding(&trader, true);
    ASSERT_TRUE(board.buyFood2Button->IsVisible());
    // Selecting may have set the flag already, so it is cleared to make the press alone answer for
    // it.
    board.buildingPanelDirty = false;
    board.PressCommandButton(ActionBuyFood2);
    ASSERT_EQ(board.orderQueue.size(), 2u);
    EXPECT_EQ(board.orderQueue.back().target, &trader);
    EXPECT_EQ(board.orderQueue.back().kind, ActionBuyFood2);
    // 10 of the 70 gold is gone while the order still waits in the queue.
    EXPECT_EQ(board.gold, 60);
    EXPECT_EQ(board.food, 25);
    EXPECT_EQ(trader.actionKind, ActionBuyFood2);
    EXPECT_TRUE(board.buildingPanelDirty);
}

TEST_F(BuildingPanel, AnUpgradeGoesToTheFrontOfTheQueueIsPaidAndDisablesItsButton) {
    CGameBoard& board = Board();
    board.orderQueue.push_back({&Camp(), ActionNone});
    CMyButton& upgrade = *board.upgradeButtons.at(&Farm());
    board.PlaceUpgradeButtons();
    // Brings the button to its pressable state first, so that the disabled state below is a change
    // made by the order.
    board.RefreshUpgradeButtons();
    ASSERT_FALSE(upgrade.IsDisabled());
    board.OrderUpgrade(&Farm());
    ASSERT_EQ(board.orderQueue.size(), 2u);
    EXPECT_EQ(board.orderQueue.front().target, &Farm());
    EXPECT_EQ(board.orderQueue.front().kind, ActionUpgrade);
    EXPECT_EQ(board.orderQueue.back().target, &Camp());
    // The upgrade takes 20 of the 70 gold as it is ordered, before any worker has carried it out.
    EXPECT_EQ(board.gold, 50);
    EXPECT_EQ(board.wood, 30);
    EXPECT_EQ(Farm().actionKind, ActionUpgrade);
    board.RefreshUpgradeButtons();
    EXPECT_TRUE(upgrade.IsDisabled());
    EXPECT_FALSE(upgrade.IsMouseVisible());
}

// The building's own order waiting in the queue is taken back at its own price before the upgrade
// is paid: refunded after, it would hand back the upgrade's price and leave the upgrade free.
TEST_F(BuildingPanel, AnUpgradeTakesBackTheBuildingsWaitingOrderAtItsOwnPrice) {
    CGameBoard& board = Board();
    // Taken before the waiting order is paid for, so a full refund of that order brings the stock
    // back to exactly these figures.
    const std::array<int32_t, 4> start{board.gold, board.food, board.wood, board.coal};
    Farm().PayForAction(ActionNone);
    Farm().SetActionKind(ActionNone);
    board.orderQueue.push_back({&Farm(), ActionNone});
    int32_t gold = 0;
    int32_t food = 0;
    int32_t wood = 0;
    int32_t coal = 0;
    int32_t workers = 0;
    Farm().GetUpgradeCost(&gold, &food, &wood, &coal, &workers);
    // A free upgrade would leave the stock at its start whether or not it was paid, and the last
    // comparison would prove nothing.
    ASSERT_GT(gold + food + wood + coal, 0);
    board.OrderUpgrade(&Farm());
    // One entry, not two: the upgrade replaces the building's waiting order instead of joining it.
    ASSERT_EQ(board.orderQueue.size(), 1u);
    EXPECT_EQ(board.orderQueue.front().kind, ActionUpgrade);
    const std::array<int32_t, 4> now{board.gold, board.food, board.wood, board.coal};
    EXPECT_EQ(now, (std::array<int32_t, 4>{start[0] - gold, start[1] - food, start[2] - wood, start[3] - coal}));
}

TEST_F(BuildingPanel, HiringIsPaidByTheCampAlone) {
    CGameBoard& board = Board();
    board.SelectBuilding(&Farm(), true);
    board.PressCommandButton(ActionBuyWorker);
    EXPECT_FALSE(board.hiring);
    // The press with the farm selected is ignored as a whole: no hiring starts and the gold stays
    // untouched.
    EXPECT_EQ(board.gold, 70);

    board.SelectBuilding(&Camp(), true);
    // A leftover time other than 0, so that the reset by the press can be seen.
    board.hireTime = 3;
    board.PressCommandButton(ActionBuyWorker);
    EXPECT_TRUE(board.hiring);
    EXPECT_EQ(board.hireTime, 0.0f);
    EXPECT_EQ(board.gold, 60);
    EXPECT_EQ(board.food, 20);
    EXPECT_FALSE(board.buyWorkerButton->IsVisible());
}

TEST_F(BuildingPanel, AddingAWorkerSendsAFreeOneAndWithoutOneShowsTheShortage) {
    CGameBoard& board = Board();
    board.SelectBuilding(&Farm(), true);
    board.PressCommandButton(ActionAddWorker);
    EXPECT_EQ(board.CountPersonsTargeting(&Farm(), true), 1);
    // Sending a worker costs no gold, unlike hiring one.
    EXPECT_EQ(board.gold, 70);
    EXPECT_TRUE(board.shortagePanels.empty());

    // The others go to build the sheriff's house.
    CBuilding* const sheriffHouse = BuildingOfType("sheriff_house");
    ASSERT_NE(sheriffHouse, nullptr);
    for (CPerson* const worker : PoolWorkers()) {
        // Only those without a job are sent off; the farm's worker must keep his, or the final
        // count of 1 would fail.
        if (worker->GetJob() == nullptr) {
            worker->WalkRouteToJob({}, sheriffHouse, sheriffHouse->posX, sheriffHouse->posY);
        }
    }
    // A second place at the farm, and nobody free to take it.
    Farm().level = 2;
    board.PressCommandButton(ActionAddWorker);
    ASSERT_EQ(board.shortagePanels.size(), 1u);
    // The shortage is shown at the button that was pressed, and asks for the one worker missing.
    EXPECT_EQ(board.shortagePanels.front().button, board.addWorkerButton.get());
    EXPECT_EQ(board.shortagePanels.front().workerText, u"1");
    EXPECT_EQ(board.CountPersonsTargeting(&Farm(), true), 1);
}

// Each row after the first differs from it in a single field, so a hidden button points to that
// field as the cause.
TEST_F(BuildingPanel, AnUpgradeButtonShowsExactlyWhileItsBuildingCanBeUpgraded) {
    CGameBoard& board = Board();
    CMyButton& upgrade = *board.upgradeButtons.at(&Farm());
    const struct {
        const char* name;
        int32_t level;
        bool depleted;
        bool enabled;
        bool shown;
    } rows[] = {
            {"built at level 1", 1, false, true, true},
            {"upgraded", 2, false, true, false},
            {"depleted", 1, true, true, false},
            {"switched off", 1, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // All three fields are set on every pass, so nothing from the row before lingers.
        Farm().level = row.level;
        Farm().depleted = row.depleted;
        Farm().enabled = row.enabled;
        board.PlaceUpgradeButtons();
        EXPECT_EQ(upgrade.IsVisible(), row.shown);
        // The place is checked for hidden rows as well: the button follows its building even while
        // it isn't shown. The cast drops any fraction of the building's coordinates.
        EXPECT_EQ(upgrade.GetX(), static_cast<int32_t>(Farm().upgradeButtonX));
        EXPECT_EQ(upgrade.GetY(), static_cast<int32_t>(Farm().upgradeButtonY));
    }
}

}  // namespace
