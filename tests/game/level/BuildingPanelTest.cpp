#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/fonts/ImageFont.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/BuildingPanelFixture.h"

namespace {

using Lark::CGameBoard;
using Lark::CMyButton;

int32_t IconWidth(const Lark::CImageInfo& icon) {
    if (icon.image == nullptr) {
        return 0;
    }
    return icon.width > 0 ? icon.width : icon.sourceRect.width;
}

TEST_F(BuildingPanel, TheCampShowsTheHireButtonHidesItWhileHiringAndLooksFullAtTheCap) {
    CGameBoard& board = Board();
    CMyButton& hire = *board.buyWorkerButton;
    board.SelectBuilding(&Camp(), true);
    EXPECT_EQ(board.selectedObject, &Camp());
    EXPECT_TRUE(hire.IsVisible());
    EXPECT_FALSE(hire.IsDisabled());
    EXPECT_TRUE(hire.IsMouseVisible());
    for (const auto& [kind, button] : board.commandButtons) {
        EXPECT_EQ(button->IsVisible(), kind == ActionBuyWorker) << kind;
    }

    board.gold = 9;
    board.UpdateBuildingPanel(false);
    EXPECT_TRUE(hire.IsVisible());
    EXPECT_TRUE(hire.IsDisabled());
    EXPECT_FALSE(hire.IsMouseVisible());
    EXPECT_EQ(hire.GetDisabledImage(), Picture("images/hud/buy_worker_button_disabled"));

    board.gold = 70;
    board.hiring = true;
    board.UpdateBuildingPanel(false);
    EXPECT_FALSE(hire.IsVisible());

    board.hiring = false;
    board.workerCount = board.maxWorkers;
    board.UpdateBuildingPanel(false);
    EXPECT_TRUE(hire.IsVisible());
    EXPECT_TRUE(hire.IsDisabled());
    EXPECT_EQ(hire.GetDisabledImage(), Picture("images/hud/buy_worker_button_max"));
}

TEST_F(BuildingPanel, TheFarmShowsItsWorkerButtonsAndTheAddButtonLooksFullWhenEveryPlaceIsTaken) {
    CGameBoard& board = Board();
    board.SelectBuilding(&Farm(), true);
    CMyButton& add = *board.addWorkerButton;
    EXPECT_TRUE(add.IsVisible());
    EXPECT_TRUE(board.removeWorkerButton->IsVisible());
    EXPECT_FALSE(board.buyWorkerButton->IsVisible());
    EXPECT_EQ(add.GetDisabledImage(), Picture("images/hud/add_worker_button_disabled"));

    SendWorkerTo(Farm());
    board.UpdateBuildingPanel(false);
    EXPECT_TRUE(add.IsDisabled());
    EXPECT_EQ(add.GetDisabledImage(), Picture("images/hud/add_worker_button_max"));

    // A building whose first click opens a dialog shows no commands.
    Farm().clickDialog = "data/game_dialogs/none.xml";
    board.UpdateBuildingPanel(false);
    EXPECT_FALSE(add.IsVisible());
}

TEST_F(BuildingPanel, ATraderHidesTheSetOfTheTradeUnderWayAndDisablesWhatItCannotDo) {
    CGameBoard& board = Board();
    CBuilding& trader = Trader({TradeCommand(ActionBuyFood1, 10, 0, 20), TradeCommand(ActionBuyFood2, 500, 0, 60),
                                TradeCommand(ActionBuyWood1, 10, 0, 20)});
    enum Look { Hidden, Enabled, Disabled };
    const struct {
        const char* name;
        CActionKind underWay;
        bool depleted;
        bool workerThere;
        Look food1;
        Look food2;
        Look wood1;
    } rows[] = {
            {"idle", ActionNone, false, false, Enabled, Disabled, Enabled},
            {"food ordered, nobody on it yet", ActionBuyFood1, false, false, Enabled, Disabled, Enabled},
            {"food trade with a worker on it", ActionBuyFood2, false, true, Hidden, Hidden, Enabled},
            {"food trade of a depleted trader", ActionBuyFood1, true, false, Hidden, Hidden, Disabled},
            {"wood trade with a worker on it", ActionBuyWood1, false, true, Disabled, Disabled, Hidden},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (CPerson* const worker : PoolWorkers()) {
            worker->CancelJob();
        }
        trader.actionKind = row.underWay;
        trader.depleted = row.depleted;
        if (row.workerThere) {
            SendWorkerTo(trader);
        }
        board.SelectBuilding(&trader, true);
        const auto look = [](const CMyButton& button) {
            return !button.IsVisible() ? Hidden : button.IsDisabled() ? Disabled : Enabled;
        };
        EXPECT_EQ(look(*board.buyFoodButton), row.food1);
        EXPECT_EQ(look(*board.buyFood2Button), row.food2);
        EXPECT_EQ(look(*board.buyWoodButton), row.wood1);
        if (row.food1 != Hidden) {
            EXPECT_EQ(board.buyFoodButton->IsMouseVisible(), row.food1 == Enabled);
        }
        for (CMyButton* const absent : {board.buyFood3Button.get(), board.buyWood2Button.get(),
                                        board.buyWood3Button.get(), board.addWorkerButton.get()}) {
            EXPECT_FALSE(absent->IsVisible());
        }
    }
}

TEST_F(BuildingPanel, AShortagePanelNamesWhatTheCommandLacks) {
    CGameBoard& board = Board();
    // The farm keeps its worker commands and trades as well.
    CActionButtonSettings add;
    add.kind = ActionAddWorker;
    CActionButtonSettings remove;
    remove.kind = ActionRemoveWorker;
    CBuilding& trader = Trader({add, remove, TradeCommand(ActionBuyFood1, 10, 5, 20)});
    const struct {
        const char* name;
        CBuilding* object;
        CActionKind kind;
        int32_t gold;
        int32_t food;
        int32_t workers;
        bool workerThere;
        int32_t title;
        std::u16string goldText;
        std::u16string foodText;
        std::u16string workerText;
    } rows[] = {
            {"add a worker to an empty building", &trader, ActionAddWorker, 70, 30, 3, false, 105, u"", u"", u"1"},
            {"add a worker where every place is taken", &trader, ActionAddWorker, 70, 30, 3, true, 122, u"", u"", u""},
            {"remove a worker", &trader, ActionRemoveWorker, 70, 30, 3, false, 121, u"", u"", u""},
            {"hire short of gold and food", &Camp(), ActionBuyWorker, 4, 0, 3, false, 105, u"6", u"10", u""},
            {"hire at the worker cap", &Camp(), ActionBuyWorker, 4, 0, 5, false, 124, u"", u"", u""},
            {"trade short of gold", &trader, ActionBuyFood1, 3, 30, 3, false, 105, u"7", u"", u""},
            {"trade short of both", &trader, ActionBuyFood1, 0, 2, 3, false, 105, u"10", u"3", u""},
            {"trade with nothing missing", &trader, ActionBuyFood1, 70, 30, 3, false, 128, u"", u"", u""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (CPerson* const worker : PoolWorkers()) {
            worker->CancelJob();
        }
        if (row.workerThere) {
            SendWorkerTo(trader);
        }
        board.gold = row.gold;
        board.food = row.food;
        board.workerCount = row.workers;
        board.shortagePanels.clear();
        CMyButton* const button = board.GetCommandButton(row.kind);
        board.ShowCommandShortage(row.object, button);
        ASSERT_EQ(board.shortagePanels.size(), 1u);
        const CShortagePanel& panel = board.shortagePanels.front();
        EXPECT_EQ(panel.title, app.GetText(row.title));
        EXPECT_EQ(panel.goldText, row.goldText);
        EXPECT_EQ(panel.foodText, row.foodText);
        EXPECT_EQ(panel.woodText, u"");
        EXPECT_EQ(panel.coalText, u"");
        EXPECT_EQ(panel.workerText, row.workerText);
        EXPECT_EQ(panel.object, row.object);
        EXPECT_EQ(panel.button, button);
        int32_t width = 0;
        for (const auto& [text, icon] :
             {std::pair{&row.goldText, &board.goldCostImage}, std::pair{&row.foodText, &board.foodCostImage}}) {
            if (!text->empty()) {
                width += board.hintFont->StringWidth(*text) + IconWidth(*icon) + 10;
            }
        }
        EXPECT_EQ(panel.width, width);
    }
    EXPECT_NE(app.GetText(105), app.GetText(128));
}

TEST_F(BuildingPanel, AShortagePanelFadesOnceTheMouseHasLeftItsButtonForATenthOfASecond) {
    CGameBoard& board = Board();
    board.SelectBuilding(&Camp(), true);
    board.gold = 0;
    board.UpdateBuildingPanel(false);
    CMyButton& hire = *board.buyWorkerButton;
    ASSERT_TRUE(hire.IsDisabled());
    PointAt(hire);
    ASSERT_TRUE(board.HandleDisabledCommandClick());
    ASSERT_EQ(board.shortagePanels.size(), 1u);
    for (int32_t update = 0; update < 80; ++update) {
        board.UpdateCommandPanels();
    }
    EXPECT_FALSE(board.shortagePanels.front().fadingOut);
    EXPECT_FLOAT_EQ(board.shortagePanels.front().alpha, 1.0f);

    PointAway();
    for (int32_t update = 0; update < 9; ++update) {
        board.UpdateCommandPanels();
    }
    EXPECT_FALSE(board.shortagePanels.front().fadingOut);
    for (int32_t update = 0; update < 3; ++update) {
        board.UpdateCommandPanels();
    }
    ASSERT_EQ(board.shortagePanels.size(), 1u);
    EXPECT_TRUE(board.shortagePanels.front().fadingOut);
    EXPECT_LT(board.shortagePanels.front().alpha, 1.0f);
    for (int32_t update = 0; update < 60 && !board.shortagePanels.empty(); ++update) {
        board.UpdateCommandPanels();
    }
    EXPECT_TRUE(board.shortagePanels.empty());
}

TEST_F(BuildingPanel, ACostLabelShowsAfterHalfASecondOfHoverUnlessAShortagePanelIsOpen) {
    CGameBoard& board = Board();
    board.SelectBuilding(&Camp(), true);
    CMyButton& hire = *board.buyWorkerButton;
    const CButtonCostLabel& label = board.buttonCostTexts.at(&hire);
    EXPECT_EQ(label.goldText, u"10");
    EXPECT_EQ(label.foodText, u"10");
    EXPECT_EQ(label.woodText, u"");
    EXPECT_EQ(label.productText, u"1");
    EXPECT_EQ(label.productIcon, &board.workerIconImage);
    PointAt(hire);
    const auto updates = [&](int32_t count) {
        for (int32_t update = 0; update < count; ++update) {
            hire.Update();
            board.UpdateCommandPanels();
        }
    };
    updates(45);
    EXPECT_EQ(label.alpha, 0.0f);
    updates(15);
    EXPECT_GT(label.alpha, 0.0f);

    board.ShowCommandShortage(&Camp(), &hire);
    updates(60);
    EXPECT_EQ(label.alpha, 0.0f);
    EXPECT_EQ(board.shortagePanels.size(), 1u);
}

TEST_F(BuildingPanel, ADisabledCommandOrUpgradeButtonUnderTheMouseOpensItsShortage) {
    CGameBoard& board = Board();
    board.SelectBuilding(&Camp(), true);
    CMyButton& hire = *board.buyWorkerButton;
    PointAt(hire);
    EXPECT_FALSE(board.HandleDisabledCommandClick());
    board.gold = 0;
    board.UpdateBuildingPanel(false);
    PointAway();
    EXPECT_FALSE(board.HandleDisabledCommandClick());
    PointAt(hire);
    EXPECT_TRUE(board.HandleDisabledCommandClick());
    EXPECT_EQ(board.shortagePanels.size(), 1u);

    CMyButton& upgrade = *board.upgradeButtons.at(&Farm());
    board.PlaceUpgradeButtons();
    board.RefreshUpgradeButtons();
    ASSERT_TRUE(upgrade.IsVisible());
    ASSERT_TRUE(upgrade.IsDisabled());
    PointAt(upgrade);
    EXPECT_TRUE(board.HandleDisabledUpgradeClick());
    EXPECT_TRUE(Farm().shortageShown);
    EXPECT_EQ(Farm().missingTexts[0], u"20");
}

}  // namespace
