/*
 * Puts a player on a demo level and drives it through the main loop for the tests that win it.
 * Opening a level prepares the profile, loads the board and fills the profile and board pointers
 * the other helpers read, so it has to come first. After that each pass updates the game, and
 * between passes the helpers sweep the pointer over drops or look up producers, workers and the
 * win dialog. Reading a saved player back from disk stands apart and needs no open level.
 */
#include "game/level/LevelWinFixture.h"

#include <gtest/gtest.h>

#include "framework/core/LarkFormat.h"
#include "framework/ui/graphics/Rect.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/GameAppStarter.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/xml/CXmlNode.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/dialogs/CLevelWinDialog.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CResourceProducer.h"
#include "game/world/CSpawnedResource.h"

void LevelWinPlay::OpenLevel(int32_t level, bool hard) {
    OpenLevelAs(level, hard, true);
}

void LevelWinPlay::OpenLevelBeforeTutorial(int32_t level) {
    OpenLevelAs(level, false, false);
}

// The ASSERTs return from this function only, so a test wraps the opening in
// ASSERT_NO_FATAL_FAILURE; otherwise it would go on with a null board.
void LevelWinPlay::OpenLevelAs(int32_t level, bool hard, bool tutorialDone) {
    Lark::CUserProfile& user = MakeAnnAtLevel(app, level);
    user.SetLevelResult(0, 3);
    if (tutorialDone) {
        user.SetFlag("game_tutor_completed", "yes");
    }
    user.SetFlag("hard_mode", hard ? "yes" : "no");
    profile = &user;
    // Taken once the earlier results are set, so a test can tell what the level itself adds.
    starsBefore = user.GetStars();
    app.LoadBoard(Lark::Format("data/levels/level_%i.xml", level));
    ASSERT_TRUE(PlayUntilLoaded());
    board = Level();
    ASSERT_NE(board, nullptr);
}

void LevelWinPlay::Pass() {
    if (skipDialogs && board != nullptr && board->HasGameDialog()) {
        SkipDialog();
    }
    app.Update();
    // The count runs on through the whole test: with drawEvery at 10, passes 10, 20, 30 and so on
    // draw. Zero would divide by zero.
    if (++passes % drawEvery == 0) {
        app.Draw(app.GetGraphics());
    }
    app.DeleteQueuedWidgets();
}

int32_t LevelWinPlay::PickUpDrops() {
    int32_t picked = 0;
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    for (size_t index = 0; index < board->spawnedResources.size(); ++index) {
        CSpawnedResource& drop = *board->spawnedResources[index];
        const CFloatPoint at = drop.GetSceneObject()->GetPosition();
        const int32_t x = static_cast<int32_t>(at.x);
        const int32_t y = static_cast<int32_t>(at.y);
        // Until its delay has run the drop is not drawn.
        if (!drop.IsWaiting() || drop.delay > 0 || !drop.GetSceneObject()->HitTestRect(x, y)) {
            continue;
        }
        // Read before the pointer moves, because the pick-up changes the drop.
        const float waited = drop.idleTimer;
        // Leaving for the resting place first makes the pointer enter each drop from outside, even
        // where two lie on one spot.
        widgets.MouseMove(kRestX, kRestY);
        widgets.MouseMove(x, y);
        EXPECT_EQ(drop.state, CSpawnedResource::Flying) << drop.GetResourceName() << " at " << x << "," << y;
        EXPECT_LT(waited, drop.waitTime) << "the drop had flown by itself";
        pickedUp[drop.GetResourceName()] += drop.GetAmount();
        ++picked;
    }
    return picked;
}

Lark::Point LevelWinPlay::Centre(const CResourceProducer& producer) {
    const Lark::Rect bounds = producer.GetLayoutBounds();
    return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
}

std::vector<CResourceProducer*> LevelWinPlay::Producers(const std::string& type) const {
    std::vector<CResourceProducer*> found;
    for (const std::unique_ptr<CResourceProducer>& producer : board->producerOrder) {
        if (producer->typeName == type) {
            found.push_back(producer.get());
        }
    }
    return found;
}

bool LevelWinPlay::HasWorker(const CInteractionObj& object) {
    for (CPerson* const worker : PoolWorkers()) {
        if (worker->GetJob() == &object) {
            return true;
        }
    }
    return false;
}

Lark::CLevelWinDialog* LevelWinPlay::WinDialog() {
    // Null both when the slot is empty and when it holds another kind of dialog.
    return dynamic_cast<Lark::CLevelWinDialog*>(app.GetWidgetManager()->GetDialog(Lark::CGameApp::LevelWin));
}

std::unique_ptr<Lark::CUserProfile> SavedPlayer(const std::filesystem::path& file, const std::u16string& name) {
    const std::unique_ptr<Lark::CXmlNode> players = Lark::LoadXmlFile(file.string());
    // A file that did not load skips the loop and gives null; of players sharing a name the first
    // is returned.
    for (int32_t index = 0; players != nullptr && index < players->GetChildCount(); ++index) {
        auto player = std::make_unique<Lark::CUserProfile>(u"", nullptr);
        player->Read(*players->GetChild(index));
        if (player->GetName() == name) {
            return player;
        }
    }
    return nullptr;
}
