#pragma once

#include <cstdint>
#include <vector>

namespace Lark {

// The timing of an image's cels. Times and delays are in the caller's unit; where frames are
// counted, the frame delay is used as a whole number of units, and a delay below 1 counts as 1.
struct AnimInfo {
    // 1 plays once and holds the last frame, 2 plays forth and back, anything else loops.
    static constexpr int32_t kOnce = 1;
    static constexpr int32_t kPingPong = 2;
    // Compute takes at most this many frames, so a frame count read from data cannot make it
    // allocate without bound.
    static constexpr int32_t kMaxFrames = 1 << 16;

    int32_t type = 0;
    float frameDelay = 1.0f;
    int32_t frameCount = 1;
    // Delay of each frame; empty when every frame takes the frame delay.
    std::vector<int32_t> perFrameDelays;
    // Cel of each frame; empty when frame n shows cel n.
    std::vector<int32_t> frameMap;
    int32_t totalLength = 0;

    // Fills the frame count, the ping-pong frame map, the delays of the first and last frames
    // (each only when above 0) and the total length from the frame delay and the type.
    void Compute(int32_t frames, int32_t beginDelay, int32_t endDelay);
    // The cel shown at that time. A total length of 0 or less shows the first cel; a negative
    // time runs backwards from the start and may give a negative cel.
    int32_t GetCel(int32_t time) const;
    // The frame at time t (0 <= t < total) by the per-frame delays: the first frame whose end lies
    // beyond t, else the last frame.
    int32_t GetPerFrameCel(int32_t t) const;

private:
    // The frame delay in whole units, at least 1.
    int32_t WholeFrameDelay() const;
    int32_t CelOfFrame(int32_t frame) const;
};

}  // namespace Lark
