#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TownStoreFixture.h"
#include "framework/core/LarkFormat.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"

// The town's HUD as the store draws it: the bar, the panel with its top, and the marks of bought
// items, each where the player sees it and as faded as the HUD.
namespace {

using Lark::CTownBoard;

struct DrawnPicture {
    Lark::LarkImage* image;
    Lark::Rect dest;
    int32_t alpha;
    bool tinted;
};

// A drawing context that keeps the pictures drawn whole or in part.
class PictureLog : public Lark::Graphics {
public:
    PictureLog() : Graphics(nullptr) {}

    void DrawImageRect(Lark::LarkImage* image, const Lark::Rect& dest, const Lark::Rect& /*src*/) override {
        drawn.push_back({image, dest, GetColor().alpha, GetTintImages()});
    }

    // The places the picture was drawn at.
    std::vector<Lark::Rect> PlacesOf(Lark::LarkImage* image) const {
        std::vector<Lark::Rect> places;
        for (const DrawnPicture& picture : drawn) {
            if (picture.image == image) {
                places.push_back(picture.dest);
            }
        }
        return places;
    }

    std::vector<DrawnPicture> drawn;
};

class TownStoreHudTest : public TownStoreTest {
protected:
    Lark::LarkImage* Picture(const std::string& name) { return app.GetImage(name, false).image; }
};

TEST_F(TownStoreHudTest, TheMainMenuShowsTheBarAlone) {
    MakeProfile(3, {{kStarsFlag, "9"}, {"was_buy_town_building_tutorial", "yes"}});
    CTownBoard& town = Open(false);
    ASSERT_TRUE(LoadThrough(500));
    Frame();
    ASSERT_EQ(town.GetHudFade(), 0.0f);
    PictureLog g;
    town.DrawHud(&g);
    ASSERT_EQ(g.drawn.size(), 1u);
    EXPECT_EQ(g.drawn[0].image, Picture("images/town_hud/back_town"));
    EXPECT_EQ(g.drawn[0].dest, (Lark::Rect{0, 768 - 80, 1024, 80}));
    EXPECT_FALSE(g.drawn[0].tinted);
}

TEST_F(TownStoreHudTest, ThePanelStandsAtTheRightEdgeAndTheBoughtItemsOfThePageCarryTheirMarks) {
    std::vector<std::pair<std::string, int32_t>> items;
    std::vector<std::string> names;
    for (int32_t i = 0; i < 7; ++i) {
        items.emplace_back(Lark::Format("item_%i", i), 1);
        names.push_back(items.back().first);
    }
    Items(items);
    CTownBoard& town = OpenStore(10, names);
    ShowPanel();
    ASSERT_EQ(town.GetHudFade(), 1.0f);
    PictureLog g;
    town.DrawHud(&g);
    EXPECT_EQ(g.PlacesOf(Picture("images/town_hud/back_town")), (std::vector<Lark::Rect>{{0, 688, 1024, 80}}));
    // 130 pixels wide: one pixel past the edge's left.
    EXPECT_EQ(g.PlacesOf(Picture("images/town_hud/store/panel_store")),
              (std::vector<Lark::Rect>{{1024 - 130 + 1, 56, 130, 640}}));
    EXPECT_EQ(g.PlacesOf(Picture("images/town_hud/store/panel_store_up")),
              (std::vector<Lark::Rect>{{1024 - 130 + 1, 0, 130, 40}}));
    // All seven bought: the last page holds items 5 and 6, each with its mark; the first page went
    // beyond the edge and is not drawn.
    EXPECT_EQ(g.PlacesOf(Picture("images/town_hud/store/purchased")),
              (std::vector<Lark::Rect>{{910 + 52, 72 + 36, 30, 30}, {910 + 52, 200 + 36, 30, 30}}));
    for (const DrawnPicture& picture : g.drawn) {
        EXPECT_EQ(picture.alpha, 255);
    }
}

TEST_F(TownStoreHudTest, ThePanelFadesWithTheHudAndSlidesWithItsOffset) {
    CTownBoard& town = OpenStore(10, {});
    // Back to the main menu: the HUD fades by 0.02 an update, the panel slides out.
    town.ButtonPress(CTownBoard::kBackButton);
    Frame(25);
    const float fade = town.GetHudFade();
    ASSERT_GT(fade, 0.0f);
    ASSERT_LT(fade, 1.0f);
    PictureLog g;
    town.DrawHud(&g);
    const std::vector<Lark::Rect> panel = g.PlacesOf(Picture("images/town_hud/store/panel_store"));
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_EQ(panel[0].x, static_cast<int32_t>(town.GetStorePanelOffset()) + 1024 - 130 + 1);
    for (const DrawnPicture& picture : g.drawn) {
        if (picture.image == Picture("images/town_hud/store/panel_store")) {
            EXPECT_TRUE(picture.tinted);
            EXPECT_EQ(picture.alpha, static_cast<int32_t>(fade * 255));
        }
    }
}

}  // namespace
