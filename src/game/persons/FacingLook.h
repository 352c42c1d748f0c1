#pragma once

#include <cstdint>

#include "game/persons/CFrameSequence.h"
#include "game/persons/CPersonInteractionSet.h"

// The five drawn directions of an animation; the left-hand ones are the right-hand ones mirrored.
struct CFacingSets {
    CFrameSequence* up;
    CFrameSequence* down;
    CFrameSequence* right;
    CFrameSequence* rightUp;
    CFrameSequence* rightDown;
};

// How a figure shows one direction: the set, and -1 to draw it mirrored.
struct CFacingLook {
    CFrameSequence* set = nullptr;
    float mirror = 1;
};

CFacingSets FacingSetsOf(CPersonInteractionSet& sets);

// The look of an eight-way direction (up, down, left, right, right_up, right_down, left_up,
// left_down): a left-hand one shows the right-hand set mirrored. No set for 8 (no direction) or
// anything out of range.
CFacingLook FacingLook(int32_t facing, const CFacingSets& sets);
