// The town person's updates, walks, clicks and the pairs that keep passers-by out of step.
#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/app/UpdateStep.h"
#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Rect.h"
#include "game/app/CGameApp.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/maths/GameDirections.h"
#include "game/app/maths/GameMaths.h"
#include "game/app/profile/GameRandom.h"
#include "game/app/rules/CPersonSettings.h"
#include "game/app/rules/NameTables.h"
#include "game/persons/CPathFinder.h"
#include "game/persons/CTownContext.h"
#include "game/persons/CTownPerson.h"
#include "game/persons/FacingLook.h"
#include "game/persons/LoopedFrame.h"
#include "game/persons/WalkEnd.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CWalkPath.h"

namespace {

using Lark::kUpdateSeconds;

// A passer-by that has chatted walks on to a point at least this far off.
constexpr float kWalkOnDistance = 1024;
// A walk starts from the way point within this many pixels.
constexpr float kTownPersonUpdateStartRadius = 150;
constexpr float kIconFadeInStep = 3.5f;
constexpr float kIconFadeStep = 2.0f;
constexpr float kFullAlpha = 255;
constexpr float kBlinkInterval = 3.0f;
constexpr float kAttentionInterval = 8.0f;
constexpr const char* kAttentionAnimation = "data/animations/attention.anm";
// Added on each update, so a full highlight takes ten: nine steps reach 0.45 and the tenth is
// clamped to 120/255, about 0.47.
constexpr float kHighlightStep = 0.05f;
constexpr float kHighlightTop = 120.0f / 255.0f;
// Half the side of the box around a figure: a person at x 200 is hit from 150 up to and including
// 249.
constexpr int32_t kMouseBox = 50;
constexpr float kSpeedFactorStep = 0.01f;
constexpr float kSpeedHoldTime = 7.0f;
// Two passers-by whose speeds differ by less than this share fall out of step.
constexpr float kInStepShare = 0.1f;
constexpr float kFasterFactor = 1.1f;
constexpr float kSlowerFactor = 0.9f;
constexpr float kLeastFactor = 0.6f;
constexpr float kMostFactor = 1.4f;
constexpr const char* kTownPersonUpdateEndGameDialog = "data/game_dialogs/dialog_end_game.xml";

// The rectangle the current frame covers, centred where it is drawn; empty without a frame.
Lark::Rect FrameRect(const CFrameSequence* set, float frame, float x, float y, float mirror, int32_t shiftY) {
    // Written as !(frame >= 0) so that a frame that is not a number is refused too; the checks
    // must come before GetFrame, which gets the truncated frame as its index.
    if (set == nullptr || set->IsEmpty() || !(frame >= 0) || frame >= static_cast<float>(set->GetCount())) {
        return {};
    }
    const Lark::CImageInfo& picture = set->GetFrame(Lark::TruncateToInt(frame));
    // The picture's offset flips with the figure: at x 100 with offset 6 the centre is 106, and 94
    // when mirror is -1.
    const int32_t centreX = Lark::TruncateToInt(x + static_cast<float>(picture.offsetX) * mirror);
    const int32_t centreY = Lark::TruncateToInt(y - static_cast<float>(shiftY) + static_cast<float>(picture.offsetY));
    const int32_t width = picture.sourceRect.width;
    const int32_t height = picture.sourceRect.height;
    return {centreX - width / 2, centreY - height / 2, width, height};
}

// A figure without a frame overlaps nothing.
bool Overlap(const Lark::Rect& a, const Lark::Rect& b) {
    return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.Intersects(b);
}

}  // namespace

// The walking or standing branch is chosen once, so a walk that ends inside StepWalk is first
// handled as standing on the next call. The speed factor moves last, which means a step uses the
// factor left by the previous update.
void CTownPerson::Update() {
    frameSounds.Fade(animationName);
    UpdateAttentionIcon();
    if (stationary) {
        UpdateStationary();
    }
    if (state == Walking) {
        StepWalk();
    } else {
        UpdateStanding();
    }
    UpdateSpeedFactor();
}

// OnClick sets dialogStarted and ResetAttentionIcon clears it, so a person makes no second offer
// between the two.
bool CTownPerson::CanOfferDialog() const {
    return !dialogPath.empty() && !dialogStarted && board->IsTownMode() && board->IsDialogFree();
}

// Looked up afresh from targetWayPoint on each call, so the answer changes as soon as the target
// does. Null means no target, a point nobody owns or no owner found, and callers must expect it.
CTownPerson* CTownPerson::TargetOwner() const {
    if (targetWayPoint == nullptr || !board->IsOwnedWayPoint(targetWayPoint)) {
        return nullptr;
    }
    return board->FindTownPersonOwningWayPoint(targetWayPoint);
}

void CTownPerson::UpdateAttentionIcon() {
    if (attentionIcon == nullptr) {
        return;
    }
    attentionIcon->Update(false);
    if (!board->IsTownMode()) {
        return;
    }
    if (!board->IsDialogFree()) {
        // Alpha 0 during a dialog also prepares the return: once the dialog is over, the alpha
        // differs from full and the branch below starts the fade. Its IsFadingIn test keeps a
        // running fade from being restarted on every update.
        attentionIcon->SetAlpha(0);
    } else if (attentionIcon->GetAlpha() != kFullAlpha && !attentionIcon->IsFadingIn()) {
        attentionIcon->FadeIn(kIconFadeInStep, 0, true);
    }
}

void CTownPerson::UpdateStationary() {
    if (!board->IsTownMode()) {
        // Time outside town mode does not count, so the first blink and attention animation come a
        // full interval after the town is back.
        blinkTimer = 0;
        attentionTimer = 0;
    }
    if (!CanOfferDialog()) {
        // Without an offer the highlight fades out step by step instead of vanishing, and the
        // timers stand still.
        hoverHighlight = std::clamp(hoverHighlight - kHighlightStep, 0.0f, kHighlightTop);
        return;
    }
    hoverHighlight += IsUnderMouse() ? kHighlightStep : -kHighlightStep;
    hoverHighlight = std::clamp(hoverHighlight, 0.0f, kHighlightTop);
    blinkTimer += kUpdateSeconds;
    attentionTimer += kUpdateSeconds;
    if (attentionIcon == nullptr) {
        return;
    }
    // The two timers are independent, so a blink and the attention animation can start in the same
    // update.
    if (blinkTimer > kBlinkInterval) {
        attentionIcon->StartBlink("", 1);
        blinkTimer = 0;
    }
    if (attentionTimer > kAttentionInterval) {
        attentionIcon->PlayAnimation(kAttentionAnimation, false, true, false);
        attentionTimer = 0;
    }
}

void CTownPerson::UpdateStanding() {
    // Compared with the wrapped frame below, so a frame's actions run once when its number comes
    // up: 3.9 to 4.1 runs those of frame 4, 4.1 to 4.3 runs nothing. A set with a single frame
    // stays at 0 and runs none here.
    const int32_t before = Lark::TruncateToInt(frame);
    // Standing figures keep their pace whatever their walking speed factor.
    frame += settings->frameRate * kUpdateSeconds;
    const bool loopEnded = WrapFrame();
    if (const int32_t now = Lark::TruncateToInt(frame); now != before) {
        frameSounds.RunFrameActions(now, animationName);
    }
    // Loop ends are handled after the frame actions because they may change the set and
    // animationName, and the actions belong to the loop that was playing.
    if (!loopEnded) {
        return;
    }
    if (stationary) {
        StationaryLoopEnded();
    } else {
        PasserByLoopEnded();
    }
}

// Needs currentSet to point at a set; the result is true in the update in which a loop ended.
bool CTownPerson::WrapFrame() {
    return WrapLoopedFrame(*currentSet, &frame);
}

// Runs once per finished loop. A talkCountdown of 2 goes to 1, 0 and then -1, so the figure stays
// for three loops before it leaves.
void CTownPerson::PasserByLoopEnded() {
    --talkCountdown;
    CTownPerson* const owner = TargetOwner();
    if (talkCountdown < 0) {
        if (owner != nullptr) {
            // The owner was fetched before WalkToWayPoint replaces targetWayPoint; afterwards
            // TargetOwner would look at the new target and this owner would keep its talk flags.
            owner->ClearTalkFlags();
        }
        WalkToWayPoint(board->PickWalkTarget(x, y, true, kWalkOnDistance));
        return;
    }
    if (owner == nullptr) {
        return;
    }
    // The owner switches its own look at its next loop end.
    if (Lark::GameRandomInt(100) > 50) {
        ShowTalk();
        owner->StartNoTalk(false);
    } else {
        ShowNoTalk();
        owner->StartTalk(false);
    }
}

void CTownPerson::StationaryLoopEnded() {
    if (CanOfferDialog()) {
        // With a dialog on offer, the attention loop and a stay loop take turns; the address of
        // the current set tells which one has just ended. An empty attention set leaves the
        // current look in place.
        if (currentSet == &attentionSet) {
            PickStaySet();
        } else if (!attentionSet.IsEmpty()) {
            currentSet = &attentionSet;
            animationName = "attention";
        }
        return;
    }
    // These flags come from the visitor's StartTalk and StartNoTalk calls and are read only here
    // at a loop end, so a running loop is not cut short. An offered dialog goes before them.
    if (talkFlag) {
        ShowTalk();
    } else if (notalkFlag) {
        ShowNoTalk();
    } else {
        PickStaySet();
    }
}

// AvoidWalkingInStep sets the target and zeroes the timer. The factor then closes in by small
// steps, and after seven seconds without another adjustment its target is normal pace again.
void CTownPerson::UpdateSpeedFactor() {
    Lark::MoveValueTowards(&speedFactor, targetSpeedFactor, kSpeedFactorStep);
    speedTimer += kUpdateSeconds;
    if (speedTimer > kSpeedHoldTime) {
        targetSpeedFactor = 1.0f;
    }
}

void CTownPerson::StepWalk() {
    const int32_t before = Lark::TruncateToInt(frame);
    // The animation and the path position below are scaled by the same factor, so the legs keep
    // matching the ground covered when a figure speeds up or slows down.
    frame += settings->frameRate * kUpdateSeconds * speedFactor;
    WrapFrame();
    if (const int32_t now = Lark::TruncateToInt(frame); now != before) {
        frameSounds.RunFrameActions(now, animationName);
    }
    pathPosition += pathStep * speedFactor;
    // The path position is a share of the whole path, 1 being its end. Without a path the figure
    // arrives where it stands.
    if (walkPath == nullptr || !(pathPosition < 1)) {
        Arrive();
        return;
    }
    const CFloatPoint at = walkPath->PointAt(pathPosition, nullptr);
    x = at.x;
    y = at.y;
    const CFloatPoint moved{x - lastX, y - lastY};
    // With no movement there is no direction to work out, so the last facing stays.
    if (moved.x == 0 && moved.y == 0) {
        return;
    }
    lastX = x;
    lastY = y;
    const CFloatPoint unit = moved.GetNormalized();
    direction = Lark::GetDirection(unit.x, unit.y, true);
    if (direction != 8) {
        ShowWalkDirection(direction);
        // A new set may be shorter than the frame shown.
        WrapFrame();
    }
}

void CTownPerson::ShowWalkDirection(int32_t facing) {
    if (const CFacingLook look = FacingLook(facing, FacingSetsOf(walkFrames)); look.set != nullptr) {
        currentSet = look.set;
        mirror = look.mirror;
    }
}

// Ends a walk, also one of no length begun in WalkToWayPoint. The position is set to the exact end
// because the last step can overshoot, as from 0.998 by 0.005. lastX and lastY follow, so the next
// walk measures its first move from here.
void CTownPerson::Arrive() {
    direction = 8;
    const CFloatPoint end = WalkEnd(walkPath.get(), {x, y});
    x = lastX = end.x;
    y = lastY = end.y;
    CTownPerson* const owner = TargetOwner();
    if (owner == nullptr) {
        // One stay loop, then on to the next target.
        talkCountdown = 0;
        PickStaySet();
        return;
    }
    talkCountdown = DrawTalkLoops();
    // Drawn and not used: the draws that follow keep their place in a recorded play-through.
    static_cast<void>(Lark::GameRandomInt(100));
    // The visitor opens the talk and the owner listens; from the next loop end PasserByLoopEnded
    // draws who talks.
    ShowTalk();
    owner->StartNoTalk(false);
}

void CTownPerson::WalkToWayPoint(CWayPoint* target) {
    targetWayPoint = target;
    if (target == nullptr) {
        PickStaySet();
        return;
    }
    animationName = "walk";
    // The old path goes first, so a failed search below leaves no path that belongs to another
    // target.
    walkPath.reset();
    state = Walking;
    CWayPoint* const start = board->FindNearestWayPoint(x, y, kTownPersonUpdateStartRadius, nullptr);
    std::vector<CWayPoint*> route;
    CPathFinder* const finder = board->GetPathFinder();
    if (start == nullptr || finder == nullptr || !finder->FindPath(start, target, route, false)) {
        // The target is kept and talkCountdown is not touched: a passer-by whose count is already
        // below zero picks another target at its next loop end.
        state = Standing;
        return;
    }
    // One such point anywhere on the route is enough, and the offset picked from it holds for the
    // entire walk. It must be picked before the points are added, since they are shifted by it.
    const bool quiet =
            std::any_of(route.begin(), route.end(), [](const CWayPoint* point) { return point->minimal_noise != 0; });
    PickStandOffset(quiet);
    pathPosition = 0;
    walkPath = std::make_unique<CWalkPath>();
    walkPath->AddPoint(x, y, 1);
    // The path begins at the figure's own position instead of the first way point, and the last
    // point is added separately. A route A, B, C, D gives the current position, B and C here, then
    // D below.
    for (size_t step = 1; step + 1 < route.size(); ++step) {
        const CWayPoint* const point = route[step];
        walkPath->AddPoint(point->x + standOffset.x, point->y + standOffset.y, point->blocked == 0 ? 1 : 0);
    }
    if (board->IsOwnedWayPoint(target)) {
        // A home point is stood on exactly: the owner faces it.
        walkPath->AddPoint(target->x, target->y, 1);
    } else {
        walkPath->AddPoint(target->x + standOffset.x, target->y + standOffset.y, 1);
    }
    walkPath->Rebuild();
    const float length = walkPath->GetLength();
    // Also keeps the division below from meeting a length of zero.
    if (!(length > 0)) {
        // Already where the walk ends.
        Arrive();
        return;
    }
    // The share of the path covered per update at factor 1: a speed of 2 on a path of 400 gives
    // 0.005, or about 200 updates.
    pathStep = walkSpeed / length;
}

void CTownPerson::PlaceAtWayPoint(CWayPoint* point) {
    // Must be set before TargetOwner is asked below. A null point leaves the position as it is and
    // finds no owner.
    targetWayPoint = point;
    if (point != nullptr) {
        x = point->x;
        y = point->y;
    }
    ShowTalk();
    if (CTownPerson* const owner = TargetOwner()) {
        owner->StartNoTalk(true);
    }
}

bool CTownPerson::IsUnderMouse() const {
    const int32_t left = Lark::TruncateToInt(x) - kMouseBox;
    const int32_t top = Lark::TruncateToInt(y) - kMouseBox;
    if (Lark::gMouseX >= left && Lark::gMouseX < left + 2 * kMouseBox && Lark::gMouseY >= top &&
        Lark::gMouseY < top + 2 * kMouseBox) {
        return true;
    }
    // The attention icon counts as part of the person, also where it reaches outside the box.
    return attentionIcon != nullptr && attentionIcon->GetHitRect(0, 0).Contains(Lark::gMouseX, Lark::gMouseY);
}

// Returns true when the click was used. A walking passer-by stops, and the countdown of 0 lets it
// stay for one loop before it sets off for a new target.
bool CTownPerson::OnClick() {
    if (!stationary) {
        if (state != Walking || !IsUnderMouse()) {
            return false;
        }
        PickStaySet();
        talkCountdown = 0;
        return true;
    }
    if (!board->IsTownMode() || dialogPath.empty() || !IsUnderMouse() || dialogStarted) {
        return false;
    }
    dialogStarted = true;
    board->StartDialog(dialogPath);
    if (attentionIcon != nullptr) {
        attentionIcon->FadeOut(kIconFadeStep, 0);
    }
    if (Lark::PathsEqual(dialogPath, kTownPersonUpdateEndGameDialog)) {
        // The end of the game is offered once per visit of the town.
        dialogPath.clear();
    }
    return true;
}

void CTownPerson::FadeAttentionIcon() {
    if (attentionIcon != nullptr && !dialogPath.empty()) {
        attentionIcon->FadeOut(kIconFadeStep, 0);
    }
}

void CTownPerson::ResetAttentionIcon() {
    if (attentionIcon == nullptr || dialogPath.empty()) {
        return;
    }
    dialogStarted = false;
    attentionIcon->Show();
    attentionIcon->FadeIn(kIconFadeStep, 0, true);
}

void CTownPerson::AvoidWalkingInStep(CTownPerson& other) {
    // Of two figures with different indexes only the one with the lower index changes its pace, so
    // the pair is handled once whichever way round it is passed.
    if (stationary || other.stationary || state != Walking || other.state != Walking || index > other.index) {
        return;
    }
    // The target factors are compared, not the current ones, so a pair already told to separate
    // counts as apart while its factors are still moving.
    const float a = settings->walkSpeed * targetSpeedFactor;
    const float b = other.settings->walkSpeed * other.targetSpeedFactor;
    // A figure that does not walk has no pace to keep apart.
    if (a == 0) {
        return;
    }
    const float c = std::fabs(a - b) / a;
    // The pace is compared first: it is cheap and rules out most pairs before their frames are.
    if (!(c < kInStepShare)) {
        return;
    }
    const Lark::Rect mine = FrameRect(currentSet, frame, x, y, mirror, settings->drawShiftY);
    const Lark::Rect theirs =
            FrameRect(other.currentSet, other.frame, other.x, other.y, other.mirror, other.settings->drawShiftY);
    if (!Overlap(mine, theirs)) {
        return;
    }
    // The faster one gets faster, the slower or equal one slower. Speeds 2.0 and 1.9 give c = 0.05
    // and a factor of 1.2, so 2.4 against 1.9; equal speeds give 0.9. For positive speeds c is
    // below 0.1, which keeps the factor between 0.7 and 1.3.
    targetSpeedFactor = std::clamp(a > b ? kFasterFactor + 2 * c : kSlowerFactor - 2 * c, kLeastFactor, kMostFactor);
    speedTimer = 0;
}
