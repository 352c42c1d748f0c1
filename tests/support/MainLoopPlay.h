#pragma once

#include <cstdint>

#include "game/app/CGameApp.h"

namespace Lark {
class CMyButton;
}  // namespace Lark

// One pass of the game's main loop: an update, a drawn frame and the queued widgets deleted.
void PlayMainLoopPass(Lark::CGameApp& app);
// The same pass without the drawn frame, as the game's loop skips drawing when it falls behind.
void PlayMainLoopUpdate(Lark::CGameApp& app);
// One update that counts itself in steps, the frame drawn on every tenth only, as the game's loop
// draws when it falls behind: for play whose checks read no drawn frame.
void StepMainLoop(Lark::CGameApp& app, int32_t& steps);

// Passes of the main loop until the check holds, at most limit; false when it never does.
template <typename Check>
bool PlayMainLoopUntil(Lark::CGameApp& app, Check check, int32_t limit) {
    for (int32_t pass = 0; pass < limit; ++pass) {
        if (check()) {
            return true;
        }
        PlayMainLoopPass(app);
    }
    return check();
}

// The same, drawing a frame after every tenth update only, as the game's loop draws when it falls
// behind: for play whose check and whose checks after it read no drawn frame.
template <typename Check>
bool StepMainLoopUntil(Lark::CGameApp& app, Check check, int32_t limit) {
    int32_t steps = 0;
    for (int32_t pass = 0; pass < limit; ++pass) {
        if (check()) {
            return true;
        }
        StepMainLoop(app, steps);
    }
    return check();
}

// A left press and release at the point as the engine delivers them to the widget manager, with a
// pass of the main loop between.
void ClickAt(Lark::CGameApp& app, int32_t x, int32_t y);

// The same at the button's centre.
void ClickAtCentre(Lark::CGameApp& app, const Lark::CMyButton& button);
