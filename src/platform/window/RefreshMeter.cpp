#include "platform/window/RefreshMeter.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace platform {

void RefreshMeter::observe(int64_t start, int64_t end) {
    if (period > 0 && refreshesIn(end - presents.back().end, period) == 0) {
        // Back sooner than a refresh, or between two: the display no longer paces the presents.
        forget();
    }
    presents.push_back(Present{start, end});
    if (presents.size() > kMostPresents) {
        presents.pop_front();
    }
    if (period > 0) {
        keepSeries();
        return;
    }
    findSeries();
}

void RefreshMeter::keepSeries() {
    period = periodOver(period, 0);
    // A display that now runs at another rate close to the old one (the window moved to another
    // display) keeps to the series within its tolerance: its latest presents measure the new rate.
    const size_t latest = presents.size() > kRecentPresents ? presents.size() - kRecentPresents : 0;
    const int64_t recent = periodOver(period, latest);
    if (std::llabs(recent - period) > period / kLeastRateChange) {
        presents.erase(presents.begin(), presents.begin() + static_cast<std::ptrdiff_t>(latest));
        period = recent;
    }
}

void RefreshMeter::forget() {
    presents.clear();
    period = 0;
}

int64_t RefreshMeter::refreshesIn(int64_t interval, int64_t period) {
    if (interval <= 0 || period <= 0) {
        return 0;
    }
    const int64_t refreshes = (interval + period / 2) / period;
    if (refreshes < 1) {
        return 0;
    }
    return std::llabs(interval - refreshes * period) <= period / 8 ? refreshes : 0;
}

void RefreshMeter::findSeries() {
    if (presents.size() < kFewestPresents) {
        return;
    }
    const size_t latest = presents.size() - kFewestPresents + 1;
    int64_t shortest = std::numeric_limits<int64_t>::max();
    for (size_t i = latest; i < presents.size(); ++i) {
        shortest = std::min(shortest, presents[i].end - presents[i - 1].end);
    }
    // The shortest interval of the latest presents is one refresh or a whole number of them; the
    // longest period that every one of their intervals keeps to is the display's.
    for (int64_t divisor = 1; divisor <= kMostRefreshesApart; ++divisor) {
        const int64_t candidate = shortest / divisor;
        if (candidate < kShortestPeriod) {
            return;
        }
        bool keeps = true;
        for (size_t i = latest; keeps && i < presents.size(); ++i) {
            keeps = refreshesIn(presents[i].end - presents[i - 1].end, candidate) > 0;
        }
        if (keeps) {
            period = measureSeries(candidate);
            return;
        }
    }
}

int64_t RefreshMeter::measureSeries(int64_t candidate) {
    size_t first = presents.size() - 1;
    while (first > 0 && refreshesIn(presents[first].end - presents[first - 1].end, candidate) > 0) {
        --first;
    }
    presents.erase(presents.begin(), presents.begin() + static_cast<std::ptrdiff_t>(first));
    const int64_t measured = periodOver(candidate, 0);
    int64_t distance = 0;
    int64_t leastWait = std::numeric_limits<int64_t>::max();
    int64_t mostWait = std::numeric_limits<int64_t>::min();
    for (size_t i = 0; i < presents.size(); ++i) {
        const int64_t wait = presents[i].end - presents[i].start;
        leastWait = std::min(leastWait, wait);
        mostWait = std::max(mostWait, wait);
        if (i > 0) {
            const int64_t interval = presents[i].end - presents[i - 1].end;
            distance = std::max<int64_t>(distance, std::llabs(interval - refreshesIn(interval, candidate) * measured));
        }
    }
    // Returns that keep to the series while the waits before them vary were set by the display. A
    // display gives a present back at its next refresh: a series of refreshes shorter than half of
    // a wait is no display's (the returns of two displays, one after the other, may both keep to a
    // whole fraction of their periods).
    const int64_t spread = mostWait - leastWait;
    const bool waitsVary = spread >= std::max(kLeastWaitSpread, kWaitSpreadOverDistance * distance);
    return waitsVary && mostWait < 2 * measured ? measured : 0;
}

int64_t RefreshMeter::periodOver(int64_t assumed, size_t first) const {
    int64_t refreshes = 0;
    for (size_t i = first + 1; i < presents.size(); ++i) {
        refreshes += refreshesIn(presents[i].end - presents[i - 1].end, assumed);
    }
    if (refreshes == 0) {
        return assumed;
    }
    const int64_t span = presents.back().end - presents[first].end;
    return (span + refreshes / 2) / refreshes;
}

}  // namespace platform
