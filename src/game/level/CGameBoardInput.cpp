// Level input: the start press and the object under the mouse.

#include "game/app/CGameApp.h"
#include "game/level/CGameBoard.h"
#include "game/scenes/CDrawableObject.h"

namespace Lark {

namespace {

constexpr int32_t kLeftDoubleClick = 2;
constexpr float kSignFadeStep = 2.5f;
constexpr float kSignHideDelay = 3.0f;

}  // namespace

void CGameBoard::MouseDown(int32_t x, int32_t y, int32_t code) {
    if (loadScreenShown) {
        // The press lets a loading screen with a tip go on to the level.
        tipAcknowledged = true;
        return;
    }
    if (code == kLeftDoubleClick) {
        return;
    }
    gMouseX = x;
    gMouseY = y;
    if (!levelStarted) {
        if (clickToStart != nullptr) {
            clickToStart->FadeOut(kSignFadeStep, 0);
            clickToStart->HideAfter(kSignHideDelay);
        }
        levelStarted = true;
    }
}

// No world object is picked until the level takes its orders.
void CGameBoard::UpdateHoveredObject() {
}

}  // namespace Lark
