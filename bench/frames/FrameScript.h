#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "CapturedFrame.h"

// A captured frame's calls decoded once for replay, so that a replay spends its time drawing, not
// reading recorded arguments. Every number of a call (flags as 0 or 1, a matrix as its 16 floats)
// is in `values`, in the order of the call's arguments.
namespace gameframes {

enum class Op : uint8_t {
    // The window.
    set2DView,
    setWorldMatrix,
    setClipRect,
    flipBackBuffer,
    // A picture.
    setTint,
    setBlendMode,
    setFiltering,
    setTextureWrap,
    beginRenderToTarget,
    endRenderToTarget,
    isRenderTargetLost,
    isSliced,
    drawToQuad,
    drawOpaque,
    drawBlended,
    drawOpaqueF,
    drawBlendedF,
    drawBlendedTransformed,
    drawBlendedTransformedF,
    drawRect,
    // A batch; begin's picture is `picture`.
    batchBegin,
    batchFlush,
    batchAddToQuad,
    batchAddBlended,
};

struct FrameStep {
    Op op = Op::set2DView;
    // The picture or batch the call is made on; for a batch's begin, the picture it begins with.
    int32_t target = -1;
    int32_t picture = -1;
    std::array<float, 16> values{};
};

// The frame's steps; throws std::runtime_error naming the first call it cannot replay.
std::vector<FrameStep> decodeSteps(const CapturedFrame& frame);

}  // namespace gameframes
