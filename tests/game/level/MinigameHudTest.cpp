#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/CGameApp.h"
#include "game/level/CGameBoard.h"
#include "game/level/LevelHudFixture.h"
#include "game/persons/CMinigamePerson.h"

// The customers of the demo's mini-game level as the player sees them: standing among the level's
// figures, and a wish panel sliding in at the left edge with the wished item's icon.
namespace {

using Quads = std::vector<LevelHud::Quad>;

class MinigameHud : public LevelHud {
protected:
    CMinigamePerson* WishingCustomer() const {
        for (const std::unique_ptr<CMinigamePerson>& customer : board->minigamePersons) {
            if (!customer->wish.empty()) {
                return customer.get();
            }
        }
        return nullptr;
    }
};

TEST_F(MinigameHud, AWishPanelShowsAtTheLeftEdgeWithTheIconInItsMiddleOnceItHasSlidIn) {
    ASSERT_TRUE(Open(0));
    const Lark::CImageInfo panel = app.GetImage("images/hud/minigame_progress", false);
    ASSERT_NE(panel.image, nullptr);
    // Before any wish, no panel.
    board->DrawHud(&g);
    EXPECT_TRUE(Drawn(panel).empty());

    CMinigamePerson* customer = nullptr;
    for (int32_t pass = 0; pass < 300 && (customer == nullptr || customer->GetPanelX() != 0); ++pass) {
        Frame();
        customer = WishingCustomer();
    }
    ASSERT_NE(customer, nullptr);
    ASSERT_EQ(customer->GetPanelX(), 0);
    ForgetDrawn();
    board->DrawHud(&g);
    EXPECT_EQ(Corners(Drawn(panel)), (std::vector<std::pair<float, float>>{{0, 525}}));
    const Lark::CImageInfo icon = app.GetImage("images/minigame_icons/" + customer->wish, false);
    const Quads icons = Drawn(icon);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ((icons[0].left + icons[0].right) / 2, 150);
    EXPECT_EQ((icons[0].top + icons[0].bottom) / 2, 585);
    // The face on the panel.
    // data/game_dialogs/minigame_<who>.xml shows images/minigame/<who>_face.
    const std::string face = customer->GetPanelScene()->GetPath();
    const size_t who = std::string("data/game_dialogs/minigame_").size();
    const Lark::CImageInfo faceImage =
            app.GetImage("images/minigame/" + face.substr(who, face.size() - who - 4) + "_face", false);
    EXPECT_EQ(Drawn(faceImage).size(), 1u) << face;
}

TEST_F(MinigameHud, CustomersStandAmongTheLevelsFigures) {
    ASSERT_TRUE(Open(0));
    const Lark::CImageInfo man = app.GetImage("images/town_persons/man_1/stay/stay_0000", false);
    ASSERT_NE(man.image, nullptr);
    ForgetDrawn();
    board->DrawWorld(&g);
    // The man stands at (110, 360) on his feet, drawn 12 pixels higher as persons are.
    const Quads drawn = Drawn(man.image);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ((drawn[0].left + drawn[0].right) / 2, 110);
    EXPECT_EQ((drawn[0].top + drawn[0].bottom) / 2, 360 - 12);
}

}  // namespace
