#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/app/maths/CDrawableDummy.h"
#include "game/persons/CFrameSequence.h"

class CLevelContext;
class CWalkPath;
struct CWayPoint;
namespace Lark {
struct CPersonSettings;
}  // namespace Lark

// A small creature of a level's decor (a frog, a summer or a winter rabbit): it rests in its stay
// animation for a random time, then hops or runs over the level's animal way points to a random
// one at least some way off and rests again wherever it stopped. Frogs and rabbits give up after
// one or two loops of their walk animation, usually short of the target; a frog moves only while
// its walk frame is below its hop frames (the jump) and stands for the rest of the loop. A press
// near a resting animal sends it off at once. Its frames come from images/animals/<kind>/, its
// speed, frame rate, rest time and drawing from the person settings of the kind. Times are
// seconds stepped by 0.01 per update; positions are scene pixels at the feet.
class CAnimal : public CDrawableDummy {
public:
    enum State : int32_t {
        Resting = 0,
        Walking = 1,
    };
    // How near a press must come to startle a resting animal: strictly closer than 30 pixels.
    static constexpr float kStartleSquaredRadius = 900.0f;

    // An animal of the kind resting at (x, y). Draws from the game's random numbers: its walk
    // speed, then its first rest.
    CAnimal(CLevelContext* board, const std::string& kind, float x, float y);
    ~CAnimal() override;
    CAnimal(const CAnimal&) = delete;
    CAnimal& operator=(const CAnimal&) = delete;

    // One update of 0.01 s.
    void Update();
    // While resting, a press at (gMouseX, gMouseY) within 30 pixels sends the animal off: true
    // then, also when it found nowhere to go. A walking animal never reacts.
    bool StartleIfUnderMouse();
    // The current frame mirrored for leftward directions; nothing without a frame to show.
    void Draw(Lark::Graphics* g) override;
    float GetSortY() override { return y; }

    // Up to five tries for a target, each nearer than the one before; without one the animal keeps
    // resting and tries again at its next loop end.
    void Wander();
    // Walks from the animal way point within 150 pixels to the target; without a start point or a
    // route the animal rests.
    void WalkTo(CWayPoint* target);
    // Stands in the stay animation with a new random rest time; the mirror stays as it was.
    void Rest();
    // A frame at or past the end of the set goes back to its loop frame (or by the set's length)
    // and the loop count rises; true when it did.
    bool WrapFrame();

    float x = 0;
    float y = 0;
    // Never null: the stay set or one of the walk sets.
    CFrameSequence* currentSet = nullptr;
    float frame = 0;
    // The rules of the kind; made with default values for a kind the rules do not list.
    const Lark::CPersonSettings* settings = nullptr;
    std::string kind;
    // -1 while a leftward direction shows a rightward set.
    float mirror = 1;
    std::unique_ptr<CWalkPath> walkPath;
    // Path progress per update.
    float pathStep = 0.01f;
    // 0 at the walk's start, 1 at its end.
    float pathPosition = 0;
    // The compass direction of the last move; 8 for none.
    int32_t direction = 8;
    float lastX = 0;
    float lastY = 0;
    // How often the current set has run to its end since the walk or rest began.
    int32_t loopCount = 0;
    State state = Resting;
    CLevelContext* board = nullptr;
    CFrameSequence staySet;
    CFrameSequence walkUp;
    CFrameSequence walkRightUp;
    CFrameSequence walkRightDown;
    CFrameSequence walkRight;
    CFrameSequence walkDown;
    // Pixels per update along the path.
    float walkSpeed = 1;
    // Walk loops before the animal stops; -1 for no limit.
    int32_t hopLimit = -1;
    // Above 0, the path advances only while the frame is below it.
    float hopFrames = 0;
    float restTimer = 0;

private:
    void LoadWalkFrames(const std::string& animation);
    void StepWalk();
    // Shows the walk set of a compass direction, mirrored for the leftward ones.
    void ShowDirection(int32_t facing);
};
