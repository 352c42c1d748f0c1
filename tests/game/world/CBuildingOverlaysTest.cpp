#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/app/rules/GameRules.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/BuildingFixture.h"
#include "game/world/CBuilding.h"
#include "game/world/CPulse.h"
#include "support/RecordingGraphic.h"

// What a building shows above the level besides its layout, and how the mouse finds it: the
// tutorial arrow, the attention icon and the hit test.
namespace {

using Lark::gBuildingSettings;

// The building stands at (300, 400) on a 128 x 128 scene object; its layout is one 128 x 128
// picture, so it covers (236, 336) to (364, 464) on the screen. Its attention icon, 16 x 16, is
// centred 12 left of and 80 above the building.
constexpr float kX = 300;
constexpr float kY = 400;
constexpr const char* kClickDialog = "dialog_by_click data/d1.xml";

// A picture's draw as the back end received it: where it landed and the alpha and blending it
// was drawn with.
struct Quad {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    int32_t alpha = 255;
    // 1 normal, 0 additive.
    int32_t blend = 1;

    float CentreX() const { return (left + right) / 2; }
    float CentreY() const { return (top + bottom) / 2; }
};

class CBuildingOverlays : public BuildingTest {
protected:
    CBuildingOverlays() {
        Image("images/dialogs/arrow_tutorial.png", 20, 30);
        Image("images/town_hud/attention_icon.png", 16, 16);
        Animation("data/animations/tutorial_arrow.anm", 1);
        Layout("farm", "stay", Object("images/test/place", 64, 64));
        Layout("farm", "building_place", Object("images/test/place", 64, 64));
    }

    // The draws of the object's picture since the last call, forgotten once read.
    static std::vector<Quad> Drawn(const Lark::CDrawableObject* object) {
        std::vector<Quad> quads;
        if (object == nullptr) {
            return quads;
        }
        Lark::LarkImage* const image = object->GetCurrentImage().image;
        if (image == nullptr || image->GetGraphic() == nullptr) {
            return quads;
        }
        auto& recording = static_cast<RecordingGraphic&>(*image->GetGraphic());
        int32_t alpha = 255;
        int32_t blend = 1;
        for (const RecordedCall& call : recording.calls.calls()) {
            if (call.name == "setBlendMode") {
                blend = static_cast<int32_t>(call.number(0));
            } else if (call.name == "setTint") {
                alpha = static_cast<int32_t>(std::lround(call.number(3) * 255));
            } else if (call.name == "drawToQuad") {
                quads.push_back({static_cast<float>(call.number(8)), static_cast<float>(call.number(9)),
                                 static_cast<float>(call.number(12)), static_cast<float>(call.number(13)), alpha,
                                 blend});
            }
        }
        recording.calls.clear();
        return quads;
    }

    static void Updates(CBuilding& building, int32_t count) {
        for (int32_t update = 0; update < count; ++update) {
            building.Update();
        }
    }

    Lark::Graphics g{nullptr};
};

TEST_F(CBuildingOverlays, TheHitTestTakesTheVisibleAttentionIconOrTheLayoutUnlessTheBuildingIsOutOfPlay) {
    struct Case {
        const char* what;
        const char* state;
        bool enabled;
        bool selectableWhenBuilt;
        // Whether the building has an attention icon, and whether it shows.
        bool icon;
        bool iconShown;
        int32_t x;
        int32_t y;
        bool hit;
    };
    // The icon covers (280, 312) to (296, 328), above the layout.
    const std::vector<Case> cases = {
            {"inside the layout", "stay", true, true, false, false, 300, 400, true},
            {"the layout's top-left pixel", "stay", true, true, false, false, 236, 336, true},
            {"just past the layout's right edge", "stay", true, true, false, false, 364, 400, false},
            {"just past the layout's bottom edge", "stay", true, true, false, false, 300, 464, false},
            {"disabled", "stay", false, true, false, false, 300, 400, false},
            {"built, not selectable once built", "stay", true, false, false, false, 300, 400, false},
            {"unbuilt, not selectable once built", "not_build", true, false, false, false, 300, 400, true},
            {"on the shown icon", "stay", true, true, true, true, 288, 320, true},
            {"on the hidden icon", "stay", true, true, true, false, 288, 320, false},
            {"beside the shown icon", "stay", true, true, true, true, 300, 320, false},
            {"in the layout beside the shown icon", "stay", true, true, true, true, 300, 400, true},
            {"on the icon of a disabled building", "stay", false, true, true, true, 288, 320, false},
            {"on the icon, built, not selectable once built", "stay", true, false, true, true, 288, 320, false},
            {"on the icon, unbuilt, not selectable once built", "not_build", true, false, true, true, 288, 320, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gBuildingSettings["farm"].canBeSelectedWhenBuilded = c.selectableWhenBuilt;
        const std::unique_ptr<CBuilding> farm = Build("farm", c.state, kX, kY, c.icon ? kClickDialog : "");
        ASSERT_EQ(farm->attentionIcon != nullptr, c.icon);
        if (c.icon) {
            if (c.iconShown) {
                farm->attentionIcon->Show();
            } else {
                farm->attentionIcon->HideAfter(0);
            }
        }
        farm->SetEnabled(c.enabled);
        EXPECT_EQ(farm->HitTest(c.x, c.y), c.hit);
    }
}

TEST_F(CBuildingOverlays, TheTutorialArrowStandsAboveTheBuildingFadesInAndFadesOut) {
    const std::unique_ptr<CBuilding> farm = Build("farm", "stay", kX, kY);
    EXPECT_EQ(farm->tutorialArrow, nullptr);
    // Fading out an arrow that was never shown makes none.
    farm->HideTutorialArrow();
    EXPECT_EQ(farm->tutorialArrow, nullptr);

    farm->ShowTutorialArrow();
    Lark::CDrawableObject* const arrow = farm->tutorialArrow.get();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->GetImagePath(), "images/dialogs/arrow_tutorial");
    EXPECT_EQ(arrow->GetPosition(), (CFloatPoint{kX, kY - 70}));
    EXPECT_TRUE(arrow->IsVisible());
    EXPECT_EQ(arrow->GetAlpha(), 0);
    // The building's update brings it in by 2 an update.
    Updates(*farm, 10);
    EXPECT_EQ(arrow->GetAlpha(), 20);
    EXPECT_TRUE(arrow->IsFadingIn());

    // It leaves by 3.5 an update and is hidden once gone.
    farm->HideTutorialArrow();
    Updates(*farm, 2);
    EXPECT_EQ(arrow->GetAlpha(), 13);
    Updates(*farm, 4);
    EXPECT_EQ(arrow->GetAlpha(), 0);
    EXPECT_FALSE(arrow->IsVisible());

    // Shown again, the same arrow comes back from nothing.
    farm->ShowTutorialArrow();
    EXPECT_EQ(farm->tutorialArrow.get(), arrow);
    EXPECT_TRUE(arrow->IsVisible());
    Updates(*farm, 1);
    EXPECT_EQ(arrow->GetAlpha(), 2);
    Updates(*farm, 200);
    EXPECT_EQ(arrow->GetAlpha(), 255);

    // A disabled building's arrow stands still.
    farm->HideTutorialArrow();
    farm->SetEnabled(false);
    Updates(*farm, 10);
    EXPECT_EQ(arrow->GetAlpha(), 255);
}

TEST_F(CBuildingOverlays, TheOverlaysAreTheArrowAboveTheBuildingThenTheIconLitByTheGlow) {
    const std::unique_ptr<CBuilding> farm = Build("farm", "stay", kX, kY, kClickDialog);
    Lark::CDrawableObject* const icon = farm->attentionIcon;
    ASSERT_NE(icon, nullptr);
    // Nothing but the icon before any arrow is shown; the icon unlit at no glow.
    farm->hoverAlpha = 0;
    farm->DrawOverlays(&g);
    const std::vector<Quad> unlit = Drawn(icon);
    ASSERT_EQ(unlit.size(), 1u);
    EXPECT_EQ(unlit[0].CentreX(), 288);
    EXPECT_EQ(unlit[0].CentreY(), 320);

    farm->ShowTutorialArrow();
    Updates(*farm, 50);
    farm->hoverAlpha = 0.2f;
    farm->pulse->value = 0;
    icon->SetHighlight(10);
    // Both share no picture, so the order is seen through the trace of the back end.
    CallTrace trace;
    static_cast<RecordingGraphic*>(farm->tutorialArrow->GetCurrentImage().image->GetGraphic())->calls.setLabel("arrow");
    static_cast<RecordingGraphic*>(icon->GetCurrentImage().image->GetGraphic())->calls.setLabel("icon");
    farm->DrawOverlays(&g);
    std::vector<std::string> order;
    for (const RecordedCall& call : trace.log.calls()) {
        if (call.name == "arrow.drawToQuad" || call.name == "icon.drawToQuad") {
            order.push_back(call.name);
        }
    }
    // The icon's lit pass follows its own draw.
    EXPECT_EQ(order, (std::vector<std::string>{"arrow.drawToQuad", "icon.drawToQuad", "icon.drawToQuad"}));
    const std::vector<Quad> arrow = Drawn(farm->tutorialArrow.get());
    ASSERT_EQ(arrow.size(), 1u);
    EXPECT_EQ(arrow[0].CentreX(), kX);
    EXPECT_EQ(arrow[0].CentreY(), kY - 70);
    EXPECT_EQ(arrow[0].alpha, 100);
    const std::vector<Quad> lit = Drawn(icon);
    ASSERT_EQ(lit.size(), 2u);
    EXPECT_EQ(lit[0].blend, 1);
    EXPECT_EQ(lit[0].alpha, 255);
    // Raised by the glow: 0.2 x 255 + its own 10.
    EXPECT_EQ(lit[1].blend, 0);
    EXPECT_EQ(lit[1].alpha, 61);
    EXPECT_EQ(icon->GetHighlight(), 10) << "its own highlight comes back";

    // A full pulse and glow light it no more than fully.
    farm->pulse->value = 1;
    farm->hoverAlpha = 0.5f;
    farm->DrawOverlays(&g);
    const std::vector<Quad> full = Drawn(icon);
    ASSERT_EQ(full.size(), 2u);
    EXPECT_EQ(full[1].alpha, 255);
    EXPECT_EQ(icon->GetHighlight(), 10);
    Drawn(farm->tutorialArrow.get());

    // Hidden, neither is drawn.
    farm->HideTutorialArrow();
    Updates(*farm, 100);
    icon->HideAfter(0);
    farm->DrawOverlays(&g);
    EXPECT_TRUE(Drawn(farm->tutorialArrow.get()).empty());
    EXPECT_TRUE(Drawn(icon).empty());
}

}  // namespace
