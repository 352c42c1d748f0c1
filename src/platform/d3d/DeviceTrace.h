#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/d3d/DeviceCall.h"

namespace platform::d3d {

// One call as the trace recorded it. The arguments, by call:
//   createTexture: width, height, levels, format; createVertexBuffer: length, usage, fvf, pool;
//   setTexture: stage, texture address; setRenderState: state, value;
//   setTextureStageState and setSamplerState: stage, state, value; setTransform: state;
//   setViewport: x, y, width, height; setRenderTarget: index, surface address; setFVF: fvf;
//   setStreamSource: stream, buffer address, offset, stride; lockRect: flags;
//   lockVertexBuffer: offset, size, flags; clear: count, flags, colour;
//   drawPrimitive: type, start vertex, primitive count; drawPrimitiveUP: type, primitive count,
//   stride, with the vertex bytes; present and reset: the result.
struct TraceRecord {
    DeviceCall call = DeviceCall::count;
    std::array<int64_t, 4> args{};
    std::vector<uint8_t> bytes;
};

// Counts every call of the device, and records the calls with their arguments while recording is
// on, for tests that check what a caller sent (state caching, ring buffers, vertex positions).
class DeviceTrace {
public:
    // At most this many records are kept; later calls are counted but not recorded.
    static constexpr size_t kMaxRecords = size_t{1} << 20;

    uint64_t count(DeviceCall call) const { return counts[static_cast<size_t>(call)]; }
    void resetCounts() { counts.fill(0); }

    void setRecording(bool on) { recording = on; }
    bool isRecording() const { return recording; }
    const std::vector<TraceRecord>& getRecords() const { return records; }
    void clearRecords() { records.clear(); }
    // The recorded calls of one kind, in order.
    std::vector<TraceRecord> recordsOf(DeviceCall call) const;

    void note(DeviceCall call, std::array<int64_t, 4> args = {}, std::span<const uint8_t> bytes = {});

private:
    std::array<uint64_t, static_cast<size_t>(DeviceCall::count)> counts{};
    bool recording = false;
    std::vector<TraceRecord> records;
};

}  // namespace platform::d3d
