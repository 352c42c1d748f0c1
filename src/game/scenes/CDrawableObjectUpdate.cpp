/*
 * Advances one drawable object by one update step. Update first steps the looped sounds, then
 * passes through the hidden, show-delay, pause and hide-countdown gates. Only after these do the
 * frame sequence, movement, easing, animation, fades and cels move on, in that order. The end of a
 * sequence, cel round or animation is where follow-up work starts: a waiting image change, a
 * reshow after a random delay, hiding, or the next queued animation. The helpers talk to each
 * other through fields such as alpha, looped, pendingChange and hideWhenAnimationEnds, so the
 * order of the calls matters.
 */
#include <algorithm>
#include <cmath>

#include "framework/app/UpdateStep.h"
#include "framework/core/Truncate.h"
#include "game/app/CGameApp.h"
#include "game/app/maths/GameMaths.h"
#include "game/app/profile/GameRandom.h"
#include "game/app/rules/NameTables.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "platform/particles/ParticleEmitter.h"

namespace Lark {

namespace {

using platform::particles::EmitterState;

// The easing, glow and fade steps are amounts per update and do not depend on kUpdateSeconds,
// whereas the two blink times are compared with counters that add up seconds.
constexpr float kHighlightEase = 5.55f;
constexpr float kBlinkHold = 0.15f;
constexpr float kBlinkPause = 0.25f;
constexpr float kUniformScaleStep = 0.03f;
constexpr float kHoverGlowStep = 10;
constexpr float kSequenceEndFade = 2.5f;
constexpr float kActionSoundFade = 0.02f;
constexpr float kHiddenEmitterFade = 3;
// A trail is drawn in at most this many part steps per update, however short its step length.
constexpr int32_t kMaxTrailSteps = 64;
constexpr float kTrailAdvanceMilliseconds = 15;
constexpr float kDrawableObjectUpdatePi = 3.14159265358979f;

// Into 0..1 as whole turns of 1 are added or taken away (1 itself stays 1); not a number gives 0.
float WrapScroll(float value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    if (value > 1) {
        // 2.25 gives 2.25 - 3 + 1 = 0.25, while 2 gives 2 - 2 + 1 = 1, so whole numbers above 1
        // end at 1, not at 0.
        return value - std::ceil(value) + 1;
    }
    if (value < 0) {
        // -0.25 gives -0.25 + 1 = 0.75, and -1 gives 0.
        return value - std::floor(value);
    }
    return value;
}

}  // namespace

// Each gate returns early and so freezes everything below it. The sounds are stepped before the
// gates because they must go on fading out while the object is hidden, delayed or paused.
void CDrawableObject::Update(bool hovered) {
    UpdateActionSounds();
    if (hidden) {
        UpdateHiddenEmitter();
        return;
    }
    if (showDelay > 0) {
        // The update that uses up the delay still returns, so the object moves on from the next
        // update. The pause below works the same way.
        showDelay -= kUpdateSeconds;
        return;
    }
    if (updatePause > 0) {
        updatePause -= kUpdateSeconds;
        return;
    }
    // Unlike the two delays above, this countdown runs while the object goes on updating; only the
    // update in which it runs out stops here.
    if (hideCountdown > 0) {
        hideCountdown -= kUpdateSeconds;
        if (hideCountdown <= 0) {
            hidden = true;
            return;
        }
    }
    videoTimer += kUpdateSeconds;
    UpdateSequence();
    hoverTime = hovered ? hoverTime + kUpdateSeconds : 0;
    age += kUpdateSeconds;
    UpdateMovement();
    UpdateEasing();
    UpdateCrossFade();
    UpdateHighlight();
    // A change that waits for the end is not timed here. UpdateSequence and UpdateCels carry it
    // out through CarryOutWaitingChange.
    if (pendingChange != nullptr && !pendingChange->waitForEnd) {
        pendingChange->delay -= kUpdateSeconds;
        if (pendingChange->delay <= 0) {
            CarryOutPendingChange();
        }
    }
    // From 0 the glow needs 26 updates to reach 255. An object that is fading counts as not
    // hovered, so its glow sinks even under the pointer.
    hoverGlow += hovered && !fadingIn && !fadingOut ? kHoverGlowStep : -kHoverGlowStep;
    hoverGlow = std::clamp(hoverGlow, 0.0f, 255.0f);
    UpdateScaleEasing();
    UpdateAnimation();
    // Queue delays count only while no animation plays.
    if (animation == nullptr && !animationQueue.empty()) {
        // The update that brings the delay down to zero only counts; the animation starts in the
        // next one that gets here.
        if (animationQueue.front().delay > 0) {
            animationQueue.front().delay -= kUpdateSeconds;
        } else {
            PlayQueuedAnimation();
        }
    }
    UpdateFades();
    UpdateEffectiveAlpha();
    // Only an emitter that has reached Stopped is started again; one that UpdateHiddenEmitter left
    // Interrupted stays untouched until it gets there.
    if (emitter != nullptr && emitterFollowsVisibility && emitter->getState() == EmitterState::Stopped) {
        emitter->setState(EmitterState::Running);
    }
    if (scrollSpeedU != 0) {
        scrollU = WrapScroll(scrollU + scrollSpeedU);
    }
    if (scrollSpeedV != 0) {
        scrollV = WrapScroll(scrollV + scrollSpeedV);
    }
    UpdateCels();
}

// Works in two stages: one update marks a sound as fading, and the following ones lower its volume
// until it is stopped and its entry removed. At 0.02 per update a full volume takes about 50
// updates.
void CDrawableObject::UpdateActionSounds() {
    const bool silenced = hidden || showDelay > 0 || updatePause > 0 || speed == 0;
    for (auto it = actionSounds.begin(); it != actionSounds.end();) {
        if (it->fading == 0) {
            // A sound belongs to the image file it was started under, so changing the file ends it
            // as surely as hiding the object does. The mark is not taken back here: a fade that
            // has begun runs to its end even if the object shows again.
            it->fading = silenced || it->animationName != fileName ? 1 : 0;
            ++it;
            continue;
        }
        it->volume = std::max(it->volume - kActionSoundFade, 0.0f);
        if (gGameApp != nullptr) {
            // The volume is kept as 0..1 and handed over as a whole percentage: 0.5 becomes 50.
            gGameApp->SetSoundVolume(it->soundId, TruncateToInt(it->volume * 100));
        }
        if (it->volume > 0) {
            ++it;
            continue;
        }
        if (gGameApp != nullptr) {
            gGameApp->StopSound(it->soundId);
        }
        // Erasing yields the next entry, which is why the loop header has no increment and the
        // other branches step on themselves.
        it = actionSounds.erase(it);
    }
}

void CDrawableObject::UpdateHiddenEmitter() {
    if (emitter == nullptr) {
        return;
    }
    // At 3 per update, an alpha of 255 is gone after 85 hidden updates. The tint takes the whole
    // part of it.
    if (hiddenEmitterFades) {
        alpha = std::max(alpha - kHiddenEmitterFade, 0.0f);
        tint.alpha = TruncateToInt(alpha);
    }
    if (!emitterFollowsVisibility) {
        return;
    }
    // Stopping at once is repeated on each hidden update, but the gentler interruption is
    // requested only from Running, so an emitter already winding down is not disturbed.
    if (emitterStopsAtOnce) {
        emitter->setState(EmitterState::Stopped);
    } else if (emitter->getState() == EmitterState::Running) {
        emitter->setState(EmitterState::Interrupted);
    }
}

float CDrawableObject::RandomReshowDelay() const {
    // Only the width of the range is random: for 2 and 5, GameRandomFloat is given 3 and the
    // result is added to 2.
    return reshowDelayMin + GameRandomFloat(reshowDelayMax - reshowDelayMin);
}

bool CDrawableObject::HasReshowRange() const {
    // Zero in either bound switches reshowing off, so a range that should begin at once needs a
    // small minimum other than 0.
    return reshowDelayMin != 0 && reshowDelayMax != 0;
}

// The result tells the caller that the image was replaced at the end of its run, so that the
// caller restarts it looped from the first frame.
bool CDrawableObject::CarryOutWaitingChange() {
    if (pendingChange == nullptr || !pendingChange->waitForEnd) {
        return false;
    }
    CarryOutPendingChange();
    return true;
}

void CDrawableObject::CarryOutPendingChange() {
    // The change is moved out first, so pendingChange is already empty while ChangeImage runs, and
    // the name passed to it stays alive until the call returns.
    const std::unique_ptr<PendingChange> change = std::move(pendingChange);
    ChangeImage(change->name, 0, change->crossFade, change->keepNameAsPath);
}

// Moves the frame position by a fraction of a frame per update and decides what happens once it
// leaves the range 0 to count.
void CDrawableObject::UpdateSequence() {
    const float delay = mainImage.anim.frameDelay;
    // A frame delay that is not positive would make every frame endless or instant.
    if (sequence.empty() || mainImage.image == nullptr || !(delay > 0)) {
        return;
    }
    const int32_t count = static_cast<int32_t>(sequence.size());
    const int32_t old = TruncateToInt(sequenceFrame);
    // The frame delay is the time per frame: with both speeds 1 and a delay of twice
    // kUpdateSeconds, each update adds half a frame. A negative speed plays backwards.
    sequenceFrame += speed * sequenceSpeed * kUpdateSeconds / delay;
    if (TruncateToInt(sequenceFrame) != old) {
        // The actions run when a frame is left, under the number of that frame: going from 21.9 to
        // 22.1 runs those of frame 21.
        RunFrameActions(old);
    }
    if (sequenceFrame < static_cast<float>(count) && sequenceFrame >= 0) {
        return;
    }
    if (looped) {
        // The loop frame from the rules is kept within the frames.
        const int32_t loopFrame = std::clamp(sequenceLoopFrame, 0, count - 1);
        // Played backwards with loop frame 0, the sequence must restart at the last frame, since
        // from 0 it would drop out of the range again at once. With 10 frames, a loop frame of -1
        // becomes 0 and one of 12 becomes 9.
        sequenceFrame =
                sequenceSpeed < 0 && loopFrame == 0 ? static_cast<float>(count - 1) : static_cast<float>(loopFrame);
    } else if (CarryOutWaitingChange()) {
        looped = true;
        sequenceFrame = 0;
    } else if (HasReshowRange()) {
        SetShowDelay(RandomReshowDelay());
        sequenceFrame = 0;
    } else {
        sequenceFrame = sequenceSpeed > 0 ? static_cast<float>(count - 1) : 0;
        if (fadeOutWhenSequenceEnds) {
            // A sequence that rests on its last frame keeps running past its end, so the flag is
            // cleared to start the fade only once.
            fadeOutWhenSequenceEnds = false;
            FadeOut(kSequenceEndFade, 0);
        }
    }
}

void CDrawableObject::UpdateMovement() {
    if (!IsMoving() || (animationSuspendsMovement && animation != nullptr)) {
        return;
    }
    if (moveDelay > 0) {
        moveDelay -= kUpdateSeconds;
        return;
    }
    if (emitter != nullptr && trailStepLength != 0) {
        MoveWithEmitterTrail();
    } else if (MovePointTowards(&center, moveTarget.x, moveTarget.y, moveSpeed)) {
        // An empty target marks the move as done.
        moveTarget = {};
    }
}

// Splits the update's way into equal part steps and advances the emitter at each, so that
// particles are spread along the way and not bunched at its end. The object itself keeps to the
// straight line; only the emitter swings sideways.
void CDrawableObject::MoveWithEmitterTrail() {
    // A speed of 10 with a step length of 3 gives 3 steps of 3.33, so the full speed is still
    // covered. At the cap, 200 with a length of 2 gives 64 steps of 3.125.
    const int32_t steps = std::min(TruncateToInt(moveSpeed / trailStepLength), kMaxTrailSteps);
    if (steps <= 0) {
        return;
    }
    const CFloatPoint whole{moveTarget.x - moveStart.x, moveTarget.y - moveStart.y};
    const float length = whole.GetLength();
    // A move that starts on its target has length 0; 1 stands in for it because the wave below
    // divides by this.
    const float distance = length > 0 ? length : 1;
    const CFloatPoint direction = whole.GetNormalized();
    // The direction turned by -90 degrees: sideways to the left of the way.
    const CFloatPoint side{direction.y, -direction.x};
    for (int32_t i = 0; i < steps; ++i) {
        const bool arrived =
                MovePointTowards(&center, moveTarget.x, moveTarget.y, moveSpeed / static_cast<float>(steps));
        CFloatPoint place = GetDrawPosition(true);
        if (trailAmplitude != 0) {
            const CFloatPoint covered{center.x - moveStart.x, center.y - moveStart.y};
            // Half a sine wave over the whole way: 0 at the start, the full amplitude halfway (100
            // of 200 gives sin(pi / 2) = 1) and 0 again on arrival.
            const float wave = std::sin(kDrawableObjectUpdatePi * covered.GetLength() / distance) * trailAmplitude;
            place.x += side.x * wave;
            place.y += side.y * wave;
        }
        PlaceEmitter(place.x, place.y, emitterKeepsParticles);
        emitter->update(kTrailAdvanceMilliseconds);
        if (arrived) {
            moveTarget = {};
            return;
        }
    }
}

void CDrawableObject::UpdateEasing() {
    // A target of -1 means that no easing is under way.
    if (uniformScaleTarget != -1) {
        if (uniformScaleDelay > 0) {
            uniformScaleDelay -= kUpdateSeconds;
        } else {
            // Both axes are moved before the results are tested; calling them inside the condition
            // would skip x until y had arrived.
            const bool yArrived = MoveValueTowards(&scale.y, uniformScaleTarget, kUniformScaleStep);
            const bool xArrived = MoveValueTowards(&scale.x, uniformScaleTarget, kUniformScaleStep);
            if (xArrived && yArrived) {
                uniformScaleTarget = -1;
            }
        }
    }
    if (angle != targetAngle) {
        if (angleDelay > 0) {
            angleDelay -= kUpdateSeconds;
        } else if (RotateTowards(&angle, targetAngle, angleSpeed * kUpdateSeconds)) {
            // Makes the two angles exactly equal, so the comparison above ends the turn.
            targetAngle = angle;
        }
    }
}

void CDrawableObject::UpdateCrossFade() {
    if (previousImage.image == nullptr) {
        return;
    }
    crossFadeAlpha -= crossFadeStep;
    if (crossFadeAlpha <= 0) {
        previousImage = {};
        previousFileName.clear();
    }
    crossFadeAlpha = std::clamp(crossFadeAlpha, 0.0f, 255.0f);
}

// A blink rises to the limit, holds, falls to 0, pauses and then counts as one of blinksLeft.
// Outside a blink the highlight eases towards its target.
void CDrawableObject::UpdateHighlight() {
    if (!blinkRising && !blinkFalling) {
        MoveValueTowards(&highlight, highlightTarget, kHighlightEase);
    } else if (blinkRising) {
        highlight += blinkRiseStep;
        if (highlight >= highlightLimit) {
            blinkHoldTime += kUpdateSeconds;
            if (blinkHoldTime > kBlinkHold) {
                blinkRising = false;
                blinkFalling = true;
            }
        }
    } else {
        highlight -= blinkFallStep;
        if (highlight <= 0) {
            blinkPauseTime += kUpdateSeconds;
            if (blinkPauseTime >= kBlinkPause) {
                --blinksLeft;
                // With no blink left the highlight goes back to following its target.
                blinkRising = blinksLeft > 0;
                blinkFalling = false;
                blinkHoldTime = 0;
                blinkPauseTime = 0;
            }
        }
    }
    // The clamp also keeps the hold going: at a limit of 100 and a step of 8, 96 becomes 104 and
    // is cut to 100, and the next update again reaches the limit and adds to the hold time.
    highlight = std::clamp(highlight, 0.0f, highlightLimit);
}

void CDrawableObject::UpdateScaleEasing() {
    // Here -1 on either axis is enough to mean no target.
    if (scaleTarget.x == -1 || scaleTarget.y == -1) {
        return;
    }
    if (scaleDelay > 0) {
        scaleDelay -= kUpdateSeconds;
    } else if (MovePointTowards(&scale, scaleTarget.x, scaleTarget.y, scaleSpeed)) {
        scaleTarget = {-1, -1};
    }
}

void CDrawableObject::PlayQueuedAnimation() {
    // A copy is needed because the entry is erased before its path is used; it has left the queue
    // by the time the new animation starts.
    const QueuedAnimation next = animationQueue.front();
    animationQueue.erase(animationQueue.begin());
    if (next.autoRemove) {
        PlayAnimation(next.path, next.looped, true, false);
    } else {
        SetAnimation(next.path, next.looped, true);
    }
}

// Steps the attached animation, places it on the object and handles its end. When it is removed, a
// stored resume path goes before the queue.
void CDrawableObject::UpdateAnimation() {
    if (animation == nullptr) {
        return;
    }
    animation->Update();
    const CFloatPoint place = GetDrawPosition(false);
    animation->SetPosition(place.x, place.y);
    if (rotateMeshWithObject && animation->HasMesh() && angle != 0) {
        const CFloatPoint centre = animation->GetMeshCenter();
        animation->RotateMesh(centre.x, centre.y, angle, false);
    }
    if (!animation->IsFinished()) {
        return;
    }
    const bool remove = animation->GetAutoRemove();
    // Reshowing goes before hiding: with both set, the animation rewinds and hideWhenAnimationEnds
    // stays set. Removal below is decided separately.
    if (HasReshowRange()) {
        SetShowDelay(RandomReshowDelay());
        animation->SetFrame(0);
    } else if (hideWhenAnimationEnds) {
        HideAfter(0);
        hideWhenAnimationEnds = false;
    }
    if (!remove) {
        return;
    }
    if (keepAnimationResult) {
        // All three values are read while the animation is still attached and before any field is
        // overwritten, so no getter works on a half-changed object.
        const CFloatPoint kept = GetDrawPosition(true);
        const float keptAngle = GetAngle();
        const CFloatPoint keptScale = GetScale();
        center = kept;
        angle = keptAngle;
        scale = keptScale;
    }
    animation.reset();
    if (!resumeAnimationPath.empty()) {
        // The path is copied and the member cleared first, so the resume happens once and the
        // argument stays valid during the call.
        const std::string path = resumeAnimationPath;
        resumeAnimationPath.clear();
        SetAnimation(path, resumeAnimationLooped, smoothAnimation);
    } else if (!animationQueue.empty() && animationQueue.front().delay <= 0) {
        // An entry without delay follows in the same update, without waiting for the queue check
        // in Update.
        PlayQueuedAnimation();
    }
}

void CDrawableObject::UpdateFades() {
    if (fadingOut) {
        if (fadeOutDelay > 0) {
            fadeOutDelay -= kUpdateSeconds;
            return;
        }
        if (board != nullptr) {
            const CFloatPoint place = GetPosition();
            // The emitters wait for the fade-out delay to pass and appear once, because the list
            // is cleared right after.
            for (const std::string& emitterName : fadeOutEmitters) {
                board->SpawnEmitter(place.x, place.y, emitterName, false, nullptr, false);
            }
        }
        fadeOutEmitters.clear();
        // A step of 2.5 takes 255 down to 0 in 102 updates.
        alpha = std::max(alpha - fadeOutStep, 0.0f);
        if (alpha > 0) {
            return;
        }
        fadingOut = false;
        // Fading in again goes before hiding. The flag is cleared before FadeIn, so each request
        // is served once.
        if (fadeInAgain) {
            fadeInAgain = false;
            FadeIn(fadeInStep, fadeInAgainDelay, true);
        } else if (hideWhenFadedOut) {
            hidden = true;
        }
    } else if (fadingIn) {
        if (fadeInDelay > 0) {
            fadeInDelay -= kUpdateSeconds;
            return;
        }
        alpha = std::min(alpha + fadeInStep, 255.0f);
        if (alpha < 255) {
            return;
        }
        fadingIn = false;
        if (fadeOutAgain) {
            fadeOutAgain = false;
            FadeOut(fadeOutStep, fadeOutAgainDelay);
        }
    }
}

void CDrawableObject::UpdateCels() {
    // Multiplied in 64 bits, so large column and row counts cannot overflow.
    const int64_t cels = int64_t{mainImage.columns} * mainImage.rows;
    const float delay = mainImage.anim.frameDelay;
    if (cels <= 1 || !(delay > 0)) {
        return;
    }
    celTimer += speed * kUpdateSeconds;
    // However fast the speed, one update steps through at most one round of cels.
    if (celTimer > delay * static_cast<float>(cels + 1)) {
        // With a delay of 0.1 and 8 cels, a timer of 2.05 becomes 0.05 + 0.8 = 0.85: one round of
        // 8 steps, with the part of a cel kept.
        celTimer = std::fmod(celTimer, delay) + delay * static_cast<float>(cels);
    }
    const float last = static_cast<float>(cels - 1);
    while (delay <= celTimer) {
        celTimer -= delay;
        currentCel += 1;
        if (currentCel < static_cast<float>(cels)) {
            continue;
        }
        if (looped) {
            // With 8 cels, reaching 8 wraps to 0 when the loop frame is -1, goes to 3 for a loop
            // frame of 3, and to 7 for one of 20.
            currentCel = sequenceLoopFrame == -1 ? currentCel - static_cast<float>(cels)
                                                 : std::clamp(static_cast<float>(sequenceLoopFrame), 0.0f, last);
        } else if (CarryOutWaitingChange()) {
            looped = true;
            currentCel = 0;
        } else if (HasReshowRange()) {
            SetShowDelay(RandomReshowDelay());
            currentCel = 0;
        } else {
            // UpdateAnimation uses the same flag, so whichever end comes first hides the object
            // and clears it.
            if (hideWhenAnimationEnds) {
                hidden = true;
                hideWhenAnimationEnds = false;
            }
            currentCel = last;
        }
    }
}

// Runs what is tied to leaving a frame: first effects fixed in code for particular images, then
// the sounds listed in the object's interaction actions.
void CDrawableObject::RunFrameActions(int32_t frame) {
    static constexpr const char* kCoalMine = "images/buildings/coal_mine/work/mehanizm/work_stop/mehanizm_0000";
    static constexpr const char* kCoalMineUpgraded =
            "images/buildings/coal_mine/upgrate_work/mehanizm/work_stop/mehanizm_update_0000";
    if (frame == 22 && board != nullptr &&
        (PathsEqual(imagePath, kCoalMine) || PathsEqual(imagePath, kCoalMineUpgraded))) {
        if (CDrawableObject* coal = board->FindObjectByName("coal_1")) {
            const CFloatPoint place = coal->GetPosition();
            board->SpawnEmitter(place.x, place.y, "coal_1", false, nullptr, false);
        }
    } else if (frame == 28 && fileName == "boom_0000" && board != nullptr) {
        if (CDrawableObject* cutting = board->FindObjectByName("cutting_01")) {
            cutting->Show();
            cutting->SetShowDelay(1.2f);
        }
        if (CDrawableObject* dynamite = board->FindObjectByName("dinamit_02")) {
            dynamite->FadeOut(3.5f, 0);
        }
        board->PlayScreenAnimation("data/animations/level_10_shake.anm", 0);
        board->SpawnEmitter(104, 230, "level_10_explsion", false, nullptr, false);
        if (gGameApp != nullptr) {
            PlaySoundOnce("sounds/levels/level_10_explosion");
        }
    }
    if (interactionActions == nullptr || gGameApp == nullptr) {
        return;
    }
    for (const CInteractionAction& action : *interactionActions) {
        if (action.frame != frame || action.actionName != "play_sound") {
            continue;
        }
        if (action.actionParam2 != "looped") {
            PlaySoundOnce(action.actionParam);
        } else if (!HasActionSound(action.actionParam)) {
            // A looped sound is started only if it is not already tracked, since a looping
            // sequence leaves the same frame in every round. The entry starts at volume 1,
            // matching the 100 passed to PlaySound, and carries the current file name, by which
            // UpdateActionSounds notices an image change.
            std::string started;
            const int32_t slot = gGameApp->PlaySound(action.actionParam, true, 100, 2, &started);
            actionSounds.push_back({action.actionParam, slot, fileName, 1.0f, 0, started});
        }
    }
}

}  // namespace Lark
