// What the town persons ask of the town's walking graph, their update and their depth-sorted
// drawing with the town buildings.

#include <cmath>
#include <memory>
#include <vector>

#include "game/app/profile/GameRandom.h"
#include "game/persons/CTownPerson.h"
#include "game/town/CTownBoard.h"
#include "game/town/CTownBuilding.h"
#include "game/world/DepthSortedDraw.h"

namespace Lark {

namespace {

// Larger than any squared distance on the screen.
constexpr float kNoWayPointDistance = 10000000;
// A point closer than 10 pixels ends the search for the nearest.
constexpr float kCloseEnough = 100;
// A passer-by looks for a home point at least 50 pixels away.
constexpr float kMinimumHomeDistance = 2500;
constexpr float kTownBoardWayPointsWanderDistance = 1024;
// Each retry of the random pick asks for a little less distance.
constexpr float kDistanceShrink = 0.9f;
// Retries of the random pick after its first draw: a graph whose points are all owned or too
// near would otherwise keep drawing forever.
constexpr int32_t kMaxWalkTargetRetries = 64;

float SquaredDistanceTo(const CWayPoint& point, float x, float y) {
    const float dx = point.x - x;
    const float dy = point.y - y;
    return dx * dx + dy * dy;
}

}  // namespace

CWayPoint* CTownBoard::FindNearestWayPoint(float x, float y, float radius, float* squaredDistance) {
    CWayPoint* nearest = nullptr;
    float best = kNoWayPointDistance;
    for (const std::unique_ptr<CWayPoint>& point : wayPoints1) {
        const float distance = SquaredDistanceTo(*point, x, y);
        if (distance <= radius * radius && distance < best) {
            nearest = point.get();
            best = distance;
            if (distance < kCloseEnough) {
                break;
            }
        }
    }
    if (squaredDistance != nullptr) {
        *squaredDistance = best;
    }
    return nearest;
}

CWayPoint* CTownBoard::PickWalkTarget(float x, float y, bool fromHomePoints, float minimumDistance) {
    if (wayPoints1.empty()) {
        return nullptr;
    }
    if (fromHomePoints) {
        std::vector<CWayPoint*> candidates;
        for (const std::unique_ptr<CTownPerson>& person : townPersons) {
            for (CWayPoint* const home : person->GetHomeWayPoints()) {
                if (!IsWayPointTargeted(home) && SquaredDistanceTo(*home, x, y) >= kMinimumHomeDistance) {
                    candidates.push_back(home);
                }
            }
        }
        if (candidates.size() == 1) {
            return candidates.front();
        }
        if (candidates.size() > 1) {
            return candidates[static_cast<size_t>(GameRandomInt(static_cast<int32_t>(candidates.size())))];
        }
        minimumDistance = kTownBoardWayPointsWanderDistance;
    }
    // The last point of the graph is never drawn; with a single point there is nothing to draw.
    const int32_t drawable = static_cast<int32_t>(wayPoints1.size()) - 1;
    if (drawable < 1) {
        return nullptr;
    }
    for (int32_t retry = 0; retry <= kMaxWalkTargetRetries; ++retry) {
        CWayPoint* const point = wayPoints1[static_cast<size_t>(GameRandomInt(drawable))].get();
        if (!IsOwnedWayPoint(point) && std::sqrt(SquaredDistanceTo(*point, x, y)) > minimumDistance) {
            return point;
        }
        minimumDistance *= kDistanceShrink;
    }
    return nullptr;
}

bool CTownBoard::IsWayPointTargeted(CWayPoint* point) {
    for (const std::unique_ptr<CTownPerson>& person : townPersons) {
        if (person->IsHeadingTo(point)) {
            return true;
        }
    }
    return false;
}

bool CTownBoard::IsOwnedWayPoint(CWayPoint* point) {
    return FindTownPersonOwningWayPoint(point) != nullptr;
}

CTownPerson* CTownBoard::FindTownPersonOwningWayPoint(CWayPoint* point) {
    for (const std::unique_ptr<CTownPerson>& person : townPersons) {
        if (person->IsHomeWayPoint(point)) {
            return person.get();
        }
    }
    return nullptr;
}

CWayPoint* CTownBoard::FindWayPointById(int32_t id) {
    for (const std::unique_ptr<CWayPoint>& point : wayPoints1) {
        if (point->id == id) {
            return point.get();
        }
    }
    return nullptr;
}

void CTownBoard::UpdateTownPersons() {
    // By index: a person's update asks the town about the others but never changes the list.
    for (size_t index = 0; index < townPersons.size(); ++index) {
        townPersons[index]->Update();
    }
}

void CTownBoard::SeparateWalkers() {
    for (size_t first = 0; first < townPersons.size(); ++first) {
        for (size_t second = first + 1; second < townPersons.size(); ++second) {
            townPersons[first]->AvoidWalkingInStep(*townPersons[second]);
        }
    }
}

void CTownBoard::DrawSortedTownObjects(Graphics* g) {
    std::vector<CDrawableDummy*> drawables;
    drawables.reserve(townBuildings.size() + townPersons.size());
    for (const auto& [placeholder, building] : townBuildings) {
        drawables.push_back(building.get());
    }
    for (const std::unique_ptr<CTownPerson>& person : townPersons) {
        drawables.push_back(person.get());
    }
    DrawDepthSorted(g, drawables);
}

}  // namespace Lark
