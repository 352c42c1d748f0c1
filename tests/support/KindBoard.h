#pragma once

#include <cstdint>
#include <string>

#include "game/scenes/CBaseBoard.h"

// A plain board of any kind, with the board XML's music and sounds and nothing else of its own:
// what tests put where the game would build a board whose own behaviour they do not need.
class KindBoard : public Lark::CBaseBoard {
public:
    KindBoard(int32_t kind, const std::string& boardPath) : CBaseBoard(boardPath, true), kind(kind) {}

    int32_t GetBoardType() override { return kind; }

private:
    const int32_t kind;
};
