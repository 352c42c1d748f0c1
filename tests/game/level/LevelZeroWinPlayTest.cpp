#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameAppStarter.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/CLevelWinDialog.h"
#include "game/level/CDialogPhrase.h"
#include "game/level/CGameBoard.h"
#include "game/level/CGameDialog.h"
#include "game/level/LevelWinFixture.h"
#include "game/persons/CMinigamePerson.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CSpawnedResource.h"
#include "support/MissingResourceLog.h"

namespace level_zero_win_play_test {

// The demo's mini-game level won as a new player meets it: the mayor's introduction pressed
// through, the luggage the customers' wishes point at pressed so that a worker opens it, each
// item picked up by the pointer and flown to its customer's wish icon, the mayor's words at the
// win and the statistics after them.
namespace {

constexpr const char* kIntroDialog = "data/game_dialogs/level_0_intro.xml";
constexpr const char* kMayorDialog = "data/game_dialogs/level_0_mayor_dilaog.xml";
constexpr const char* kLevelCompletedSound = "sounds/level_completed/level_completed_0000.ogg";
constexpr const char* kManSmile = "sounds/minigame/man_smile/man_smile_0000.ogg";
constexpr const char* kWomanSmile = "sounds/minigame/woman_smile/woman_smile_0000.ogg";
// The level's wants, in the order of its file.
const std::vector<std::string> kItems = {"hat", "umbrella", "teddy"};
// A place of the platform clear of the luggage, the customers, the workers and the dialog's box.
constexpr int32_t kGroundX = 60;
constexpr int32_t kGroundY = 250;
// The statistics' delay after the mayor's last words, in updates of 0.01 s.
constexpr int32_t kStatisticsUpdates = 200;

class LevelZeroWin : public LevelWinPlay {
protected:
    void SetUp() override { drawEvery = 10; }

    // A player of that name who has never played: no result, no flag.
    void OpenLevelZero() {
        Lark::CUserProfile& user = MakeAnnAtLevel(app, 0);
        profile = &user;
        starsBefore = user.GetStars();
        app.LoadBoard("data/levels/level_0.xml");
        ASSERT_TRUE(PlayUntilLoaded());
        board = Level();
        ASSERT_NE(board, nullptr);
    }

    CMinigamePerson* Wishing(const std::string& item) const {
        for (const std::unique_ptr<CMinigamePerson>& customer : board->minigamePersons) {
            if (customer->wish == item) {
                return customer.get();
            }
        }
        return nullptr;
    }

    CBuilding* Luggage(const std::string& typeName) const {
        for (CBuilding* const building : board->buildingOrder) {
            if (building->isLuggage && building->typeName == typeName) {
                return building;
            }
        }
        return nullptr;
    }

    // A piece of luggage not pressed yet that holds what some customer wishes for.
    CBuilding* WishedLuggage(const std::set<CBuilding*>& pressed) const {
        for (CBuilding* const building : board->buildingOrder) {
            if (building->isLuggage && pressed.count(building) == 0 &&
                !board->FindWantedItemInScene(building->GetLayoutBoard()).empty()) {
                return building;
            }
        }
        return nullptr;
    }

    CSpawnedResource* Flying(const std::string& item) const {
        for (const std::unique_ptr<CSpawnedResource>& drop : board->spawnedResources) {
            if (drop->GetResourceName() == item && drop->state == CSpawnedResource::Flying) {
                return drop.get();
            }
        }
        return nullptr;
    }

    // The running dialog of that file pressed through on the ground, as a player reads it: a
    // press shows the phrase whole, the next ends it. True once it is gone.
    bool PressThrough(const std::string& file) {
        for (int32_t press = 0; press < 12 && IsTalking(file); ++press) {
            Press(kGroundX, kGroundY);
            PlayUntil([] { return false; }, 30);
        }
        return PlayUntil([&] { return !IsRunning(file); }, 300);
    }

    bool IsRunning(const std::string& file) const {
        return board->HasGameDialog() && board->gameDialog->GetFilePath() == file;
    }

    bool IsTalking(const std::string& file) const {
        return IsRunning(file) && !board->gameDialog->IsClosed() && board->gameDialog->GetCurrentPhrase() != nullptr;
    }
};

TEST_F(LevelZeroWin, ANewPlayerServesEveryCustomerAndTheMayorSpeaksBeforeTheStatistics) {
    MissingResourceLog missing;
    ASSERT_NO_FATAL_FAILURE(OpenLevelZero());
    // The level runs at once, and the mayor's introduction with it: its first phrase brings the
    // first customer's wish, the first item of the level's list.
    EXPECT_TRUE(board->levelStarted);
    ASSERT_TRUE(IsRunning(kIntroDialog));
    ASSERT_EQ(board->GetGameDialogMarker(), "show_person");
    ASSERT_NE(Wishing(kItems[0]), nullptr) << "the first wish comes with the first phrase";
    EXPECT_EQ(board->CountCustomersWithWish(), 1);

    // The first phrase pressed through; the second waits for a press on the first suitcase, over
    // which its arrow stands.
    for (int32_t press = 0; press < 6 && board->gameDialog->GetCurrentPhraseIndex() == 0; ++press) {
        Press(kGroundX, kGroundY);
        PlayUntil([this] { return board->gameDialog->GetCurrentPhraseIndex() != 0; }, 60);
    }
    ASSERT_EQ(board->gameDialog->GetCurrentPhraseIndex(), 1);
    ASSERT_EQ(board->GetGameDialogMarker(), "minigame_tutorial");
    CBuilding* const first = Luggage("luggage_01");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(board->FindWantedItemInScene(first->GetLayoutBoard()), kItems[0]);
    Press(kGroundX, kGroundY);
    ASSERT_EQ(board->gameDialog->GetCurrentPhraseIndex(), 1) << "a press beside the suitcase is swallowed";
    ASSERT_TRUE(PlayUntil([this] { return board->gameDialog->GetCurrentPhrase()->alpha >= 1; }, 300));

    // Each wish in turn, in the order the customers make them: the suitcase holding it pressed, a
    // worker opens it, the item drops and the pointer passing over it sends it to the wish icon.
    std::set<CBuilding*> pressed;
    std::set<std::string> served;
    for (size_t round = 0; round < kItems.size(); ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(PlayPickingUpUntil([&] { return WishedLuggage(pressed) != nullptr; }))
                << "no wish for what is left in the luggage";
        CBuilding& luggage = round == 0 ? *first : *WishedLuggage(pressed);
        const std::string item = board->FindWantedItemInScene(luggage.GetLayoutBoard());
        CMinigamePerson* const customer = Wishing(item);
        ASSERT_NE(customer, nullptr);
        ASSERT_TRUE(PlayUntil([customer] { return customer->GetPanelX() == 0; }, 100)) << "the wish panel slides in";
        ASSERT_NE(customer->GetPanelScene(), nullptr);
        const bool man = customer->GetPanelScene()->GetPath().find("_man_") != std::string::npos;
        const size_t smiles = Plays(man ? kManSmile : kWomanSmile);
        Press(Centre(luggage));
        pressed.insert(&luggage);
        if (round == 0) {
            const CDialogPhrase& tutorial = *board->gameDialog->GetCurrentPhrase();
            EXPECT_GE(tutorial.elapsed, tutorial.showTime) << "the press on the suitcase ends the introduction";
        }
        EXPECT_TRUE(HasWorker(luggage) || board->IsQueuedTarget(&luggage)) << "nobody is sent to " << item;
        ASSERT_TRUE(PlayPickingUpUntil([&] { return Flying(item) != nullptr; }))
                << item << " is not found and picked up";
        const CSpawnedResource& drop = *Flying(item);
        const CFloatPoint icon = customer->GetWishIconPosition();
        EXPECT_FLOAT_EQ(drop.targetX, icon.x) << item << " flies to its wish icon";
        EXPECT_FLOAT_EQ(drop.targetY, icon.y) << item << " flies to its wish icon";
        const Lark::CDrawableObject* const inside = luggage.GetLayoutBoard()->FindObjectByName(item);
        ASSERT_NE(inside, nullptr);
        EXPECT_TRUE(inside->IsFadingOut()) << item << " fades out of its suitcase";
        ASSERT_TRUE(PlayUntil([&] { return customer->wish.empty(); }, 1000)) << item << " does not arrive";
        served.insert(item);
        if (round == 0) {
            EXPECT_FALSE(IsRunning(kIntroDialog)) << "the introduction is over once the first wish is served";
        }
        // The customer smiles: the sound, and the face's stay animation handing over to its smile.
        EXPECT_EQ(Plays(man ? kManSmile : kWomanSmile), smiles + 1) << item;
        EndSound(man ? kManSmile : kWomanSmile);
        Lark::CDrawableObject* const face = *customer->GetPanelScene()->objects.begin();
        EXPECT_TRUE(PlayUntil(
                [face] {
                    return face->GetAnimation() != nullptr &&
                           face->GetAnimation()->GetPath().find("smile.anm") != std::string::npos;
                },
                20))
                << item;
    }
    EXPECT_EQ(served, std::set<std::string>(kItems.begin(), kItems.end()));
    EXPECT_EQ(board->minigameServed, 3);
    ASSERT_TRUE(PlayUntil([this] { return board->levelWon; }, 100)) << "the level is not won";
    EXPECT_EQ(pickedUp.size(), kItems.size()) << "every item came by the pointer";

    // The win: its sound, and the mayor speaks before any statistics show.
    ASSERT_TRUE(PlayUntil([this] { return IsRunning(kMayorDialog); }, 10));
    EXPECT_EQ(Plays(kLevelCompletedSound), 1u);
    EXPECT_EQ(WinDialog(), nullptr);
    EXPECT_FALSE(board->IsResultShown());
    ASSERT_TRUE(PressThrough(kMayorDialog)) << "the mayor's words do not end";
    EXPECT_FALSE(board->HasGameDialog());

    // The statistics at once, their buttons shown 2 s later.
    Lark::CLevelWinDialog* const dialog = WinDialog();
    ASSERT_NE(dialog, nullptr) << "no statistics after the mayor's words";
    EXPECT_TRUE(board->IsResultShown());
    Lark::CMyButton& next = *dialog->GetContinueButton();
    int32_t hiddenUpdates = 0;
    while (!next.IsVisible() && hiddenUpdates <= 2 * kStatisticsUpdates) {
        Pass();
        ++hiddenUpdates;
    }
    EXPECT_NEAR(hiddenUpdates, kStatisticsUpdates, 2) << "the statistics' buttons show after the delay";
    EXPECT_EQ(Plays(kLevelCompletedSound), 1u);

    // Three stars for the level, kept in the players' file.
    const std::unique_ptr<Lark::CUserProfile> saved = SavedPlayer(user.path() / "profiles.xml", u"Ann");
    ASSERT_NE(saved, nullptr);
    int32_t result = -1;
    EXPECT_TRUE(saved->GetLevelResult(0, &result));
    EXPECT_EQ(result, 3);
    EXPECT_EQ(saved->GetStars(), starsBefore + 3);
    EXPECT_EQ(missing.unexpected(), std::vector<std::string>{});
}

}  // namespace

}  // namespace level_zero_win_play_test
