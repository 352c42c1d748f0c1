#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CDialogPhrase.h"
#include "game/level/CGameBoard.h"
#include "game/level/CGameDialog.h"
#include "game/level/LevelOnePlayFixture.h"
#include "game/world/CBuilding.h"
#include "game/world/CResourceProducer.h"
#include "support/MissingResourceLog.h"

// The demo's first level as a player meets it who has won level 0 and not yet finished the
// tutorial: the mayor's tutorial dialog speaks at once, asks for a press on the camp, hands over a
// letter and lets the player work; the first food picked up brings the resource panel's lesson,
// which the player skips; the level is then won as any player wins it, and the win marks the
// tutorial finished.
namespace {

constexpr const char* kTutorialDialog = "data/game_dialogs/tutorial_dialog.xml";
constexpr const char* kResourcePanelDialog = "data/game_dialogs/tutorial_resource_panel.xml";
constexpr const char* kDialogClick = "sounds/dialog_click.ogg";
constexpr const char* kButtonClick = "sounds/button_click.ogg";
constexpr const char* kTutorialFlag = "game_tutor_completed";
// Presses a player gives a phrase before giving up on it, and passes of the main loop waited
// after each: a phrase fades out in 50.
constexpr int32_t kPressesPerPhrase = 8;
constexpr int32_t kPassesAfterPress = 100;

class LevelOneTutorial : public LevelOnePlay {
protected:
    CGameDialog* Dialog() { return board->gameDialog; }
    int32_t PhraseIndex() { return Dialog() != nullptr ? Dialog()->GetCurrentPhraseIndex() : -1; }
    // Presses on the meadow, clear of every object, until the dialog has left its current phrase;
    // false when it stays.
    bool PressOnTheMeadowPast(int32_t phrase) {
        for (int32_t press = 0; press < kPressesPerPhrase && PhraseIndex() == phrase; ++press) {
            Press(kRestX, kRestY);
            PlayUntil([&] { return PhraseIndex() != phrase; }, kPassesAfterPress);
        }
        return PhraseIndex() != phrase;
    }
};

TEST_F(LevelOneTutorial, TheCampTheLetterAndTheResourcePanelAreTaughtAndTheWinMarksTheTutorialFinished) {
    const MissingResourceLog missing;
    ASSERT_NO_FATAL_FAILURE(OpenLevelBeforeTutorial(1));
    CBuilding* const camp = BuildingOfType("camp");
    ASSERT_NE(camp, nullptr);
    const std::vector<CResourceProducer*> trees = Producers("pine_tree");
    const std::vector<CResourceProducer*> bushes = Producers("fruits_bush");
    ASSERT_FALSE(trees.empty());
    ASSERT_FALSE(bushes.empty());

    // The level starts with the tutorial's dialog, not with the sign asking for a first press.
    ASSERT_TRUE(board->HasGameDialog());
    EXPECT_EQ(Dialog()->GetFilePath(), kTutorialDialog);
    EXPECT_TRUE(board->levelStarted);
    EXPECT_TRUE(board->tutorialRunning);
    EXPECT_EQ(board->clickToStart, nullptr);
    ASSERT_EQ(PhraseIndex(), 0);

    // The greeting: presses complete its text and end it, and go no further.
    const size_t clicksBefore = Plays(kDialogClick);
    ASSERT_TRUE(PressOnTheMeadowPast(0)) << "the greeting does not end";
    EXPECT_GE(Plays(kDialogClick), clicksBefore + 2);
    EXPECT_EQ(board->selectedObject, nullptr);

    // The camp: an arrow points at it, and the step waits for it alone. A press on a tree is
    // swallowed with the dialog's click and sends nobody.
    ASSERT_EQ(PhraseIndex(), 1);
    CDialogPhrase& campStep = *Dialog()->GetCurrentPhrase();
    EXPECT_EQ(campStep.specialMarker, "tutorial_click_on_main_building");
    ASSERT_NE(campStep.arrow, nullptr);
    ASSERT_TRUE(PlayUntil([&] { return campStep.alpha == 1; }, kPassesAfterPress));
    CResourceProducer& tree = *trees.back();
    // The click of a press before has stopped sounding.
    EndSound(kDialogClick);
    const size_t clicksOnTree = Plays(kDialogClick);
    Press(Centre(tree));
    EXPECT_EQ(Plays(kDialogClick), clicksOnTree + 1) << "the press on the tree is not swallowed";
    EXPECT_FALSE(HasWorker(tree));
    EXPECT_FALSE(board->IsQueuedTarget(&tree));
    EXPECT_NE(board->selectedObject, &tree);
    PlayUntil([] { return false; }, kPassesAfterPress);
    ASSERT_EQ(PhraseIndex(), 1) << "the step ends without the camp";
    EXPECT_EQ(campStep.alpha, 1);

    // The press on the camp ends the step and reaches the camp: it is selected.
    EndSound(kDialogClick);
    const size_t clicksOnCamp = Plays(kDialogClick);
    Press(Centre(*camp));
    EXPECT_EQ(Plays(kDialogClick), clicksOnCamp) << "the press on the camp is swallowed";
    EXPECT_EQ(board->selectedObject, camp);
    ASSERT_TRUE(PlayUntil([&] { return PhraseIndex() != 1; }, kPassesAfterPress)) << "the step does not end";

    // The letter: the box and the skip button give way to it; presses read it to its end.
    ASSERT_EQ(PhraseIndex(), 2);
    ASSERT_TRUE(Dialog()->GetCurrentPhrase()->letterPhrase);
    ASSERT_TRUE(PlayUntil([&] { return Dialog()->GetLetterAlpha() == 1; }, kPassesAfterPress));
    EXPECT_EQ(Dialog()->GetBoxAlpha(), 0);
    EXPECT_FALSE(board->skipDialogButton->IsMouseVisible());
    ASSERT_TRUE(PressOnTheMeadowPast(2)) << "the letter is not put away";

    // The last phrase lets presses through while it speaks, though it lets no object be picked:
    // one on the meadow reaches the level, which lets the camp go.
    ASSERT_EQ(PhraseIndex(), 3);
    EXPECT_FALSE(Dialog()->GetCurrentPhrase()->modal);
    EndSound(kDialogClick);
    const size_t clicksOnMeadow = Plays(kDialogClick);
    Press(kRestX, kRestY);
    EXPECT_EQ(Plays(kDialogClick), clicksOnMeadow) << "the press is swallowed";
    EXPECT_EQ(board->selectedObject, nullptr);
    // The bushes lie under the box: the player waits until it has gone.
    ASSERT_TRUE(PlayUntil([&] { return !board->HasGameDialog(); })) << "the dialog stays";
    CResourceProducer& bush = *bushes.front();
    Press(Centre(bush));
    EXPECT_TRUE(HasWorker(bush) || board->IsQueuedTarget(&bush)) << "nobody is sent to the bush";

    // Its food, the level's first resource picked up, brings the lesson on the resource panel.
    ASSERT_TRUE(PlayPickingUpUntil([&] { return board->food > 0; })) << "no food is picked up";
    EXPECT_EQ(board->wood, 10);
    EXPECT_TRUE(board->resourcePanelTutorialShown);
    ASSERT_TRUE(board->HasGameDialog());
    EXPECT_EQ(Dialog()->GetFilePath(), kResourcePanelDialog);
    ASSERT_NE(Dialog()->GetCurrentPhrase(), nullptr);
    EXPECT_NE(Dialog()->GetCurrentPhrase()->arrow, nullptr);

    // The player skips it with its button: the tutorial asks for nothing more.
    ASSERT_TRUE(PlayUntil([&] { return board->skipDialogButton->IsMouseVisible(); }, kPassesAfterPress));
    const size_t buttonClicks = Plays(kButtonClick);
    ASSERT_TRUE(SkipDialog());
    EXPECT_GE(Plays(kButtonClick), buttonClicks + 1);
    EXPECT_TRUE(board->tutorialBuildingStep);
    EXPECT_FALSE(board->skipDialogButton->IsVisible());
    EXPECT_NE(profile->GetFlag(kTutorialFlag), "yes") << "finished before the win";

    // The level won as any player wins it, with no dialog opening on the way.
    ASSERT_NO_FATAL_FAILURE(ChopATreeForTheFarm());
    ASSERT_NO_FATAL_FAILURE(BuildAndManTheFarm());
    EXPECT_FALSE(board->HasGameDialog()) << "a tutorial step after the skip";
    ASSERT_NO_FATAL_FAILURE(PickFoodUntilWon());
    ASSERT_TRUE(PlayUntil([&] { return board->IsResultShown(); })) << "no win sequence";
    EXPECT_TRUE(board->tutorialRunning);
    EXPECT_EQ(profile->GetFlag(kTutorialFlag), "yes");
    // The game writes a changed flag to the players' file at its next update.
    Pass();
    const std::unique_ptr<Lark::CUserProfile> saved = SavedPlayer(user.path() / "profiles.xml", u"Ann");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetFlag(kTutorialFlag), "yes");
    int32_t result = -1;
    EXPECT_TRUE(saved->GetLevelResult(1, &result));
    EXPECT_EQ(result, 3);
    EXPECT_EQ(missing.unexpected(), std::vector<std::string>{});
}

}  // namespace
