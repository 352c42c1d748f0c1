/*
 * Checks a draw against the current state and hands its vertices to the primitive drawer, taken
 * either from the caller's memory or from the buffer bound as stream 0. Both calls are traced
 * first, then give way to an injected fault, then validate, and only then draw. A valid draw of
 * nothing, or one on a device that is not operational, succeeds without drawing.
 */
#include <span>

#include "platform/d3d/Device.h"
#include "platform/d3d/VertexBuffer.h"
#include "platform/d3d/raster/PixelPipeline.h"
#include "platform/d3d/raster/PrimitiveDrawer.h"
#include "platform/d3d/raster/VertexLayout.h"

// DrawPrimitive and DrawPrimitiveUP.
namespace platform::d3d {

Result Device::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
    const uint64_t count = PrimitiveDrawer::vertexCount(type, primitiveCount);
    const auto* const bytes = static_cast<const uint8_t*>(vertices);
    std::span<const uint8_t> recorded;
    // The vertex bytes join the trace only while recording, and only when there is something to
    // read.
    if (calls.isRecording() && bytes != nullptr && count > 0) {
        recorded = std::span<const uint8_t>(bytes, count * stride);
    }
    calls.note(DeviceCall::drawPrimitiveUP, {static_cast<int64_t>(type), primitiveCount, stride}, recorded);
    if (const std::optional<Result> fault = failure(DeviceCall::drawPrimitiveUP)) {
        return *fault;
    }
    const std::optional<VertexLayout> layout = VertexLayout::of(state.fvf);
    if (bytes == nullptr || !inScene || !PrimitiveDrawer::isKnownType(type) || !layout || stride < layout->size ||
        (primitiveCount > 0 && count == 0)) {
        return Result::invalidCall;
    }
    // The vertices given here take the place of stream 0.
    rebind(state.streamSource, static_cast<VertexBuffer*>(nullptr));
    // This happens even when nothing gets drawn below; a refused call returns earlier and leaves
    // stream 0 bound.
    state.streamOffset = 0;
    state.streamStride = 0;
    if (count == 0 || !isOperational()) {
        return Result::ok;
    }
    drawer->draw(state, *layout, type, primitiveCount, bytes, stride, pipeline());
    return Result::ok;
}

Result Device::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    calls.note(DeviceCall::drawPrimitive, {static_cast<int64_t>(type), startVertex, primitiveCount});
    if (const std::optional<Result> fault = failure(DeviceCall::drawPrimitive)) {
        return *fault;
    }
    const uint64_t count = PrimitiveDrawer::vertexCount(type, primitiveCount);
    const std::optional<VertexLayout> layout = VertexLayout::of(state.fvf);
    VertexBuffer* const buffer = state.streamSource;
    if (!inScene || !PrimitiveDrawer::isKnownType(type) || !layout || buffer == nullptr || buffer->isLocked() ||
        state.streamStride < layout->size || (primitiveCount > 0 && count == 0)) {
        return Result::invalidCall;
    }
    // Computed in 64 bits so that a large startVertex cannot wrap. With offset 100, stride 20 and
    // startVertex 5, first is 200; six vertices then end at 320, which a buffer of 320 bytes
    // allows and one of 319 does not.
    const uint64_t first = uint64_t{state.streamOffset} + uint64_t{startVertex} * state.streamStride;
    if (first + count * state.streamStride > buffer->getLength()) {
        return Result::invalidCall;
    }
    if (count == 0 || !isOperational()) {
        return Result::ok;
    }
    drawer->draw(state, *layout, type, primitiveCount, buffer->data() + first, state.streamStride, pipeline());
    return Result::ok;
}

}  // namespace platform::d3d
