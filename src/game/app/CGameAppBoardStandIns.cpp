#include "game/app/CGameApp.h"

namespace Lark {

// Stands in for the board switching until it is joined in: no board is built, so a board that
// asks for the next one stays on the black screen of its fade-out.
void CGameApp::LoadBoard(const std::string& /*path*/) {
}

}  // namespace Lark
