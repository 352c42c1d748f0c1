#pragma once

#include <cstdint>
#include <string>

#include "game/town/TownPlayFixture.h"

namespace Lark {
class CBaseBoard;
class CSelectLevelMenu;
class CTrophyRoomMenu;
}  // namespace Lark

// The demo's menu screens beside the town (the level select and the trophy room) in the game as a
// player meets them: boards made by the application's board switch from the demo's board XML,
// the player's presses delivered through the widget manager.
class MenuPlay : public TownPlay {
protected:
    static constexpr const char* kSelectLevelPath = "data/select_level/select_level.xml";
    static constexpr const char* kTrophyRoomPath = "data/trophy_room/trophy_room.xml";

    // The board of the path as the board switch makes it, then passes until it has faded in, a
    // frame drawn after every tenth update; false when it does not.
    bool OpenMenu(const std::string& path);
    // The current board as each menu; null when it is another.
    Lark::CSelectLevelMenu* SelectLevel();
    Lark::CTrophyRoomMenu* TrophyRoom();
    // Passes until the application has replaced the board; false when it does not within limit.
    bool PlayUntilReplaced(const Lark::CBaseBoard* board, int32_t limit = 300);
    // Leaves the game without an active profile.
    void DeleteEveryProfile();
};
