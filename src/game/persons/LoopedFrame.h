#pragma once

#include "game/persons/CFrameSequence.h"

// For a figure whose sets always loop (a town person, an animal): a frame at or past the end of
// the set goes back to the set's loop frame, or back by the set's length without one; a frame
// that still lies past the end (a set without frames, a step longer than the set) starts over at
// 0. True when the frame wrapped.
bool WrapLoopedFrame(const CFrameSequence& set, float* frame);
