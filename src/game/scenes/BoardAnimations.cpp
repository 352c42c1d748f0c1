/*
 * Switches a board's objects between looping, talking and standing animations. Both hand-over
 * functions go through one helper that lets the current animation run out and queues its twin,
 * found by swapping the last eight characters of the path. Resuming drops a pending hand-over by
 * emptying the queue and looping whatever plays. No state is kept here; it all lives in the
 * objects and their animations.
 */
#include "game/scenes/BoardAnimations.h"

#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"

namespace Lark {

namespace {

// "talk.anm" and "stay.anm" alike.
constexpr size_t kTwinSuffixLength = 8;
constexpr float kTalkHandOverSpeed = 2.0f;

// The current animation ends by itself and the twin of its path follows, looping. Paths too short
// to hold the suffix are left alone.
void QueueTwinAnimations(CBaseBoard* board, const char* suffix, bool doubleSpeed) {
    if (board == nullptr) {
        return;
    }
    for (CDrawableObject* const object : board->objects) {
        CAnimation* const animation = object->GetAnimation();
        if (animation == nullptr) {
            continue;
        }
        // A looped animation never reports itself finished, so the loop flag has to go before the
        // queued twin can take over.
        animation->SetAutoRemove(true);
        animation->SetLooped(false);
        if (doubleSpeed) {
            animation->SetSpeed(kTalkHandOverSpeed);
        }
        std::string path = animation->GetPath();
        if (path.size() > kTwinSuffixLength) {
            // With the suffix "stay.anm", "boards\owl_talk.anm" keeps its first 11 characters and
            // becomes "boards\owl_stay.anm".
            path.replace(path.size() - kTwinSuffixLength, kTwinSuffixLength, suffix);
            object->ClearAnimationQueue();
            object->QueueAnimation(path, true, 0.0f, true);
        }
    }
}

}  // namespace

void ResumeBoardAnimations(CBaseBoard* board) {
    if (board == nullptr) {
        return;
    }
    for (CDrawableObject* const object : board->objects) {
        object->ClearAnimationQueue();
        if (CAnimation* const animation = object->GetAnimation()) {
            animation->SetLooped(true);
            animation->SetSpeed(1.0f);
        }
    }
}

void SetBoardAnimationsFrame(CBaseBoard* board, float frame) {
    if (board == nullptr) {
        return;
    }
    for (CDrawableObject* const object : board->objects) {
        if (CAnimation* const animation = object->GetAnimation()) {
            // SetFrame caps the value by each animation's own length, so shorter ones rest on
            // their last frame.
            animation->SetFrame(frame);
        }
    }
}

void StartBoardTalkAnimations(CBaseBoard* board) {
    QueueTwinAnimations(board, "talk.anm", true);
}

void StartBoardStayAnimations(CBaseBoard* board) {
    QueueTwinAnimations(board, "stay.anm", false);
}

bool IsBoardTalking(const CBaseBoard* board) {
    if (board == nullptr) {
        return false;
    }
    for (const CDrawableObject* const object : board->objects) {
        if (const CAnimation* const animation = object->GetAnimation()) {
            return animation->GetName().find("_talk") != std::string::npos;
        }
    }
    return false;
}

}  // namespace Lark
