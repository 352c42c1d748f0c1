#include "game/persons/CPathFinder.h"

#include <algorithm>

#include "game/app/maths/CWayPoint.h"

namespace {

// In single precision, as every cost of the search: the sum is rounded to a float before a
// parent's cost is added to it.
float SquaredDistance(const CWayPoint& from, const CWayPoint& to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float squared = dx * dx + dy * dy;
    return squared;
}

bool IsBlocked(const CWayPoint* wayPoint, bool ignoreBlocked) {
    return !ignoreBlocked && wayPoint->blocked != 0;
}

}  // namespace

bool CPathFinder::FindPath(CWayPoint* from, CWayPoint* to, std::vector<CWayPoint*>& route, bool ignoreBlocked) {
    if (from == nullptr || to == nullptr || IsBlocked(from, ignoreBlocked) || IsBlocked(to, ignoreBlocked)) {
        return false;
    }
    openList.clear();
    closedList.clear();
    route.clear();
    start = from;
    goal = to;
    openList.push_back({start, 0, SquaredDistance(*start, *goal), nullptr});
    while (!openList.empty()) {
        const size_t cheapest = TakeCheapest();
        const CPathFinderEntry taken = openList[cheapest];
        if (taken.wayPoint == goal) {
            BuildRoute(taken, route);
            return true;
        }
        for (CWayPoint* const link : taken.wayPoint->links) {
            if (IsBlocked(link, ignoreBlocked) || IsOpen(link) || IsClosed(link)) {
                continue;
            }
            MakeEntry(link, taken);
        }
        // Way points are discovered once, so the taken entry is the only one of its way point.
        openList.erase(openList.begin() + static_cast<std::ptrdiff_t>(cheapest));
        closedList.push_back(taken);
    }
    return false;
}

void CPathFinder::MakeEntry(CWayPoint* wayPoint, const CPathFinderEntry& parent) {
    const float cost = parent.g + SquaredDistance(*parent.wayPoint, *wayPoint);
    openList.push_back({wayPoint, cost, cost, parent.wayPoint});
}

size_t CPathFinder::TakeCheapest() const {
    // The true minimum: no bound that costs of distant points could fail to get under.
    size_t cheapest = 0;
    for (size_t index = 1; index < openList.size(); ++index) {
        if (openList[index].f < openList[cheapest].f) {
            cheapest = index;
        }
    }
    return cheapest;
}

bool CPathFinder::IsOpen(const CWayPoint* wayPoint) const {
    return std::any_of(openList.begin(), openList.end(),
                       [wayPoint](const CPathFinderEntry& entry) { return entry.wayPoint == wayPoint; });
}

bool CPathFinder::IsClosed(const CWayPoint* wayPoint) const {
    return std::any_of(closedList.begin(), closedList.end(),
                       [wayPoint](const CPathFinderEntry& entry) { return entry.wayPoint == wayPoint; });
}

const CPathFinderEntry* CPathFinder::FindEntry(const CWayPoint* wayPoint) const {
    for (const std::vector<CPathFinderEntry>* list : {&closedList, &openList}) {
        const auto found = std::find_if(list->begin(), list->end(), [wayPoint](const CPathFinderEntry& entry) {
            return entry.wayPoint == wayPoint;
        });
        if (found != list->end()) {
            return &*found;
        }
    }
    return nullptr;
}

void CPathFinder::BuildRoute(const CPathFinderEntry& last, std::vector<CWayPoint*>& route) const {
    // The start's entry is the only one without a parent, so a start that is the goal comes once.
    const CPathFinderEntry* entry = &last;
    while (entry != nullptr) {
        route.push_back(entry->wayPoint);
        entry = entry->parent != nullptr ? FindEntry(entry->parent) : nullptr;
    }
    std::reverse(route.begin(), route.end());
}
