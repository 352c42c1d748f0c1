/*
 * Moves a dropped resource through waiting, flying and fading, with Update running one step of the
 * current state. Waiting ends by itself outside hard mode, through StartFlight from a caller, or
 * through Dismiss, which skips the flight. StartFlight credits the board and fixes the target,
 * speed and arc that UpdateFlight then relies on. The scene object carries the visible position,
 * scale and alpha, while currentX and currentY follow the straight line beneath the arc.
 */
#include "game/world/CSpawnedResource.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/app/UpdateStep.h"
#include "game/app/CGameApp.h"
#include "game/app/maths/GameMaths.h"
#include "game/app/profile/GameRandom.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CLevelContext.h"

namespace {

using Lark::kUpdateSeconds;

// Outside hard mode a resource flies by itself after this wait.
constexpr float kNormalWait = 2.5f;
// In hard mode the reminders come every 8 to 13 seconds.
constexpr float kHardWaitBase = 8;
constexpr float kHardWaitRange = 5;
constexpr float kSpawnedResourceFadeStep = 5;
constexpr float kSmallestScale = 0.3f;
constexpr float kMinimumSpeed = 1024;
constexpr float kMaximumSpeed = 2048;
constexpr int32_t kReminderVolume = 100;
constexpr int32_t kReminderCopies = 2;

float HardModeWait() {
    return Lark::GameRandomFloat(kHardWaitRange) + kHardWaitBase;
}

}  // namespace

CSpawnedResource::CSpawnedResource(CLevelContext* board, Lark::CDrawableObject* sceneObject, int32_t amount)
    : resourceName(sceneObject->GetName()), sceneObject(sceneObject), amount(amount), board(board) {
    const CFloatPoint position = sceneObject->GetPosition();
    startX = position.x;
    startY = position.y;
    currentX = position.x;
    currentY = position.y;
    // Drawn in hard mode and in normal mode alike, so that a recorded game replays the same.
    waitTime = HardModeWait();
    if (!board->IsHardMode()) {
        waitTime = kNormalWait;
    }
}

bool CSpawnedResource::Update() {
    // While the delay runs the state stands still, so the waiting time starts counting only once
    // the icon is due to show.
    if (delay > 0) {
        delay -= kUpdateSeconds;
        sceneObject->SetShowDelay(delay);
        return false;
    }
    switch (state) {
        case Waiting:
            UpdateWaiting();
            return false;
        case Flying:
            UpdateFlight();
            return false;
        case Fading:
            return UpdateFading();
    }
    return false;
}

void CSpawnedResource::UpdateWaiting() {
    if (board->AreAllGoalsDone()) {
        Dismiss();
        return;
    }
    idleTimer += kUpdateSeconds;
    if (idleTimer < waitTime) {
        return;
    }
    // In hard mode the resource never leaves by itself: each elapsed wait plays a reminder, draws
    // a new wait and starts the timer again.
    if (!board->IsHardMode()) {
        StartFlight();
        return;
    }
    waitTime = HardModeWait();
    idleTimer = 0;
    sceneObject->PlayAnimation("data/animations/resources/resources_waiting.anm", false, true, false);
    if (Lark::gGameApp != nullptr) {
        Lark::gGameApp->PlaySound("sounds/resources_waiting/resources_waiting_0000", false, kReminderVolume,
                                  kReminderCopies, nullptr);
    }
}

void CSpawnedResource::UpdateFlight() {
    CFloatPoint current{currentX, currentY};
    const bool arrived = Lark::MovePointTowards(&current, targetX, targetY, speed * kUpdateSeconds);
    currentX = current.x;
    currentY = current.y;
    const float left = CFloatPoint{targetX - currentX, targetY - currentY}.GetLength();
    // The fraction comes from the distance left: with 250 of 1000 pixels to go it is 0.75. Arrival
    // uses exactly 1, so rounding cannot leave the icon off its target. The distance is not 0
    // here, because StartFlight sends such a flight straight to Fading.
    PlaceOnArc(arrived ? 1.0f : 1.0f - left / distance);
    if (arrived) {
        state = Fading;
    }
}

// The alpha drops by 5 per update and is held at 0, so a fade from 255 takes 51 updates.
bool CSpawnedResource::UpdateFading() {
    sceneObject->SetAlpha(std::max(sceneObject->GetAlpha() - kSpawnedResourceFadeStep, 0.0f));
    return sceneObject->GetAlpha() <= 0;
}

// The sine is 0 at both ends and 1 halfway, so the icon leaves and lands on the straight line.
// Halfway through a 1000-pixel flight it is 200 pixels to the side at scale 0.65; on arrival the
// scale is 0.3.
void CSpawnedResource::PlaceOnArc(float travelled) {
    const float bulge = arcHeight * std::sin(travelled * std::numbers::pi_v<float>);
    sceneObject->SetPosition(currentX + normalX * bulge, currentY + normalY * bulge);
    sceneObject->SetUniformScale(1.0f - (1.0f - kSmallestScale) * travelled);
}

// The four basic resources fly to fixed points; for other names the board gives the place.
CFloatPoint CSpawnedResource::TargetOfName() const {
    if (resourceName == "food") {
        return {433, 28};
    }
    if (resourceName == "gold") {
        return {510, 28};
    }
    if (resourceName == "wood") {
        return {590, 28};
    }
    if (resourceName == "coal") {
        return {360, 28};
    }
    return board->GetCustomerPanelPos(resourceName);
}

void CSpawnedResource::StartFlight() {
    // The board is told while the state is still Waiting. Each call credits the resource, so start
    // the flight only from that state.
    board->OnResourceDelivered(this);
    // Read again because the scene object may have moved since the constructor stored its
    // position.
    const CFloatPoint position = sceneObject->GetPosition();
    startX = position.x;
    startY = position.y;
    currentX = position.x;
    currentY = position.y;
    const CFloatPoint target = TargetOfName();
    targetX = target.x;
    targetY = target.y;
    state = Flying;
    const CFloatPoint direction{targetX - currentX, targetY - currentY};
    distance = direction.GetLength();
    // Between 512 and 1024 pixels the flight takes half a second. A shorter one is quicker, as 300
    // pixels would give 600 but get 1024; a longer one is slower, as 1500 would give 3000 but get
    // 2048.
    speed = std::clamp(2 * distance, kMinimumSpeed, kMaximumSpeed);
    arcHeight = distance / 5;
    const CFloatPoint normal = Lark::TurnPointDeg(direction.GetNormalized(), 90);
    normalX = normal.x;
    normalY = normal.y;
    // Already there: the arc has no length to be measured along, so the flight is over at once.
    if (distance <= 0) {
        PlaceOnArc(1);
        state = Fading;
    }
}

void CSpawnedResource::Draw(Lark::Graphics* g) {
    if (delay <= 0) {
        sceneObject->DrawDirect(g, sceneObject->board);
    }
}

void CSpawnedResource::Dismiss() {
    if (state == Waiting) {
        state = Fading;
    }
}
