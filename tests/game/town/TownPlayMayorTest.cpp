#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "game/app/profile/CUserProfile.h"
#include "game/level/CGameDialog.h"
#include "game/persons/CTownPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "game/town/CTownBoard.h"
#include "game/town/TownPlayFixture.h"

// The demo town's mayor as the player meets him in town mode: his word before level 1, which
// sends the player to it, and his word at the end of the game.
namespace {

using Lark::CTownBoard;

constexpr const char* kLevelOneDialog = "data/game_dialogs/mayor_level_1.xml";
constexpr const char* kEndGameDialog = "data/game_dialogs/dialog_end_game.xml";

class TownMayor : public TownPlay {
protected:
    // The mayor, waiting with his attention icon shown in town mode.
    CTownPerson* MayorWaiting() {
        CTownPerson* const mayor = Person("mayor");
        if (mayor == nullptr) {
            return nullptr;
        }
        EXPECT_FALSE(mayor->IsDialogStarted());
        const Lark::CDrawableObject* const icon = mayor->GetAttentionIcon();
        EXPECT_NE(icon, nullptr);
        if (icon != nullptr) {
            EXPECT_TRUE(PlayUntil([&] { return icon->IsVisible() && icon->GetAlpha() == 255; }, 300));
        }
        return mayor;
    }

    // A press on the figure, where it stands.
    void ClickOnPerson(const CTownPerson& person) {
        Click(static_cast<int32_t>(person.x), static_cast<int32_t>(person.y) - 20);
    }
};

TEST_F(TownMayor, TheMayorsLevelOneDialogEndsInTownModeAndAsksForLevelOne) {
    Player(1, {{"was_buy_town_building_tutorial", "yes"}});
    OpenTown();
    ASSERT_TRUE(PlayUntilShown());
    CTownPerson* const mayor = Person("mayor");
    ASSERT_NE(mayor, nullptr);
    EXPECT_EQ(mayor->GetDialogPath(), kLevelOneDialog);

    // In the main menu a press on him does nothing.
    ClickOnPerson(*mayor);
    Frames(5);
    EXPECT_EQ(Town()->GetRunningDialog(), nullptr);

    ASSERT_TRUE(EnterTownMode());
    ASSERT_EQ(MayorWaiting(), mayor);
    ClickOnPerson(*mayor);
    ASSERT_NE(Town()->GetRunningDialog(), nullptr);
    EXPECT_EQ(Town()->GetRunningDialog()->GetFilePath(), kLevelOneDialog);
    EXPECT_TRUE(mayor->IsDialogStarted());
    EXPECT_EQ(RequestedBoard(), "") << "the level waits for the end of his words";

    ASSERT_TRUE(ClickThroughDialog());
    EXPECT_TRUE(Town()->IsTownMode());
    EXPECT_EQ(RequestedBoard(), "data/levels/level_1.xml");
    ExpectNothingMissing();
}

TEST_F(TownMayor, AfterLevelThirtyNineTheMayorOffersTheEndOfTheGameOnceAndTheNextLevelIsTheLevelSelectScreen) {
    Lark::CUserProfile& user = Player(40, {{"was_buy_town_building_tutorial", "yes"}});
    OpenTown(true);
    ASSERT_TRUE(PlayUntilShown());
    CTownBoard& town = *Town();
    EXPECT_TRUE(town.IsTownMode()) << "back from a level through the town button";
    CTownPerson* const mayor = MayorWaiting();
    ASSERT_NE(mayor, nullptr);
    EXPECT_EQ(mayor->GetDialogPath(), kEndGameDialog);

    ClickOnPerson(*mayor);
    ASSERT_NE(town.GetRunningDialog(), nullptr);
    EXPECT_EQ(town.GetRunningDialog()->GetFilePath(), kEndGameDialog);
    EXPECT_EQ(user.GetFlag("was_game_end_dialog"), "yes");
    EXPECT_EQ(mayor->GetDialogPath(), "") << "offered once a visit";

    ASSERT_TRUE(ClickThroughDialog());
    EXPECT_EQ(RequestedBoard(), "") << "the end of the game starts no level";
    Frames(200);
    ClickOnPerson(*mayor);
    EXPECT_EQ(town.GetRunningDialog(), nullptr) << "said once";

    // No level follows level 39: the player chooses one instead.
    town.GoToNextLevel();
    EXPECT_EQ(RequestedBoard(), "data/select_level/select_level.xml");
    ExpectNothingMissing();
}

}  // namespace
