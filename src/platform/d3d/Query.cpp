/*
 * Answers event queries by counting calls: Issue arms the query with the pending count the
 * device's fault settings give, and GetData uses that count up before it answers ok. The query
 * holds a reference on the device until it is destroyed.
 */
#include "platform/d3d/Query.h"

#include <cstring>

#include "platform/d3d/Device.h"

namespace platform::d3d {

Query::Query(Device& owner, QueryType queryType) : device(owner), type(queryType) {
    device.AddRef();
}

Query::~Query() {
    device.Release();
}

Result Query::Issue(uint32_t flags) {
    device.trace().note(DeviceCall::issueQuery, {flags});
    if (flags != issue::end) {
        return Result::invalidCall;
    }
    issued = true;
    pendingAnswers = device.faults().getQueryLatency();
    return Result::ok;
}

Result Query::GetData(void* data, uint32_t size, uint32_t flags) {
    device.trace().note(DeviceCall::getQueryData, {size, flags});
    if (const std::optional<Result> failure = device.faults().takeFailure(DeviceCall::getQueryData)) {
        return *failure;
    }
    if (!issued) {
        return Result::invalidCall;
    }
    if (!device.isOperational()) {
        return Result::deviceLost;
    }
    // With a latency of 2, two calls answer pending and the third ok; an injected failure or a
    // lost device returns earlier and uses up none.
    if (pendingAnswers > 0) {
        --pendingAnswers;
        return Result::pending;
    }
    if (data != nullptr && size >= 4) {
        const uint32_t done = kTrue;
        std::memcpy(data, &done, 4);
    }
    return Result::ok;
}

}  // namespace platform::d3d
