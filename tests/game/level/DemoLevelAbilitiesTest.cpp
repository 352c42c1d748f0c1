#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameDialog.h"
#include "game/level/LevelHudDrawing.h"
#include "game/level/LevelHudFixture.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CSpawnedResource.h"

// The abilities and the supply plane on the demo's level 4 as a player meets them: the buttons
// along the top, their bars, a press on a ready button, the plane's flight, the parcel's fall and
// the resources it brings, picked up under the mouse.
namespace {

using Lark::CMyButton;

class DemoLevelAbilities : public LevelHud {
protected:
    void SetUp() override {
        ASSERT_TRUE(Open(4));
        // The player's first press starts the level.
        Click();
        ASSERT_TRUE(board->levelStarted);
        // The introductions have been seen: nothing stops the abilities' clock.
        for (const char* const flag : {"was_fast_run_dialog", "was_fast_work_dialog", "was_drop_resources_dialog"}) {
            app.GetActiveUser()->SetFlag(flag, "yes");
        }
    }
    CMyButton* Button(const std::string& name) const {
        for (const std::unique_ptr<CMyButton>& button : board->abilityButtons) {
            if (board->abilities.at(button.get()).name == name) {
                return button.get();
            }
        }
        return nullptr;
    }
    Lark::CAbilitySettings& State(const std::string& name) const { return board->abilities.at(Button(name)); }
    Lark::LarkImage* Picture(const std::string& name) { return app.GetImage(name, true).image; }
    // Frames until the condition holds, at most limit; false when it does not.
    template <typename Condition>
    bool FramesUntil(Condition condition, int32_t limit) {
        for (int32_t frame = 0; frame < limit && !condition(); ++frame) {
            Frame();
        }
        return condition();
    }
    // Updates with a frame drawn after every tenth only, for play whose checks read no drawn frame:
    // count of them, or until the condition holds, at most limit.
    void Steps(int32_t count) {
        for (int32_t step = 0; step < count; ++step) {
            Step();
        }
    }
    template <typename Condition>
    bool StepsUntil(Condition condition, int32_t limit) {
        for (int32_t step = 0; step < limit && !condition(); ++step) {
            Step();
        }
        return condition();
    }
    // A press on the button's middle, as the player gives it.
    void Press(const CMyButton& button) {
        Click(button.GetX() + button.GetWidth() / 2, button.GetY() + button.GetHeight() / 2);
    }
};

TEST_F(DemoLevelAbilities, ThreeButtonsStandAlongTheTopAndChargeFromTheStart) {
    const struct {
        const char* name;
        const char* image;
        int32_t x;
        int32_t label;
    } rows[] = {
            {"fast_run", "images/hud/button_run", 416, 230},
            {"fast_work", "images/hud/button_work", 480, 231},
            {"drop_resources", "images/hud/button_drop_resources", 544, 233},
    };
    ASSERT_EQ(board->abilityButtons.size(), std::size(rows));
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    for (size_t k = 0; k < std::size(rows); ++k) {
        SCOPED_TRACE(rows[k].name);
        CMyButton* const button = board->abilityButtons[k].get();
        EXPECT_EQ(board->abilities.at(button).name, rows[k].name);
        EXPECT_EQ(button->GetId(), 200 + static_cast<int32_t>(k));
        EXPECT_TRUE(widgets.HasWidget(button));
        Lark::LarkImage* const normal = Picture(rows[k].image);
        ASSERT_NE(normal, nullptr);
        EXPECT_EQ(button->GetButtonImage(), normal);
        EXPECT_EQ(button->GetDisabledImage(), Picture(std::string(rows[k].image) + "_disabled"));
        EXPECT_EQ(button->GetX(), rows[k].x);
        EXPECT_EQ(button->GetY(), 41);
        EXPECT_EQ(button->GetWidth(), normal->GetWidth());
        EXPECT_EQ(button->GetHeight(), normal->GetHeight());
        EXPECT_TRUE(button->IsDisabled());
        EXPECT_EQ(board->buttonLabels.at(button).text, Lark::GameText(rows[k].label));
        EXPECT_FALSE(board->buttonLabels.at(button).text.empty());
    }
    // A second of play charges every ability by a second.
    const float before = State("fast_run").chargeProgress;
    Steps(100);
    EXPECT_NEAR(State("fast_run").chargeProgress - before, 1.0f, 0.02f);
    EXPECT_NEAR(State("drop_resources").chargeProgress - before, 1.0f, 0.02f);
}

TEST_F(DemoLevelAbilities, TheChargeBarGrowsOverTheDisabledButtonAndTheWorkBarShrinks) {
    CMyButton& run = *Button("fast_run");
    Lark::LarkImage* const normal = Picture("images/hud/button_run");
    Lark::LarkImage* const gold = Picture("images/hud/button_run_gold");
    ASSERT_NE(gold, nullptr);
    const float width = static_cast<float>(normal->GetWidth());
    const float height = static_cast<float>(normal->GetHeight());
    // Half charged: half of the picture less its margins, an even number of pixels.
    State("fast_run").chargeProgress = State("fast_run").chargeTime / 2;
    ForgetDrawn();
    board->DrawAbilityButtons(&g);
    const int32_t charge = static_cast<int32_t>((width - 6) / 2) / 2 * 2;
    std::vector<Quad> bars = Drawn(normal);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].left, static_cast<float>(run.GetX() + 3));
    EXPECT_EQ(bars[0].right - bars[0].left, static_cast<float>(charge));
    EXPECT_EQ(bars[0].top, 41);
    EXPECT_EQ(bars[0].bottom - bars[0].top, height);
    EXPECT_EQ(Drawn(gold).size(), 0u);

    // Ready, pressed, and half its work done: the left half of the gold picture.
    State("fast_run").chargeProgress = State("fast_run").chargeTime - 0.005f;
    Frame();
    ASSERT_FALSE(run.IsDisabled());
    Press(run);
    ASSERT_TRUE(State("fast_run").active);
    ASSERT_TRUE(StepsUntil([this] { return State("fast_run").workLeft <= State("fast_run").workTime / 2; }, 2000));
    ForgetDrawn();
    board->DrawAbilityButtons(&g);
    const int32_t work = static_cast<int32_t>(static_cast<float>(gold->GetWidth()) * State("fast_run").workLeft /
                                              State("fast_run").workTime) /
                         2 * 2;
    bars = Drawn(gold);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].left, static_cast<float>(run.GetX()));
    EXPECT_EQ(bars[0].right - bars[0].left, static_cast<float>(work));
    EXPECT_EQ(bars[0].bottom - bars[0].top, height);
    EXPECT_EQ(Drawn(normal).size(), 0u);
    EXPECT_EQ(board->runSpeedFactor, 2.0f);
    EXPECT_EQ(sound.callsOn("playSample", "sounds/abilities/fast_run_ab_start.ogg").size(), 1u);
}

TEST_F(DemoLevelAbilities, ThePlaneDropsAParcelOfTheScarcestResourceThatThePlayerPicksUp) {
    // Level 4 starts without coal.
    ASSERT_EQ(board->coal, 0);
    ASSERT_GT(std::min({board->food, board->wood, board->gold}), 0);
    CMyButton& drop = *Button("drop_resources");
    State("drop_resources").chargeProgress = State("drop_resources").chargeTime - 0.5f;
    ASSERT_TRUE(FramesUntil([&drop] { return !drop.IsDisabled(); }, 60));
    Press(drop);
    EXPECT_TRUE(drop.IsDisabled());
    EXPECT_FALSE(State("drop_resources").active);
    EXPECT_EQ(sound.callsOn("playSample", "sounds/button_click.ogg").size(), 1u);
    ASSERT_NE(board->plane, nullptr);
    ASSERT_FALSE(board->plane->objects.empty());
    Lark::LarkImage* const planePicture = board->plane->objects[0]->GetCurrentImage().image;
    ASSERT_NE(planePicture, nullptr);

    // The plane flies and shows; the parcel leaves it and falls under its parachute.
    ASSERT_TRUE(FramesUntil([this] { return !board->parcels.empty(); }, 1500));
    EXPECT_FALSE(Drawn(planePicture).empty());
    EXPECT_EQ(sound.callsOn("playSample", "sounds/parachute.ogg").size(), 1u);
    const CFloatPoint landing = board->parcels.front().target;
    ASSERT_TRUE(StepsUntil([this] { return board->spawnedResources.size() == 2; }, 2000));
    for (const std::unique_ptr<CSpawnedResource>& resource : board->spawnedResources) {
        EXPECT_EQ(resource->GetResourceName(), "coal");
        EXPECT_EQ(resource->GetAmount(), 5);
    }
    // The close animations run out and the parcel goes.
    ASSERT_TRUE(StepsUntil([this] { return board->parcels.empty(); }, 300));

    // Both lots wait on the ground, picked up as the mouse passes over them.
    ASSERT_TRUE(StepsUntil(
            [this] {
                return std::all_of(board->spawnedResources.begin(), board->spawnedResources.end(),
                                   [](const std::unique_ptr<CSpawnedResource>& resource) {
                                       return resource->IsWaiting() && resource->delay <= 0;
                                   });
            },
            300));
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    widgets.MouseMove(static_cast<int32_t>(landing.x), static_cast<int32_t>(landing.y));
    Frame();
    ASSERT_TRUE(StepsUntil([this] { return board->coal == 10; }, 1000));
    EXPECT_TRUE(std::none_of(board->spawnedResources.begin(), board->spawnedResources.end(),
                             [](const std::unique_ptr<CSpawnedResource>& resource) { return resource->IsWaiting(); }));

    // The plane flies off the screen and vanishes.
    ASSERT_TRUE(StepsUntil([this] { return board->planePosition == board->planeTarget; }, 2000));
    Frame();
    EXPECT_FALSE(board->plane->objects[0]->IsVisible());
}

TEST_F(DemoLevelAbilities, AnAbilityReadyForTheFirstTimeIntroducesItselfWithTheArrowOverItsButton) {
    for (const char* const name : {"fast_run", "fast_work", "drop_resources"}) {
        SCOPED_TRACE(name);
        const std::string flag = std::string("was_") + name + "_dialog";
        app.GetActiveUser()->SetFlag(flag, "no");
        // Charged all but the last update.
        State(name).chargeProgress = State(name).chargeTime - 0.005f;
        ASSERT_TRUE(StepsUntil([this] { return board->HasGameDialog(); }, 10));
        EXPECT_EQ(app.GetActiveUser()->GetFlag(flag), "yes");
        const CDialogPhrase* const first = board->gameDialog->GetPhrase(0);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(first->arrow, nullptr) << board->gameDialog->GetFilePath();
        // The file places it at 416, 110.
        const CMyButton& button = *Button(name);
        EXPECT_EQ(first->arrow->center,
                  (CFloatPoint{static_cast<float>(button.GetX()) + static_cast<float>(button.GetWidth()) / 2, 110}));
        board->gameDialog->Close();
        ASSERT_TRUE(StepsUntil([this] { return !board->HasGameDialog(); }, 200));
    }
}

TEST_F(DemoLevelAbilities, TwoAbilitiesReadyInOneUpdateAreIntroducedOneAfterTheOther) {
    for (const char* const name : {"fast_work", "drop_resources"}) {
        app.GetActiveUser()->SetFlag(std::string("was_") + name + "_dialog", "no");
        State(name).chargeProgress = State(name).chargeTime - 0.005f;
    }
    ASSERT_TRUE(StepsUntil([this] { return board->HasGameDialog(); }, 10));
    EXPECT_EQ(board->gameDialog->GetFilePath(), "data/game_dialogs/level_7_dialog_fast_work.xml");
    EXPECT_FALSE(Button("drop_resources")->IsDisabled());
    // The second waits, unseen and not marked as seen, while the first is read.
    Steps(50);
    EXPECT_EQ(board->gameDialog->GetFilePath(), "data/game_dialogs/level_7_dialog_fast_work.xml");
    EXPECT_EQ(app.GetActiveUser()->GetFlag("was_drop_resources_dialog"), "no");
    board->gameDialog->Close();
    ASSERT_TRUE(StepsUntil(
            [this] {
                return board->HasGameDialog() &&
                       board->gameDialog->GetFilePath() != "data/game_dialogs/level_7_dialog_fast_work.xml";
            },
            300));
    EXPECT_EQ(board->gameDialog->GetFilePath(), "data/game_dialogs/level_20_dialog_drop_resources.xml");
    EXPECT_EQ(app.GetActiveUser()->GetFlag("was_drop_resources_dialog"), "yes");
    // Each opens once.
    board->gameDialog->Close();
    ASSERT_TRUE(StepsUntil([this] { return !board->HasGameDialog(); }, 300));
    Steps(100);
    EXPECT_FALSE(board->HasGameDialog());
}

}  // namespace
