#include <cstdint>

#include <gtest/gtest.h>

#include "framework/ui/graphics/LarkImage.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/widgets/CMyButton.h"
#include "game/scenes/CSplashScreen.h"
#include "game/town/CTownBoard.h"
#include "game/town/TownPlayFixture.h"
#include "support/RecordingGraphic.h"

// The first town after the start of the game for a player who has played before: the splash
// pictures over the town's loading screen, then the main menu.
namespace {

using Lark::CTownBoard;

// Updates of a splash's fade in or out, and of its hold.
constexpr int32_t kSplashFadeUpdates = 50;
constexpr int32_t kSplashHoldUpdates = 350;

// Whether the picture was drawn since the last call.
bool Drawn(Lark::LarkImage* image) {
    if (image == nullptr || image->GetGraphic() == nullptr) {
        return false;
    }
    auto& recording = static_cast<RecordingGraphic&>(*image->GetGraphic());
    bool drawn = false;
    for (const RecordedCall& call : recording.calls.calls()) {
        drawn = drawn || call.name == "drawToQuad";
    }
    recording.calls.clear();
    return drawn;
}

TEST_F(TownPlay, AReturningPlayersFirstTownShowsTheSplashesOverItsLoadingScreenThenTheMainMenuWithTheName) {
    Player(3, {{"was_buy_town_building_tutorial", "yes"}});
    // The game has just started.
    Lark::gSplashesPending = true;
    StartGame();
    CTownBoard* const town = Town();
    ASSERT_NE(town, nullptr) << "a player who has played before starts in the town";
    ASSERT_EQ(town->GetSplashCount(), 2) << "the demo ships two splash pictures";
    EXPECT_FALSE(Lark::gSplashesPending);
    Lark::LarkImage* const first = app.GetImage("splashes/splash_1", false).image;
    Lark::LarkImage* const second = app.GetImage("splashes/splash_2", false).image;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    // The first picture fades in over the loading town.
    Steps(kSplashFadeUpdates);
    EXPECT_TRUE(town->IsLoading());
    EXPECT_EQ(town->GetSplashIndex(), 0);
    EXPECT_EQ(town->GetSplashCoverAlpha(), 0);
    Drawn(first);
    Drawn(second);
    Frame();
    EXPECT_TRUE(Drawn(first));
    EXPECT_FALSE(Drawn(second));

    // A click ends its hold: it fades out at once, and the second comes.
    Steps(20);
    Click(512, 384);
    EXPECT_TRUE(StepUntil([&] { return town->GetSplashIndex() == 1; }, kSplashFadeUpdates + 2));
    EXPECT_TRUE(town->IsLoading()) << "the town waits behind its splashes";
    Steps(kSplashFadeUpdates);
    Drawn(first);
    Drawn(second);
    Frame();
    EXPECT_TRUE(Drawn(second));
    EXPECT_FALSE(Drawn(first));

    // Left alone, the second holds its time and fades out; then the town shows.
    EXPECT_FALSE(StepUntil([&] { return town->GetSplashIndex() == 2; }, kSplashHoldUpdates - 10));
    EXPECT_TRUE(PlayUntil([&] { return town->GetSplashIndex() == 2; }, kSplashFadeUpdates + 20));
    ASSERT_TRUE(StepUntilShown());
    ASSERT_EQ(Town(), town);
    Drawn(first);
    Drawn(second);
    Frames(10);
    EXPECT_FALSE(Drawn(first));
    EXPECT_FALSE(Drawn(second));

    // The main menu: its buttons shown and hearing the mouse, the player's name under the
    // profiles button.
    EXPECT_FALSE(town->IsTownMode());
    EXPECT_EQ(town->GetHudFade(), 0);
    for (const int32_t id :
         {CTownBoard::kProfilesButton, CTownBoard::kPlayButton, CTownBoard::kMenuButton, CTownBoard::kQuitButton}) {
        EXPECT_TRUE(town->GetButton(id)->IsMouseVisible()) << id;
        EXPECT_EQ(town->GetButton(id)->GetAlphaFactor(), 1) << id;
    }
    for (const int32_t id : {CTownBoard::kSelectLevelButton, CTownBoard::kBackButton}) {
        EXPECT_FALSE(town->GetButton(id)->IsMouseVisible()) << id;
    }
    EXPECT_EQ(app.GetProfileManager()->GetActiveUserName(), u"Ann");
    EXPECT_EQ(RequestedBoard(), "");
    ExpectNothingMissing();
}

}  // namespace
