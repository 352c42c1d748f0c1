#include "game/world/LayoutBoardFile.h"

#include "framework/core/LarkLog.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/scenes/CBaseBoard.h"

std::unique_ptr<Lark::CBaseBoard> LoadLayoutBoardFile(const std::string& path, CFloatPoint offset) {
    auto board = std::make_unique<Lark::CBaseBoard>(path, false);
    board->LoadObjects(path);
    board->SetScrollOffset(offset.x, offset.y);
    board->topLevel = false;
    // Only an empty board can come from a file that failed; the file is read again to tell.
    if (board->objects.empty() && Lark::LoadXmlFile(path) == nullptr) {
        Lark::LogMessage("Layout %s cannot be read; the layout stays empty", path.c_str());
    }
    return board;
}
