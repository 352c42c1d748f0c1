/*
 * Looks up a dialog's picture by name through the running game.
 */
#include "game/dialogs/DialogImage.h"

#include "game/app/CGameApp.h"

namespace Lark {

LarkImage* DialogImage(const char* name) {
    return gGameApp != nullptr ? gGameApp->GetImage(name, false).image : nullptr;
}

}  // namespace Lark
