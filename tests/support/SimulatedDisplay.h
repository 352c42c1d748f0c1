#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A display for tests on the manual clock (ManualClock), as the presents that ask for vertical
// sync meet it. One that waits refreshes at its own rate, whatever rate it says (any rate, not only
// whole numbers), and shows each present at its first refresh after the present began, giving it
// back then, or the time given later, by turns (as a busy system wakes the waiting program). One
// that does not wait (a virtual X server, a window's own surface) shows each present at once, the
// present taking the time given, by turns.
class SimulatedDisplay {
public:
    static SimulatedDisplay waiting(double refreshesPerSecond, std::vector<int64_t> lateNanoseconds = {0});
    static SimulatedDisplay showingAtOnce(std::vector<int64_t> presentNanoseconds = {0});

    // Presents a frame: moves the platform clock on as long as the present takes, and returns when
    // the frame is on the screen (nanoseconds of the platform clock).
    int64_t present();
    bool waits() const { return rate > 0; }
    // Nanoseconds from one refresh to the next of a display that waits.
    double getPeriod() const { return 1e9 / rate; }

private:
    SimulatedDisplay(double rate, std::vector<int64_t> presentNanoseconds);

    double rate = 0;
    // What each present takes beyond the refresh it waited for (none where the display does not
    // wait), by turns.
    std::vector<int64_t> costs;
    size_t presents = 0;
};
