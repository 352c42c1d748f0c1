#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Lark {

class CBaseBoard;

// Builds the board class of a board kind (1 level, 2 level select, 3 town, 4 trophy room,
// 5 credits, 6 cut scene, 7 splash screen) with the board XML path; any other kind is the town.
// Tests put a maker of their own in place for as long as a Scope lives.
class CBoardFactory {
public:
    using Maker = std::function<std::unique_ptr<CBaseBoard>(int32_t kind, const std::string& path)>;

    // The board class the game builds for the kind: "CGameBoard", "CSelectLevelMenu",
    // "CTownBoard", "CTrophyRoomMenu", "CCredistBoard", "CCutScene", "CSplashScreen"; the town's
    // for any other kind.
    static const char* GetClassName(int32_t kind);
    // Through the maker in place.
    static std::unique_ptr<CBaseBoard> Make(int32_t kind, const std::string& path);
    // The game's own maker.
    static std::unique_ptr<CBaseBoard> MakeGameBoard(int32_t kind, const std::string& path);

    class Scope {
    public:
        explicit Scope(Maker maker);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Maker previous;
    };

private:
    static Maker& CurrentMaker();
};

}  // namespace Lark
