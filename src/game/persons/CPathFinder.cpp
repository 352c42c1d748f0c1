#include "game/persons/CPathFinder.h"

#include <algorithm>
#include <bit>

#include "game/app/maths/CWayPoint.h"

namespace {

// In single precision, as every cost of the search: the sum is rounded to a float before a
// parent's cost is added to it.
float SquaredWayPointDistance(const CWayPoint& from, const CWayPoint& to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float squared = dx * dx + dy * dy;
    return squared;
}

bool IsBlocked(const CWayPoint* wayPoint, bool ignoreBlocked) {
    return !ignoreBlocked && wayPoint->blocked != 0;
}

// Every search of every finder counts here, so that a finder can tell whether the notes its last
// search left on the way points are still its own (searches run on the main thread only).
uint64_t searchesRun = 0;

}  // namespace

// The steps of the search loop, defined first so that it can take them in.
inline void CPathFinder::MakeEntry(CWayPoint* wayPoint, float g, float f, uint32_t parent) {
    const auto index = static_cast<uint32_t>(entries.size());
    entries.push_back({wayPoint, g, f, parent});
    wayPoint->searchNumber = searchNumber;
    wayPoint->searchEntry = index;
    // Up from the new leaf; an entry found late is rarely cheaper than those found before it.
    const OpenKey key = static_cast<OpenKey>(std::bit_cast<uint32_t>(f)) << 32 | index;
    size_t at = open.size();
    open.push_back(key);
    while (at > 0 && key < open[(at - 1) / 2]) {
        open[at] = open[(at - 1) / 2];
        at = (at - 1) / 2;
    }
    open[at] = key;
}

inline uint32_t CPathFinder::TakeCheapest() {
    const auto taken = static_cast<uint32_t>(open.front());
    const OpenKey last = open.back();
    open.pop_back();
    const size_t count = open.size();
    if (count == 0) {
        return taken;
    }
    // The hole at the top goes down to a leaf along the cheaper children, then the last key rises
    // from there. The cheaper child is chosen by arithmetic, not a branch: which one it is cannot
    // be foreseen, and a mispredicted branch costs more than the comparison.
    size_t hole = 0;
    size_t child = 1;
    while (child + 1 < count) {
        child += open[child + 1] < open[child] ? 1 : 0;
        open[hole] = open[child];
        hole = child;
        child = 2 * hole + 1;
    }
    if (child < count) {
        open[hole] = open[child];
        hole = child;
    }
    while (hole > 0 && last < open[(hole - 1) / 2]) {
        open[hole] = open[(hole - 1) / 2];
        hole = (hole - 1) / 2;
    }
    open[hole] = last;
    return taken;
}

inline bool CPathFinder::IsKnown(const CWayPoint* wayPoint) const {
    // The note may be left from an earlier search, or from another finder's.
    return wayPoint->searchNumber == searchNumber;
}

bool CPathFinder::FindPath(CWayPoint* start, CWayPoint* goal, std::vector<CWayPoint*>& route, bool ignoreBlocked) {
    if (start == nullptr || goal == nullptr || IsBlocked(start, ignoreBlocked) || IsBlocked(goal, ignoreBlocked)) {
        return false;
    }
    route.clear();
    if (reuseDepth == 0) {
        kept = false;
        const uint32_t found = Search(start, goal, ignoreBlocked);
        if (found == kNoParent) {
            return false;
        }
        BuildRoute(found, route);
        return true;
    }
    // Another finder's search since may have noted its own entries on these way points.
    if (!kept || keptStart != start || keptIgnoreBlocked != ignoreBlocked || searchNumber != searchesRun) {
        Search(start, nullptr, ignoreBlocked);
        kept = true;
        keptStart = start;
        keptIgnoreBlocked = ignoreBlocked;
    }
    return RouteFromFound(goal, route);
}

uint32_t CPathFinder::Search(CWayPoint* start, const CWayPoint* goal, bool ignoreBlocked) {
    Reset();
    // The start is taken first whatever its estimate, since it is alone then.
    MakeEntry(start, 0, goal != nullptr ? SquaredWayPointDistance(*start, *goal) : 0, kNoParent);
    while (!open.empty()) {
        const uint32_t taken = TakeCheapest();
        CWayPoint* const wayPoint = entries[taken].wayPoint;
        if (wayPoint == goal) {
            return taken;
        }
        const float g = entries[taken].g;
        for (CWayPoint* const link : wayPoint->links) {
            // Most links lead back to points already found: that test comes first.
            if (IsKnown(link) || IsBlocked(link, ignoreBlocked)) {
                continue;
            }
            const float cost = g + SquaredWayPointDistance(*wayPoint, *link);
            MakeEntry(link, cost, cost, taken);
        }
        ++expanded;
    }
    return kNoParent;
}

bool CPathFinder::RouteFromFound(const CWayPoint* goal, std::vector<CWayPoint*>& route) const {
    // Every way point found was taken before the search ended, with the parent it was found from.
    if (!IsKnown(goal)) {
        return false;
    }
    BuildRoute(goal->searchEntry, route);
    return true;
}

CPathFinder::ReuseScope::ReuseScope(CPathFinder* finder) : finder(finder) {
    if (finder != nullptr) {
        ++finder->reuseDepth;
    }
}

CPathFinder::ReuseScope::~ReuseScope() {
    if (finder != nullptr && --finder->reuseDepth == 0) {
        finder->kept = false;
    }
}

void CPathFinder::Reset() {
    entries.clear();
    open.clear();
    expanded = 0;
    searchNumber = ++searchesRun;
}

void CPathFinder::BuildRoute(uint32_t last, std::vector<CWayPoint*>& route) const {
    // The start's entry is the only one without a parent, so a start that is the goal comes once.
    // The route is counted first and then filled from its end, in walking order.
    size_t length = 0;
    for (uint32_t index = last; index != kNoParent; index = entries[index].parent) {
        ++length;
    }
    route.resize(length);
    for (uint32_t index = last; index != kNoParent; index = entries[index].parent) {
        route[--length] = entries[index].wayPoint;
    }
}
