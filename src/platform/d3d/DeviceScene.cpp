/*
 * Tracks whether the device is lost, replaces the swap chain on Reset, brackets scenes, clears
 * surfaces and hands finished frames to the presenter. The loss state ties these together:
 * TestCooperativeLevel, Reset and Present refresh it through updateLoss(), and Present works only
 * while it is none. The scene flag is the other shared rule, since both Reset and Present are
 * refused between BeginScene and EndScene.
 */
#include <algorithm>
#include <cstring>

#include "platform/d3d/Device.h"
#include "platform/d3d/DrawArea.h"
#include "platform/d3d/PixelFormat.h"
#include "platform/d3d/Surface.h"

// The lost-device states, Reset, scenes, Clear and Present.
namespace platform::d3d {

namespace {

// The area must already lie inside the target, and the target's format must be one that
// findPixelFormat knows, as neither is checked here. The colour is packed once and then copied to
// each pixel.
void fillColor(Surface& target, const Rect& area, Color color) {
    const int32_t bytes = findPixelFormat(target.getFormat())->bytesPerPixel;
    uint8_t pixel[4] = {};
    packPixel(target.getFormat(), color, pixel);
    for (int32_t y = area.top; y < area.bottom; ++y) {
        // Moves from the start of the row to the first pixel: left 10 in a 2-byte format is byte
        // 20.
        uint8_t* out = target.drawRowReplacing(static_cast<uint32_t>(y), area.left, area.right) + area.left * bytes;
        if (bytes == 4) {
            uint32_t word;
            std::memcpy(&word, pixel, 4);
            std::fill_n(reinterpret_cast<uint32_t*>(out), area.right - area.left, word);
            continue;
        }
        for (int32_t x = area.left; x < area.right; ++x, out += bytes) {
            std::memcpy(out, pixel, static_cast<size_t>(bytes));
        }
    }
    target.touch();
}

void fillDepth(Surface& depth, const Rect& area, float z) {
    for (int32_t y = area.top; y < area.bottom; ++y) {
        std::fill_n(depth.depthRow(static_cast<uint32_t>(y)) + area.left, area.right - area.left, z);
    }
}

}  // namespace

// Moves only between the bad states: a device taken away becomes lost, and one that comes back
// becomes notReset, not none. Only a successful Reset brings it back to none. A windowed device
// does not depend on owning the display.
void Device::updateLoss() {
    const bool away = injected->isDeviceTakenAway() || (!presentation.windowed && !presenter->ownsDisplay());
    if (away) {
        loss = Loss::lost;
    } else if (loss == Loss::lost) {
        loss = Loss::notReset;
    }
}

Result Device::TestCooperativeLevel() {
    calls.note(DeviceCall::testCooperativeLevel);
    updateLoss();
    switch (loss) {
        case Loss::lost:
            return Result::deviceLost;
        case Loss::notReset:
            return Result::deviceNotReset;
        case Loss::none:
        default:
            return Result::ok;
    }
}

Result Device::Reset(PresentParameters* parameters) {
    Result result = Result::ok;
    // Brings the loss up to date before the checks, so that a device which has just come back can
    // be reset at once.
    updateLoss();
    if (const std::optional<Result> fault = failure(DeviceCall::reset)) {
        result = *fault;
    } else if (parameters == nullptr) {
        result = Result::invalidCall;
    } else if (loss == Loss::lost) {
        result = Result::deviceLost;
    } else if (inScene || ledger.defaultPoolObjects > 0 || ledger.swapChainReferences > 0) {
        // The application still holds what a Reset must make again.
        result = Result::invalidCall;
    } else {
        result = validatePresentation(*parameters);
    }
    // Every check has passed before anything is torn down, so a refused Reset keeps the swap chain
    // and the states. Bindings go first, before the surfaces they may point to.
    if (succeeded(result)) {
        unbindAll();
        dropSwapChain();
        result = makeSwapChain(*parameters);
        if (succeeded(result)) {
            // Stored only after success, because the fallback below rebuilds from the old
            // parameters.
            presentation = *parameters;
            resetStates();
            loss = Loss::none;
        } else {
            // Out of memory for the new size: keep the old swap chain where it can be made again.
            makeSwapChain(presentation);
            resetStates();
        }
    }
    // This covers refused arguments too: a null pointer given to a healthy device makes it
    // notReset, and Present then returns deviceLost until a Reset succeeds. A lost device stays
    // lost.
    if (failed(result) && loss != Loss::lost) {
        // A failed Reset leaves the device to be reset again.
        loss = Loss::notReset;
    }
    // Traced at the end because the entry carries the result.
    calls.note(DeviceCall::reset, {static_cast<int64_t>(result)});
    return result;
}

Result Device::Present(const Rect* source, const Rect* destination, WindowHandle overrideWindow,
                       const void* dirtyRegion) {
    Result result = Result::ok;
    updateLoss();
    if (const std::optional<Result> fault = failure(DeviceCall::present)) {
        result = *fault;
    } else if (source != nullptr || destination != nullptr || overrideWindow != nullptr || dirtyRegion != nullptr ||
               inScene) {
        result = Result::invalidCall;
    } else if (loss != Loss::none) {
        result = Result::deviceLost;
    } else {
        // Either setting is enough to wait for the display: the copyVsync swap effect, or an
        // interval other than immediate.
        const bool vsync = presentation.swapEffect == SwapEffect::copyVsync ||
                           presentation.presentationInterval != PresentInterval::immediate;
        // Read only: a frame presented again unchanged keeps its stamp.
        const Surface& shown = *backBuffer;
        const uint8_t* const bits = shown.row(0);
        const FrameView frame{shown.getFormat(), shown.getWidth(),       shown.getHeight(), shown.getPitch(), bits,
                              shown.getSerial(), shown.getContentStamp()};
        // Memory is borrowed only after a successful present. A locked back buffer is left where
        // it is, since the application may hold a pointer into it.
        if (!presenter->present(frame, vsync)) {
            result = Result::invalidCall;
        } else if (!shown.liesInLentMemory() && !shown.isLocked()) {
            // From now on the frames are drawn where the presenter shows them from.
            if (uint8_t* const lent = presenter->lendFrameMemory(frame, *this)) {
                backBuffer->lieIn(lent);
            }
        }
    }
    calls.note(DeviceCall::present, {static_cast<int64_t>(result)});
    return result;
}

Result Device::BeginScene() {
    calls.note(DeviceCall::beginScene);
    if (const std::optional<Result> fault = failure(DeviceCall::beginScene)) {
        return *fault;
    }
    // Scenes do not nest, so a second BeginScene fails and leaves the first one open.
    if (inScene) {
        return Result::invalidCall;
    }
    inScene = true;
    return Result::ok;
}

Result Device::EndScene() {
    calls.note(DeviceCall::endScene);
    if (const std::optional<Result> fault = failure(DeviceCall::endScene)) {
        return *fault;
    }
    if (!inScene) {
        return Result::invalidCall;
    }
    inScene = false;
    return Result::ok;
}

// The stencil value is unnamed because it is not used: the stencil flag needs a depth surface
// bound but writes nothing.
Result Device::Clear(uint32_t count, const Rect* rects, uint32_t flags, Color color, float z, uint32_t) {
    calls.note(DeviceCall::clear, {count, flags, color});
    if (const std::optional<Result> fault = failure(DeviceCall::clear)) {
        return *fault;
    }
    const uint32_t known = clear::target | clear::zBuffer | clear::stencil;
    const bool depthWanted = (flags & (clear::zBuffer | clear::stencil)) != 0;
    // A count and a rectangle list must come together or not at all. The depth test is written as
    // a negation so that NaN, which fails both comparisons, is refused as well.
    if (flags == 0 || (flags & ~known) != 0 || (count == 0) != (rects == nullptr) ||
        (depthWanted && state.depthStencil == nullptr) || !(z >= 0.0f && z <= 1.0f)) {
        return Result::invalidCall;
    }
    if (!isOperational() || state.renderTarget == nullptr) {
        return Result::ok;
    }
    const Rect area = drawArea(state);
    // No rectangles means one piece, the whole draw area; otherwise each rectangle is cut to that
    // area, and empty remainders are skipped.
    const uint32_t pieces = count == 0 ? 1 : count;
    for (uint32_t i = 0; i < pieces; ++i) {
        const Rect piece = count == 0 ? area : intersect(area, rects[i]);
        if (isEmpty(piece)) {
            continue;
        }
        if ((flags & clear::target) != 0) {
            // A clear of the whole area waits for the pixels to be needed: a frame that covers
            // them first never writes it.
            if (count == 0) {
                state.renderTarget->deferFill(piece, color);
            } else {
                fillColor(*state.renderTarget, piece, color);
            }
        }
        if ((flags & clear::zBuffer) != 0) {
            // The depth surface may be smaller than the colour target, so the piece is cut again
            // to stay inside its rows.
            const Rect inDepth = intersect(piece, wholeOf(*state.depthStencil));
            if (!isEmpty(inDepth)) {
                fillDepth(*state.depthStencil, inDepth, z);
            }
        }
    }
    return Result::ok;
}

}  // namespace platform::d3d
