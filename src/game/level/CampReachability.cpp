/*
 * Answers whether way points have a route to the camp from one backward walk over the link graph.
 * The constructor first classifies the board; only a board that needs the walk gets its graph
 * collected into indexed arrays and then searched from the camp. Those arrays double as a
 * snapshot, which HoldsFor compares with the live board to tell whether the stored answers may
 * still be used. Reaches reads the stored marks, and HasWorkPoint builds on it to count an
 * object's reachable points.
 */
#include "game/level/CampReachability.h"

#include <algorithm>

#include "game/app/maths/CWayPoint.h"
#include "game/level/CGameBoard.h"
#include "game/world/CBuilding.h"

namespace Lark {

CampReachability::CampReachability(CGameBoard& board) : board(&board) {
    CWayPoint* camp = nullptr;
    // For the two fixed answers the graph arrays stay empty, so Reaches must look at the answer
    // before it touches them.
    answer = Classify(board, &camp);
    if (answer == Answer::FromWalk) {
        start = camp;
        CollectGraph(board, camp);
        WalkBackFrom(camp);
    }
}

CampReachability::Answer CampReachability::Classify(const CGameBoard& board, CWayPoint** camp) {
    // The station of level 0 has no camp: every place counts as reached.
    if (board.levelNumber == 0) {
        return Answer::Everything;
    }
    // The camp's point is the main building's first way point, or null without a building or
    // points; HoldsFor compares it with the point the walk started from.
    const CBuilding* const main = board.GetMainBuilding();
    *camp = main != nullptr && !main->wayPoints.empty() ? main->wayPoints.front() : nullptr;
    // A route never ends on a blocked point.
    if (*camp == nullptr || (*camp)->blocked != 0 || board.pathFinder == nullptr) {
        return Answer::Nothing;
    }
    return Answer::FromWalk;
}

bool CampReachability::HoldsFor(const CGameBoard& other) const {
    CWayPoint* camp = nullptr;
    if (&other != board || Classify(other, &camp) != answer) {
        return false;
    }
    // A fixed answer depends on nothing but the classification, so there is no graph to compare.
    if (answer != Answer::FromWalk) {
        return true;
    }
    if (camp != start || other.personWayPoints.size() != boardPoints) {
        return false;
    }
    // Pointers are compared before any point is read, so a replaced or reordered way point ends
    // the check here.
    for (size_t index = 0; index < boardPoints; ++index) {
        if (other.personWayPoints[index].get() != points[index]) {
            return false;
        }
    }
    // Points are checked in the order they were collected, so a point found through a link is read
    // only after the links that led to it have proved unchanged.
    for (size_t index = 0; index < points.size(); ++index) {
        const CWayPoint& point = *points[index];
        const auto first = linkTargets.begin() + linkStart[index];
        const auto last = linkTargets.begin() + linkStart[index + 1];
        // The four-iterator form of std::equal also fails when the number of links differs, so an
        // added or removed link is noticed.
        if (point.blocked != blockedAt[index] || !std::equal(point.links.begin(), point.links.end(), first, last)) {
            return false;
        }
    }
    return true;
}

bool CampReachability::Reaches(CWayPoint* point) const {
    if (point == nullptr) {
        return false;
    }
    switch (answer) {
        case Answer::Everything:
            return true;
        case Answer::Nothing:
            return false;
        case Answer::FromWalk:
            break;
    }
    const auto found = indexOf.find(point);
    if (found == indexOf.end()) {
        return board->CanReachFromMainBuilding(point, nullptr, false);
    }
    return reached[found->second] != 0;
}

bool CampReachability::HasWorkPoint(CInteractionObj* object, int32_t n) const {
    if (object == nullptr || object->wayPoints.size() != object->interactionPoints.size()) {
        return false;
    }
    // Only worker 0 of an object that needs one worker counts as single; a higher or negative n
    // falls through to the rules below.
    const bool singleWorker = object->GetWorkersNeeded() == 1 && n == 0;
    // A pump's single worker takes its first work point without a route.
    if (singleWorker && object->IsPump() && !object->wayPoints.empty()) {
        return object->wayPoints.front() != nullptr;
    }
    // A single worker, a long-time building and a pump take any reachable work point; every other
    // object the n-th reachable one.
    size_t needed = 1;
    if (!singleWorker && !object->IsLongTimeBuilding() && !object->IsPump()) {
        if (n < 0) {
            return false;
        }
        // n counts from 0 over the reachable points alone: with n = 1 and points reachable,
        // blocked off, reachable, the third point is the second match and the answer is true.
        needed = static_cast<size_t>(n) + 1;
    }
    size_t found = 0;
    for (CWayPoint* const point : object->wayPoints) {
        if (Reaches(point) && ++found == needed) {
            return true;
        }
    }
    return false;
}

void CampReachability::CollectGraph(const CGameBoard& board, CWayPoint* camp) {
    const auto add = [this](const CWayPoint* point) {
        // The index stored is the place the point is about to take in points; emplace refuses a
        // point already known, so duplicates and cycles add nothing.
        if (indexOf.emplace(point, static_cast<uint32_t>(points.size())).second) {
            points.push_back(point);
        }
    };
    indexOf.reserve(board.personWayPoints.size() + 1);
    points.reserve(board.personWayPoints.size() + 1);
    for (const std::unique_ptr<CWayPoint>& point : board.personWayPoints) {
        add(point.get());
    }
    // Taken before the camp's point is added, so that the count covers just the board's own list
    // even when the camp's point lies outside it.
    boardPoints = board.personWayPoints.size();
    add(camp);
    // Every route from a collected point stays among the collected points.
    linkStart.reserve(points.size() + 1);
    blockedAt.reserve(points.size());
    // The list grows while it is walked, so the loop goes by index and reads the size anew each
    // time; points added by links get their own links read in turn.
    for (size_t index = 0; index < points.size(); ++index) {
        linkStart.push_back(static_cast<uint32_t>(linkTargets.size()));
        blockedAt.push_back(points[index]->blocked);
        for (const CWayPoint* const link : points[index]->links) {
            // Null links are recorded too, because HoldsFor compares the complete link list, but
            // they are never collected as points.
            linkTargets.push_back(link);
            if (link != nullptr) {
                add(link);
            }
        }
    }
    // This closing entry gives the last point an end for its links, so linkStart[i + 1] exists for
    // each point i.
    linkStart.push_back(static_cast<uint32_t>(linkTargets.size()));
}

void CampReachability::WalkBackFrom(const CWayPoint* camp) {
    // The links turned round, as lists of the points linking to each point.
    std::vector<uint32_t> firstFrom(points.size() + 1, 0);
    // Counts go one place to the right, so that the running sum turns them into start positions.
    // If points 0 and 1 both link to point 2, firstFrom becomes {0, 0, 0, 2}: the list of point 2
    // fills places 0 and 1 of from.
    for (const CWayPoint* const point : points) {
        for (const CWayPoint* const link : point->links) {
            if (link != nullptr) {
                ++firstFrom[indexOf.at(link) + 1];
            }
        }
    }
    for (size_t index = 1; index < firstFrom.size(); ++index) {
        firstFrom[index] += firstFrom[index - 1];
    }
    std::vector<uint32_t> from(firstFrom.back());
    // The next free place in each point's list; a copy, because firstFrom must keep the starts for
    // the walk below.
    std::vector<uint32_t> filled(firstFrom.begin(), firstFrom.end() - 1);
    for (uint32_t index = 0; index < points.size(); ++index) {
        for (const CWayPoint* const link : points[index]->links) {
            if (link != nullptr) {
                from[filled[indexOf.at(link)]++] = index;
            }
        }
    }
    reached.assign(points.size(), 0);
    std::vector<uint32_t> pending{indexOf.at(camp)};
    // The camp's own blocked flag needs no test here, since Classify allows a walk only from an
    // unblocked camp point.
    reached[pending.front()] = 1;
    while (!pending.empty()) {
        const uint32_t to = pending.back();
        pending.pop_back();
        for (uint32_t at = firstFrom[to]; at < firstFrom[to + 1]; ++at) {
            const uint32_t before = from[at];
            // A point is marked when it is queued, not when it is taken out, so it is queued at
            // most once and loops in the graph end.
            if (reached[before] == 0 && points[before]->blocked == 0) {
                reached[before] = 1;
                pending.push_back(before);
            }
        }
    }
}

}  // namespace Lark
