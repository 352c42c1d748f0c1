#pragma once

#include <string>
#include <vector>

#include "game/level/CGameBoard.h"

// A level board that keeps the paths of the in-level dialogs it was asked to open.
class ScriptedBoard : public Lark::CGameBoard {
public:
    using CGameBoard::CGameBoard;
    CGameDialog* OpenGameDialog(const std::string& path) override {
        opened.push_back(path);
        return nullptr;
    }
    std::vector<std::string> opened;
};
