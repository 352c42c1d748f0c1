#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "game/app/widgets/CMyButton.h"
#include "game/scenes/CScreenFader.h"
#include "game/town/CCredistBoard.h"
#include "game/town/CTownBoard.h"
#include "game/town/TownPlayFixture.h"

namespace {

using CreditsPlay = TownPlay;

Lark::CCredistBoard* Credits(Lark::CGameApp& app) {
    return dynamic_cast<Lark::CCredistBoard*>(app.GetBoard());
}

// The demo's credits as the end of the game reaches them, and left by the back button for a town
// that was not shown before: it starts at once, without its loading screen, and still finds every
// resource it asks for.
TEST_F(CreditsPlay, TheDemosCreditsRunTheirLinesAndBackReturnsToTheTownWithoutItsLoadingScreen) {
    Player(3, {{"was_buy_town_building_tutorial", "yes"}});
    app.LoadBoard("data/credits/credits.xml");
    app.DeleteQueuedWidgets();
    Lark::CCredistBoard* const credits = Credits(app);
    ASSERT_NE(credits, nullptr);
    ASSERT_TRUE(PlayUntil([] { return Lark::CScreenFader::Get().IsIdle(); }, 400));
    EXPECT_EQ(credits->GetLines().size(), 10u) << "texts 1100 to 1109";
    EXPECT_NE(credits->FindObjectByName("logo"), nullptr);
    // Five seconds more: over 200 pixels of lines risen into the screen, the first line still on it.
    Frames(500);
    EXPECT_GE(credits->GetShownLines().size(), 10u);
    EXPECT_EQ(credits->GetShownLines().front().entry, 0u);

    const Lark::CMyButton* const back = credits->GetBackButton();
    ASSERT_NE(back, nullptr);
    ClickButton(*back);
    EXPECT_EQ(RequestedBoard(), Lark::CTownBoard::kTownBoardPath);
    EXPECT_EQ(SoundsPlayed("sounds/button_click"), 1u);
    ASSERT_TRUE(PlayUntil([&] { return Town() != nullptr; }, 400));
    // Built without preloading: no loading screen from its first frame on.
    EXPECT_FALSE(Town()->IsLoading());
    EXPECT_FALSE(Lark::gSkipTownPreload) << "taken by the town";
    Frame();
    EXPECT_FALSE(Town()->IsLoading());
    ASSERT_TRUE(PlayUntilShown(400));
    ExpectNothingMissing();
}

}  // namespace
