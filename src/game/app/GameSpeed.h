#pragma once

#include <cstdint>
#include <string>

namespace Lark {

// The debug game speed N, 0 to 10: with N above 0 every N-th update runs the board and the open
// dialogs once more, so 1 doubles the pace and 10 adds one step in ten. Changed by the keypad
// minus (up, wrapping from 11 to 0) and plus (down, wrapping from -1 to 10) keys, once per press.
class GameSpeed {
public:
    static constexpr int32_t kFastest = 10;

    int32_t Get() const { return speed; }
    // The keys' states at this update; nothing happens unless changes are allowed (cheat mode and
    // an active window).
    void UpdateKeys(bool minusDown, bool plusDown, bool allowed);
    // Whether the update with this count of the widget manager runs the extra step.
    bool RunsExtraUpdate(uint32_t updateCount) const;
    // "game speed - %i" with 210 - 10 N; empty at N = 0.
    std::string GetLabel() const;

private:
    int32_t speed = 0;
    bool minusHeld = false;
    bool plusHeld = false;
};

}  // namespace Lark
