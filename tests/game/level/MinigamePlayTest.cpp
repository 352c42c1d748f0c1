#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameAppStarter.h"
#include "game/app/profile/CUserProfile.h"
#include "game/level/CGameBoard.h"
#include "game/level/CGameDialog.h"
#include "game/level/LevelInputFixture.h"
#include "game/persons/CMinigamePerson.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CSpawnedResource.h"

// The demo's mini-game level as a player plays it: the travellers on the platform, their wishes,
// the luggage a worker opens and the item that flies to the traveller who wants it.
namespace {

class MinigamePlay : public LevelInputPlay {
protected:
    void Play() {
        ASSERT_TRUE(PlayQuietLevel(0));
        board = Level();
    }
    CMinigamePerson* WishingCustomer() const {
        for (const std::unique_ptr<CMinigamePerson>& customer : board->minigamePersons) {
            if (!customer->wish.empty()) {
                return customer.get();
            }
        }
        return nullptr;
    }
    CBuilding* LuggageHolding(const std::string& item) const {
        for (CBuilding* const building : board->buildingOrder) {
            if (building->isLuggage && board->FindWantedItemInScene(building->GetLayoutBoard()) == item) {
                return building;
            }
        }
        return nullptr;
    }
    CSpawnedResource* WaitingItem(const std::string& item) const {
        for (const std::unique_ptr<CSpawnedResource>& resource : board->spawnedResources) {
            if (resource->GetResourceName() == item && resource->IsWaiting() && resource->delay <= 0) {
                return resource.get();
            }
        }
        return nullptr;
    }

    Lark::CGameBoard* board = nullptr;
};

TEST_F(MinigamePlay, TheTravellersOnThePlatformBecomeCustomersWithTheirStaySets) {
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_EQ(board->minigamePersons.size(), 2u);
    const CMinigamePerson& man = *board->minigamePersons[0];
    const CMinigamePerson& woman = *board->minigamePersons[1];
    EXPECT_EQ(man.GetName(), "man_1");
    EXPECT_EQ((CFloatPoint{man.x, man.y}), (CFloatPoint{110, 360}));
    EXPECT_EQ(woman.GetName(), "woman_1");
    EXPECT_EQ((CFloatPoint{woman.x, woman.y}), (CFloatPoint{940, 310}));
    // Three waiting sets and the stay set; the woman has a second stay set.
    EXPECT_EQ(man.GetSetCount(), 4);
    EXPECT_EQ(woman.GetSetCount(), 5);
    for (Lark::CDrawableObject* const object : board->objects) {
        EXPECT_EQ(object->GetImagePath().find("town_persons"), std::string::npos) << object->GetImagePath();
    }
}

TEST_F(MinigamePlay, AWorkerOpensTheWishedLuggageAndTheCustomerSmilesAtTheItemFlownToItsPanel) {
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_TRUE(PlayUntil([this] { return WishingCustomer() != nullptr; }, 200));
    CMinigamePerson& customer = *WishingCustomer();
    const std::string item = customer.wish;
    ASSERT_TRUE(PlayUntil([&customer] { return customer.GetPanelX() == 0; }, 100));
    ASSERT_NE(customer.GetPanelScene(), nullptr);
    const std::string face = customer.GetPanelScene()->GetPath();
    // The wished item's luggage; the fourth case holds nothing.
    CBuilding* const luggage = LuggageHolding(item);
    ASSERT_NE(luggage, nullptr) << item;

    Press(Centre(*luggage));
    ASSERT_TRUE(PlayUntil([&] { return WaitingItem(item) != nullptr; }, 3000)) << item;
    const CFloatPoint at = WaitingItem(item)->GetSceneObject()->GetPosition();
    Press(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
    ASSERT_TRUE(PlayUntil([this] { return board->minigameServed == 1; }, 1000));
    EXPECT_TRUE(customer.wish.empty());
    const bool man = face.find("_man_") != std::string::npos;
    EXPECT_EQ(Plays(man ? "sounds/minigame/man_smile/man_smile_0000.ogg"
                        : "sounds/minigame/woman_smile/woman_smile_0000.ogg"),
              1u)
            << face;
    // The face's stay animation hands over to its smile.
    Lark::CDrawableObject* const faceObject = *customer.GetPanelScene()->objects.begin();
    EXPECT_TRUE(PlayUntil(
            [faceObject] {
                return faceObject->GetAnimation() != nullptr &&
                       faceObject->GetAnimation()->GetPath().find("smile.anm") != std::string::npos;
            },
            20));
    // The panel holds, then slides out.
    for (int32_t pass = 0; pass < 90; ++pass) {
        Frame();
        ASSERT_EQ(customer.GetPanelX(), 0) << pass;
    }
    EXPECT_TRUE(PlayUntil([&customer] { return customer.IsPanelOut(); }, 100));
}

TEST_F(MinigamePlay, TheIntroductionsFirstPhraseBringsTheFirstCustomersWishAtOnce) {
    Lark::CUserProfile& user = MakeAnnAtLevel(app, 0);
    user.SetFlag("game_tutor_completed", "yes");
    app.LoadBoard("data/levels/level_0.xml");
    ASSERT_TRUE(PlayUntilLoaded());
    board = Level();
    ASSERT_TRUE(board->HasGameDialog());
    ASSERT_EQ(board->gameDialog->GetCurrentPhraseIndex(), 0);
    EXPECT_EQ(board->GetGameDialogMarker(), "show_person");
    // The level wants "hat umbrella teddy": the first goes to a customer at once, not drawn at
    // random, while the dialog still talks.
    ASSERT_NE(WishingCustomer(), nullptr);
    EXPECT_EQ(WishingCustomer()->wish, "hat");
    EXPECT_EQ(board->minigameObjects, (std::vector<std::string>{"umbrella", "teddy"}));
    // Past the dialog, no marker is left to ask for.
    board->gameDialog->Close();
    ASSERT_TRUE(PlayUntil([this] { return !board->HasGameDialog(); }, 200));
    EXPECT_EQ(board->GetGameDialogMarker(), "");
}

}  // namespace
