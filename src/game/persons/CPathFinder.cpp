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

constexpr size_t kFirstSlotCount = 256;

}  // namespace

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
    if (!kept || keptStart != start || keptIgnoreBlocked != ignoreBlocked) {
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
    MakeEntry(SlotOf(start), start, 0, goal != nullptr ? SquaredWayPointDistance(*start, *goal) : 0, kNoParent);
    while (!open.empty()) {
        const uint32_t taken = TakeCheapest();
        CWayPoint* const wayPoint = entries[taken].wayPoint;
        if (wayPoint == goal) {
            return taken;
        }
        // Room first, so the slots found below stay where they are.
        MakeRoomFor(entries.size() + wayPoint->links.size());
        for (CWayPoint* const link : wayPoint->links) {
            if (IsBlocked(link, ignoreBlocked)) {
                continue;
            }
            const size_t slot = SlotOf(link);
            if (slots[slot].stamp == stamp) {
                continue;
            }
            const float cost = entries[taken].g + SquaredWayPointDistance(*wayPoint, *link);
            MakeEntry(slot, link, cost, cost, taken);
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
    BuildRoute(slots[SlotOf(goal)].entry, route);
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
    if (slots.empty()) {
        slots.resize(kFirstSlotCount);
    }
    ++stamp;
    if (stamp == 0) {
        // After a wrap old stamps could match again.
        std::fill(slots.begin(), slots.end(), Slot{});
        stamp = 1;
    }
}

bool CPathFinder::TakenLater(const OpenEntry& a, const OpenEntry& b) {
    // The heap's top is its greatest: the smallest f and, among equal f, the entry made first.
    return a.f > b.f || (a.f == b.f && a.entry > b.entry);
}

void CPathFinder::MakeRoomFor(size_t count) {
    // Kept at most half full, so a free slot always ends a probe soon.
    while (count * 2 > slots.size()) {
        Grow();
    }
}

void CPathFinder::MakeEntry(size_t slot, CWayPoint* wayPoint, float g, float f, uint32_t parent) {
    const auto index = static_cast<uint32_t>(entries.size());
    entries.push_back({wayPoint, g, f, parent});
    slots[slot] = {wayPoint, stamp, index};
    open.push_back({f, index});
    std::push_heap(open.begin(), open.end(), TakenLater);
}

uint32_t CPathFinder::TakeCheapest() {
    std::pop_heap(open.begin(), open.end(), TakenLater);
    const uint32_t taken = open.back().entry;
    open.pop_back();
    return taken;
}

bool CPathFinder::IsKnown(const CWayPoint* wayPoint) const {
    const Slot& slot = slots[SlotOf(wayPoint)];
    return slot.stamp == stamp && slot.wayPoint == wayPoint;
}

size_t CPathFinder::SlotOf(const CWayPoint* wayPoint) const {
    const size_t mask = slots.size() - 1;
    // Fibonacci hashing of the address: the top bits of the product pick the slot.
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(wayPoint));
    size_t at = static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(slots.size())));
    while (slots[at].stamp == stamp && slots[at].wayPoint != wayPoint) {
        at = (at + 1) & mask;
    }
    return at;
}

void CPathFinder::Grow() {
    slots.assign(slots.size() * 2, Slot{});
    for (uint32_t index = 0; index < entries.size(); ++index) {
        slots[SlotOf(entries[index].wayPoint)] = {entries[index].wayPoint, stamp, index};
    }
}

void CPathFinder::BuildRoute(uint32_t last, std::vector<CWayPoint*>& route) const {
    // The start's entry is the only one without a parent, so a start that is the goal comes once.
    for (uint32_t index = last; index != kNoParent; index = entries[index].parent) {
        route.push_back(entries[index].wayPoint);
    }
    std::reverse(route.begin(), route.end());
}
