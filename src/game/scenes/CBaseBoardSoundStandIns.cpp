#include "game/scenes/CBaseBoard.h"

// Stand in for the board's ambient sounds until they are joined in: nothing plays or stops.
namespace Lark {

void CBaseBoard::AddSound(const std::string& /*name*/, bool /*fadeIn*/, float /*delay*/, float /*speed*/) {
}

void CBaseBoard::FadeSoundsByPath(const std::string& /*name*/, bool /*fade*/, float /*delay*/, float /*speed*/) {
}

void CBaseBoard::StopSoundsForSwitch(const std::vector<std::string>& /*loopedPaths*/) {
}

}  // namespace Lark
