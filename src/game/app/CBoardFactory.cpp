#include "game/app/CBoardFactory.h"

#include <iterator>
#include <utility>

#include "game/app/CPlaceholderBoard.h"

namespace Lark {

namespace {

constexpr int32_t kTownKind = 3;
constexpr const char* kClassNames[] = {"CGameBoard",    "CSelectLevelMenu", "CTownBoard",   "CTrophyRoomMenu",
                                       "CCredistBoard", "CCutScene",        "CSplashScreen"};
constexpr int32_t kKindCount = static_cast<int32_t>(std::size(kClassNames));

}  // namespace

const char* CBoardFactory::GetClassName(int32_t kind) {
    return kClassNames[(kind >= 1 && kind <= kKindCount ? kind : kTownKind) - 1];
}

std::unique_ptr<CBaseBoard> CBoardFactory::Make(int32_t kind, const std::string& path) {
    return CurrentMaker()(kind, path);
}

std::unique_ptr<CBaseBoard> CBoardFactory::MakeGameBoard(int32_t kind, const std::string& path) {
    // Level, menus, town, credits, cut scene and splash screen all stand in until their classes
    // exist; each then takes its kind's place here.
    return std::make_unique<CPlaceholderBoard>(kind >= 1 && kind <= kKindCount ? kind : kTownKind, path);
}

CBoardFactory::Maker& CBoardFactory::CurrentMaker() {
    static Maker maker = &CBoardFactory::MakeGameBoard;
    return maker;
}

CBoardFactory::Scope::Scope(Maker maker) : previous(std::exchange(CurrentMaker(), std::move(maker))) {
}

CBoardFactory::Scope::~Scope() {
    CurrentMaker() = std::move(previous);
}

}  // namespace Lark
