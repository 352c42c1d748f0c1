#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/app/maths/CDrawableDummy.h"
#include "game/app/maths/CFloatPoint.h"
#include "game/persons/CFrameSequence.h"
#include "game/persons/CFrameSoundPlayer.h"
#include "game/persons/CPersonInteractionSet.h"

class CTownContext;
class CWalkPath;
struct CWayPoint;
namespace Lark {
class CDrawableObject;
class Graphics;
struct CPersonSettings;
}  // namespace Lark

// An inhabitant of the town. A name the rules list among the town persons makes a stationary
// person: it stands where the town places it and either holds a dialog (an attention icon blinks
// above it and a click starts the dialog) or owns home way points where passers-by stop to chat
// with it. Any other name makes a passer-by, walking the town's graph from target to target,
// chatting at home points and keeping out of step with the others. Frames come from
// images/town_persons/<name>/. Times are seconds stepped by 0.01 per update; positions are scene
// pixels at the feet.
class CTownPerson : public CDrawableDummy {
public:
    enum State : int32_t {
        Standing = 0,
        Walking = 1,
    };

    // Draws from the game's random numbers, in this order: the talk loops, the walk speed, the
    // stand offset's angle and radius.
    CTownPerson(CTownContext* board, const std::string& name, float x, float y, int32_t index);
    // The sounds its frames started stop with it: the looped ones and the last one-shot.
    ~CTownPerson() override;
    CTownPerson(const CTownPerson&) = delete;
    CTownPerson& operator=(const CTownPerson&) = delete;

    void Update();
    // Nothing while the current set has no frame to show; the attention icon above the person.
    void Draw(Lark::Graphics* g) override;
    float GetSortY() override { return y; }
    // The walk path, when there is one.
    void DebugDrawPath(Lark::Graphics* g) const;

    // True when the click was used: a walking passer-by under the mouse stops, and a stationary
    // person under the mouse starts its dialog once (the end-game dialog once per visit).
    bool OnClick();
    // The mouse lies in the 100 x 100 box about the feet, or on the attention icon.
    bool IsUnderMouse() const;

    // Stands on the point, talking; the point's owner shows that it listens.
    void PlaceAtWayPoint(CWayPoint* point);
    // Walks there from the way point within 150 pixels; stands where it is without one, without a
    // route, or without a target.
    void WalkToWayPoint(CWayPoint* target);
    void AddHomeWayPoint(CWayPoint* point) { homeWayPoints.push_back(point); }
    bool IsHeadingTo(const CWayPoint* point) const { return targetWayPoint == point; }
    bool IsHomeWayPoint(const CWayPoint* point) const;
    const std::vector<CWayPoint*>& GetHomeWayPoints() const { return homeWayPoints; }

    // Called on every pair of persons, the earlier-made first: of two overlapping passers-by of
    // nearly the same speed, the earlier one speeds up or slows down for 7 s.
    void AvoidWalkingInStep(CTownPerson& other);

    // Leaving the town for the main menu fades the attention icon; coming back shows it again and
    // lets the dialog be started again.
    void FadeAttentionIcon();
    void ResetAttentionIcon();

    // A passer-by at a home point tells its owner to talk or to listen, showing it at once or at
    // the owner's next loop end.
    void StartTalk(bool showNow);
    void StartNoTalk(bool showNow);
    void ClearTalkFlags();

    float x = 0;
    float y = 0;
    // -1 draws the person mirrored; the town gives a stationary person its scene object's.
    float mirror = 1;

    const std::string& GetName() const { return name; }
    bool IsStationary() const { return stationary; }
    State GetState() const { return state; }
    int32_t GetIndex() const { return index; }
    const std::string& GetDialogPath() const { return dialogPath; }
    bool IsDialogStarted() const { return dialogStarted; }
    const std::string& GetAnimationName() const { return animationName; }
    const CFrameSequence* GetCurrentSet() const { return currentSet; }
    float GetFrame() const { return frame; }
    int32_t GetDirection() const { return direction; }
    int32_t GetTalkCountdown() const { return talkCountdown; }
    bool GetTalkFlag() const { return talkFlag; }
    bool GetNoTalkFlag() const { return notalkFlag; }
    CWayPoint* GetTargetWayPoint() const { return targetWayPoint; }
    float GetWalkSpeed() const { return walkSpeed; }
    float GetPathStep() const { return pathStep; }
    float GetSpeedFactor() const { return speedFactor; }
    float GetTargetSpeedFactor() const { return targetSpeedFactor; }
    float GetHoverHighlight() const { return hoverHighlight; }
    CFloatPoint GetStandOffset() const { return standOffset; }
    // Null while standing.
    const CWalkPath* GetWalkPath() const { return walkPath.get(); }
    // Null for a person without a dialog.
    Lark::CDrawableObject* GetAttentionIcon() const { return attentionIcon.get(); }
    const std::vector<CFrameSequence>& GetStaySets() const { return staySets; }
    const CFrameSequence& GetAttentionSet() const { return attentionSet; }
    const CPersonInteractionSet& GetWalkFrames() const { return walkFrames; }
    const CPersonInteractionSet& GetTalkFrames() const { return talkFrames; }
    const CPersonInteractionSet& GetNoTalkFrames() const { return notalkFrames; }
    const std::vector<CFrameSound>& GetFrameSounds() const { return frameSounds.GetSounds(); }

private:
    void LoadStaySets();
    void LoadDirectionFrames(const std::string& animation, CPersonInteractionSet& frames);
    void MakeAttentionIcon();

    // 3 to 9 loops of chatting at a home point.
    static int32_t DrawTalkLoops();
    // A random stay set from its first frame; a passer-by faces right again.
    void PickStaySet();
    // A radius of 5 pixels when small, else 25, at a random angle; drawn again only when small
    // changes.
    void PickStandOffset(bool small);
    // The talk or notalk frames: a stationary person's own, a passer-by's in the direction its
    // point tells.
    void ShowInteraction(CPersonInteractionSet& frames, const char* animation);
    void ShowTalk() { ShowInteraction(talkFrames, "talk"); }
    void ShowNoTalk() { ShowInteraction(notalkFrames, "notalk"); }
    // Whether a click may start the dialog now.
    bool CanOfferDialog() const;
    // The owner of the target way point; null when it is nobody's home point.
    CTownPerson* TargetOwner() const;

    void UpdateAttentionIcon();
    void UpdateStationary();
    void UpdateStanding();
    void StepWalk();
    // Faces the direction with the walk set that shows it.
    void ShowWalkDirection(int32_t facing);
    void Arrive();
    // The loop ends of a standing person: talk, listen or walk on.
    void PasserByLoopEnded();
    void StationaryLoopEnded();
    // A frame at or past the end of the set goes back to its loop frame (or by the set's length);
    // true when it did. A set without frames ends at every call.
    bool WrapFrame();
    void UpdateSpeedFactor();

    CTownContext* board;
    std::string name;
    int32_t index = 0;
    bool stationary = false;
    // Not owned: the rules' record of "town_" + name, or else of the name.
    const Lark::CPersonSettings* settings = nullptr;
    State state = Standing;
    std::string dialogPath;
    bool dialogStarted = false;
    std::vector<CWayPoint*> homeWayPoints;
    CWayPoint* targetWayPoint = nullptr;

    std::vector<CFrameSequence> staySets;
    CFrameSequence attentionSet;
    CPersonInteractionSet walkFrames;
    CPersonInteractionSet talkFrames;
    CPersonInteractionSet notalkFrames;
    // Never null: one of the sets above.
    const CFrameSequence* currentSet = nullptr;
    float frame = 0;
    std::string animationName = "stay";

    std::unique_ptr<CWalkPath> walkPath;
    CFloatPoint standOffset;
    bool standOffsetSmall = false;
    bool standOffsetChosen = false;
    float pathStep = 0.01f;
    float pathPosition = 0;
    // The compass direction of the last move; 8 for none.
    int32_t direction = 8;
    float lastX = 0;
    float lastY = 0;
    float walkSpeed = 0;
    float targetSpeedFactor = 1;
    float speedFactor = 1;
    float speedTimer = 0;
    // Stay loops left before a passer-by at a home point walks on.
    int32_t talkCountdown = 0;
    bool talkFlag = false;
    bool notalkFlag = false;

    std::unique_ptr<Lark::CDrawableObject> attentionIcon;
    float blinkTimer = 0;
    float attentionTimer = 0;
    // 0 .. 120/255.
    float hoverHighlight = 0;

    // Of the actions "town_" + name; the last one-shot is stopped with the rest.
    CFrameSoundPlayer frameSounds;
};
