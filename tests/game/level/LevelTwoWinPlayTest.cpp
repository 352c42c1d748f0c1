#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CDialogPhrase.h"
#include "game/level/CGameBoard.h"
#include "game/level/CGameDialog.h"
#include "game/level/LevelWinFixture.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CResourceProducer.h"
#include "support/MissingResourceLog.h"

namespace level_two_win_play_test {

// The demo's second level won as a player new to its scripts wins it: the story is read press by
// press, two workers are hired at the camp, the bridge is repaired, the run is introduced as soon
// as it is ready and used, the first worker sent past the wolf brings the wolf's tutorial, which
// the press on the wolf answers, and the fish of the river and the berries, picked up by the
// pointer, win.
namespace {

constexpr const char* kStory = "data/game_dialogs/level_2_story.xml";
constexpr const char* kWolfTutorial = "data/game_dialogs/tutorial_wolf.xml";
constexpr const char* kRunIntroduction = "data/game_dialogs/level_4_dialog_fast_run.xml";
constexpr const char* kLevelCompletedSound = "sounds/level_completed/level_completed_0000.ogg";
constexpr const char* kWolfFlag = "hero_was_interact_with_wolf";
constexpr const char* kRunFlag = "was_fast_run_dialog";
// The ability's times (data/game_settings.xml): it is ready 30 s into the level and runs 8 s.
constexpr int32_t kRunChargePasses = 3000;
constexpr int32_t kRunWorkPasses = 800;
constexpr int32_t kFoodGoal = 40;
// Empty ground of the river's west bank, below the camp.
constexpr int32_t kGroundX = 100;
constexpr int32_t kGroundY = 620;

class LevelTwoWin : public LevelWinPlay {
protected:
    void SetUp() override { drawEvery = 10; }

    // Notes a dialog that has opened since the last look; every pass of the play looks.
    void NoteDialog() {
        const CGameDialog* const dialog = board->gameDialog;
        if (dialog != nullptr && dialog != lastDialog) {
            opened.push_back(dialog->GetFilePath());
        }
        lastDialog = dialog;
    }
    size_t TimesOpened(const char* path) const {
        size_t times = 0;
        for (const std::string& file : opened) {
            times += file == path ? 1 : 0;
        }
        return times;
    }
    bool ShowsDialog(const char* path) const {
        return board->gameDialog != nullptr && board->gameDialog->GetFilePath() == path;
    }

    // Passes, picking up the drops and noting the dialogs, until the check holds.
    template <typename Check>
    bool Play(Check check, int32_t limit = kStepLimit) {
        return PlayPickingUpUntil(
                [&] {
                    NoteDialog();
                    return check();
                },
                limit);
    }

    // The story's phrases read by presses on the ground: the first press shows the whole text,
    // the second ends the phrase. The indexes of the phrases the presses met.
    std::vector<int32_t> ReadTheStory() {
        std::vector<int32_t> read;
        for (int32_t press = 0; press < 12 && ShowsDialog(kStory); ++press) {
            const CGameDialog& story = *board->gameDialog;
            if (const CDialogPhrase* const phrase = story.GetCurrentPhrase(); phrase != nullptr && phrase->alpha > 0) {
                if (read.empty() || read.back() != story.GetCurrentPhraseIndex()) {
                    read.push_back(story.GetCurrentPhraseIndex());
                }
                Press(kGroundX, kGroundY);
            }
            Play([&] {
                const CDialogPhrase* const next = ShowsDialog(kStory) ? board->gameDialog->GetCurrentPhrase() : nullptr;
                return next == nullptr || next->alpha >= 1;
            });
        }
        return read;
    }

    // A worker hired at the selected camp: the button's press, and the passes of the hire.
    bool Hire() {
        const int32_t before = board->workerCount;
        if (!board->buyWorkerButton->IsVisible() || board->buyWorkerButton->IsDisabled()) {
            return false;
        }
        Press(*board->buyWorkerButton);
        return Play([&] { return !board->hiring && board->workerCount == before + 1; }, 1000);
    }

    // As a player keeps the work going, every second: the object is pressed again when it can be
    // used and nobody works at it, walks to it or waits in the queue for it (a worker scared by
    // the wolf gives his job up).
    template <typename Object>
    void KeepOrdered(Object& object, int32_t pass) {
        if (pass % 100 == 0 && !board->IsTargetedByCrew(&object) && !board->IsQueuedTarget(&object)) {
            Press(Centre(object));
        }
    }

    // The wolf back at its post is sent to its den again by the main person when he is free.
    void KeepTheWolfAway(CPerson& wolf, CPerson& hero, int32_t pass) {
        if (pass % 100 == 50 && wolf.IsIdle() && wolf.IsAtPost() && !hero.IsBusy(false) &&
            hero.GetJob() != wolf.ownTarget.get() && !board->IsQueuedTarget(wolf.ownTarget.get())) {
            PressOn(wolf);
        }
    }

    const CGameDialog* lastDialog = nullptr;
    std::vector<std::string> opened;
};

TEST_F(LevelTwoWin, TheStoryHiringTheBridgeTheRunAndTheWolfsTutorialLeadToTheFishThatWins) {
    const MissingResourceLog missing;
    ASSERT_NO_FATAL_FAILURE(OpenLevel(2));
    CBuilding* const camp = board->mainBuilding;
    CBuilding* const bridge = BuildingOfType("bridge");
    CBuilding* const river = BuildingOfType("fish_river");
    CPerson* const wolf = FirstOfKind(&CPerson::isWolf);
    CPerson* const hero = FirstOfKind(&CPerson::isMainPerson);
    const std::vector<CResourceProducer*> trees = Producers("pine_tree");
    const std::vector<CResourceProducer*> bushes = Producers("fruits_bush");
    ASSERT_TRUE(camp != nullptr && bridge != nullptr && river != nullptr && wolf != nullptr && hero != nullptr);
    ASSERT_EQ(trees.size(), 2u);
    ASSERT_EQ(bushes.size(), 1u);
    // The tree on the camp's side of the river.
    CResourceProducer& tree = trees[0]->posX < trees[1]->posX ? *trees[0] : *trees[1];
    ASSERT_EQ(board->abilityButtons.size(), 1u);
    Lark::CMyButton& run = *board->abilityButtons[0];
    ASSERT_EQ(board->abilities.at(&run).name, "fast_run");
    EXPECT_TRUE(run.IsDisabled()) << "the run charges first";
    ASSERT_EQ(board->workerCount, 1);
    ASSERT_EQ(board->food, 20);
    ASSERT_EQ(board->gold, 40);
    ASSERT_EQ(board->wood, 10);

    // The story opens the level; the first press starts the level, and the presses read it.
    NoteDialog();
    ASSERT_TRUE(ShowsDialog(kStory));
    ASSERT_EQ(board->gameDialog->GetPhraseCount(), 2);
    EXPECT_EQ(ReadTheStory(), (std::vector<int32_t>{0, 1}));
    ASSERT_TRUE(Play([&] { return !board->HasGameDialog(); }, 200)) << "the story does not end";
    EXPECT_TRUE(board->levelStarted);
    EXPECT_EQ(TimesOpened(kStory), 1u);

    // Two workers hired at the camp, each for 10 food and 10 gold.
    Press(Centre(*camp));
    ASSERT_EQ(board->selectedObject, camp);
    ASSERT_TRUE(Hire()) << "the first hire";
    ASSERT_TRUE(Hire()) << "the second hire";
    EXPECT_EQ(board->workerCount, 3);
    EXPECT_EQ(board->food, 0);
    EXPECT_EQ(board->gold, 20);
    EXPECT_TRUE(board->goals[0].done);

    // The near tree is chopped meanwhile; when the run is ready its introduction points at its
    // button, and the player presses it.
    int32_t pass = 0;
    ASSERT_TRUE(Play(
            [&] {
                if (tree.state == CResourceProducer::Ready) {
                    KeepOrdered(tree, pass);
                }
                ++pass;
                return board->HasGameDialog();
            },
            kRunChargePasses))
            << "no introduction of the run";
    ASSERT_TRUE(ShowsDialog(kRunIntroduction));
    EXPECT_FALSE(run.IsDisabled()) << "the run is ready";
    EXPECT_EQ(profile->GetFlag(kRunFlag), "yes");
    const CDialogPhrase* const introduction = board->gameDialog->GetCurrentPhrase();
    ASSERT_TRUE(introduction != nullptr && introduction->arrow != nullptr);
    EXPECT_EQ(introduction->arrow->GetPosition().x, run.GetX() + run.GetWidth() / 2.0f);
    EXPECT_EQ(board->runSpeedFactor, 1.0f);
    Press(run);
    EXPECT_TRUE(board->abilities.at(&run).active);
    EXPECT_TRUE(run.IsDisabled());
    ASSERT_TRUE(Play([&] { return !board->HasGameDialog(); }, 1500)) << "the introduction does not end";
    // The persons run faster, up to twice their pace within a second, as long as the run works.
    float factor = board->runSpeedFactor;
    bool rising = true;
    ASSERT_TRUE(Play(
            [&] {
                rising = rising && board->runSpeedFactor >= factor;
                factor = board->runSpeedFactor;
                return factor >= 2.0f;
            },
            150))
            << "the run factor stays at " << board->runSpeedFactor;
    EXPECT_TRUE(rising);
    ASSERT_TRUE(Play([&] { return !board->abilities.at(&run).active; }, kRunWorkPasses));
    ASSERT_TRUE(Play([&] { return board->runSpeedFactor == 1.0f; }, 150));

    // The bridge is repaired for 10 wood.
    ASSERT_TRUE(Play([&] { return !board->IsTargetedByCrew(&tree); }));
    ASSERT_TRUE(RepairTheBridge()) << "the bridge is not repaired";
    EXPECT_TRUE(board->goals[1].done);

    // Wood for the fishing place.
    pass = 0;
    ASSERT_TRUE(Play(
            [&] {
                if (tree.state == CResourceProducer::Ready) {
                    KeepOrdered(tree, pass);
                }
                ++pass;
                return board->wood >= 20;
            },
            2 * kStepLimit))
            << "wood " << board->wood;

    // The worker sent to build the fishing place passes the wolf's post: he runs, and the wolf's
    // tutorial points at the wolf until the player presses it; the main person drives it into
    // its den.
    EXPECT_EQ(TimesOpened(kWolfTutorial), 0u);
    Press(Centre(*river));
    ASSERT_TRUE(Play([&] { return ShowsDialog(kWolfTutorial); })) << "no tutorial about the wolf";
    const CDialogPhrase* const tutorial = board->gameDialog->GetCurrentPhrase();
    ASSERT_TRUE(tutorial != nullptr && tutorial->arrow != nullptr);
    EXPECT_EQ(tutorial->specialMarker, "tutorial_wolf");
    EXPECT_EQ(tutorial->arrow->GetPosition().x, wolf->x);
    EXPECT_LT(tutorial->arrow->GetPosition().y, wolf->y);
    // The tutorial waits for the wolf: it does not end by itself.
    ASSERT_FALSE(Play([&] { return !ShowsDialog(kWolfTutorial); }, 1500));
    PressOn(*wolf);
    EXPECT_EQ(hero->GetJob(), wolf->ownTarget.get());
    ASSERT_TRUE(Play([&] { return !board->HasGameDialog(); }, 200)) << "the tutorial does not end";
    ASSERT_TRUE(Play([&] { return !wolf->IsAtPost(); })) << "the wolf is not scared";
    EXPECT_EQ(profile->GetFlag(kWolfFlag), "yes");

    // The fishing place is built and fished, the bush picked, the wolf kept away; the food wins.
    pass = 0;
    ASSERT_TRUE(Play(
            [&] {
                KeepOrdered(*river, pass);
                if (bushes[0]->state == CResourceProducer::Ready) {
                    KeepOrdered(*bushes[0], pass);
                }
                KeepTheWolfAway(*wolf, *hero, pass);
                ++pass;
                return board->levelWon;
            },
            6 * kStepLimit))
            << "food " << board->food << " of " << kFoodGoal;
    EXPECT_TRUE(river->IsBuilt());
    EXPECT_GT(pickedUp["food"], 0);
    EXPECT_TRUE(board->goals[2].done);
    EXPECT_EQ(TimesOpened(kWolfTutorial), 1u) << "the wolf's tutorial shows once";
    EXPECT_EQ(TimesOpened(kRunIntroduction), 1u);

    Frame();
    EXPECT_EQ(Plays(kLevelCompletedSound), 1u);
    EXPECT_NE(WinDialog(), nullptr);
    EXPECT_EQ(missing.unexpected(), std::vector<std::string>{});
}

}  // namespace

}  // namespace level_two_win_play_test
