#pragma once

#include "CapturedFrame.h"

// Captures one frame of the demo game, started headless on a copy of the demo's program folder
// (VELLMARSH_DEMO_GAME) over the recording back end: the calls of the application's draw and
// present, as the main loop makes them, once the board has shown itself and played for a while.
namespace gameframes {

// The town as a returning player's start shows it (the main menu over the town), its splashes
// skipped, some seconds after it faded in.
CapturedFrame captureTown();

// Level 0 as a new player meets it, some seconds after its loading screen was clicked away.
CapturedFrame captureLevelZero();

}  // namespace gameframes
