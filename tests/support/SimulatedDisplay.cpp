/*
 * Works out when a simulated present ends and sleeps on the platform clock until then, taking the
 * given costs in turn.
 */
#include "support/SimulatedDisplay.h"

#include <cmath>
#include <utility>

#include "platform/system/Clock.h"

SimulatedDisplay::SimulatedDisplay(double rate, std::vector<int64_t> presentNanoseconds)
    : rate(rate), costs(std::move(presentNanoseconds)) {
}

SimulatedDisplay SimulatedDisplay::waiting(double refreshesPerSecond, std::vector<int64_t> lateNanoseconds) {
    return SimulatedDisplay(refreshesPerSecond, std::move(lateNanoseconds));
}

SimulatedDisplay SimulatedDisplay::showingAtOnce(std::vector<int64_t> presentNanoseconds) {
    return SimulatedDisplay(0, std::move(presentNanoseconds));
}

int64_t SimulatedDisplay::present() {
    const int64_t now = platform::monotonicNanoseconds();
    const int64_t cost = costs.empty() ? 0 : costs[presents++ % costs.size()];
    if (!waits()) {
        platform::sleepUntil(now + cost);
        return now + cost;
    }
    // The refreshes fall at whole multiples of the period from the clock's origin.
    double next = std::floor(static_cast<double>(now) / getPeriod()) + 1;
    auto refresh = static_cast<int64_t>(std::llround(next * getPeriod()));
    // Rounding can land on now itself: at 60 a second the second refresh is at 33333333, and a
    // present begun exactly then must get the third, at 50000000.
    if (refresh <= now) {
        refresh = static_cast<int64_t>(std::llround(++next * getPeriod()));
    }
    platform::sleepUntil(refresh + cost);
    // The cost delays only the return to the caller; the frame was shown at the refresh.
    return refresh;
}
