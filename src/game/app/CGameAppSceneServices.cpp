#include "game/app/CGameApp.h"

namespace Lark {

// Stands for the sounds-by-name service until it is joined in: nothing plays.
int32_t CGameApp::PlaySound(const std::string& /*name*/, bool /*loop*/, int32_t /*volume*/, int32_t /*maxCopies*/,
                            std::string* /*chosenName*/) {
    return -1;
}

}  // namespace Lark
