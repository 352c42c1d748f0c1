/*
 * Brings a running frame back into its set and reports that a loop ended.
 */
#include "game/persons/LoopedFrame.h"

bool WrapLoopedFrame(const CFrameSequence& set, float* frame) {
    const auto count = static_cast<float>(set.GetCount());
    if (*frame < count) {
        return false;
    }
    // With 10 frames, 10.4 becomes 3 for loopFrame 3, and 0.4 for loopFrame 0.
    if (set.loopFrame > 0) {
        *frame = set.loopFrame < set.GetCount() ? static_cast<float>(set.loopFrame) : 0;
        return true;
    }
    *frame -= count;
    if (!(*frame < count) || *frame < 0) {
        *frame = 0;
    }
    return true;
}
