/*
 * Plays purchases through the town board: a press on a store button opens the confirmation, a yes
 * starts its closing fade, and the end of that fade spends the stars, sets the item's flag, shows
 * its building and plays the sound. The board remembers which item is being asked about and holds
 * its preview until it finds the dialog gone. Some tests call Purchase or OnStoreButton directly
 * to reach refusals without the mouse. Time is counted in updates, so the tests step with Frame
 * and check the state on both sides of a change.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "TownStoreFixture.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameDialog.h"
#include "game/town/CTownBuilding.h"

// Buying in the town's store: the press on an item, its confirmation, the purchase and what the
// store shows after it, and the store tutorial.
namespace {

using Lark::CTownBoard;

// Null unless the item has exactly one building, so the callers' null check also catches a town
// that set up none or several.
CTownBuilding* FountainOf(const Lark::CTownStoreItem& item) {
    return item.buildings.size() == 1 ? item.buildings.front() : nullptr;
}

TEST_F(TownStoreTest, YesBuysTheItemOnlyOnceTheClosingFadeHasRun) {
    CTownBoard& town = OpenStore(10, {});
    CTownBuilding* const fountain = FountainOf(Item(0));
    ASSERT_NE(fountain, nullptr);
    EXPECT_TRUE(fountain->IsHidden());
    ShowPanel();
    ClickItem(0);
    ASSERT_NE(Confirmation(), nullptr);
    EXPECT_EQ(Confirmation()->GetItemName(), kStoreItem);
    EXPECT_EQ(town.GetItemUnderConfirmation(), 0);
    Answer(true);
    ASSERT_TRUE(Confirmation()->IsClosing());
    Lark::CUserProfile& user = *app.GetActiveUser();
    // Runs 39 of the 40 closing updates with nothing charged yet; the single Frame after the loop
    // is the fortieth, which completes the sale.
    for (int32_t update = 1; update < kFadeUpdates; ++update) {
        Frame();
        ASSERT_EQ(user.GetStars(), 10) << update;
        ASSERT_FALSE(Item(0).purchased) << update;
    }
    Frame();
    EXPECT_EQ(Confirmation(), nullptr);
    EXPECT_EQ(user.GetStars(), 10 - kStoreItemCost);
    EXPECT_EQ(user.GetFlag("fontane_purchased"), "yes");
    EXPECT_TRUE(Item(0).purchased);
    EXPECT_FALSE(fountain->IsHidden());
    EXPECT_EQ(BuySounds(), 1u);
    // Bought, the building stays whatever the mouse does.
    app.GetWidgetManager()->MouseMove(100, 100);
    // A preview fades out in about 50 updates, so 200 would be ample for the building to vanish if
    // it were still treated as one.
    Frame(200);
    EXPECT_FALSE(fountain->IsHidden());
    EXPECT_EQ(fountain->GetScene()->GetSceneAlpha(), 1.0f);
    EXPECT_TRUE(UnexpectedMissing().empty()) << testing::PrintToString(UnexpectedMissing());
}

TEST_F(TownStoreTest, NoKeepsThePreviewOnlyUntilTheDialogIsGone) {
    CTownBoard& town = OpenStore(10, {});
    CTownBuilding* const fountain = FountainOf(Item(0));
    ASSERT_NE(fountain, nullptr);
    ShowPanel();
    ClickItem(0);
    ASSERT_NE(Confirmation(), nullptr);
    // The mouse leaves the item: the confirmation alone keeps its preview.
    app.GetWidgetManager()->MouseMove(100, 100);
    Answer(false);
    // One update short of the whole fade: the dialog is still there, and so is the full preview.
    Frame(kFadeUpdates - 1);
    ASSERT_NE(Confirmation(), nullptr);
    EXPECT_EQ(town.GetItemUnderConfirmation(), 0);
    EXPECT_EQ(Item(0).previewAlpha, 1.0f);
    EXPECT_FALSE(fountain->IsHidden());
    Frame();
    EXPECT_EQ(Confirmation(), nullptr);
    // The dialog went in the update before; it takes this further one for the board to drop the
    // item and begin fading the preview.
    Frame();
    EXPECT_EQ(town.GetItemUnderConfirmation(), -1);
    EXPECT_LT(Item(0).previewAlpha, 1.0f);
    // The preview falls by 0.02 an update, so 50 updates bring it from 1 to 0. One step is already
    // done, which leaves a spare for rounding.
    Frame(50);
    EXPECT_EQ(Item(0).previewAlpha, 0.0f);
    EXPECT_TRUE(fountain->IsHidden());
    EXPECT_EQ(app.GetActiveUser()->GetStars(), 10);
    EXPECT_FALSE(Item(0).purchased);
    EXPECT_EQ(BuySounds(), 0u);
}

TEST_F(TownStoreTest, APointedItemPreviewsItsBuildingsAndPulsesThemEveryTwoAndAHalfSeconds) {
    OpenStore(10, {});
    CTownBuilding* const fountain = FountainOf(Item(0));
    ASSERT_NE(fountain, nullptr);
    ShowPanel();
    const Lark::Rect place = Item(0).button->GetRect();
    app.GetWidgetManager()->MouseMove(place.x + 10, place.y + 10);
    Frame();
    ASSERT_TRUE(Item(0).button->IsOver());
    EXPECT_FALSE(fountain->IsHidden());
    EXPECT_FLOAT_EQ(fountain->GetScene()->GetSceneAlpha(), 0.02f);
    // Whole after about 50 updates; the pulse starts in the update after that.
    int32_t rising = 1;
    // The count starts at 1 because the Frame that gave 0.02 was the first step. At 0.02 an update
    // the preview is whole after 50, and the limit of 100 keeps a stuck preview from looping
    // forever.
    while (rising < 100 && Item(0).previewAlpha < 1) {
        Frame();
        ++rising;
    }
    EXPECT_NEAR(rising, 50, 1);
    EXPECT_FALSE(fountain->GetPulse().IsActive());
    Frame();
    EXPECT_TRUE(fountain->GetPulse().IsActive());
    // The timer starts below zero and counts up; the next pulse is due once it is no longer
    // negative.
    EXPECT_FLOAT_EQ(Item(0).pulseTimer, -2.5f);
    // The next pulse comes about 2.5 s later, while the item is still pointed at.
    int32_t pause = 0;
    while (pause < 1000 && Item(0).pulseTimer < 0) {
        Frame();
        ++pause;
    }
    // 2.5 s at 0.01 s an update is 250 updates. Adding up floats may shift that by one or so,
    // hence the tolerance.
    EXPECT_NEAR(pause, 251, 2);
    Frame();
    EXPECT_FLOAT_EQ(Item(0).pulseTimer, -2.5f);
    // Left alone, the preview fades out and the buildings hide.
    app.GetWidgetManager()->MouseMove(100, 100);
    Frame(51);
    EXPECT_EQ(Item(0).previewAlpha, 0.0f);
    EXPECT_EQ(Item(0).pulseTimer, 0.0f);
    EXPECT_TRUE(fountain->IsHidden());
}

TEST_F(TownStoreTest, AnItemCostingAllTheStarsIsAffordableAndLeavesTheOthersDisabled) {
    Items({{"well", 5}, {"garden", 3}, {"statue", 7}});
    // With 5 stars the costs 5 and 3 are within reach and 7 is not, so equality counts as
    // affordable. Once the well is bought 0 stars are left, and the garden at 3 turns disabled as
    // well.
    CTownBoard& town = OpenStore(5, {});
    EXPECT_EQ(ButtonPicture(0), "well");
    EXPECT_EQ(ButtonPicture(1), "garden");
    EXPECT_EQ(ButtonPicture(2), "statue_disabled");
    ShowPanel();
    ClickItem(0);
    Answer(true);
    Frame(kFadeUpdates);
    EXPECT_EQ(app.GetActiveUser()->GetStars(), 0);
    EXPECT_TRUE(Item(0).purchased);
    EXPECT_EQ(ButtonPicture(0), "well");
    EXPECT_FALSE(Item(0).button->IsMouseVisible());
    EXPECT_EQ(ButtonPicture(1), "garden_disabled");
    EXPECT_EQ(ButtonPicture(2), "statue_disabled");
    Frame();
    EXPECT_EQ(town.GetItemUnderConfirmation(), -1);
    // A disabled item still hears the mouse, but its press opens nothing.
    EXPECT_TRUE(Item(1).button->IsMouseVisible());
    // True says that the button belongs to the store, not that a purchase was begun; the checks
    // below show that nothing opened.
    EXPECT_TRUE(town.OnStoreButton(Item(1).button->GetId()));
    EXPECT_EQ(Confirmation(), nullptr);
    EXPECT_EQ(town.GetItemUnderConfirmation(), -1);
}

TEST_F(TownStoreTest, AnItemIsSoldOnceWhateverAsksForItAgain) {
    CTownBoard& town = OpenStore(10, {});
    town.Purchase(kStoreItem);
    // The second call must find the item already bought, or the cost would be taken from the stars
    // twice.
    town.Purchase(kStoreItem);
    EXPECT_EQ(app.GetActiveUser()->GetStars(), 10 - kStoreItemCost);
    EXPECT_EQ(BuySounds(), 1u);
    // A press on the bought item is the store's, and does nothing.
    EXPECT_TRUE(town.OnStoreButton(CTownBoard::kFirstStoreButtonId));
    EXPECT_EQ(Confirmation(), nullptr);
    // A confirmation that ends after the item was bought elsewhere charges nothing either.
    app.ShowPurchaseConfirmationDialog(kStoreItem);
    // The dialog is opened through the app rather than by a press, as the store no longer opens
    // one for a bought item. Its yes still runs the whole closing path, and the refusal comes at
    // the end of it.
    Answer(true);
    Frame(kFadeUpdates);
    EXPECT_EQ(Confirmation(), nullptr);
    EXPECT_EQ(app.GetActiveUser()->GetStars(), 10 - kStoreItemCost);
    EXPECT_EQ(BuySounds(), 1u);
}

TEST_F(TownStoreTest, APurchaseDearerThanTheStarsLeftIsRefused) {
    CTownBoard& town = OpenStore(10, {});
    ShowPanel();
    ClickItem(0);
    ASSERT_NE(Confirmation(), nullptr);
    // The stars go elsewhere while the question is open.
    app.GetActiveUser()->SpendStars(8);
    // The item was affordable when pressed, but 10 - 8 leaves 2 stars. The cost is therefore
    // weighed again when the fade ends, and the refusal leaves stars, flag and sound untouched.
    Answer(true);
    Frame(kFadeUpdates);
    EXPECT_EQ(Confirmation(), nullptr);
    EXPECT_EQ(app.GetActiveUser()->GetStars(), 2);
    EXPECT_FALSE(Item(0).purchased);
    EXPECT_NE(app.GetActiveUser()->GetFlag("fontane_purchased"), "yes");
    EXPECT_EQ(BuySounds(), 0u);
    EXPECT_FALSE(town.GetStoreItems().empty());
}

TEST_F(TownStoreTest, AnUnknownItemBuysNothing) {
    CTownBoard& town = OpenStore(10, {});
    town.Purchase("castle");
    town.Purchase("");
    EXPECT_EQ(app.GetActiveUser()->GetStars(), 10);
    EXPECT_FALSE(Item(0).purchased);
    EXPECT_EQ(BuySounds(), 0u);
    // The store holds a single item, so the id after the first matches none, and false leaves the
    // press to others.
    EXPECT_FALSE(town.OnStoreButton(CTownBoard::kFirstStoreButtonId + 1));
    EXPECT_FALSE(town.OnStoreButton(CTownBoard::kSkipButton));
}

TEST_F(TownStoreTest, WithoutAPlayerTheStoreShowsButSellsNothing) {
    // OpenStore would make a profile, so the town is opened by hand here.
    Lark::gOpenTownInTownMode = true;
    CTownBoard& town = Open(false);
    ASSERT_TRUE(LoadThrough(500));
    Frame();
    ASSERT_EQ(app.GetActiveUser(), nullptr);
    ASSERT_EQ(town.GetStoreItems().size(), 1u);
    EXPECT_FALSE(Item(0).purchased);
    // With no player there are no stars to compare, and the picture is the plain one rather than
    // the disabled one.
    EXPECT_EQ(ButtonPicture(0), kStoreItem);
    // Unlike a press on a bought item, this one is not even claimed by the store: the answer is
    // false although the id is the first item's.
    EXPECT_FALSE(town.OnStoreButton(CTownBoard::kFirstStoreButtonId));
    EXPECT_EQ(Confirmation(), nullptr);
    town.Purchase(kStoreItem);
    EXPECT_FALSE(Item(0).purchased);
    EXPECT_EQ(BuySounds(), 0u);
}

TEST_F(TownStoreTest, TheStoreTutorialMarksItselfSeenAsItStartsAndAPurchasePressClosesIt) {
    MakeProfile(3, {{kStarsFlag, "3"}});
    missing.emplace();
    Lark::gOpenTownInTownMode = true;
    // Opened by hand instead of through OpenStore, which would load the town at once: the tutorial
    // is pending only until the first update after loading, and the checks below need that span.
    CTownBoard& town = Open(false);
    EXPECT_TRUE(town.IsStoreTutorialPending());
    EXPECT_FALSE(town.IsDialogFree());
    EXPECT_NE(app.GetActiveUser()->GetFlag("was_buy_town_building_tutorial"), "yes");
    ASSERT_TRUE(LoadThrough(500));
    Frame();
    ASSERT_NE(town.GetRunningDialog(), nullptr);
    EXPECT_EQ(town.GetRunningDialog()->GetFilePath(), CTownBoard::kStoreTutorialPath);
    EXPECT_FALSE(town.IsStoreTutorialPending());
    // The flag is set at the start, so a player who closes the tutorial early, as the press below
    // does, still counts as having seen it.
    EXPECT_EQ(app.GetActiveUser()->GetFlag("was_buy_town_building_tutorial"), "yes");

    // Its phrase asks for the panel: it comes in without the mouse.
    for (int32_t update = 0; update < 200 && !town.IsDialogAskingForStore(); ++update) {
        Frame();
    }
    ASSERT_TRUE(town.IsDialogAskingForStore());
    // Covers the 31 updates the panel needs to slide in from hidden.
    Frame(40);
    EXPECT_EQ(town.GetStorePanelOffset(), 0);

    ClickItem(0);
    ASSERT_NE(Confirmation(), nullptr);
    ASSERT_NE(town.GetRunningDialog(), nullptr);
    // The closed tutorial is still the running dialog right after the press, so the test asks
    // whether it is closed instead of expecting null.
    EXPECT_TRUE(town.GetRunningDialog()->IsClosed());
    EXPECT_TRUE(UnexpectedMissing().empty()) << testing::PrintToString(UnexpectedMissing());
}

}  // namespace
