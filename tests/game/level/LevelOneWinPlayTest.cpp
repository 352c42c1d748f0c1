#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/CFadingGameDialog.h"
#include "game/dialogs/CLevelWinDialog.h"
#include "game/level/CGameBoard.h"
#include "game/level/LevelOnePlayFixture.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CResourceProducer.h"
#include "game/world/CSpawnedResource.h"

// The demo's first level won as a returning player wins it, in normal mode: every step a press or
// a pass of the mouse where the object shows on the screen, through the widget manager, and the
// game's own passes of the main loop in between.
namespace level_one_win_play_test {

namespace {

constexpr const char* kLevelCompletedSound = "sounds/level_completed/level_completed_0000.ogg";
// The dialog's appearance delay after the win, in updates of 0.01 s.
constexpr int32_t kAppearanceUpdates = 400;

using LevelOneWin = LevelOnePlay;

TEST_F(LevelOneWin, ATreeTheFarmAndTheBushesWinTheLevelAndContinueLeadsToTheTownWithThreeStarsSaved) {
    Lark::gOpenTownInTownMode = false;
    ASSERT_NO_FATAL_FAILURE(OpenLevelOne());
    ASSERT_EQ(board->food, 0);

    // The first press, on empty ground, starts the level.
    Press(60, 600);
    ASSERT_TRUE(board->levelStarted);
    EXPECT_FALSE(board->levelWon);

    ASSERT_NO_FATAL_FAILURE(ChopATreeForTheFarm());
    ASSERT_NO_FATAL_FAILURE(BuildAndManTheFarm());
    ASSERT_NO_FATAL_FAILURE(PickFoodUntilWon());
    // Every resource the level counts came by the pointer.
    EXPECT_EQ(pickedUp["food"], board->food);
    EXPECT_EQ(pickedUp["wood"], board->wood + 10);

    // The win sequence: the sound once, the dialog at once, but shown only 4 s later.
    Frame();
    EXPECT_EQ(Plays(kLevelCompletedSound), 1u);
    Lark::CLevelWinDialog* const dialog = WinDialog();
    ASSERT_NE(dialog, nullptr);
    Lark::CMyButton& next = *dialog->GetContinueButton();
    Lark::CMyButton& replay = *dialog->GetReplayButton();
    int32_t hiddenUpdates = 0;
    while (!next.IsVisible() && hiddenUpdates <= kAppearanceUpdates) {
        EXPECT_FALSE(replay.IsVisible());
        Pass();
        ++hiddenUpdates;
    }
    EXPECT_NEAR(hiddenUpdates, kAppearanceUpdates, 2) << "the buttons show after the delay";
    EXPECT_TRUE(replay.IsVisible());
    EXPECT_EQ(Plays(kLevelCompletedSound), 1u);
    EXPECT_TRUE(board->IsResultShown());

    // A press on continue during the fade-in does nothing; after it, it closes the dialog and the
    // town is asked for in town mode.
    const Lark::Point onNext{next.GetX() + next.GetWidth() / 2, next.GetY() + next.GetHeight() / 2};
    Press(onNext);
    EXPECT_FALSE(dialog->IsClosing()) << "a press during the fade-in";
    EXPECT_FALSE(Lark::gOpenTownInTownMode);
    ASSERT_TRUE(PlayUntil([&] { return next.IsMouseVisible(); }, 2 * Lark::CFadingGameDialog::GetFadeLength()));
    Press(onNext);
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_TRUE(Lark::gOpenTownInTownMode);
    EXPECT_EQ(dialog->GetNextBoardPath(), "data/town/town.xml");
    ASSERT_TRUE(
            PlayUntil([&] { return app.GetBoard() != nullptr && app.GetBoard()->GetPath() == "data/town/town.xml"; },
                      kStepLimit));
    EXPECT_EQ(app.GetWidgetManager()->GetDialog(Lark::CGameApp::LevelWin), nullptr);
    Lark::gOpenTownInTownMode = false;

    // The players' file holds the result and the stars.
    const std::unique_ptr<Lark::CUserProfile> saved = SavedPlayer(user.path() / "profiles.xml", u"Ann");
    ASSERT_NE(saved, nullptr);
    int32_t result = -1;
    EXPECT_TRUE(saved->GetLevelResult(1, &result));
    EXPECT_EQ(result, 3);
    EXPECT_EQ(saved->GetStars(), starsBefore + 3);
}

// The level's producers and drops, in a suite of their own so that each suite stays short.
using LevelOneTreesAndDrops = LevelOneWin;

TEST_F(LevelOneTreesAndDrops, APineTreeFallsAfterItsThirdUseAndStandsAgainAfterItsChargeTime) {
    ASSERT_NO_FATAL_FAILURE(OpenLevelOne());
    Press(60, 600);
    CResourceProducer& tree = *Producers("pine_tree").front();
    const int32_t wood = board->wood;
    // Each use sent by a press once the tree is ready again; the picture changes after the
    // first two.
    const std::vector<std::string> stages = {"pine_tree_02", "pine_tree_03"};
    for (int32_t use = 1; use <= 3; ++use) {
        SCOPED_TRACE(use);
        ASSERT_EQ(tree.state, CResourceProducer::Ready);
        Press(Centre(tree));
        ASSERT_TRUE(HasWorker(tree)) << "no worker heads for the tree";
        ASSERT_TRUE(PlayPickingUpUntil([&] { return tree.useCount == use || tree.state == CResourceProducer::Empty; }));
        if (use < 3) {
            EXPECT_EQ(tree.state, CResourceProducer::Ready);
            EXPECT_EQ(LookOf(tree), stages[static_cast<size_t>(use - 1)]);
        }
    }
    // Fallen in the update just played: its shadow fades, and a press on it sends nobody.
    EXPECT_EQ(tree.state, CResourceProducer::Empty);
    EXPECT_TRUE(tree.layoutBoard->FindObjectByName("pine_tree_shadow")->IsFadingOut());
    constexpr int32_t kChargeUpdates = 2500;
    int32_t updates = 0;
    bool pressed = false;
    while (tree.state == CResourceProducer::Empty && updates <= 2 * kChargeUpdates) {
        PickUpDrops();
        if (!pressed && updates >= 300) {
            // A press is two passes.
            Press(Centre(tree));
            updates += 2;
            pressed = true;
            EXPECT_FALSE(HasWorker(tree));
            EXPECT_FALSE(board->IsQueuedTarget(&tree));
            continue;
        }
        Pass();
        ++updates;
    }
    EXPECT_NEAR(updates, kChargeUpdates, 1) << "25 s, the pine tree's charge time";
    EXPECT_EQ(tree.state, CResourceProducer::Ready);
    EXPECT_EQ(LookOf(tree), "pine_tree");
    EXPECT_EQ(board->wood, wood + 30);
    EXPECT_EQ(pickedUp["wood"], 30);
    Press(Centre(tree));
    EXPECT_TRUE(HasWorker(tree)) << "the tree standing again is worked again";
}

// In hard mode a drop lying on the ground reminds the player of itself every few seconds; it
// stays where it landed and as large as it was, so that the pointer picks it up where it shows.
TEST_F(LevelOneTreesAndDrops, ADropWaitingInHardModeStaysWhereAndAsLargeAsItLanded) {
    ASSERT_NO_FATAL_FAILURE(OpenLevelOne(true));
    ASSERT_TRUE(board->IsHardMode());
    Press(60, 600);
    CResourceProducer& tree = *Producers("pine_tree").back();
    Press(Centre(tree));
    ASSERT_TRUE(PlayUntil([&] { return !board->spawnedResources.empty(); }));
    CSpawnedResource& drop = *board->spawnedResources.back();
    Lark::CDrawableObject& picture = *drop.GetSceneObject();
    const CFloatPoint landed = picture.GetPosition();
    // Twenty-five seconds: the drop lands and is reminded of twice.
    for (int32_t update = 0; update < 2500; ++update) {
        Pass();
    }
    ASSERT_TRUE(drop.IsWaiting());
    // The reminders come at random times: one may be pulsing right now. Its pulse ends within a
    // second, and the drop is then as large as before it.
    const auto pulsing = [&] {
        return picture.GetAnimation() != nullptr && !picture.GetAnimation()->IsFinished();
    };
    for (int32_t update = 0; update < 100 && pulsing(); ++update) {
        Pass();
    }
    ASSERT_FALSE(pulsing());
    ASSERT_TRUE(drop.IsWaiting());
    EXPECT_NEAR(picture.GetPosition().x, landed.x, 0.5f);
    EXPECT_NEAR(picture.GetPosition().y, landed.y, 0.5f);
    EXPECT_NEAR(picture.GetScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(picture.GetScale().y, 1.0f, 1e-3f);
}

}  // namespace

}  // namespace level_one_win_play_test
