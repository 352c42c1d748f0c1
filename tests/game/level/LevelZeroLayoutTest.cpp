#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameAppStarter.h"
#include "game/app/profile/CUserProfile.h"
#include "game/level/CDialogPhrase.h"
#include "game/level/CGameBoard.h"
#include "game/level/CGameDialog.h"
#include "game/level/LevelWinFixture.h"
#include "game/persons/CMinigamePerson.h"
#include "game/world/CBuilding.h"
#include "game/world/CSpawnedResource.h"
#include "support/DrawnPictures.h"
#include "support/MainLoopPlay.h"

namespace level_zero_layout_test {

// The demo's mini-game level as a new player in hard mode meets it, in the frames the game draws:
// the travellers stand clear of the clock panel, the medals and the wish panels, the
// introduction's arrow is seen whole beside the dialog's skip button, and an item found in a
// suitcase drops onto the platform beside it, not where it sat inside.
namespace {

// A place of the platform clear of the luggage, the customers, the workers and the dialog's box.
constexpr int32_t kGroundX = 60;
constexpr int32_t kGroundY = 250;
const std::vector<std::string> kCustomers = {"town_persons/man_1/", "town_persons/woman_1/"};
// What the level draws over its world: the HUD (the clock panel, the medals, the wish panels) and
// the in-level dialogs with their speakers.
const std::vector<std::string> kOverTheWorld = {"images/hud/", "images/dialogs/", "images/speakers/"};

bool Names(const DrawnPicture& picture, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (picture.file.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Each drawn picture of the names that a picture drawn after it overlaps (one of the coverers,
// or any when there are none); counts the pictures of the names.
std::vector<std::string> Covered(const std::vector<DrawnPicture>& frame, const std::vector<std::string>& names,
                                 const std::vector<std::string>& coverers, size_t& seen) {
    std::vector<std::string> covered;
    for (size_t index = 0; index < frame.size(); ++index) {
        if (frame[index].alpha <= 0 || !Names(frame[index], names)) {
            continue;
        }
        ++seen;
        for (size_t later = index + 1; later < frame.size(); ++later) {
            const DrawnPicture& over = frame[later];
            if (over.alpha > 0 && (coverers.empty() || Names(over, coverers)) && over.Overlaps(frame[index])) {
                covered.push_back(frame[index].Describe() + " lies under " + over.Describe());
            }
        }
    }
    return covered;
}

class LevelZeroLayout : public LevelWinPlay {
protected:
    void SetUp() override { drawEvery = 10; }

    // A player of that name who has never played, in hard mode: the clock and the medals show.
    void OpenLevelZeroInHardMode() {
        Lark::CUserProfile& user = MakeAnnAtLevel(app, 0);
        user.SetFlag("hard_mode", "yes");
        profile = &user;
        app.LoadBoard("data/levels/level_0.xml");
        ASSERT_TRUE(PlayUntilLoaded());
        board = Level();
        ASSERT_NE(board, nullptr);
    }

    std::vector<DrawnPicture> DrawnFrame() {
        return DrawnPictures([this] { PlayMainLoopPass(app); });
    }

    // Both customers stand whole in the frame, nothing of the HUD or of a dialog over them.
    void ExpectCustomersSeenWhole(const std::vector<DrawnPicture>& frame) {
        size_t seen = 0;
        const std::vector<std::string> covered = Covered(frame, kCustomers, kOverTheWorld, seen);
        EXPECT_EQ(seen, 2u) << "the two customers are drawn";
        EXPECT_TRUE(covered.empty()) << testing::PrintToString(covered);
    }

    bool PanelsIn() const {
        for (const std::unique_ptr<CMinigamePerson>& customer : board->minigamePersons) {
            if (!customer->wish.empty() && customer->GetPanelX() != 0) {
                return false;
            }
        }
        return true;
    }

    const CSpawnedResource* Waiting() const {
        for (const std::unique_ptr<CSpawnedResource>& drop : board->spawnedResources) {
            if (drop->IsWaiting()) {
                return drop.get();
            }
        }
        return nullptr;
    }
};

TEST_F(LevelZeroLayout, CustomersTheArrowAndTheDropsAreSeenWholeAndApart) {
    ASSERT_NO_FATAL_FAILURE(OpenLevelZeroInHardMode());
    ASSERT_TRUE(board->HasGameDialog());

    // The introduction's second phrase, its arrow over the first suitcase, with the first wish's
    // panel in.
    for (int32_t press = 0; press < 6 && board->gameDialog->GetCurrentPhraseIndex() == 0; ++press) {
        Press(kGroundX, kGroundY);
        PlayUntil([this] { return board->gameDialog->GetCurrentPhraseIndex() != 0; }, 60);
    }
    ASSERT_EQ(board->gameDialog->GetCurrentPhraseIndex(), 1);
    ASSERT_TRUE(PlayUntil([this] { return board->gameDialog->GetCurrentPhrase()->alpha >= 1 && PanelsIn(); }, 300));
    const std::vector<DrawnPicture> introduction = DrawnFrame();
    {
        SCOPED_TRACE("the introduction's arrow");
        size_t arrows = 0;
        const std::vector<std::string> covered = Covered(introduction, {"images/dialogs/arrow_tutorial"}, {}, arrows);
        EXPECT_EQ(arrows, 1u);
        EXPECT_TRUE(covered.empty()) << testing::PrintToString(covered);
        ExpectCustomersSeenWhole(introduction);
    }

    // The first suitcase opened: its item drops out and waits to be picked up, as it does in hard
    // mode, once its bounce is over.
    CBuilding* const first = BuildingOfType("luggage_01");
    ASSERT_NE(first, nullptr);
    Press(Centre(*first));
    ASSERT_TRUE(PlayUntil([this] { return Waiting() != nullptr; })) << "nothing drops";
    PlayUntil([] { return false; }, 100);
    ASSERT_NE(Waiting(), nullptr);
    const std::vector<DrawnPicture> dropped = DrawnFrame();
    {
        SCOPED_TRACE("the drop");
        size_t drops = 0;
        std::vector<std::string> problems = Covered(dropped, {"images/minigame_resources/"}, kOverTheWorld, drops);
        EXPECT_EQ(drops, 1u);
        for (const DrawnPicture& drop : dropped) {
            for (const DrawnPicture& luggage : dropped) {
                if (Names(drop, {"images/minigame_resources/"}) && Names(luggage, {"images/buildings/luggage/"}) &&
                    drop.Overlaps(luggage)) {
                    problems.push_back(drop.Describe() + " lies on " + luggage.Describe());
                }
            }
        }
        EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
    }

    // Picked up and served, the next two wishes come: both panels in at once.
    ASSERT_TRUE(PlayPickingUpUntil([this] { return board->CountCustomersWithWish() == 2 && PanelsIn(); }))
            << "the two wishes after the first do not show";
    {
        SCOPED_TRACE("two wishes");
        ExpectCustomersSeenWhole(DrawnFrame());
    }
}

}  // namespace

}  // namespace level_zero_layout_test
