/*
 * Turns a play type, a frame count and delays into the cel to show at a given time. Compute
 * settles the frame map, delays and total length; GetCel only reads them, so a later change to the
 * type or a delay needs Compute again. A time becomes a frame first, and the frame becomes a cel
 * through the map.
 */
#include "framework/ui/graphics/AnimInfo.h"

#include <algorithm>
#include <limits>

#include "framework/core/Truncate.h"

namespace Lark {

int32_t AnimInfo::WholeFrameDelay() const {
    return std::max(1, TruncateToInt(frameDelay));
}

void AnimInfo::Compute(int32_t frames, int32_t beginDelay, int32_t endDelay) {
    frameCount = std::clamp(frames, 1, kMaxFrames);
    if (frameDelay <= 0) {
        frameDelay = 1.0f;
    }
    if (type == kPingPong && frameCount > 1) {
        frameMap.clear();
        for (int32_t frame = 0; frame < frameCount; ++frame) {
            frameMap.push_back(frame);
        }
        // The end cels are not repeated: five frames give 0 1 2 3 4 3 2 1, and the frame count
        // below becomes 8.
        for (int32_t frame = frameCount - 2; frame >= 1; --frame) {
            frameMap.push_back(frame);
        }
    }
    if (!frameMap.empty()) {
        frameCount = ClampToInt(static_cast<int64_t>(frameMap.size()));
    }
    if (beginDelay > 0) {
        if (perFrameDelays.empty()) {
            perFrameDelays.resize(1);
        }
        perFrameDelays[0] = beginDelay;
    }
    if (endDelay > 0) {
        if (perFrameDelays.size() < static_cast<size_t>(frameCount)) {
            perFrameDelays.resize(static_cast<size_t>(frameCount));
        }
        // With a single frame this replaces the begin delay.
        perFrameDelays[static_cast<size_t>(frameCount) - 1] = endDelay;
    }
    if (perFrameDelays.empty()) {
        totalLength = TruncateToInt(static_cast<double>(frameCount) * std::max(1.0f, frameDelay));
    } else {
        // Entries still at 0 take the frame delay: three frames with a frame delay of 10 and a
        // begin delay of 50 become 50, 10, 10, a total of 70.
        perFrameDelays.resize(static_cast<size_t>(frameCount));
        int64_t total = 0;
        for (int32_t& delay : perFrameDelays) {
            if (delay < 1) {
                delay = WholeFrameDelay();
            }
            total += delay;
        }
        totalLength = ClampToInt(total);
    }
    if (!frameMap.empty()) {
        frameMap.resize(static_cast<size_t>(frameCount));
    }
}

int32_t AnimInfo::CelOfFrame(int32_t frame) const {
    // A frame the map does not cover (a negative time, a map cut short by hand) shows its own cel.
    if (frame >= 0 && static_cast<size_t>(frame) < frameMap.size()) {
        return frameMap[static_cast<size_t>(frame)];
    }
    return frame;
}

int32_t AnimInfo::GetCel(int32_t time) const {
    // Tested before the remainder below, which would wrap a finished animation to its start.
    if (type == kOnce && time >= totalLength) {
        return frameMap.empty() ? frameCount - 1 : frameMap.back();
    }
    if (totalLength <= 0 || frameCount <= 0) {
        return CelOfFrame(0);
    }
    const int32_t t = time % totalLength;
    if (!perFrameDelays.empty()) {
        return GetPerFrameCel(t);
    }
    return CelOfFrame((t / WholeFrameDelay()) % frameCount);
}

int32_t AnimInfo::GetPerFrameCel(int32_t t) const {
    int64_t left = t;
    int32_t frame = frameCount - 1;
    for (size_t index = 0; index < perFrameDelays.size(); ++index) {
        // With delays 50, 10, 10 and t = 55, left goes to 5 and then -5, so frame 1 is shown.
        left -= perFrameDelays[index];
        if (left < 0) {
            frame = static_cast<int32_t>(index);
            break;
        }
    }
    return CelOfFrame(frame);
}

}  // namespace Lark
