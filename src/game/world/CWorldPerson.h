#pragma once

#include <cstdint>

#include "game/app/maths/CFloatPoint.h"

class CBuilding;
namespace Lark {
class Graphics;
}  // namespace Lark

// A person as the buildings, producers and person targets of the world meet it: where it stands,
// what kind it is, how its work at a job goes, and what they may ask of it. The level's persons
// (game/persons) wear this face; the world holds persons only through it, so that it never
// includes the persons that stand on it.
class CWorldPerson {
public:
    // Where it stands, scene pixels.
    virtual CFloatPoint GetPosition() const = 0;
    // Puts the person's feet there and nothing else, as a building that throws its workers out
    // does.
    virtual void PlaceAt(float x, float y) = 0;
    virtual bool IsWolf() const = 0;
    virtual bool IsBear() const = 0;
    virtual bool IsRobber() const = 0;
    virtual bool IsWorker() const = 0;
    // A worker a lodge made for itself.
    virtual bool IsLodgeWorker() const = 0;
    // Among the first two at its job: drawn where a job hides its extra workers.
    virtual bool IsPrimaryWorker() const = 0;
    // Bear: the food it takes to feed it.
    virtual int32_t GetFeedCost() const = 0;
    // Standing without a job or an errand.
    virtual bool IsIdle() const = 0;

    // Work at a job.
    //
    // Drops the job and stands; with setIdleTimer the idle behaviour (the way home) starts at the
    // next update. On level 0 a person playing a reaction finishes it first.
    virtual void StopAction(bool setIdleTimer) = 0;
    // Put to work at once at the building's first work point (a lodge's own worker).
    virtual void BeginWorkAt(CBuilding* building) = 0;
    // Stands at the job in the stay pose.
    virtual void PauseWork() = 0;
    // Only while paused: plays the job's action again.
    virtual void ResumeWork() = 0;
    virtual bool IsWorkPaused() const = 0;
    // The job's progress bar position when it has one, else above the person by the kind's shift.
    virtual CFloatPoint GetProgressPanelPosition() = 0;

    // Reactions.
    //
    // The happy animation once, then the stay frames.
    virtual void PlayHappyOnce() = 0;
    // The main person turns to the stay_up pose once the current set ends.
    virtual void QueueStayUp() = 0;
    // The attention animation once, then the stay frames.
    virtual void PlayAttention() = 0;
    // The found_empty reaction without a job.
    virtual void PlayFoundEmpty() = 0;
    // Runs from the job in the fright animation facing (x, y), then on to the nearest residence.
    virtual void Frighten(float fromX, float fromY) = 0;

    // A wolf, bear or robber as the target heroes are sent to.
    //
    // Whether a hero can start now; a bear the level cannot feed shows its shortage.
    virtual bool IsReadyForInteraction(bool checkCost) = 0;
    // One update of a hero's work at the person's target; true once the encounter is over.
    virtual bool InteractWithHero(CWorldPerson* hero) = 0;
    // The queue marker centred on the person's feet, shaken with the scene, untinted in normal
    // blending.
    virtual void DrawQueueMarker(Lark::Graphics* g) const = 0;

protected:
    CWorldPerson() = default;
    CWorldPerson(const CWorldPerson&) = default;
    CWorldPerson& operator=(const CWorldPerson&) = default;
    ~CWorldPerson() = default;
};
