#pragma once

#include "game/persons/CFrameSequence.h"

// An action animation of a person in the five directions that have frames; the left-hand ones are
// the right-hand ones drawn mirrored. A set without right_up and right_down is used four ways.
struct CPersonInteractionSet {
    CFrameSequence up;
    CFrameSequence down;
    CFrameSequence right;
    CFrameSequence rightUp;
    CFrameSequence rightDown;
};
