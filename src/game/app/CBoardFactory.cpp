/*
 * Maps a board kind to a class name or to a new board. Make goes through the replaceable maker
 * held by CurrentMaker, while GetClassName answers from a fixed table whatever maker is in place.
 * Scope swaps the maker and puts the old one back at its end, so nested scopes must end in reverse
 * order.
 */
#include "game/app/CBoardFactory.h"

#include <iterator>
#include <utility>

#include "game/level/CGameBoard.h"
#include "game/scenes/CCutScene.h"
#include "game/scenes/CSplashScreen.h"
#include "game/town/CCredistBoard.h"
#include "game/town/CSelectLevelMenu.h"
#include "game/town/CTownBoard.h"
#include "game/town/CTrophyRoomMenu.h"

namespace Lark {

namespace {

constexpr int32_t kLevelKind = 1;
constexpr int32_t kSelectLevelKind = 2;
constexpr int32_t kTownKind = 3;
constexpr int32_t kTrophyRoomKind = 4;
constexpr int32_t kCreditsKind = 5;
constexpr int32_t kCutSceneKind = 6;
constexpr int32_t kSplashScreenKind = 7;
// In the order of the kinds, since GetClassName indexes by kind minus one. A new kind needs its
// name at the matching place and a case in MakeGameBoard.
constexpr const char* kClassNames[] = {"CGameBoard",    "CSelectLevelMenu", "CTownBoard",   "CTrophyRoomMenu",
                                       "CCredistBoard", "CCutScene",        "CSplashScreen"};
constexpr int32_t kKindCount = static_cast<int32_t>(std::size(kClassNames));

}  // namespace

const char* CBoardFactory::GetClassName(int32_t kind) {
    // Kind 5 reads index 4, "CCredistBoard"; 0 or 9 becomes 3 and reads index 2, the town.
    return kClassNames[(kind >= 1 && kind <= kKindCount ? kind : kTownKind) - 1];
}

std::unique_ptr<CBaseBoard> CBoardFactory::Make(int32_t kind, const std::string& path) {
    return CurrentMaker()(kind, path);
}

std::unique_ptr<CBaseBoard> CBoardFactory::MakeGameBoard(int32_t kind, const std::string& path) {
    switch (kind) {
        case kLevelKind:
            return std::make_unique<CGameBoard>(path);
        case kCutSceneKind:
            return std::make_unique<CCutScene>(path);
        case kSplashScreenKind:
            return std::make_unique<CSplashScreen>(path);
        case kSelectLevelKind:
            return std::make_unique<CSelectLevelMenu>(path);
        case kTrophyRoomKind:
            return std::make_unique<CTrophyRoomMenu>(path);
        case kCreditsKind:
            return std::make_unique<CCredistBoard>(path);
        default:
            // The town, and any kind the game does not know.
            return std::make_unique<CTownBoard>(path);
    }
}

CBoardFactory::Maker& CBoardFactory::CurrentMaker() {
    // Built on the first call, so it is ready even during static initialisation.
    static Maker maker = &CBoardFactory::MakeGameBoard;
    return maker;
}

// An empty maker is accepted here, but Make would then throw std::bad_function_call.
CBoardFactory::Scope::Scope(Maker maker) : previous(std::exchange(CurrentMaker(), std::move(maker))) {
}

CBoardFactory::Scope::~Scope() {
    CurrentMaker() = std::move(previous);
}

}  // namespace Lark
