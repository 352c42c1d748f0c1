#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/d3d/D3DValues.h"
#include "platform/d3d/DeviceCall.h"

namespace platform::d3d {

// Failures that tests ask of the device: calls that fail with a given result, a device taken away
// (as a display change or another program's full screen would), and event queries that take a
// while. One set serves the factory and every device made under the same setup.
class FaultInjection {
public:
    // After `after` more calls of that kind have gone through, the next `times` fail with the
    // result (times below 0: every one from then on). A later request for the same call replaces
    // an earlier one.
    void failCall(DeviceCall call, Result result, int32_t times = 1, int32_t after = 0);
    void clearFailures();
    // The result the call must fail with now, if any; counts the call.
    std::optional<Result> takeFailure(DeviceCall call);

    // While taken away, devices are lost: TestCooperativeLevel answers deviceLost, nothing is drawn
    // or presented and Reset fails. Given back, they answer deviceNotReset until a Reset.
    void takeDeviceAway() { deviceTakenAway = true; }
    void giveDeviceBack() { deviceTakenAway = false; }
    bool isDeviceTakenAway() const { return deviceTakenAway; }

    // GetData of an issued event query answers `pending` this many times before it answers ok.
    void setQueryLatency(int32_t answers) { queryLatency = answers; }
    int32_t getQueryLatency() const { return queryLatency; }

private:
    struct Failure {
        bool armed = false;
        Result result = Result::ok;
        int32_t times = 0;
        int32_t after = 0;
    };

    std::array<Failure, static_cast<size_t>(DeviceCall::count)> failures{};
    bool deviceTakenAway = false;
    int32_t queryLatency = 0;
};

}  // namespace platform::d3d
