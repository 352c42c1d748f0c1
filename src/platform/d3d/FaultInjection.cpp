/*
 * Holds one failure slot per kind of call, which takeFailure counts down.
 */
#include "platform/d3d/FaultInjection.h"

namespace platform::d3d {

void FaultInjection::failCall(DeviceCall call, Result result, int32_t times, int32_t after) {
    failures[static_cast<size_t>(call)] = Failure{times != 0, result, times, after < 0 ? 0 : after};
}

void FaultInjection::clearFailures() {
    failures.fill(Failure{});
}

std::optional<Result> FaultInjection::takeFailure(DeviceCall call) {
    Failure& failure = failures[static_cast<size_t>(call)];
    if (!failure.armed) {
        return std::nullopt;
    }
    if (failure.after > 0) {
        --failure.after;
        return std::nullopt;
    }
    // With after 1 and times 2, one call passes, two fail and the slot is disarmed. Negative times
    // are not counted down, so the slot stays armed.
    if (failure.times > 0 && --failure.times == 0) {
        failure.armed = false;
    }
    return failure.result;
}

}  // namespace platform::d3d
