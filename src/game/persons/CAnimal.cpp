/*
 * Runs an animal that alternates between resting on the spot and walking to a randomly picked way
 * point. Update drives both states: a rest that has run out leads through Wander to WalkTo, which
 * builds the path, and StepWalk then moves along it until Rest takes over again. Frame, loop count
 * and current picture set are shared by both states, so each change of state restarts the frame
 * and the count. The mouse can also cut a rest short.
 */
#include "game/persons/CAnimal.h"

#include <cassert>
#include <cmath>
#include <vector>

#include "framework/app/UpdateStep.h"
#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/Transform.h"
#include "game/app/CGameApp.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/maths/GameDirections.h"
#include "game/app/profile/GameRandom.h"
#include "game/app/rules/CPersonSettings.h"
#include "game/app/rules/GameRules.h"
#include "game/persons/CPathFinder.h"
#include "game/persons/FacingLook.h"
#include "game/persons/LoopedFrame.h"
#include "game/persons/WalkEnd.h"
#include "game/world/CLevelContext.h"
#include "game/world/CWalkPath.h"

namespace {

using Lark::kUpdateSeconds;

// The walk speed is raised by up to this share of the kind's, drawn once per animal.
constexpr float kWalkSpeedSpread = 0.15f;
// A frog's jump is the first 14 frames of its walk loop.
constexpr float kFrogHopFrames = 14;
// The kinds that stop after one or two walk loops.
constexpr const char* kHoppingKinds[] = {"frog", "rabbit_summer", "rabbit_winter"};
// Wander's target searches: the first wants a target this far off, each next one 1.5 times nearer.
constexpr int32_t kWanderTries = 5;
constexpr float kWanderFirstDistance = 80;
// The five searches ask for about 80, 53, 36, 24 and 16 pixels.
constexpr float kWanderDistanceDivisor = 1.5f;
// A walk starts from the animal way point within this many pixels.
constexpr float kAnimalStartRadius = 150;

bool IsHoppingKind(const std::string& kind) {
    for (const char* const name : kHoppingKinds) {
        if (kind == name) {
            return true;
        }
    }
    return false;
}

}  // namespace

CAnimal::CAnimal(CLevelContext* board, const std::string& kind, float x, float y)
    : x(x), y(y), kind(kind), lastX(x), lastY(y), board(board) {
    assert(board != nullptr && "an animal lives on a level");
    settings = &Lark::gPersonSettings[kind];
    walkSpeed = settings->walkSpeed + Lark::GameRandomFloat(settings->walkSpeed * kWalkSpeedSpread);
    staySet.Load("images/animals/" + kind + "/stay/stay_", true);
    LoadWalkFrames("walk");
    if (kind == "frog") {
        hopFrames = kFrogHopFrames;
    }
    // Comes last because it reads the settings and shows the stay set.
    Rest();
}

CAnimal::~CAnimal() = default;

// No left-facing sets are loaded; ShowDirection takes a mirror factor along with a set, and Draw
// scales the picture's x by it.
void CAnimal::LoadWalkFrames(const std::string& animation) {
    const std::string base = "images/animals/" + kind + "/" + animation;
    walkUp.Load(base + "/walk_up/walk_up_", true);
    walkDown.Load(base + "/walk_down/walk_down_", true);
    walkRight.Load(base + "/walk_right/walk_right_", true);
    walkRightUp.Load(base + "/walk_right_up/walk_right_up_", true);
    walkRightDown.Load(base + "/walk_right_down/walk_right_down_", true);
}

// Direction 8 is what the next walk's first facing is compared with; a different facing makes
// StepWalk choose a walk set. The mirror factor is left as the walk set it, so the stay pictures
// are drawn with it too.
void CAnimal::Rest() {
    frame = 0;
    loopCount = 0;
    state = Resting;
    direction = 8;
    currentSet = &staySet;
    restTimer = Lark::GameRandomFloat(settings->stayTime);
}

// Returns true when the shown loop has just wrapped, and counts it; StepWalk ends a hopping kind's
// walk by that count.
bool CAnimal::WrapFrame() {
    if (!WrapLoopedFrame(*currentSet, &frame)) {
        return false;
    }
    ++loopCount;
    return true;
}

void CAnimal::Update() {
    if (state == Walking) {
        StepWalk();
        return;
    }
    frame += settings->frameRate * kUpdateSeconds;
    restTimer -= kUpdateSeconds;
    const bool loopEnded = WrapFrame();
    // Waiting for the loop's end keeps the stay animation from being cut off. If no walk comes
    // about, the timer stays run out and the next loop's end tries again.
    if (restTimer <= 0 && loopEnded) {
        Wander();
    }
}

void CAnimal::Wander() {
    float distance = kWanderFirstDistance;
    for (int32_t attempt = 0; attempt < kWanderTries; ++attempt) {
        // The board is given the squared distance, 6400 on the first try. When all tries fail, the
        // animal's state is left as it was.
        if (CWayPoint* const target = board->PickRandomAnimalTarget(x, y, distance * distance)) {
            WalkTo(target);
            return;
        }
        distance /= kWanderDistanceDivisor;
    }
}

void CAnimal::WalkTo(CWayPoint* target) {
    frame = 0;
    loopCount = 0;
    if (IsHoppingKind(kind)) {
        // Drawn anew for each walk: one or two loops, after which StepWalk stops the animal even
        // if its path goes on.
        hopLimit = Lark::GameRandomInt(2) + 1;
    }
    walkPath.reset();
    state = Walking;
    CWayPoint* const start = board->FindNearestAnimalWayPoint(x, y, kAnimalStartRadius);
    std::vector<CWayPoint*> route;
    CPathFinder* const finder = board->GetPathFinder();
    // Without a start point, a path finder or a route the animal goes back to resting with its
    // timer untouched; the stay set is still the current one, as only StepWalk changes it.
    if (start == nullptr || finder == nullptr || !finder->FindPath(start, target, route, false)) {
        state = Resting;
        return;
    }
    pathPosition = 0;
    walkPath = std::make_unique<CWalkPath>();
    walkPath->AddPoint(x, y, 1);
    // The route's first point is the start way point; it is left out because the path begins at
    // the animal's own position.
    for (size_t index = 1; index < route.size(); ++index) {
        walkPath->AddPoint(route[index]->x, route[index]->y, route[index]->blocked == 0 ? 1 : 0);
    }
    walkPath->RemoveClosePoints();
    walkPath->Rebuild();
    const float length = walkPath->GetLength();
    // This must come before the division below; written this way, the test also catches a length
    // that is not a number.
    if (!(length > 0)) {
        // Already where the route ends: the walk is over before it starts.
        pathStep = 1;
        direction = 8;
        const CFloatPoint end = WalkEnd(walkPath.get(), {x, y});
        x = lastX = end.x;
        y = lastY = end.y;
        Rest();
        return;
    }
    // The position on the path runs from 0 to 1, so the step is the share covered per update: a
    // speed of 2 on a path of 200 pixels gives 0.01, about 100 updates.
    pathStep = walkSpeed / length;
}

void CAnimal::StepWalk() {
    frame += settings->frameRate * kUpdateSeconds;
    WrapFrame();
    // The loop limit is tested before moving, so the animal rests where it stands instead of being
    // set to the path's end.
    if (hopLimit > 0 && loopCount >= hopLimit) {
        Rest();
        return;
    }
    // With hopFrames at 14, the animal advances during frames 0 to 13 and stays in place while the
    // rest of the loop plays.
    if (hopFrames <= 0 || frame < hopFrames) {
        pathPosition += pathStep;
    }
    if (walkPath == nullptr || pathPosition >= 1) {
        direction = 8;
        // The path may be null here, so the current position is passed along with it.
        const CFloatPoint end = WalkEnd(walkPath.get(), {x, y});
        x = lastX = end.x;
        y = lastY = end.y;
        Rest();
        return;
    }
    const CFloatPoint at = walkPath->PointAt(pathPosition, nullptr);
    x = at.x;
    y = at.y;
    const float dx = x - lastX;
    const float dy = y - lastY;
    const float moved = std::sqrt(dx * dx + dy * dy);
    // Without movement there is no direction to normalise, and dividing by zero is avoided; the
    // animal keeps its last facing.
    if (moved > 0) {
        lastX = x;
        lastY = y;
        const int32_t facing = Lark::GetDirection(dx / moved, dy / moved, true);
        if (facing != direction) {
            direction = facing;
            ShowDirection(facing);
        }
    }
    // A new set may be shorter than the frame shown.
    WrapFrame();
}

void CAnimal::ShowDirection(int32_t facing) {
    const CFacingLook look = FacingLook(facing, {&walkUp, &walkDown, &walkRight, &walkRightUp, &walkRightDown});
    // Without a set for this facing, the previous set and its mirror factor stay in use together.
    if (look.set != nullptr) {
        currentSet = look.set;
        mirror = look.mirror;
    }
}

// Compares squared distances, so no root is needed; a mouse exactly on the radius does not
// startle. True means that a resting animal was under the mouse, even if Wander then found nowhere
// to go.
bool CAnimal::StartleIfUnderMouse() {
    if (state != Resting) {
        return false;
    }
    const float dx = static_cast<float>(Lark::gMouseX) - x;
    const float dy = static_cast<float>(Lark::gMouseY) - y;
    if (dx * dx + dy * dy >= kStartleSquaredRadius) {
        return false;
    }
    Wander();
    return true;
}

void CAnimal::Draw(Lark::Graphics* g) {
    // The frame must lie inside the set before it is used as an index; the negated comparison also
    // rejects a frame that is not a number.
    if (g == nullptr || currentSet == nullptr || currentSet->IsEmpty() || !(frame >= 0) ||
        frame >= static_cast<float>(currentSet->GetCount())) {
        return;
    }
    const Lark::CImageInfo& picture = currentSet->GetFrame(Lark::TruncateToInt(frame));
    if (picture.image == nullptr) {
        return;
    }
    g->SetDrawMode(Lark::Graphics::DrawModeNormal);
    g->SetTintImages(false);
    // Smoothing is used only when the picture is drawn at a scale other than 1.
    g->SetLinearFiltering(settings->drawScale != 1);
    Lark::Transform transform;
    transform.Scale(settings->drawScale * mirror, settings->drawScale);
    // The trim offset is mirrored along with the picture: at x = 100 with offset 10, a mirror of
    // -1 gives 90 instead of 110. The sum is cut to whole pixels.
    const auto drawX = static_cast<float>(Lark::TruncateToInt(x + static_cast<float>(picture.offsetX) * mirror));
    const auto drawY = static_cast<float>(
            Lark::TruncateToInt(y - static_cast<float>(settings->drawShiftY) + static_cast<float>(picture.offsetY)));
    transform.Translate(drawX, drawY);
    g->DrawImageTransform(picture.image, &transform, picture.sourceRect, 0, 0);
}
