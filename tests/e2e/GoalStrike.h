#pragma once

#include <cstdint>

#include "e2e/GameProcess.h"

// The line a level's HUD strikes through a goal once it is met, read on the screen.
namespace e2e {

// Waits until the goal (0 for the first line of the goal list) shows its box ticked, which the
// game does once the goal's strike line has grown to its full length, then reads that line: it
// runs from its left end to its right end with no column of what lies behind it. Fails the test
// when the box is not ticked or the line has a gap; the screen is then kept.
void ExpectTheGoalStruckWithoutAGap(const GameProcess& game, int32_t goal);

}  // namespace e2e
