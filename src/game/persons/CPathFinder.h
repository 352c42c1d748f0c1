#pragma once

#include <cstddef>
#include <vector>

struct CWayPoint;

// One entry of a route search: g is the cost so far, f the cost the open list is ordered by.
struct CPathFinderEntry {
    CWayPoint* wayPoint = nullptr;
    float g = 0;
    float f = 0;
    // The way point this one was discovered from; null for the start.
    CWayPoint* parent = nullptr;
};

// The route search of a board over one walking graph. Costs are sums of squared segment lengths,
// so many short hops win over one long one; only the start carries an estimate of the distance
// left. A way point keeps the cost and parent of the entry that discovered it first, so the route
// found is not always the cheapest one, and which one is found is part of the game's behaviour:
// the lists are scanned in order and ties go to the earlier entry.
class CPathFinder {
public:
    // On success the route holds the way points from start to goal, both included, in walking order
    // (a single entry when they are the same point). A null end, or a blocked end while blocked
    // points count, fails at once and leaves the route as it was; a search that does not reach the
    // goal fails and leaves the route empty. Blocked points are never entered unless ignoreBlocked.
    bool FindPath(CWayPoint* start, CWayPoint* goal, std::vector<CWayPoint*>& route, bool ignoreBlocked);

    // The entries the last search expanded (closed); for measurements.
    size_t GetExpandedCount() const { return closedList.size(); }

private:
    // Appends the entry of a newly discovered way point to the open list.
    void MakeEntry(CWayPoint* wayPoint, const CPathFinderEntry& parent);
    // The index of the open entry with the smallest f, the earliest among equals.
    size_t TakeCheapest() const;
    bool IsOpen(const CWayPoint* wayPoint) const;
    bool IsClosed(const CWayPoint* wayPoint) const;
    // The entry of the way point, closed list first, then open list; null when neither has it.
    const CPathFinderEntry* FindEntry(const CWayPoint* wayPoint) const;
    // The way points from the entry back along the parents to the start, reversed.
    void BuildRoute(const CPathFinderEntry& last, std::vector<CWayPoint*>& route) const;

    std::vector<CPathFinderEntry> openList;
    std::vector<CPathFinderEntry> closedList;
    CWayPoint* start = nullptr;
    CWayPoint* goal = nullptr;
};
