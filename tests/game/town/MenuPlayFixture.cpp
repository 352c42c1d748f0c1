/*
 * Opens menu boards through the application and waits for them by running updates and frames. Each
 * accessor casts the current board, so a pointer obtained earlier is stale once the board has been
 * replaced.
 */
#include "game/town/MenuPlayFixture.h"

#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CScreenFader.h"
#include "game/town/CSelectLevelMenu.h"
#include "game/town/CTrophyRoomMenu.h"

bool MenuPlay::OpenMenu(const std::string& path) {
    app.LoadBoard(path);
    app.DeleteQueuedWidgets();
    return StepUntil([&] { return Lark::CScreenFader::Get().IsIdle(); }, 300);
}

Lark::CSelectLevelMenu* MenuPlay::SelectLevel() {
    return dynamic_cast<Lark::CSelectLevelMenu*>(app.GetBoard());
}

Lark::CTrophyRoomMenu* MenuPlay::TrophyRoom() {
    return dynamic_cast<Lark::CTrophyRoomMenu*>(app.GetBoard());
}

bool MenuPlay::PlayUntilReplaced(const Lark::CBaseBoard* board, int32_t limit) {
    return PlayUntil([&] { return app.GetBoard() != board; }, limit);
}

void MenuPlay::DeleteEveryProfile() {
    Lark::CProfileManager& profiles = *app.GetProfileManager();
    // Deleting shifts the list, so the first user is taken each time until none remains.
    while (profiles.GetUserCount() > 0) {
        profiles.DeleteUser(profiles.GetUser(0)->GetName());
    }
}
