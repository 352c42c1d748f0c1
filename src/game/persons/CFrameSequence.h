#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/app/CImageInfo.h"

// One animation of a figure (of one direction, where it has directions): its frames, the frame a
// loop goes back to, and whether it loops. The frames are those of the process-wide cache of
// numbered sequences, shared by every figure of a kind; a set never owns or changes them.
class CFrameSequence {
public:
    // Empty, looped, looping to the first frame.
    CFrameSequence();

    // Takes the frames base0000, base0001 ... up to the first one missing (none: an empty set),
    // with loopFrame the loop frame listed for the first frame's name when asked, else 0. False
    // for an empty set.
    bool Load(const std::string& base, bool withLoopFrame);
    // Shows these frames, which must outlive the set.
    void SetFrames(const std::vector<Lark::CImageInfo>& list) { frames = &list; }

    int32_t GetCount() const { return static_cast<int32_t>(frames->size()); }
    bool IsEmpty() const { return frames->empty(); }
    // index lies in 0 .. count - 1.
    const Lark::CImageInfo& GetFrame(int32_t index) const { return (*frames)[static_cast<size_t>(index)]; }
    // Not looped and at or beyond the last frame.
    bool IsFinished(float position) const { return looped == 0 && position >= static_cast<float>(GetCount() - 1); }

    // Never null.
    const std::vector<Lark::CImageInfo>* frames;
    // 0: a loop starts again from the first frame.
    int32_t loopFrame = 0;
    uint8_t looped = 1;
};
