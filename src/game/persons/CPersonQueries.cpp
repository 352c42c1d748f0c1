// What the level asks of a person: whether it is free, working or near a point, where it is hit
// and where its progress is shown.
#include "framework/core/Truncate.h"
#include "game/app/rules/CPersonSettings.h"
#include "game/persons/CPerson.h"
#include "game/world/CInteractionObj.h"
#include "game/world/CLevelContext.h"
#include "game/world/CWalkPath.h"

namespace {

// Squared distance below which a person stands on a point.
constexpr float kNearSquared = 5;
// The hit box of a person without frames, and the scale of one with frames.
constexpr int32_t kNoFrameBox = 40;
constexpr float kFrameBoxScale = 1.7f;

bool Within(float x, float y, float pointX, float pointY) {
    const float dx = x - pointX;
    const float dy = y - pointY;
    return dx * dx + dy * dy < kNearSquared;
}

}  // namespace

bool CPerson::IsBusy(bool ignoreReservation) {
    if (stranded != 0 || busyTimer > 0 || running != 0) {
        return true;
    }
    if ((isWolf != 0 && atPost == 0) || (isRobber != 0 && atPost != 0)) {
        return true;
    }
    if (!ignoreReservation && board->IsPersonAssigned(this)) {
        return true;
    }
    switch (state) {
        case WalkToJob:
            return job == nullptr || !job->IsResidence();
        case Idle:
        case InResidence:
            return false;
        default:
            return true;
    }
}

bool CPerson::CanBeReassigned() {
    if (stranded != 0) {
        return false;
    }
    if ((state == WalkToJob || state == Work) && job != nullptr) {
        return job->CountsWorkerAsFree();
    }
    return true;
}

bool CPerson::IsWorking() const {
    return state == WaitAtJob || state == Work || state == BeingHandled || (isRobber != 0 && beingDealtWith != 0);
}

bool CPerson::IsNear(float pointX, float pointY) const {
    if (Within(x, y, pointX, pointY)) {
        return true;
    }
    if (state != WalkToJob || walkPath == nullptr || walkPath->GetSamples().empty()) {
        return false;
    }
    const CFloatPoint end = walkPath->PointAt(1, nullptr);
    return Within(end.x, end.y, pointX, pointY);
}

bool CPerson::ContainsPoint(float pointX, float pointY) const {
    // A person gone from view (a bear that has left, a faded threat) is not updated any more: a
    // press on it would send a hero to wait for it for ever.
    if (hidden != 0) {
        return false;
    }
    int32_t width = kNoFrameBox;
    int32_t height = kNoFrameBox;
    if (!currentSet->IsEmpty()) {
        const Lark::Rect& frame = currentSet->GetFrame(0).sourceRect;
        width = Lark::TruncateToInt(kFrameBoxScale * static_cast<float>(frame.width));
        height = Lark::TruncateToInt(kFrameBoxScale * static_cast<float>(frame.height));
    }
    const auto left = static_cast<float>(Lark::TruncateToInt(x) - width / 2);
    const auto top = static_cast<float>(Lark::TruncateToInt(y) - height / 2);
    return pointX >= left && pointX < left + static_cast<float>(width) && pointY >= top &&
           pointY < top + static_cast<float>(height);
}

CFloatPoint CPerson::GetProgressPanelPosition() {
    if (job != nullptr) {
        const CFloatPoint bar = job->GetProgressBarPos();
        if (bar.x > 0 && bar.y > 0) {
            return bar;
        }
    }
    return {x - settings->progressPanelShiftX, y - settings->progressPanelShiftY};
}
