#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct CWayPoint;

// One entry of a route search: g is the cost so far, f the cost the open entries are ordered by.
struct CPathFinderEntry {
    CWayPoint* wayPoint = nullptr;
    float g = 0;
    float f = 0;
    // The index of the entry this one was discovered from; kNoParent for the start.
    uint32_t parent = 0;
};

// The route search of a board over one walking graph. Costs are sums of squared segment lengths,
// so many short hops win over one long one; only the start carries an estimate of the distance
// left. A way point keeps the cost and parent of the entry that discovered it first, so the route
// found is not always the cheapest one, and which one is found is part of the game's behaviour:
// the open entry with the smallest f is taken next, and among equals the one discovered first.
class CPathFinder {
public:
    // On success the route holds the way points from start to goal, both included, in walking order
    // (a single entry when they are the same point). A null end, or a blocked end while blocked
    // points count, fails at once and leaves the route as it was; a search that does not reach the
    // goal fails and leaves the route empty. Blocked points are never entered unless ignoreBlocked.
    bool FindPath(CWayPoint* start, CWayPoint* goal, std::vector<CWayPoint*>& route, bool ignoreBlocked);

    // The entries the last search expanded (closed); for measurements.
    size_t GetExpandedCount() const { return expanded; }

    // While one is alive, a search runs over all the graph its start reaches and keeps what it
    // found, and later searches from the same start take their routes from it: the order entries
    // are taken in never depends on the goal, so every route is the one a search of its own finds.
    // The graph, its links and blocked points, must not change while one is alive.
    class ReuseScope {
    public:
        // A null finder makes a scope that does nothing.
        explicit ReuseScope(CPathFinder* finder);
        ~ReuseScope();
        ReuseScope(const ReuseScope&) = delete;
        ReuseScope& operator=(const ReuseScope&) = delete;

    private:
        CPathFinder* finder;
    };

private:
    static constexpr uint32_t kNoParent = UINT32_MAX;

    // An open entry as the open list holds it: its f in the high half and its index in the low
    // half, so that one comparison orders by f and, among equal f, by the order made. Costs are
    // never negative, and the bits of a float that is not negative order as the float does.
    using OpenKey = uint64_t;

    // Takes entries until the goal is taken or none is open; a null goal is never met. Answers the
    // goal's entry, kNoParent when it was not taken.
    uint32_t Search(CWayPoint* start, const CWayPoint* goal, bool ignoreBlocked);
    // The route to the goal from the way points the last search found; false when it found none.
    bool RouteFromFound(const CWayPoint* goal, std::vector<CWayPoint*>& route) const;
    // Doubles the room for entries and for open keys.
    void Grow();
    // Puts the key among the open keys, keys[first] to keys[end - 1], keeping them in order.
    static void Open(OpenKey* keys, size_t first, size_t& end, OpenKey key);
    // Takes the open key with the smallest f, the earliest made among equals; answers its entry.
    static uint32_t TakeCheapest(const OpenKey* keys, size_t& first);
    // Whether the way point has an entry in this search, open or closed.
    bool IsKnown(const CWayPoint* wayPoint) const;
    // The way points from the entry back along the parents to the start, reversed.
    void BuildRoute(uint32_t last, std::vector<CWayPoint*>& route) const;

    // Every entry of the last search in the order made, which is the order ties are broken in. The
    // vector is the room for them: only the first ones are the search's.
    std::vector<CPathFinderEntry> entries;
    // The open keys in ascending order, cheapest first, so that taking one is a single step. After
    // the start, taken first since it is alone, no key made is cheaper than the key last taken (it
    // is that entry's cost plus a length, and made later): keys leave from the front and the list
    // moves up the buffer, which needs room for no more keys than entries were made. A key made goes
    // in from the back, past the open keys dearer than it; a walking graph's frontier is short,
    // where a heap pays its depth in dependent steps on every take.
    std::vector<OpenKey> open;
    size_t expanded = 0;
    // The number of the last search this finder ran, among the searches of every finder.
    uint64_t searchNumber = 0;
    // The scopes alive; while any is, the last search ran to its end and is kept.
    int reuseDepth = 0;
    bool kept = false;
    const CWayPoint* keptStart = nullptr;
    bool keptIgnoreBlocked = false;
};
