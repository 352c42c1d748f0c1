#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/UpdateStep.h"
#include "game/app/CImageInfo.h"
#include "game/app/maths/CDrawableDummy.h"
#include "game/app/maths/CFloatPoint.h"
#include "game/persons/CFrameSequence.h"
#include "game/persons/CPersonBackAlpha.h"
#include "game/persons/CPersonInteractionSet.h"
#include "game/persons/FacingLook.h"
#include "game/scenes/CFrameSound.h"
#include "game/world/CWorldPerson.h"

class CBuilding;
class CInteractionObj;
class CLevelContext;
class CWalkPath;
struct CWayPoint;
namespace Lark {
class CDrawableObject;
class ImageFont;
struct CInteractionAction;
struct CPersonSettings;
}  // namespace Lark

// One walking figure of a level: a worker, the main person (the hero the player controls), the
// sheriff, a wolf, a bear or a robber. Its frames come from images/persons/<kind>/, shared with
// every person of the kind; its animation advances in fractional frames that wrap, hand over to a
// queued animation, run the rules' frame actions and fade the looped sounds those started. The
// level owns the persons; a person owns its walk path, its own target object and its trail
// copies. Times are seconds, stepped by 0.01 per update; positions are scene pixels at the feet.
class CPerson : public CDrawableDummy, public CWorldPerson {
public:
    // Seconds of one update.
    static constexpr float kUpdateStep = Lark::kUpdateSeconds;

    // The person behind the face the world holds; null for null or a face of another kind.
    static CPerson* Of(CWorldPerson* face) { return dynamic_cast<CPerson*>(face); }
    static const CPerson* Of(const CWorldPerson* face) { return dynamic_cast<const CPerson*>(face); }

    enum State : int32_t {
        Idle = 0,
        PlayReaction = 1,
        WalkToJob = 2,
        WaitAtJob = 3,
        WalkToPoint = 4,
        Work = 5,
        Rob = 6,
        Fright = 7,
        InResidence = 8,
        BeingHandled = 9,
        Happy = 10,
        HappyThenGoHome = 11,
        HappyOnce = 12,
        FadeOut = 13,
    };

    // A person of the kind ("worker", "main_person", "sheriff", "wolf", "bear", "robber"; any other
    // name is none of them) for the level object that stood for it, or none. A bear takes exactly
    // two way-point ids and a wolf exactly one; ids without a way point are skipped. Starts idle on
    // its stay frames. Draws from the game's random numbers: the happy time, then a robber's rest
    // or a wolf's start frame and speed.
    CPerson(CLevelContext* board, Lark::CDrawableObject* levelObject, const std::string& kindName,
            const std::vector<int32_t>* wayPointIds);
    // Stops its looped frame sounds.
    ~CPerson() override;
    CPerson(const CPerson&) = delete;
    CPerson& operator=(const CPerson&) = delete;

    // The five walk sets from images/persons/<kind>/<name>/walk_<direction>/; "walk" sets the speed
    // to the kind's walk speed, "run" and "run_fright" to its run speed. What is drawn and where in
    // it stays as it was, so a walker changes pace in mid-step.
    void LoadWalkSet(const std::string& name);
    // The action set of the name from images/persons/<kind>/interaction/<name>/, unless the person
    // has one of that name already. A single direction loads only "down" and shows it up and right
    // too; otherwise right_down is loaded only when right_up has frames.
    void LoadInteractionSet(const std::string& name, bool singleDirection, bool looped);
    // The stay set becomes the frames of stay_2 (a sheriff after an arrest).
    void UseStay2AsStay();
    // At the end of the current set: a queued set takes over from its start; else a looped set
    // goes back to its loop frame (or wraps), another holds at its last frame. True when the set
    // has ended with no set queued. An empty set holds at 0 and has ended.
    bool WrapFrame();
    // The frame actions of the kind's rules for this frame of the current animation.
    void RunFrameActionsAt(int32_t frame);
    void RunFrameActions(const Lark::CInteractionAction& action);
    // Looped frame sounds of another animation than the current one fade out at 2 per second
    // and stop at 0.
    void UpdateFrameSounds();
    bool IsFrameSoundPlaying(const std::string& name) const;
    void StopFrameSounds();
    // 0.9 to 1.1.
    void RandomizeAnimSpeed();
    // Fades the trail copies and leaves a new one now and then while an ability speeds the
    // person's walking or work up (workers, the main person and the sheriff only).
    void UpdateTrail();
    void AppendTrail(std::vector<CDrawableDummy*>& list);
    // Not hidden at its job: a job may hide its worker, or its workers but the first.
    bool IsDrawnAtWork() const;

    // One update of 0.01 s: the count-downs, fades and glows, then the handler of the state. The
    // hovered object is the one under the mouse.
    void Update(CInteractionObj* hoveredObject);

    // The current frame at the feet, mirrored when facing left, and again as a glow while
    // highlighted; nothing while hidden, at home, hidden at work or in a zone without persons.
    // In cheat mode the walk path is drawn too while F2 is held in the active window.
    void Draw(Lark::Graphics* g) override;
    // The job's progress above a working person, and the requirement and shortage panels over
    // wolves and bears (CPersonPanels.cpp), drawn by the level above the sorted world.
    void DrawProgressBar(Lark::Graphics* g);
    void DrawRequirementPanel(Lark::Graphics* g);
    void DrawShortagePanel(Lark::Graphics* g);
    float GetSortY() override { return y; }
    // The samples of the walk path in the debug colours of their directions; nothing without one.
    void DebugDrawPath(Lark::Graphics* g) const;
    // The cheat view's mark of the sort position: a 6-pixel line at the feet, in the current colour.
    void DrawSortMarker(Lark::Graphics* g) const;

    // Queued orders on a threat.
    //
    // The queue marker centred on the person's feet, shaken with the scene, untinted in normal
    // blending; the level draws it over a wolf, a bear or a robber that an order waits for or that
    // the main person heads to.
    void DrawQueueMarker(Lark::Graphics* g) const override;

    // Walking.
    //
    // Walks from where the person stands along the inner way points of the route (the first and
    // the last are left out) to the point (x, y) of the job, state WalkToJob. A path of length 0
    // arrives at the next step.
    void WalkRouteToJob(const std::vector<CWayPoint*>& route, CInteractionObj* newJob, float toX, float toY);
    // Walks without a job from the way point nearest to the person (within 150) over the graph to
    // the target, then on to (x, y) unless both are 0; state WalkToPoint. Without a start or a
    // route the person stands idle. A path of length 0 arrives at the next step.
    void WalkToWayPoint(CWayPoint* target, float toX, float toY);
    // One update of walking, with the arrival at the end of the path.
    void StepWalk();
    // The position and the place the next step's direction is measured from; then a bear holds
    // and blocks its nearest way point, a wolf takes its post in front of its den and a robber its
    // hideout (both stand there), a sheriff remembers his post, and the target object is made.
    // Only a way point found within 150 is taken: without one nothing is held, blocked or entered.
    void SetPosition(float newX, float newY);

    // State changes.
    //
    // Stands on the stay frames (from their start with restart) without a job.
    void GoIdle(bool restart);
    // Drops the job and stands; with setIdleTimer the idle behaviour (the way home) starts at the
    // next update. On level 0 a person playing a reaction finishes it first.
    void StopAction(bool setIdleTimer) override;
    void CancelJob() { StopAction(false); }
    // The object is gone as a job: a person on the way to it or waiting at it stands idle, ready
    // to go home. Long-time buildings keep their workers.
    void OnJobRemoved(CInteractionObj* object);
    // Inside the building, counted there; busy for delay seconds.
    void EnterResidence(CBuilding* building, float delay);
    void StartHappy();
    void PlayHappyOnce() override;
    void PlayHappyThenGoHome();
    // The main person turns to the stay_up pose once the current set ends.
    void QueueStayUp() override;
    // A worker placed where no route leads from the camp is stranded: it stays where it is.
    void CheckStranded();
    // A stranded worker whose place the camp reaches again celebrates and goes home.
    void CheckRouteRestored();

    // Work at jobs.
    //
    // Put to work at once at the building's first work point (a lodge's own worker).
    void BeginWorkAt(CBuilding* building) override;
    // Shows the action set of the name (empty: the job's action) facing the job, or the job's
    // forced direction; eight ways only where the set has right_up frames. With checkPrimary the
    // person is the primary worker when fewer than two persons work at the job. Returns the
    // direction (0 to 7), or 8 without a job, without that set or for an unknown forced direction.
    int32_t StartInteraction(const std::string& name, bool checkPrimary);
    // The animation name of the job's action, with "_" and the job's base type appended when the
    // rules list that name; frame actions match it.
    void SetActionAnimName();
    // Stands at the job in the stay pose.
    void PauseWork() override;
    // Only while paused: plays the job's action again.
    void ResumeWork() override;
    bool IsWorkPaused() const override { return paused != 0; }
    // The attention animation once, then the stay frames.
    void PlayAttention() override;
    // The found_empty reaction without a job.
    void PlayFoundEmpty() override;
    // Runs from the job in the fright animation facing (x, y), then on to the nearest residence.
    void Frighten(float fromX, float fromY) override;

    // Encounters of wolves, bears and robbers with the crew and the heroes.
    //
    // The level object's "command_2" words: "wolf_use_point_shift up|down|left|right" and
    // "feed_bear_cost N"; other words are skipped.
    void ParseOptions(const Lark::CDrawableObject* levelObject);
    // The object heroes are sent to (wolves, bears and robbers), made once.
    void CreateInteractionObject();
    // Workers flee from a wolf or robber nearby; heroes take on a wolf at its post or a free
    // robber within reach.
    void CheckThreats();
    // A hero sent to a robber follows it when it has moved away from the end of the walk (always
    // with force). False for anyone else, and while the robber stays near; true otherwise, also
    // when no route leads there (the hero then stands and searches again).
    bool ChaseRobber(bool force);
    // One update of a hero's work at the person's target; true once the encounter is over.
    bool InteractWithHero(CWorldPerson* hero) override;
    // Seconds an encounter lasts: the kind's time with a hero for a looped set, else the set's
    // frames at the frame rate.
    float GetInteractionDuration() const;
    // Whether a hero can start now; a bear the level cannot feed shows its shortage.
    bool IsReadyForInteraction(bool checkCost) override;
    // The bear's missing food, with the warning sound; the panel stays at least 2.5 s.
    void ShowShortage();
    // Resources arrived: a shown shortage is refreshed or, once the level can pay, closed.
    void RecheckFeedCost();
    // Turned towards the worker it met: an idle wolf, or a robber on its way to a target.
    void PlayWolfFeared(CPerson* worker);
    void PlayRobberFeared(CPerson* worker);
    // A robber arrived at its target and robs it.
    void StartRobbing(CInteractionObj* target);
    // The robber picks its next target at its next idle update.
    void WakeRobber();
    // Not standing idle at its hideout.
    bool IsActiveRobber() const;
    // The level is won: the person fades away.
    void StartFadeOut();
    // A bear's feeding point; null for other kinds or without way points.
    CWayPoint* GetFirstWayPoint() const;
    // The alphas of the requirement and shortage panels, from the hover and the shortage shown.
    void UpdatePanels(bool hovered);

    // Queries.
    //
    // Stranded, busy for a while, running, away (wolf) or resting (robber), reserved by the level
    // (unless ignoreReservation), or in a state that is not free: every state but Idle,
    // InResidence, and walking home.
    bool IsBusy(bool ignoreReservation);
    // A worker on the way to a job or at work may be sent elsewhere when the job allows it.
    bool CanBeReassigned();
    // Waiting at a job, working, being handled, or a robber being dealt with.
    bool IsWorking() const;
    // The person, or the end of its path while it walks to a job, lies less than sqrt(5) from
    // the point.
    bool IsNear(float pointX, float pointY) const;
    // The point lies in the box 1.7 times the first frame of the current set (40 x 40 without
    // frames) centred on the person; left and top edges inclusive. False while hidden.
    bool ContainsPoint(float pointX, float pointY) const;
    // Counts the celebration delay down while the level's result is shown (workers and the main
    // person only, until they have celebrated): true once it has run out.
    bool IsCelebrationDue();
    // The job's progress bar position when it has one, else above the person by the kind's shift.
    CFloatPoint GetProgressPanelPosition() override;
    bool IsIdle() const override { return state == Idle; }
    bool IsWalkingToJob() const { return state == WalkToJob; }
    bool IsInResidence() const { return state == InResidence; }
    CInteractionObj* GetJob() const { return job; }
    CFloatPoint GetPosition() const override { return {x, y}; }
    void PlaceAt(float newX, float newY) override {
        x = newX;
        y = newY;
    }
    bool IsWolf() const override { return isWolf != 0; }
    bool IsBear() const override { return isBear != 0; }
    bool IsRobber() const override { return isRobber != 0; }
    bool IsWorker() const override { return isWorker != 0; }
    bool IsLodgeWorker() const override { return lodgeWorker != 0; }
    bool IsPrimaryWorker() const override { return primaryWorker != 0; }
    int32_t GetFeedCost() const override { return feedCost; }
    bool IsAtPost() const { return atPost != 0; }

    float x = 0;
    float y = 0;
    // Wolf: the offset of its use point.
    float usePointShiftX = 0;
    float usePointShiftY = 0;
    uint8_t isMainPerson = 0;
    // While above 0 the person is neither updated beyond this count-down nor drawn.
    float hiddenDelay = 0;
    uint8_t isWolf = 0;
    uint8_t isBear = 0;
    uint8_t isWorker = 0;
    uint8_t isRobber = 0;
    uint8_t isSheriff = 0;
    // Among the first two at its job: drawn where a job hides its extra workers.
    uint8_t primaryWorker = 1;
    // Robber: a hero is on the way to catch it.
    uint8_t beingDealtWith = 0;
    // Bear: the food it takes to feed it.
    int32_t feedCost = 10;
    // Wolf, bear, robber: the object heroes are sent to.
    std::unique_ptr<CInteractionObj> ownTarget;
    // Robber: time since it left its post.
    float activeTime = 0;
    // Wolf: the chance per stay cycle of playing stay_2.
    float stay2Chance = 0.2f;
    std::string kindName;
    // While above 0 the person counts as busy.
    float busyTimer = 0;
    CLevelContext* board = nullptr;
    State state = Idle;
    // Multiplies the frame advance.
    float animationSpeed = 1.0f;
    uint8_t hidden = 0;
    float celebrationDelay = 0.2f;
    uint8_t restartStay = 1;
    uint8_t fadingOut = 0;
    // Worker: no route from its place to the main building.
    uint8_t stranded = 0;
    // The animation shown; frame actions match it.
    std::string animationName = "stay";
    // Bear: the way point it blocks.
    CWayPoint* heldWayPoint = nullptr;
    // Pixels per update.
    float speed = 1.0f;
    CFrameSequence walkUp;
    CFrameSequence walkRightUp;
    CFrameSequence walkRightDown;
    CFrameSequence walkRight;
    CFrameSequence walkDown;
    CFrameSequence frightUp;
    CFrameSequence frightRightUp;
    CFrameSequence frightRightDown;
    CFrameSequence frightRight;
    CFrameSequence frightDown;
    CFrameSequence stay;
    CFrameSequence stay2;
    CFrameSequence stayUp;
    CFrameSequence happy1;
    CFrameSequence happy2;
    CFrameSequence foundEmpty;
    CFrameSequence attention;
    // One of the sets above or of an interaction set; never null.
    CFrameSequence* currentSet = nullptr;
    // Taken over when the current set runs out.
    CFrameSequence* queuedSet = nullptr;
    std::string queuedAnimationName;
    // Fractional frame index into the current set.
    float framePosition = 0;
    std::unique_ptr<CWalkPath> walkPath;
    // Path fraction per update at speed factor 1.
    float walkRate = 1.0f;
    float walkProgress = 0;
    // 1, or -1 while facing left.
    float mirror = 1.0f;
    // The last walking direction, 0 to 7; 8 for none.
    int32_t direction = 8;
    // The kind's rules; an entry of the process-wide table, whose addresses stay put.
    const Lark::CPersonSettings* settings = nullptr;
    std::map<std::string, CPersonInteractionSet> interactionSets;
    float idleTimer = 0;
    CInteractionObj* job = nullptr;
    CBuilding* residence = nullptr;
    // 0..1.
    float highlight = 0;
    // Fleeing: the run_fright walk set is loaded.
    uint8_t running = 0;
    float interactionTimer = 0;
    // Wolf, bear, robber and sheriff: their own way points.
    std::vector<CWayPoint*> wayPoints;
    uint8_t atPost = 1;
    std::vector<std::unique_ptr<CPersonBackAlpha>> trail;
    float trailTimer = 0;
    std::vector<CFrameSound> frameSounds;
    Lark::CImageInfo progressBackImage;
    Lark::CImageInfo progressImage;
    Lark::CImageInfo queueMarkerImage;
    Lark::CImageInfo hourglassImage;
    float lastPositionX = 0;
    float lastPositionY = 0;
    float progressPanelX = 0;
    float progressPanelY = 0;
    // Standing at the job in the stay pose.
    uint8_t paused = 0;
    uint8_t celebrationWalkStarted = 0;
    // -1..1.
    float requirementPanelAlpha = 0;
    // 0..1.
    float shortagePanelAlpha = 0;
    float shortageTimer = 0;
    Lark::ImageFont* panelFont = nullptr;
    Lark::CImageInfo mainPersonIcon;
    Lark::CImageInfo foodIcon;
    uint8_t shortageShown = 0;
    // The food missing, as shown.
    std::u16string missingAmount;
    CInteractionObj* lastRobberyTarget = nullptr;
    float alpha = 1.0f;
    // Speed factor of the stay and reaction animations.
    float idleAnimationFactor = 1.0f;
    float sheriffPostX = 0;
    float sheriffPostY = 0;
    float progressAlpha = 0;
    uint8_t celebrated = 0;
    // Seconds of celebration: 2 to 6.
    float happyTime = 0;
    // A worker a lodge made for itself: none of the player's workers.
    uint8_t lodgeWorker = 0;

private:
    // Encounters: the handlers of robbing, being dealt with and fading out, the idle rules of
    // wolves, the sheriff and robbers, and their parts.
    void UpdateRob();
    void UpdateBeingHandled();
    void UpdateFadeOut();
    void UpdateWolfIdle();
    void UpdateSheriffIdle();
    void UpdateRobberIdle();
    // The crew's flight and the heroes' reaction of CheckThreats.
    void FleeFromThreats();
    void ReactToThreats();
    bool TakeOnWolf(CPerson* wolf);
    bool TakeOnRobber(CPerson* robber);
    // A job the hero gives up for a threat is refunded.
    void RefundJob();
    // Shows the set of the eight-way direction, mirrored for the left-hand ones; nothing for 8 or
    // anything out of range.
    void ShowFacing(int32_t facing, const CFacingSets& sets);
    // The fright set of the direction the person runs off in.
    void UseFrightSetOf(int32_t frightDirection);
    // The robber or wolf turns towards the worker with the set of that name.
    void FaceWorker(const std::string& setName, const CPerson& worker);
    // The interaction set of the name facing (dx, dy): eight ways where it has right_up frames,
    // else four; nothing without that set.
    void FaceInteractionSet(const std::string& name, float dx, float dy);

    // The handlers of the states and their parts.
    void UpdateIdle();
    void UpdateReaction();
    void UpdateInResidence();
    void UpdateWaitAtJob();
    void UpdateWork();
    void UpdateFright();
    void UpdateHappy();
    void UpdateHappyOnce();
    void UpdateHappyThenGoHome();
    void UpdateProgressAlpha();
    void UpdateHighlight(bool hovered);
    // A robber away from its post counts its time away, and fades once the level is won without
    // a sheriff.
    void UpdateActiveTime();
    // frame_rate x 0.01 x factor x animation speed, and the frame actions of a newly reached
    // frame after the set has wrapped; true when the set ended.
    bool AdvanceFrames(float factor);
    // The frame actions of the frame the position has reached, when it is not that of before.
    void RunActionsOfNewFrame(float positionBefore);
    // The walk frames of the direction, mirrored for the left-hand ones.
    void UseWalkSetOf(int32_t walkDirection);
    // The path fraction per update at the person's speed over the walk path just built.
    void SetWalkRate();
    void ArriveAtPathEnd(bool reachedEnd);
    // The job decision of an arrival: work, or wait for the job or the other workers.
    void ArriveAtJob();
    void StartWorkOnArrival();
    // The "hole" rule of starting work: facing up marks the hole as worked.
    void MarkHoleWorked(int32_t facing);
    // Happy_2 or happy_1, by one draw.
    void ChooseHappySet();
    // Out of the residence it is inside, if any; an old job that is a residence expects it no more.
    void LeaveResidence();
    // The way from the nearest way point to the nearest residence; false when there is none.
    bool GoHome();
    // The object's first interaction point; its position when it has none.
    static CFloatPoint FirstWorkPoint(const CInteractionObj& object);

    void SetKind(const std::vector<int32_t>* wayPointIds);
    void TakeWayPoints(const std::vector<int32_t>& ids, size_t count);
    void LoadSetsOfKind();
    void LoadWorkerSets();
    // images/persons/<kind>/<rest>.
    std::string FramesPath(const std::string& rest) const;
    // Whether the slot of a recorded sound still plays the file that sound started there.
    static bool SlotStillPlays(const CFrameSound& sound);
};
