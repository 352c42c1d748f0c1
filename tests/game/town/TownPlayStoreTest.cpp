#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/CPurchaseConfirmationDialog.h"
#include "game/level/CGameDialog.h"
#include "game/scenes/CBaseBoard.h"
#include "game/town/CTownBoard.h"
#include "game/town/CTownBuilding.h"
#include "game/town/CTownStoreItem.h"
#include "game/town/TownPlayFixture.h"

// The demo town's store as a player with three stars and nothing bought meets it: the store
// tutorial in town mode, the fountain pressed in the store panel and confirmed.
namespace {

using Lark::CTownBoard;

constexpr const char* kFountain = "fontane";
// The confirmation dialog fades in and out over 0.4 s.
constexpr int32_t kDialogFadeUpdates = 40;

const Lark::CTownStoreItem* Fountain(const CTownBoard& town) {
    for (const Lark::CTownStoreItem& item : town.GetStoreItems()) {
        if (item.name == kFountain) {
            return &item;
        }
    }
    return nullptr;
}

bool Standing(const CTownBuilding& building) {
    return !building.IsHidden() && building.GetScene() != nullptr && building.GetScene()->GetSceneAlpha() == 1;
}

TEST_F(TownPlay, WithThreeStarsAndNoPurchaseTheStoreTutorialRunsInTownModeAndTheFountainIsBoughtByPresses) {
    Lark::CUserProfile& user = Player(2);
    user.SetFlag("stars_count", "3");
    OpenTown();
    ASSERT_TRUE(StepUntilShown());
    CTownBoard& town = *Town();

    // The main menu keeps the tutorial waiting.
    EXPECT_TRUE(town.IsStoreTutorialPending());
    Steps(100);
    EXPECT_EQ(town.GetRunningDialog(), nullptr);
    EXPECT_NE(user.GetFlag("was_buy_town_building_tutorial"), "yes");
    const Lark::CTownStoreItem* const fountain = Fountain(town);
    ASSERT_NE(fountain, nullptr);
    ASSERT_FALSE(fountain->buildings.empty());
    for (const CTownBuilding* const building : fountain->buildings) {
        EXPECT_TRUE(building->IsHidden()) << "a store item's buildings wait for their purchase";
    }

    // Town mode starts it, and it brings the store panel out.
    ASSERT_TRUE(EnterTownMode());
    ASSERT_NE(town.GetRunningDialog(), nullptr);
    EXPECT_EQ(town.GetRunningDialog()->GetFilePath(), CTownBoard::kStoreTutorialPath);
    EXPECT_FALSE(town.IsStoreTutorialPending());
    EXPECT_EQ(user.GetFlag("was_buy_town_building_tutorial"), "yes");
    ASSERT_TRUE(StepUntil([&] { return town.GetStorePanelOffset() == 0; }, 200));
    Steps(20);
    EXPECT_EQ(town.GetStorePanelOffset(), 0) << "the tutorial keeps the panel out";

    // The fountain's button in the panel: its press closes the tutorial and asks for confirmation.
    ASSERT_NE(fountain->button, nullptr);
    EXPECT_EQ(fountain->button->GetX(), 910);
    EXPECT_EQ(fountain->button->GetY(), 72);
    ClickButton(*fountain->button);
    auto* const confirmation = dynamic_cast<Lark::CPurchaseConfirmationDialog*>(
            app.GetWidgetManager()->GetDialog(Lark::CGameApp::PurchaseConfirmation));
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->GetItemName(), kFountain);
    EXPECT_TRUE(town.GetRunningDialog() == nullptr || town.GetRunningDialog()->IsClosed());
    EXPECT_EQ(user.GetStars(), 3) << "nothing is spent before the answer";

    // Yes, once the dialog has faded in.
    Steps(kDialogFadeUpdates + 5);
    ClickButton(*confirmation->GetYesButton());
    EXPECT_TRUE(StepUntil(
            [&] { return app.GetWidgetManager()->GetDialog(Lark::CGameApp::PurchaseConfirmation) == nullptr; },
            kDialogFadeUpdates + 10));
    EXPECT_EQ(user.GetStars(), 0);
    EXPECT_EQ(user.GetFlag("fontane_purchased"), "yes");
    EXPECT_TRUE(fountain->purchased);
    EXPECT_EQ(SoundsPlayed("sounds/buy_staff"), 1u);
    EXPECT_TRUE(StepUntil([&] { return town.GetRunningDialog() == nullptr; }, 200));
    Steps(60);
    for (const CTownBuilding* const building : fountain->buildings) {
        EXPECT_TRUE(Standing(*building));
    }

    // The fountain stands on the next visit, and the tutorial is not offered again.
    OpenTown(true);
    ASSERT_TRUE(StepUntilShown());
    EXPECT_FALSE(Town()->IsStoreTutorialPending());
    const Lark::CTownStoreItem* const bought = Fountain(*Town());
    ASSERT_NE(bought, nullptr);
    Frames(10);
    EXPECT_TRUE(bought->purchased);
    for (const CTownBuilding* const building : bought->buildings) {
        EXPECT_TRUE(Standing(*building));
    }
    ExpectNothingMissing();
}

}  // namespace
