#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct CWayPoint;
class CInteractionObj;

namespace Lark {

class CGameBoard;

// Which way points of a board have a route to its camp, with the answers of the board's
// CanReachFromMainBuilding(point, nullptr, false), found by one walk back from the camp's first way
// point instead of a route search per point. The walk goes against the links, so a one-way link
// counts only in the direction a route may take it, and it never enters a blocked point, as a route
// never does. The answers hold while the graph, its links and blocked points, the camp and the
// level stay as they were when it was made.
class CampReachability {
public:
    explicit CampReachability(CGameBoard& board);

    // Whether the answers still hold for the board: it is the board it was made for, with the same
    // camp point and level kind, the same way points, and each collected point with the links and
    // the blocked flag it had. Cheaper than a new walk, so the dispatcher keeps one from update to
    // update.
    bool HoldsFor(const CGameBoard& board) const;
    // A point outside the graph the board's way points and their links make is asked of the board.
    bool Reaches(CWayPoint* point) const;
    // Whether the board's ChooseWorkPoint(object, ..., n) finds a work point.
    bool HasWorkPoint(CInteractionObj* object, int32_t n) const;

private:
    enum class Answer { Everything, Nothing, FromWalk };

    // How the board is answered, and the camp's way point a walk starts from.
    static Answer Classify(const CGameBoard& board, CWayPoint** camp);

    // Collects the board's way points, the camp's and every one their links lead to.
    void CollectGraph(const CGameBoard& board, CWayPoint* camp);
    // Marks every point with a route to the camp, walking the links backwards from it.
    void WalkBackFrom(const CWayPoint* camp);

    CGameBoard* board;
    Answer answer = Answer::Nothing;
    const CWayPoint* start = nullptr;
    // The board's way points come first among the collected points, in the board's order.
    size_t boardPoints = 0;
    std::vector<const CWayPoint*> points;
    // What the walk read of each collected point: its links (those of point i from linkStart[i])
    // and its blocked flag.
    std::vector<const CWayPoint*> linkTargets;
    std::vector<uint32_t> linkStart;
    std::vector<uint8_t> blockedAt;
    std::unordered_map<const CWayPoint*, uint32_t> indexOf;
    std::vector<uint8_t> reached;
};

}  // namespace Lark
