#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/app/CImageInfo.h"
#include "game/app/maths/CFloatPoint.h"

namespace Lark {

class Graphics;

// A small butterfly that the level board lets flutter over the screen: a looping wing sequence
// moved by a direction that turns smoothly toward a new wish every half second to two seconds.
// Its randoms are the game's recorded ones, so a replay flies the same way.
class CButterfly {
public:
    // A random place on the screen and a random kind 1..3, then a first direction at once.
    CButterfly();

    // One step of 0.01 s.
    void Update();
    void Draw(Graphics* g);
    // A new speed, wing rate and wish; outside a margin of 100 pixels the wish points to the
    // screen centre. With atOnce the butterfly turns at once.
    void PickDirection(bool atOnce);
    // Brings a frame at or past the end back into the sequence; true when it did.
    bool WrapFrame();

    // Wing frames per second are 25 times this.
    float wingRate = 1;
    float x = 0;
    float y = 0;
    std::vector<CImageInfo> frames;
    int32_t loopFrame = 0;
    float frame = 0;
    // "butterfly_1" to "butterfly_3".
    std::string kind;
    CFloatPoint direction{1, 1};
    CFloatPoint wantedDirection{1, 1};
    // Pixels per second.
    float speed = 100;
    // Seconds until the next pick.
    float changeCountdown = 1;
};

}  // namespace Lark
