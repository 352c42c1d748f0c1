// The wolf and the sheriff go back to their posts once they have stood idle elsewhere for their
// stay time: the wolf from its den, the sheriff from his last job.
#include "game/app/maths/CWayPoint.h"
#include "game/persons/CPerson.h"

namespace {

constexpr float kPersonPostsSheriffIdleFactor = 0.55f;

}  // namespace

void CPerson::UpdateWolfIdle() {
    idleTimer = 0;
    if (atPost != 0 || wayPoints.size() != 2) {
        return;
    }
    atPost = 1;
    LoadWalkSet("walk");
    WalkToWayPoint(wayPoints.front(), 0, 0);
}

void CPerson::UpdateSheriffIdle() {
    idleTimer = 0;
    if (atPost != 0 || wayPoints.empty()) {
        return;
    }
    atPost = 1;
    WalkToWayPoint(wayPoints.front(), sheriffPostX, sheriffPostY);
    stay.Load(FramesPath("stay/stay_"), true);
    idleAnimationFactor = kPersonPostsSheriffIdleFactor;
}
