// A person's animation machinery: wrapping at the end of a set, frame actions and the looped sounds
// they start, trail copies and the drawing of the current frame.
#include <algorithm>
#include <cmath>

#include "engine/core/KEngineInput.h"
#include "framework/app/UpdateStep.h"
#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/Transform.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CheatMode.h"
#include "game/app/rules/CInteractionAction.h"
#include "game/app/rules/CPersonSettings.h"
#include "game/app/rules/GameRules.h"
#include "game/app/rules/NameTables.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CInteractionObj.h"
#include "game/world/CLevelContext.h"
#include "game/world/CWalkPath.h"
#include "game/world/QueueMarkerImage.h"
#include "platform/window/WindowConstants.h"

namespace {

using Lark::kUpdateSeconds;

// Volume a fading frame sound loses per update.
constexpr float kFrameSoundFade = 2 * kUpdateSeconds;
// The cheat view's sort marker is this long, centred on the person's x.
constexpr int32_t kSortMarkerLength = 6;

// The animation of that path played once on the job's layout object of that name.
void PlayOnLayoutObject(CInteractionObj& job, const char* object, const char* path) {
    // The callers have checked that the layout board exists; if it holds no object of that name,
    // nothing plays.
    if (Lark::CDrawableObject* const target = job.GetLayoutBoard()->FindObjectByName(object)) {
        target->PlayAnimation(path, false, true, true);
    }
}

}  // namespace

// Returns true when the position has reached the end of the set, and false while it is still
// inside or when a queued set takes over.
bool CPerson::WrapFrame() {
    const auto count = static_cast<float>(currentSet->GetCount());
    if (framePosition < count) {
        return false;
    }
    // The queued set waits for the end of the current one and starts at frame 0, dropping any
    // overshoot. The name must change with the set, because frame actions and frame sounds are
    // matched by animationName.
    if (queuedSet != nullptr) {
        framePosition = 0;
        currentSet = queuedSet;
        animationName = queuedAnimationName;
        queuedSet = nullptr;
        queuedAnimationName.clear();
        return false;
    }
    // A set without frames never brings the position below its count: it holds at the start.
    if (currentSet->IsEmpty() || !std::isfinite(framePosition)) {
        // NaN and infinity land here too, since the wrapping below could not turn them into a
        // usable frame.
        framePosition = 0;
        return true;
    }
    // With 10 frames and a position of 12.5, a set that does not loop holds at 9, one with
    // loopFrame 4 goes to exactly 4, and a plain loop keeps the overshoot and goes to 2.5.
    while (framePosition >= count) {
        if (currentSet->looped == 0) {
            framePosition = count - 1;
        } else if (currentSet->loopFrame > 0) {
            // A loopFrame past the last frame falls back to 0; used as it is, it would keep the
            // position at or above count and the loop would not end.
            framePosition =
                    currentSet->loopFrame < currentSet->GetCount() ? static_cast<float>(currentSet->loopFrame) : 0;
        } else {
            framePosition -= count;
            // A position many sets past the end (a huge frame rate) wraps at once.
            if (framePosition >= count) {
                framePosition = std::fmod(framePosition, count);
            }
        }
    }
    return true;
}

// Runs each action listed for this kind whose frame and animation name both match, in table order;
// several may share a frame.
void CPerson::RunFrameActionsAt(int32_t frame) {
    const auto found = Lark::gInteractionActions.find(kindName);
    if (found == Lark::gInteractionActions.end()) {
        return;
    }
    for (const Lark::CInteractionAction& action : found->second) {
        if (action.frame == frame && action.animName == animationName) {
            RunFrameActions(action);
        }
    }
}

// Picks the effect by the action's name. A name not handled here does nothing, and neither do job
// actions while the person has no job.
void CPerson::RunFrameActions(const Lark::CInteractionAction& action) {
    const std::string& name = action.actionName;
    if (name == "chop_tree") {
        if (job != nullptr && job->GetLayoutBoard() != nullptr) {
            if (job->typeName == "pine_tree") {
                PlayOnLayoutObject(*job, "pine_tree", "data/animations/resources/pine_tree/pine_tree_hit.anm");
            } else if (job->typeName == "oak_tree") {
                PlayOnLayoutObject(*job, "oak_tree", "data/animations/resources/oak_tree/oak_tree_hit.anm");
            }
        }
    } else if (name == "fruits_bush") {
        if (job != nullptr && job->baseType == "fruits_bush" && job->GetLayoutBoard() != nullptr &&
            job->typeName == "fruits_bush") {
            PlayOnLayoutObject(*job, "fruits_bush", "data/animations/resources/fruits_bush/fruits_bush_tearing.anm");
        }
    } else if (name == "spawn_action_particle") {
        if (job != nullptr) {
            job->SpawnWorkEffect(board->GetSceneBoard(), x, y);
        }
    } else if (name == "play_sound" && Lark::gGameApp != nullptr) {
        // A looped sound is started once and then tracked in frameSounds, because the animation
        // passes the same frame again on each round and would otherwise stack copies of it.
        if (action.actionParam2 != "looped") {
            Lark::PlaySoundOnce(action.actionParam);
        } else if (!IsFrameSoundPlaying(action.actionParam)) {
            CFrameSound sound;
            sound.soundName = action.actionParam;
            // The fileName filled in here is what SlotStillPlays compares later. With a negative
            // id the entry is still stored, so the sound is not tried again until that entry is
            // removed.
            sound.soundId = Lark::gGameApp->PlaySound(action.actionParam, true, 100, 2, &sound.fileName);
            sound.animationName = animationName;
            frameSounds.push_back(std::move(sound));
        }
    }
}

bool CPerson::IsFrameSoundPlaying(const std::string& name) const {
    return std::any_of(frameSounds.begin(), frameSounds.end(),
                       [&name](const CFrameSound& sound) { return sound.soundName == name; });
}

// Tells whether the id still belongs to the sound this entry started. Without the name check, a
// fade or stop could hit another sound that now has the same id.
bool CPerson::SlotStillPlays(const CFrameSound& sound) {
    return Lark::gGameApp != nullptr && sound.soundId >= 0 &&
           Lark::PathsEqual(Lark::gGameApp->GetSoundName(sound.soundId), sound.fileName);
}

// Fades out looped sounds whose animation is no longer the current one, then stops and forgets
// them.
void CPerson::UpdateFrameSounds() {
    for (auto it = frameSounds.begin(); it != frameSounds.end();) {
        // Fading is not undone if the animation comes back. The entry still counts for
        // IsFrameSoundPlaying, so the same sound can start afresh only after this one has been
        // erased.
        if (it->animationName != animationName) {
            it->fading = 1;
        }
        if (it->fading == 0) {
            ++it;
            continue;
        }
        // At 2 per second, a volume of 1 takes about half a second to reach 0. The entry fades and
        // goes even if its id now plays something else.
        it->volume = std::max(it->volume - kFrameSoundFade, 0.0f);
        const bool ownSlot = SlotStillPlays(*it);
        if (ownSlot) {
            Lark::gGameApp->SetSoundVolume(it->soundId, Lark::TruncateToInt(it->volume * 100));
        }
        if (it->volume > 0) {
            ++it;
            continue;
        }
        if (ownSlot) {
            Lark::gGameApp->StopSound(it->soundId);
        }
        // erase returns the next entry, so the iterator must not be advanced here as well.
        it = frameSounds.erase(it);
    }
}

// Stops the sounds at once, without the fade of UpdateFrameSounds.
void CPerson::StopFrameSounds() {
    for (const CFrameSound& sound : frameSounds) {
        if (SlotStillPlays(sound)) {
            Lark::gGameApp->StopSound(sound.soundId);
        }
    }
    frameSounds.clear();
}

// False only for a person in Work whose job hides its workers. UpdateTrail and Draw both ask it,
// so a hidden worker leaves no trail copies either.
bool CPerson::IsDrawnAtWork() const {
    if (state != Work || job == nullptr) {
        return true;
    }
    // A robber skips this first test but must still pass the one for extra workers below.
    if (isRobber == 0 && !job->IsWorkerShownAtWork()) {
        return false;
    }
    return primaryWorker != 0 || job->IsExtraWorkerShownAtWork();
}

void CPerson::UpdateTrail() {
    if (isWorker == 0 && isMainPerson == 0 && isSheriff == 0) {
        return;
    }
    // Ageing comes before the speed checks, so copies already left go on fading after the person
    // slows down or stops.
    for (const std::unique_ptr<CPersonBackAlpha>& copy : trail) {
        copy->alpha -= kUpdateSeconds * Lark::gTailDecAlphaSpeed;
    }
    std::erase_if(trail, [](const std::unique_ptr<CPersonBackAlpha>& copy) { return copy->alpha <= 0; });
    // A factor of exactly 1 is normal speed and leaves no trail.
    const bool walkingFast = (state == WalkToJob || state == WalkToPoint) && board->GetRunSpeedFactor() > 1;
    const bool workingFast = (state == Work || state == BeingHandled) && board->GetWorkSpeedFactor() > 1 &&
                             (state != Work || IsDrawnAtWork());
    if (!walkingFast && !workingFast) {
        // Resetting the timer makes each new fast stretch wait the full gTailAddImageDelta before
        // its first copy.
        trailTimer = 0;
        return;
    }
    trailTimer += kUpdateSeconds;
    if (trailTimer <= Lark::gTailAddImageDelta) {
        return;
    }
    trailTimer = 0;
    const int32_t frame = Lark::TruncateToInt(framePosition);
    // An empty set has no frame to copy, so that turn is skipped although the timer has restarted.
    if (frame >= 0 && frame < currentSet->GetCount()) {
        trail.push_back(std::make_unique<CPersonBackAlpha>(currentSet->GetFrame(frame), x, y, mirror,
                                                           settings->drawScale, settings->drawShiftY));
    }
}

// The list gets plain pointers and the trail keeps ownership. UpdateTrail deletes faded copies, so
// a list must not be used past the next update.
void CPerson::AppendTrail(std::vector<CDrawableDummy*>& list) {
    for (const std::unique_ptr<CPersonBackAlpha>& copy : trail) {
        list.push_back(copy.get());
    }
}

void CPerson::Draw(Lark::Graphics* g) {
    if (hiddenDelay > 0 || hidden != 0 || state == InResidence || !IsDrawnAtWork() ||
        board->IsInNoPersonDrawZone(x, y)) {
        return;
    }
    const int32_t frameIndex = Lark::TruncateToInt(framePosition);
    // The sign is tested on the float, because -0.5 would truncate to frame 0 and pass as valid.
    if (framePosition >= 0 && frameIndex < currentSet->GetCount() &&
        currentSet->GetFrame(frameIndex).image != nullptr) {
        const Lark::CImageInfo& frame = currentSet->GetFrame(frameIndex);
        g->SetDrawMode(Lark::Graphics::DrawModeNormal);
        g->SetTintImages(alpha < 1);
        g->SetColor(Lark::Color(255, 255, 255, Lark::TruncateToInt(alpha * 255)));
        g->SetLinearFiltering(settings->drawScale != 1);
        Lark::Transform transform;
        transform.Scale(settings->drawScale * mirror, settings->drawScale);
        // The offset flips with mirror and the shake is added before the cut to whole pixels: x
        // 200, offsetX -30, mirror -1 and no shake give 230.
        const auto drawX = static_cast<float>(
                Lark::TruncateToInt(x + static_cast<float>(frame.offsetX) * mirror + Lark::gScreenShake.x));
        const auto drawY = static_cast<float>(Lark::TruncateToInt(y + static_cast<float>(frame.offsetY) -
                                                                  static_cast<float>(settings->drawShiftY) +
                                                                  Lark::gScreenShake.y));
        transform.Translate(drawX, drawY);
        g->DrawImageTransform(frame.image, &transform, frame.sourceRect, 0, 0);
        // A second, additive pass over the same frame brightens it; alpha 1 and highlight 0.5 give
        // a colour alpha of 127.
        if (highlight > 0) {
            g->SetDrawMode(Lark::Graphics::DrawModeAdditive);
            g->SetTintImages(true);
            g->SetColor(Lark::Color(255, 255, 255, Lark::TruncateToInt(alpha * 255 * highlight)));
            g->DrawImageTransform(frame.image, &transform, frame.sourceRect, 0, 0);
        }
        // Put back the normal mode and untinted images, or the additive pass and the alpha would
        // carry over to whatever is drawn next.
        g->SetDrawMode(Lark::Graphics::DrawModeNormal);
        g->SetTintImages(false);
    }
    // Outside the frame test, so the target's highlight is drawn even when the current frame has
    // no image.
    if (ownTarget != nullptr) {
        board->DrawMarkedHighlight(g, ownTarget.get());
    }
    if (Lark::gCheatMode && Lark::IsGameWindowActive() &&
        KEngineInput::isKeyDown(KEngineInput::getKeyFromVirtualKey(platform::VK_F2))) {
        DebugDrawPath(g);
    }
}

void CPerson::DebugDrawPath(Lark::Graphics* g) const {
    if (walkPath != nullptr) {
        walkPath->DebugDraw(g);
    }
}

void CPerson::DrawSortMarker(Lark::Graphics* g) const {
    // The line marks the bare y, without drawShiftY or the frame's offset. For x 100.7 it runs
    // from 97 to 102.
    const int32_t left = static_cast<int32_t>(std::floor(x)) - kSortMarkerLength / 2;
    const auto sortY = static_cast<int32_t>(std::floor(y));
    g->DrawLine(left, sortY, left + kSortMarkerLength - 1, sortY);
}

void CPerson::DrawQueueMarker(Lark::Graphics* g) const {
    DrawQueueMarkerImage(g, queueMarkerImage, x, y);
}
