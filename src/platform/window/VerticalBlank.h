#pragma once

#include <cstdint>

#include "platform/window/RefreshMeter.h"

namespace platform {

// The pace of one window's presents that ask to wait for the display's refresh. Where the display
// does not make them wait (a virtual X server such as Xvfb, a window's own surface, OpenGL drawn in
// software), such a present would come back at once, and a main loop paced by vertical sync would
// then run the game faster than its clock: held here, such presents come one refresh period apart
// at the quickest, on a steady series of refreshes, and a present later than its refresh is shown
// at once and starts the series again. The rate a display says is not always the rate it runs at
// (a 144 Hz display may say 60, or nothing; one of 60.5 Hz says 60): where the display is found to
// make the presents wait at a steady interval of its own (RefreshMeter), nothing is held, since a
// hold on top of the display's own wait could only cost refreshes. The main loop paces the game by
// the rate the presents are observed to come at (getPresentRate), the display's own where it waits
// and the one they are held to where it does not, never by a rate the presents do not keep.
class VerticalBlank {
public:
    // Refreshes a second of a display that does not say (SDL answers 0 on a virtual X server).
    static constexpr int32_t kDefaultRate = 60;

    // Just before a present that asks for vertical sync: hold then knows how long the present
    // itself waited.
    void presenting();
    // Just after that present: unless the display is found to wait itself, waits for the refresh
    // that shows it, on a display of that many refreshes a second (kDefaultRate when 0 or below).
    // The first present is shown at once.
    void hold(int32_t refreshRate);
    // A present that does not wait, or that failed: the next one that waits starts anew.
    void forget();
    // A window just made: no main loop paces it until its messages are first pumped (loopRuns),
    // so the presents it is opened with (its first frames, cleared to black) are shown at once,
    // none held behind another.
    void waitForLoop();
    // The window's messages were pumped: its presents are held from now on.
    void loopRuns();
    // Presents a second that the presents asking for vertical sync come at: the display's own
    // refreshes where it is found to make them wait, else the rate they are held to; 0 before the
    // first of them.
    double getPresentRate() const;

private:
    static constexpr int64_t kNone = -1;
    RefreshMeter meter;
    // Nanoseconds of the refresh that showed the last held present (the clock of platform/system).
    int64_t lastRefresh = kNone;
    // When the present now being held began; kNone when presenting was not called.
    int64_t presentStart = kNone;
    // The rate of the last hold; 0 before the first.
    int32_t heldRate = 0;
    // Whether presents are held: false from waitForLoop to loopRuns.
    bool loopPaced = true;
};

}  // namespace platform
