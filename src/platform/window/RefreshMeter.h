#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace platform {

// Finds whether the display itself makes presents wait for its refreshes, and at what interval,
// from when the presents that ask for vertical sync begin and come back. A display that waits
// gives each present back at one of its refreshes, whenever the present began: the presents then
// come back on a steady series of refreshes of the display's own while the time each of them
// waited varies. A present that the display shows at once comes back a fixed time after it began,
// so its wait does not vary unless its series does: presents held to a refresh elsewhere, or made
// at a steady pace by their caller, are not taken for a display that waits. Once found, the series
// holds while every present comes back a whole number of its refreshes after the one before; a
// present that comes back off the series, or sooner than one refresh, ends it.
class RefreshMeter {
public:
    // A present that asked for vertical sync began at start and came back at end (nanoseconds of
    // the platform clock).
    void observe(int64_t start, int64_t end);
    // Nanoseconds from one refresh of a display found to wait to the next; 0 while none is found.
    int64_t getPeriod() const { return period; }
    // Starts again with no presents seen.
    void forget();

private:
    // Presents seen before a series is looked for, and the most kept.
    static constexpr size_t kFewestPresents = 8;
    static constexpr size_t kMostPresents = 64;
    // The shortest refresh taken for one (a display of 500 Hz), and the most refreshes a series may
    // have between two presents of the latest few.
    static constexpr int64_t kShortestPeriod = 2'000'000;
    static constexpr int64_t kMostRefreshesApart = 8;
    // The least by which the presents' waits must vary, in nanoseconds, and the least times their
    // returns' largest distance from the series.
    static constexpr int64_t kLeastWaitSpread = 500'000;
    static constexpr int64_t kWaitSpreadOverDistance = 4;
    // The latest presents measure a new rate when it differs from the series' by more than this
    // part of its period.
    static constexpr size_t kRecentPresents = 16;
    static constexpr int64_t kLeastRateChange = 64;

    struct Present {
        int64_t start = 0;
        int64_t end = 0;
    };

    // Refreshes of that period from one return to the next that far after it; 0 when that is not
    // close to a whole number of them, at least one.
    static int64_t refreshesIn(int64_t interval, int64_t period);
    void findSeries();
    // Keeps only the presents of the series of about that period that the latest ones keep to, and
    // measures its period; 0 when the presents' waits do not vary enough for the display to have
    // set their returns.
    int64_t measureSeries(int64_t candidate);
    // Measures the period again with the present just kept; the latest presents alone measure a
    // new rate of the display.
    void keepSeries();
    // The period measured over the presents kept from the first given, which all keep to a series
    // of about the one assumed: their span over the refreshes in it.
    int64_t periodOver(int64_t assumed, size_t first) const;

    std::deque<Present> presents;
    int64_t period = 0;
};

}  // namespace platform
