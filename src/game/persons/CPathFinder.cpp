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

// The steps of the search loop, defined first so that it can take them in. They work on buffers
// the loop holds by pointer, so that its counts stay in registers.
inline void CPathFinder::Open(OpenKey* keys, size_t first, size_t& end, OpenKey key) {
    // In from the back, past the dearer keys: a key made late is rarely cheaper than those made
    // before it, so the walk is short.
    size_t at = end++;
    while (at > first && key < keys[at - 1]) {
        keys[at] = keys[at - 1];
        --at;
    }
    keys[at] = key;
}

inline uint32_t CPathFinder::TakeCheapest(const OpenKey* keys, size_t& first) {
    return static_cast<uint32_t>(keys[first++]);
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
    const uint64_t number = ++searchesRun;
    searchNumber = number;
    // The room grows when it is full, before the first entry too.
    CPathFinderEntry* made = entries.data();
    OpenKey* keys = open.data();
    size_t room = entries.size();
    uint32_t count = 0;
    size_t openFirst = 0;
    size_t openEnd = 0;
    size_t expandedCount = 0;
    // Makes the entry of a newly discovered way point, notes it on the point and opens it.
    const auto makeEntry = [&](CWayPoint* wayPoint, float g, float f, uint32_t parent) {
        if (count == room) {
            Grow();
            made = entries.data();
            keys = open.data();
            room = entries.size();
        }
        made[count] = {wayPoint, g, f, parent};
        wayPoint->searchNumber = number;
        wayPoint->searchEntry = count;
        Open(keys, openFirst, openEnd, static_cast<OpenKey>(std::bit_cast<uint32_t>(f)) << 32 | count);
        ++count;
    };
    // The start is taken first whatever its estimate, since it is alone then.
    makeEntry(start, 0, goal != nullptr ? SquaredWayPointDistance(*start, *goal) : 0, kNoParent);
    while (openFirst != openEnd) {
        const uint32_t taken = TakeCheapest(keys, openFirst);
        CWayPoint* const wayPoint = made[taken].wayPoint;
        if (wayPoint == goal) {
            expanded = expandedCount;
            return taken;
        }
        const float g = made[taken].g;
        for (CWayPoint* const link : wayPoint->links) {
            // Most links lead back to points already found: that test comes first.
            if (link->searchNumber == number || IsBlocked(link, ignoreBlocked)) {
                continue;
            }
            const float cost = g + SquaredWayPointDistance(*wayPoint, *link);
            makeEntry(link, cost, cost, taken);
        }
        ++expandedCount;
    }
    expanded = expandedCount;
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

void CPathFinder::Grow() {
    // Keys in use never outnumber the entries made, so the open buffer needs no more room.
    const size_t room = std::max<size_t>(64, 2 * entries.size());
    entries.resize(room);
    open.resize(room);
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
