/*
 * Keeps the state of one board object and derives from it where it is drawn, which picture it
 * shows and where it can be hit. The object's own centre, scale, angle and alpha stay apart from
 * what its animation adds; the getters combine them on each call. GetDrawPosition feeds
 * GetTopLeft, which feeds GetHitRect and the two hit tests, so the hit area follows the drawn
 * place. The calls for fading, moving and scaling mostly just record targets, steps and delays.
 */
#include "game/scenes/CDrawableObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/video/KVideo.h"
#include "framework/core/LarkPaths.h"
#include "framework/core/Truncate.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/app/CGameApp.h"
#include "game/app/rules/NameTables.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "platform/particles/ParticleEmitter.h"

namespace Lark {

CDrawableObject::CDrawableObject(const std::string& mediaPath, CBaseBoard* board) : board(board) {
    if (!mediaPath.empty()) {
        LoadMedia(mediaPath, false);
        DetectImageSequence();
    }
}

// Defined here because the header only declares CAnimation and KVideo, and their unique pointers
// need the complete types to delete them.
CDrawableObject::~CDrawableObject() = default;

std::string CDrawableObject::GetImageFolder() const {
    return PathFolder(imagePath, true);
}

bool CDrawableObject::HasActionSound(const std::string& soundName) const {
    return std::any_of(actionSounds.begin(), actionSounds.end(),
                       [&soundName](const CFrameSound& sound) { return sound.soundName == soundName; });
}

CFloatPoint CDrawableObject::GetPosition() const {
    if (animation == nullptr) {
        return center;
    }
    const CFloatPoint moved = animation->GetPosition();
    // The animation's position is a fraction of the screen: 0.25 on a screen 1024 pixels wide
    // moves the object by 256 pixels.
    return {center.x + moved.x * static_cast<float>(gScreenSize[0]),
            center.y + moved.y * static_cast<float>(gScreenSize[1])};
}

CFloatPoint CDrawableObject::GetScale() const {
    if (animation == nullptr) {
        return scale;
    }
    const CFloatPoint factor = animation->GetScale();
    return {scale.x * factor.x, scale.y * factor.y};
}

float CDrawableObject::GetAngle() const {
    return animation == nullptr ? angle : angle + animation->GetAngle();
}

CFloatPoint CDrawableObject::GetDrawPosition(bool withAnimation) const {
    const CImageInfo& image = GetCurrentImage();
    const float offsetX = static_cast<float>(image.offsetX);
    const float offsetY = static_cast<float>(image.offsetY);
    // A negative scale mirrors the picture, so its offset changes side too: centre 200 with offset
    // 10 gives 210, or 190 when mirrored. Only the sign counts; the offset is not multiplied by
    // the scale.
    CFloatPoint position{center.x + boardOffset.x + (scale.x < 0 ? -offsetX : offsetX),
                         center.y + boardOffset.y + (scale.y < 0 ? -offsetY : offsetY)};
    if (shakesWithScreen) {
        position.x += gScreenShake.x;
        position.y += gScreenShake.y;
    }
    if (withAnimation && animation != nullptr && animationOffsetApplies) {
        const CFloatPoint moved = animation->GetPosition();
        position.x += moved.x * static_cast<float>(gScreenSize[0]);
        position.y += moved.y * static_cast<float>(gScreenSize[1]);
    }
    return position;
}

CFloatPoint CDrawableObject::GetTopLeft() const {
    const CFloatPoint position = GetDrawPosition(true);
    return {position.x - static_cast<float>(GetFrameWidth()) / 2,
            position.y - static_cast<float>(GetFrameHeight()) / 2};
}

int32_t CDrawableObject::GetFrameWidth() const {
    if (video != nullptr) {
        return TruncateToInt(video->getFrameWidth());
    }
    const CImageInfo& image = GetCurrentImage();
    // A sheet 400 pixels wide with 4 columns has cels of 100; a remainder is dropped.
    return image.columns <= 0 ? 0 : image.sourceRect.width / image.columns;
}

int32_t CDrawableObject::GetFrameHeight() const {
    if (video != nullptr) {
        return TruncateToInt(video->getFrameHeight());
    }
    const CImageInfo& image = GetCurrentImage();
    return image.rows <= 0 ? 0 : image.sourceRect.height / image.rows;
}

const CImageInfo& CDrawableObject::GetCurrentImage() const {
    if (sequence.empty()) {
        return mainImage;
    }
    const int32_t last = static_cast<int32_t>(sequence.size()) - 1;
    // The whole part picks the frame, so 3.9 shows frame 3. Clamping keeps a frame before the
    // start or past the end on the first or last picture.
    return sequence[static_cast<size_t>(std::clamp(TruncateToInt(sequenceFrame), 0, last))];
}

void CDrawableObject::SetAngle(float degrees) {
    angle = degrees;
    // The target follows, so no older target is left to turn toward.
    targetAngle = degrees;
    if (emitter != nullptr && emitterFollowsAngle) {
        emitter->setDirection(degrees);
    }
}

// The emitter must not be null; callers have to test it first.
void CDrawableObject::PlaceEmitter(float x, float y, bool keepParticles) {
    const platform::particles::EmitterPosition place{x, y, 0};
    if (keepParticles) {
        emitter->move(place);
    } else {
        emitter->setPosition(place);
    }
}

void CDrawableObject::SetBoardOffset(float x, float y) {
    boardOffset = {x, y};
    if (animation != nullptr) {
        // The animation's own movement is left out, since it would otherwise be fed back into the
        // animation's position.
        const CFloatPoint position = GetDrawPosition(false);
        animation->SetPosition(position.x, position.y);
    }
}

void CDrawableObject::SetAlpha(float value) {
    alpha = std::clamp(value, 0.0f, 255.0f);
    // This leaves out the animation's factor, which UpdateEffectiveAlpha applies: alpha 200 with a
    // factor of 0.5 gives a tint alpha of 100.
    tint.alpha = TruncateToInt(alpha);
}

// Starting one fade cancels the other, so the two never run together. Without fromZero the alpha
// is left as it is.
void CDrawableObject::FadeIn(float step, float delay, bool fromZero) {
    fadingIn = true;
    fadingOut = false;
    fadeInStep = step;
    fadeInDelay = delay;
    if (fromZero) {
        SetAlpha(0);
        if (animation != nullptr) {
            animation->SetColor(Color(255, 255, 255, 0));
        }
    }
}

void CDrawableObject::FadeOut(float step, float delay) {
    fadingOut = true;
    fadingIn = false;
    fadeOutStep = step;
    fadeOutDelay = delay;
}

void CDrawableObject::HideAfter(float seconds) {
    if (seconds <= 0) {
        hidden = true;
    } else {
        hideCountdown = seconds;
    }
}

void CDrawableObject::SetHighlightTarget(float value) {
    if (!highlightTargetLocked) {
        highlightTarget = std::clamp(value, 0.0f, 255.0f);
    }
}

void CDrawableObject::SetHighlightLimit(float value) {
    highlightLimit = std::clamp(value, 0.0f, 255.0f);
}

void CDrawableObject::SetSpeed(float value) {
    speed = value;
    if (animation != nullptr) {
        animation->SetSpeed(value);
    }
}

// The parameter hides the field named speed; only scaleSpeed is set, and the pace of sequences and
// animation is untouched.
void CDrawableObject::ScaleTo(float targetX, float targetY, float speed, float delay) {
    scaleTarget = {targetX, targetY};
    scaleSpeed = speed;
    scaleDelay = delay;
}

void CDrawableObject::MoveTo(float x, float y, float speed, float delay) {
    moveTarget = {x, y};
    moveSpeed = speed;
    moveDelay = delay;
    // The start includes the animation's movement, unlike the plain centre.
    moveStart = GetPosition();
}

void CDrawableObject::SetFrameIndex(float frame) {
    sequenceFrame = frame >= static_cast<float>(sequence.size()) ? 0 : frame;
}

void CDrawableObject::UpdateEffectiveAlpha() {
    const float factor = animation != nullptr ? animation->GetAlpha() : 1.0f;
    tint.alpha = TruncateToInt(factor * alpha);
}

void CDrawableObject::SetAnimation(const std::string& path, bool newLooped, bool smooth) {
    // The old animation is destroyed before the new one is built on the same object.
    animation.reset();
    smoothAnimation = smooth;
    animation = std::make_unique<CAnimation>(path, this);
    animation->SetLooped(newLooped);
    const CFloatPoint position = GetDrawPosition(false);
    animation->SetPosition(position.x, position.y);
}

void CDrawableObject::PlayAnimation(const std::string& path, bool newLooped, bool smooth, bool remember) {
    // The path and loop flag must be copied before SetAnimation destroys the animation that holds
    // them.
    if (remember && animation != nullptr) {
        resumeAnimationPath = animation->GetPath();
        resumeAnimationLooped = animation->IsLooped();
    }
    SetAnimation(path, newLooped, smooth);
    animation->SetAutoRemove(true);
    UpdateEffectiveAlpha();
}

void CDrawableObject::QueueAnimation(const std::string& path, bool newLooped, float delay, bool autoRemove) {
    animationQueue.push_back({newLooped, path, delay, autoRemove});
}

void CDrawableObject::DeleteAnimation() {
    animation.reset();
}

// A positive hit margin shrinks the rectangle on all sides and growth widens it. A 100 by 80 frame
// at (50, 60) with margin 10 and no growth or insets gives x 60, y 70, width 80 and height 60. The
// 64-bit sums keep extreme values from overflowing before they are clamped.
Rect CDrawableObject::GetHitRect(float growX, float growY) const {
    const CFloatPoint topLeft = GetTopLeft();
    const float margin = static_cast<float>(hitMargin);
    Rect rect;
    rect.x = ClampToInt(int64_t{TruncateToInt(margin + topLeft.x - growX)} + hitInsetX);
    rect.y = ClampToInt(int64_t{TruncateToInt(margin + topLeft.y - growY)} + hitInsetY);
    rect.width = ClampToInt(int64_t{GetFrameWidth()} + TruncateToInt(2 * (growX - margin)) - hitInsetWidth);
    rect.height = ClampToInt(int64_t{GetFrameHeight()} + TruncateToInt(2 * (growY - margin)) - hitInsetHeight);
    return rect;
}

// Unlike HitTest, this ignores collideByRect and the emitter, and refuses an object that is fading
// in whatever transparentNotHit says.
bool CDrawableObject::HitTestRect(int32_t x, int32_t y) const {
    if (hidden || !collidable || (transparentNotHit && alpha == 0) || (ownerDrawnNotHit && drawnByOwner) || fadingIn) {
        return false;
    }
    return GetHitRect(0, 0).Contains(x, y);
}

bool CDrawableObject::HitTest(int32_t x, int32_t y) const {
    // Fading in blocks a hit only together with transparentNotHit; with that flag off, even an
    // object at alpha 0 can be hit.
    if (hidden || emitter != nullptr || !collidable || (transparentNotHit && (alpha == 0 || fadingIn)) ||
        (ownerDrawnNotHit && drawnByOwner)) {
        return false;
    }
    return collideByRect && GetHitRect(0, 0).Contains(x, y);
}

}  // namespace Lark
