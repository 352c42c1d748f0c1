/*
 * Steps a building through Update() and checks the alpha values that decide how strongly its
 * panels and layers show. The tests set what the update reads, namely the hovered or selected
 * object of the level, the global mouse position and the building's state, and then count updates,
 * a hundred to the second. Each alpha moves by a fixed step and is held at its limits, which is
 * why settled values are compared exactly and values on the way with a tolerance or a sign. Many
 * alphas go below zero, and the time spent climbing back to zero is the delay before the panel
 * appears.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/app/CGameApp.h"
#include "game/app/rules/GameRules.h"
#include "game/app/widgets/CMyButton.h"
#include "game/scenes/CAnimation.h"
#include "game/world/BuildingFixture.h"
#include "game/world/CBuilding.h"

// How the building's panels, preview, glow, progress indicator and selection layer fade with the
// mouse and the work, stepped through the building's own update.
namespace {

using Lark::gBuildingSettings;

// Gives the farm the same three-object layout in each folder the tests need, and one upgrade
// button that a test may attach to its building. The mouse position is global, so it is put at the
// origin, away from the button, both before and after each test.
class CBuildingAlphas : public BuildingTest {
protected:
    CBuildingAlphas() {
        Image("images/test/body.png", 128, 128);
        for (const char* folder : {"stay", "building_place", "empty"}) {
            Layout("farm", folder,
                   Object("images/buildings/common/selection", 64, 64) +
                           Object("images/buildings/common/mouse_over", 64, 64) + Object("images/test/body", 64, 64));
        }
        // The button covers x from 400 to 439 and y from 300 to 329.
        upgradeButton.Resize(400, 300, 40, 30);
        upgradeButton.SetVisible(true);
        PointAt(0, 0);
    }
    ~CBuildingAlphas() override { PointAt(0, 0); }

    static void PointAt(int32_t x, int32_t y) {
        Lark::gMouseX = x;
        Lark::gMouseY = y;
    }

    // The building hovered (or not) for the number of updates.
    void Run(CBuilding& building, bool hover, int32_t updates) {
        // Hovering is told through the level and is independent of PointAt(), so a test can have
        // the building hovered and the mouse on the button at once.
        level.hoveredObject = hover ? &building : nullptr;
        for (int32_t update = 0; update < updates; ++update) {
            building.Update();
        }
    }

    Lark::CMyButton upgradeButton{1, nullptr};
};

// Every panel the mouse brings up starts 1 s away from opaque; each waits half of it before it
// shows.
TEST_F(CBuildingAlphas, APanelShowsHalfASecondAfterItsConditionBeginsAndIsOpaqueAfterOne) {
    struct Case {
        const char* what;
        const char* state;
        std::function<void(CBuilding&)> setUp;
        // A pointer to member lets one loop read a different alpha for each case.
        float CBuilding::*alpha;
        // The mouse on the upgrade button rather than on the building.
        bool onButton = false;
    };
    const std::vector<Case> cases = {
            {"build cost", "not_build", [](CBuilding&) {}, &CBuilding::buildCostTipAlpha},
            {"repair cost", "broken", [](CBuilding&) {}, &CBuilding::buildCostTipAlpha},
            {"production", "stay", [](CBuilding&) {}, &CBuilding::productionTipAlpha},
            {"exhausted", "stay", [](CBuilding& b) { b.depleted = true; }, &CBuilding::nameTipAlpha},
            {"upgrade", "stay", [this](CBuilding& b) { b.upgradeButton = &upgradeButton; }, &CBuilding::upgradeTipAlpha,
             true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<CBuilding> farm = Build("farm", c.state);
        c.setUp(*farm);
        const auto run = [&](bool on, int32_t updates) {
            // The point (410, 310) lies inside the button and (0, 0) outside it. In the button
            // case the building itself is never hovered, so the button alone has to bring the
            // panel up.
            PointAt(on && c.onButton ? 410 : 0, on && c.onButton ? 310 : 0);
            Run(*farm, on && !c.onButton, updates);
        };
        // The step is 0.02 an update, so the whole way between 1 and -1 takes 100 updates; 110
        // reach the limit from anywhere in between.
        run(false, 110);
        ASSERT_EQ((*farm).*c.alpha, -1.0f);
        // From -1, 49 updates lead to -0.02 and two more to 0.02, which brackets the moment the
        // panel begins to show. The way down is bracketed in the same manner from 1.
        run(true, 49);
        EXPECT_LT((*farm).*c.alpha, 0);
        run(true, 2);
        EXPECT_GT((*farm).*c.alpha, 0);
        run(true, 49);
        EXPECT_NEAR((*farm).*c.alpha, 1.0f, 1e-4f);
        run(true, 10);
        EXPECT_EQ((*farm).*c.alpha, 1.0f);
        run(false, 49);
        EXPECT_GT((*farm).*c.alpha, 0);
        run(false, 2);
        EXPECT_LT((*farm).*c.alpha, 0);
    }
}

TEST_F(CBuildingAlphas, ALongTimeBuildingShowsItsCostsWhileBuiltButNotWhileBroken) {
    gBuildingSettings["farm"].longTimeBuildingProcces = true;
    const std::unique_ptr<CBuilding> farm = Build("farm", "not_build");
    // The state is set directly, with no worker or order involved, so only the fade rules are at
    // work.
    farm->state = CBuildingState::Building;
    Run(*farm, true, 110);
    EXPECT_EQ(farm->buildCostTipAlpha, 1.0f);
    farm->state = CBuildingState::Broken;
    // The mouse stays on the building, so it is the state that takes the panel away. Without the
    // long-time setting, a broken building does show its costs under the mouse.
    Run(*farm, true, 110);
    EXPECT_EQ(farm->buildCostTipAlpha, -1.0f);
}

TEST_F(CBuildingAlphas, ADepletedBuildingShowsTheExhaustedPanelInsteadOfItsProduction) {
    struct Case {
        bool depleted;
        bool produceInfo;
        bool hovered;
        float production;
        float exhausted;
    };
    for (const Case& c :
         {Case{false, true, true, 1, -1}, Case{true, true, true, -1, 1}, Case{true, false, true, -1, -1},
          Case{false, false, true, -1, -1}, Case{true, true, false, -1, -1}}) {
        // The trace prints the three conditions as digits, for example 111 for a depleted, hovered
        // building with production info on.
        SCOPED_TRACE(testing::Message() << c.depleted << c.produceInfo << c.hovered);
        gBuildingSettings["farm"].drawProduceInfo = c.produceInfo;
        const std::unique_ptr<CBuilding> farm = Build("farm", "stay");
        farm->depleted = c.depleted;
        // Starting halfway makes both directions visible: 50 updates reach either limit, so an
        // alpha that was not moved would still be 0 and fail. The rows show that the production
        // setting also governs the exhausted panel, and that nothing rises without the mouse.
        farm->productionTipAlpha = farm->nameTipAlpha = 0;
        Run(*farm, c.hovered, 100);
        EXPECT_EQ(farm->productionTipAlpha, c.production);
        EXPECT_EQ(farm->nameTipAlpha, c.exhausted);
    }
}

TEST_F(CBuildingAlphas, OnTheUpgradeButtonTheUpgradePanelReplacesTheOthersUnlessAShortageShows) {
    const std::unique_ptr<CBuilding> farm = Build("farm", "stay");
    farm->upgradeButton = &upgradeButton;
    Run(*farm, true, 110);
    ASSERT_EQ(farm->productionTipAlpha, 1.0f);

    // The right and bottom edges of the button lie outside it.
    PointAt(440, 310);
    // Ten updates are enough here, since a single one with the button hit would already lift the
    // alpha off its lower limit.
    Run(*farm, true, 10);
    EXPECT_EQ(farm->upgradeTipAlpha, -1.0f);
    // The last pixel inside the button. The building remains hovered, yet its production panel
    // must give way.
    PointAt(439, 329);
    Run(*farm, true, 110);
    EXPECT_EQ(farm->upgradeTipAlpha, 1.0f);
    EXPECT_EQ(farm->productionTipAlpha, -1.0f);

    // Even a shortage with all amounts zero brings up its panel, which takes precedence over the
    // upgrade panel while the mouse is still on the button.
    farm->ShowShortage(0, 0, 0, 0, 0, false);
    Run(*farm, true, 110);
    EXPECT_EQ(farm->upgradeTipAlpha, -1.0f);
    EXPECT_EQ(farm->shortageAlpha, 1.0f);

    // A hidden button hides nothing.
    farm->shortageShown = false;
    // The mouse has not moved from the button's area, so visibility is the only thing that changes
    // the outcome.
    upgradeButton.SetVisible(false);
    Run(*farm, true, 110);
    EXPECT_EQ(farm->upgradeTipAlpha, -1.0f);
    EXPECT_EQ(farm->productionTipAlpha, 1.0f);
}

TEST_F(CBuildingAlphas, TheShortagePanelStaysTwoAndAHalfSecondsAndUntilTheMouseLeaves) {
    const std::unique_ptr<CBuilding> farm = Build("farm", "not_build");
    Run(*farm, true, 110);
    ASSERT_EQ(farm->buildCostTipAlpha, 1.0f);
    farm->ShowShortage(5, 0, 0, 0, 0, false);
    // The two panels swap within one second: the cost panel needs all 100 updates to go from 1 to
    // -1.
    Run(*farm, false, 100);
    EXPECT_NEAR(farm->shortageAlpha, 1.0f, 1e-4f);
    EXPECT_NEAR(farm->buildCostTipAlpha, -1.0f, 1e-4f);
    // The panel's time is 250 updates. 100 + 145 = 245 fall just short of it, and the next ten
    // pass it.
    Run(*farm, false, 145);
    EXPECT_TRUE(farm->shortageShown);
    Run(*farm, false, 10);
    EXPECT_FALSE(farm->shortageShown);

    // Held while the mouse stays on the building.
    farm->ShowShortage(5, 0, 0, 0, 0, false);
    // Well beyond the 250 updates, so only the mouse is keeping the panel up. With the time
    // already over, the first update without the mouse ends it.
    Run(*farm, true, 400);
    EXPECT_TRUE(farm->shortageShown);
    Run(*farm, false, 1);
    EXPECT_FALSE(farm->shortageShown);
    // Clearing shortageShown only starts the fade, which takes about fifty more updates. This
    // alpha rests at 0, not at -1 like the other panels, so it has no delay of its own before
    // showing.
    Run(*farm, false, 49);
    EXPECT_GT(farm->shortageAlpha, 0);
    Run(*farm, false, 2);
    EXPECT_EQ(farm->shortageAlpha, 0);
}

TEST_F(CBuildingAlphas, AClickDialogKeepsEveryPanelButTheExhaustedOneAway) {
    const std::unique_ptr<CBuilding> farm = Build("farm", "stay");
    farm->depleted = true;
    Run(*farm, true, 110);
    ASSERT_EQ(farm->nameTipAlpha, 1.0f);
    // Set by hand, because a depleted building would not raise these panels itself and there would
    // be nothing to see fading.
    farm->productionTipAlpha = farm->upgradeTipAlpha = farm->buildCostTipAlpha = 1;
    farm->shortageAlpha = 1;
    farm->clickDialog = "dialogs/well";
    // The cost step and the hover step each take their share.
    Run(*farm, true, 25);
    // These three lose two steps of 0.02 an update, so 25 updates take away 25 x 0.04 = 1. The
    // production panel loses one step, 25 x 0.02 = 0.5, and the exhausted panel is not touched.
    EXPECT_NEAR(farm->buildCostTipAlpha, 0, 1e-4f);
    EXPECT_NEAR(farm->upgradeTipAlpha, 0, 1e-4f);
    EXPECT_NEAR(farm->shortageAlpha, 0, 1e-4f);
    EXPECT_NEAR(farm->productionTipAlpha, 0.5f, 1e-4f);
    EXPECT_EQ(farm->nameTipAlpha, 1.0f);
}

TEST_F(CBuildingAlphas, TheBuiltLookShowsAfterSixTenthsOfASecondAndReachesSeventyPercent) {
    const std::unique_ptr<CBuilding> farm = Build("farm", "not_build");
    ASSERT_NE(farm->builtPreview, nullptr);
    EXPECT_EQ(farm->previewAlpha, 0);
    // The preview starts at 0 and sinks to its own lower limit of -1.2, which takes 60 updates.
    Run(*farm, false, 110);
    ASSERT_EQ(farm->previewAlpha, -1.2f);
    // At 0.02 an update the climb from -1.2 passes zero after 60 updates, the six tenths of a
    // second. It reaches 0.7 after 1.9 / 0.02 = 95, which is 59 + 2 + 34.
    Run(*farm, true, 59);
    EXPECT_LT(farm->previewAlpha, 0);
    Run(*farm, true, 2);
    EXPECT_GT(farm->previewAlpha, 0);
    Run(*farm, true, 34);
    EXPECT_NEAR(farm->previewAlpha, 0.7f, 1e-4f);
    Run(*farm, true, 110);
    EXPECT_EQ(farm->previewAlpha, 0.7f);

    // Without the setting the preview never shows.
    farm->settings.drawBuildedBoardOverMouse = false;
    // Going from 0.7 back to -1.2 takes 95 updates, so 110 are enough to settle although the mouse
    // stays on the building.
    Run(*farm, true, 110);
    EXPECT_EQ(farm->previewAlpha, -1.2f);
    farm->settings.drawBuildedBoardOverMouse = true;
    Run(*farm, true, 110);

    // Once the building has left its place, the preview fades and goes.
    farm->state = CBuildingState::Building;
    // From 0.7, 34 updates leave 0.02 and the preview still exists. Two more take it past zero,
    // where the building drops it, so builtPreview must be checked for null once building has
    // begun.
    Run(*farm, true, 34);
    EXPECT_NE(farm->builtPreview, nullptr);
    Run(*farm, true, 2);
    EXPECT_EQ(farm->builtPreview, nullptr);
}

TEST_F(CBuildingAlphas, TheGlowRisesOnlyOnABuildingThatCanBeChosenNow) {
    struct Case {
        const char* what;
        CBuildingState state;
        std::function<void(CBuilding&)> setUp;
        bool glows;
    };
    // For the rows where the state alone decides.
    const auto plain = [](CBuilding&) {
    };
    const std::vector<Case> cases = {
            {"idle", CBuildingState::Idle, plain, true},
            {"not built", CBuildingState::NotBuilt, plain, true},
            {"broken", CBuildingState::Broken, plain, true},
            {"building", CBuildingState::Building, plain, false},
            {"long-time building", CBuildingState::Building,
             [](CBuilding& b) { b.settings.longTimeBuildingProcces = true; }, true},
            {"repairing", CBuildingState::Repairing, plain, false},
            {"upgrading", CBuildingState::Upgrading, plain, false},
            {"depleted", CBuildingState::Idle, [](CBuilding& b) { b.depleted = true; }, false},
            {"depleted trader", CBuildingState::Idle,
             [](CBuilding& b) {
                 b.depleted = true;
                 b.baseType = "sawmill_money";
             },
             true},
            {"not selectable once built", CBuildingState::Working,
             [](CBuilding& b) { b.settings.canBeSelectedWhenBuilded = false; }, false},
            {"not selectable, still a place", CBuildingState::NotBuilt,
             [](CBuilding& b) { b.settings.canBeSelectedWhenBuilded = false; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<CBuilding> farm = Build("farm", "stay");
        // Each farm is built standing and then given its state, so layout and glow start out the
        // same and only the state and the setup differ. The rows also show two exceptions: a
        // depleted building glows if its base type is a trader, and the selection setting does not
        // apply to a place not yet built on.
        farm->state = c.state;
        c.setUp(*farm);
        // The glow rises by 0.025 an update, so 18 give 0.45. Twenty would give 0.5, but the glow
        // is held at 120 / 255, about 0.47.
        Run(*farm, true, 18);
        EXPECT_NEAR(farm->hoverAlpha, c.glows ? 0.45f : 0.0f, 1e-4f);
        Run(*farm, true, 2);
        EXPECT_EQ(farm->hoverAlpha, c.glows ? 120.0f / 255 : 0.0f);
        // 0.47 / 0.025 is a little under 19, so the nineteenth update reaches 0 and is held there.
        Run(*farm, false, 19);
        EXPECT_EQ(farm->hoverAlpha, 0);
    }
}

TEST_F(CBuildingAlphas, TheProgressIndicatorRisesWhileWorkRunsAndFadesWithinThreeTenthsOfASecond) {
    struct Case {
        CBuildingState state;
        bool productWaiting;
        bool rises;
    };
    for (const Case& c : {Case{CBuildingState::Building, false, true}, Case{CBuildingState::Repairing, false, true},
                          Case{CBuildingState::Upgrading, false, true}, Case{CBuildingState::Working, false, true},
                          Case{CBuildingState::Delivering, false, true}, Case{CBuildingState::Working, true, false},
                          Case{CBuildingState::Idle, false, false}, Case{CBuildingState::NotBuilt, false, false},
                          Case{CBuildingState::WaitingForInputs, false, false}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.state));
        const std::unique_ptr<CBuilding> farm = Build("farm", "stay");
        farm->state = c.state;
        farm->waitingProducts.clear();
        // The level is shared by all rows, so a product left waiting by one row would still be
        // there for the next.
        level.waiting.clear();
        if (c.productWaiting) {
            // The product has to be known on both sides: listed by the building and reported as
            // waiting by the level. While it waits, a working building's indicator fades as if no
            // work were running.
            farm->waitingProducts = {7};
            level.waiting.insert(7);
        }
        // Starting in the middle leaves room for one step of 0.035 either way.
        farm->progressAlpha = 0.5f;
        farm->Update();
        EXPECT_FLOAT_EQ(farm->progressAlpha, c.rises ? 0.535f : 0.465f);
        farm->waitingProducts.clear();
    }

    const std::unique_ptr<CBuilding> farm = Build("farm", "stay");
    farm->state = CBuildingState::Idle;
    farm->progressAlpha = 1;
    // 28 x 0.035 = 0.98 leaves 0.02, and the twenty-ninth update ends at exactly 0.
    Run(*farm, false, 28);
    EXPECT_GT(farm->progressAlpha, 0);
    Run(*farm, false, 1);
    EXPECT_EQ(farm->progressAlpha, 0);
    // A disabled building's indicator still fades.
    farm->progressAlpha = 1;
    farm->SetEnabled(false);
    Run(*farm, false, 29);
    EXPECT_EQ(farm->progressAlpha, 0);
}

TEST_F(CBuildingAlphas, TheSelectionLayerIsDrawnOnlyWhileTheBuildingIsSelected) {
    const std::unique_ptr<CBuilding> farm = Build("farm", "stay");
    // Set wrongly on purpose, so that the check below proves the update puts it back rather than
    // finding it untouched.
    farm->mouseOverLayer->SetDrawnByOwner(false);
    Run(*farm, false, 1);
    EXPECT_TRUE(farm->selectionLayer->drawnByOwner);
    EXPECT_TRUE(farm->mouseOverLayer->drawnByOwner);
    // Selection clears drawnByOwner on the selection layer alone; the mouse-over layer keeps its
    // flag whether or not the building is selected.
    level.selectedObject = farm.get();
    Run(*farm, false, 1);
    EXPECT_FALSE(farm->selectionLayer->drawnByOwner);
    EXPECT_TRUE(farm->mouseOverLayer->drawnByOwner);
    level.selectedObject = nullptr;
    Run(*farm, false, 1);
    EXPECT_TRUE(farm->selectionLayer->drawnByOwner);
}

TEST_F(CBuildingAlphas, AnOverlayAnimationCarriesEveryLayoutAndGivesThemBackWhenDone) {
    // Three frames at 10 per second, the second 0.1 of the screen across and 0.05 down.
    program.write("data/animations/shake.anm", "2\n10\n0 0\n0.1 0.05\n0 0\n");
    const std::unique_ptr<CBuilding> farm = Build("farm", "not_build");
    farm->PlayOverlayAnimation("data/animations/shake.anm");
    ASSERT_NE(farm->overlayAnimation, nullptr);
    ASSERT_EQ(farm->overlayAnimation->GetFrameCount(), 3);
    // The farm's scene object is 128 pixels wide and high and centred at (300, 400), so the
    // layouts rest at (236, 336).
    const CFloatPoint topLeft = farm->sceneObject->GetTopLeft();
    bool moved = false;
    // The limit of 100 updates ends the loop even if the animation never does.
    for (int32_t update = 0; update < 100 && farm->overlayAnimation != nullptr; ++update) {
        farm->Update();
        // The update that finishes the animation also removes it, so the pointer has to be checked
        // again before its position is read.
        if (farm->overlayAnimation == nullptr) {
            break;
        }
        const CFloatPoint shift = farm->overlayAnimation->GetPosition();
        // Positions are fractions of a 1024 x 768 screen: at the second frame the shift is 0.1 x
        // 1024 = 102.4 across and 0.05 x 768 = 38.4 down. The preview has to move along with the
        // main layout.
        EXPECT_FLOAT_EQ(farm->layoutBoard->GetScrollOffset().x, topLeft.x + shift.x * 1024);
        EXPECT_FLOAT_EQ(farm->layoutBoard->GetScrollOffset().y, topLeft.y + shift.y * 768);
        EXPECT_FLOAT_EQ(farm->builtPreview->GetScrollOffset().x, farm->layoutBoard->GetScrollOffset().x);
        // Without this the loop would also pass for an animation that stayed at zero throughout.
        moved = moved || shift.x > 0.05f;
    }
    EXPECT_TRUE(moved);
    ASSERT_EQ(farm->overlayAnimation, nullptr);
    // Compared exactly, because no rest of the shift may remain once the animation is over.
    EXPECT_EQ(farm->layoutBoard->GetScrollOffset().x, topLeft.x);
    EXPECT_EQ(farm->layoutBoard->GetScrollOffset().y, topLeft.y);
    EXPECT_EQ(farm->builtPreview->GetScrollOffset().y, topLeft.y);

    // A file that gives no frames plays nothing and leaves the layouts where they belong.
    farm->PlayOverlayAnimation("data/animations/missing.anm");
    farm->Update();
    EXPECT_EQ(farm->overlayAnimation, nullptr);
    EXPECT_EQ(farm->layoutBoard->GetScrollOffset().x, topLeft.x);
}

}  // namespace
