/*
 * Notes device calls into per-call counters and an optional, bounded list of records that can be
 * filtered by kind.
 */
#include "platform/d3d/DeviceTrace.h"

namespace platform::d3d {

std::vector<TraceRecord> DeviceTrace::recordsOf(DeviceCall call) const {
    std::vector<TraceRecord> out;
    for (const TraceRecord& record : records) {
        if (record.call == call) {
            out.push_back(record);
        }
    }
    return out;
}

void DeviceTrace::note(DeviceCall call, std::array<int64_t, 4> args, std::span<const uint8_t> bytes) {
    // Counted ahead of the test below, so totals keep rising while recording is off or the list is
    // full.
    ++counts[static_cast<size_t>(call)];
    if (!recording || records.size() >= kMaxRecords) {
        return;
    }
    records.push_back(TraceRecord{call, args, std::vector<uint8_t>(bytes.begin(), bytes.end())});
}

}  // namespace platform::d3d
