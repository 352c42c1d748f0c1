#pragma once

#include <cstdint>

#include "game/app/CGameApp.h"

namespace Lark {
class CFadingGameDialog;
class CMyButton;
}  // namespace Lark

// The dialog's own updates, count times, with nothing else of the main loop.
void UpdateDialog(Lark::CFadingGameDialog& dialog, int32_t count);

// A press and a release on the middle of the button, as the mouse gives them to the application's
// widget manager, with no pass of the main loop between.
void PressButtonCentre(Lark::CGameApp& app, Lark::CMyButton& button);
