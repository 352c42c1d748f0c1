#pragma once

#include <cstdint>

struct KEngineEvent;

namespace Lark {

// The player's input as the game takes it, for the log: each press and release of a mouse button
// or a key the window hands over, and the first frame presented after an update that followed
// one. A program that drives the game (an end-to-end test) reads from these lines when the game has
// taken its input and shown what came of it, however late either came on a busy machine:
//
//     Input: button 1 down at (330, 560) at update 812
//     Input: button 1 up at (330, 560) at update 812
//     Input: key down (62) at update 840
//     Frame: presented after input
class InputTrace {
public:
    // An event the window handed over before the update of that count (the game's clock);
    // presses and releases are written. They and pointer motion count as input for the frame.
    void Received(const KEngineEvent& event, uint32_t update);
    // An update ran: what it made of the input shows in the next frame.
    void Updated();
    // A frame was presented.
    void Presented();

private:
    bool received = false;
    bool updated = false;
};

}  // namespace Lark
