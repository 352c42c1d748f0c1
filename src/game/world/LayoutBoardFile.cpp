/*
 * Builds a board for the path, loads its objects, moves it to the offset and hands it to the
 * caller to own.
 */
#include "game/world/LayoutBoardFile.h"

#include "game/scenes/CBaseBoard.h"

std::unique_ptr<Lark::CBaseBoard> LoadLayoutBoardFile(const std::string& path, CFloatPoint offset) {
    auto board = std::make_unique<Lark::CBaseBoard>(path, false);
    board->LoadObjects(path);
    board->SetScrollOffset(offset.x, offset.y);
    board->topLevel = false;
    return board;
}
