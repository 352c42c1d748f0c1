#pragma once

#include <cstdint>

#include "framework/ui/graphics/Point.h"
#include "game/level/DemoLevelPlayFixture.h"
#include "support/MainLoopPlay.h"

class CBuilding;
class CPerson;
namespace Lark {
class Widget;
}

// The demo's levels played through the widget manager, as a player's mouse and keyboard reach
// them: presses where the pointer has rested for a pass, keys pressed and let go.
class LevelInputPlay : public DemoLevelPlay {
protected:
    // A press and its release of the button the code names (2 and -2, the double clicks, release
    // the left and the right button), the pointer resting there for a pass before.
    void Press(int32_t x, int32_t y, int32_t code = 1);
    void Press(const Lark::Point& at, int32_t code = 1) { Press(at.x, at.y, code); }
    // A left press in the middle of the widget.
    void Press(const Lark::Widget& widget);
    void Key(int32_t key);
    // The level's running dialog skipped with its button as a player skips it, pressed again while
    // the dialog lasts; true once no dialog runs.
    bool SkipDialog();
    // The middle of the building's layout on the screen.
    static Lark::Point Centre(const CBuilding& building);
    // Passes until the check holds, at most limit; false when it never does.
    template <typename Check>
    bool PlayUntil(Check check, int32_t limit) {
        return PlayMainLoopUntil(app, check, limit);
    }
    // The same with a frame drawn after every tenth update: for play whose checks read no drawn
    // frame.
    template <typename Check>
    bool StepUntil(Check check, int32_t limit) {
        return StepMainLoopUntil(app, check, limit);
    }
    // How many times the sound (its file's path) was played.
    size_t Plays(const char* path) const;
    // The sound's latest copy stops, so that a copy more may play.
    void EndSound(const char* path);

    // Level 2's broken bridge and its wolf, as the player meets them.
    // A press on the bridge, and the passes until the worker it sends has repaired it, a frame drawn
    // after every tenth; false without a broken bridge or when it still stands broken after limit
    // passes.
    bool RepairTheBridge(int32_t limit = 6000);
    // A press where the person shows: its frame is centred on its place.
    void PressOn(const CPerson& person);
};
