#pragma once

#include <cstdint>
#include <string>

#include "game/scenes/CBaseBoard.h"

namespace Lark {

// Stands in for a board class the game does not have yet: a plain board of the kind, with the
// board XML's music and sounds, that shows which board it is (kind, class and XML path) so a
// player sees where the game is.
class CPlaceholderBoard : public CBaseBoard {
public:
    CPlaceholderBoard(int32_t kind, const std::string& boardPath);

    int32_t GetBoardType() override { return kind; }
    void Draw(Graphics* g) override;

private:
    const int32_t kind;
};

}  // namespace Lark
