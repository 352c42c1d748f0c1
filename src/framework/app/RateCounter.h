#pragma once

#include <cstdint>
#include <string>

namespace Lark {

// Counts an event per second of application time, over windows of just over a second: the rate
// shown is that of the last closed window. The application clock is read once per tick.
class RateCounter {
public:
    explicit RateCounter(std::u16string name);

    // The first tick (or one while the application clock still reads 0) only opens the window.
    void Tick();
    // "<name>: <rate> Hz", the rate right-aligned in three characters, "-" until the first
    // window has closed.
    std::u16string Describe() const;

    int32_t GetRate() const { return rate; }

private:
    std::u16string name;
    uint32_t count = 0;
    // Application ms; 0 = no window open.
    uint32_t windowStart = 0;
    int32_t rate = 0;
};

// The four counters of the main loop and their names.
extern RateCounter gDrawCounter;         // "DrawFPS", every presented frame
extern RateCounter gDirtyDrawCounter;    // "DirtyFPS", frames in which widgets drew
extern RateCounter gUpdateCounter;       // "Update  FPS", every fixed step
extern RateCounter gFrameUpdateCounter;  // "UpdateF FPS", every burst of steps

}  // namespace Lark
