#pragma once

#include <cstdint>

namespace platform {

// The display's refresh, for presents that ask to wait for it where the display does not make
// them wait: a virtual X server (Xvfb), a window's own surface, OpenGL drawn in software. Such a
// present would come back at once, and a main loop paced by vertical sync would then run the game
// faster than its clock. Held here, presents that ask for vertical sync come one refresh period
// apart at the quickest, on a steady series of refreshes; a present later than its refresh is
// shown at once and starts the series again. Where the display does wait, the present itself
// takes a good part of a refresh and comes back just short of the refresh the series expects: it
// is not held further and starts the series again, so a display whose refreshes run a little
// faster than it says is never held past one of them. A present that took as long but came back
// well before that refresh met only a busy display server, and is held.
class VerticalBlank {
public:
    // Refreshes a second of a display that does not say (SDL answers 0 on a virtual X server),
    // as the main loop assumes too.
    static constexpr int32_t kDefaultRate = 60;

    // Just before a present that asks for vertical sync: hold then knows how long the present
    // itself waited.
    void presenting();
    // Just after that present: waits for the refresh that shows it, on a display of that many
    // refreshes a second (kDefaultRate when 0 or below). The first present is shown at once, and
    // so is one that waited a quarter of a refresh or more itself and ends within a quarter of a
    // refresh of the one the series expects.
    void hold(int32_t refreshRate);
    // A present that does not wait: the next one that does starts a new series.
    void forget() { lastRefresh = kNone; }

private:
    static constexpr int64_t kNone = -1;
    // Nanoseconds of the refresh that showed the last held present (the clock of platform/system).
    int64_t lastRefresh = kNone;
    // When the present now being held began; kNone when presenting was not called.
    int64_t presentStart = kNone;
};

}  // namespace platform
