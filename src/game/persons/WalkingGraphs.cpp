/*
 * Turns a board's path objects into two separate graphs of linked way points and clears those
 * objects off the board. Unusable objects are removed first, then each graph is built in two
 * passes, one that makes the points and one that links them by id. The path objects go last,
 * because both passes read their positions and linked ids. The graphs keep no pointer to a scene
 * object.
 */
#include "game/persons/WalkingGraphs.h"

#include <unordered_map>

#include "framework/core/LarkLog.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/scenes/PlaceReach.h"

namespace {

using WayPointList = std::vector<std::unique_ptr<CWayPoint>>;

bool IsPathOfKind(const Lark::CDrawableObject& object, int32_t kind) {
    return object.pathObject && object.pathNumber == kind;
}

// Path objects without links leave the board first, so that no way point is made for them.
void RemoveUnlinkedPathObjects(Lark::CBaseBoard& board, WalkingGraphOwner owner) {
    // A copy of the list is walked because RemoveObject changes the board's own list during the
    // loop.
    const std::vector<Lark::CDrawableObject*> objects(board.objects.begin(), board.objects.end());
    for (Lark::CDrawableObject* const object : objects) {
        if (object->pathObject && object->linkedIds.empty()) {
            if (owner == WalkingGraphOwner::Level) {
                Lark::LogMessage("Path without links. Path id - %i", object->id);
            }
            board.RemoveObject(object, false);
        }
    }
}

// Path objects out of reach leave the board, so that no way point is made for them; each is said.
void RemoveFarPathObjects(Lark::CBaseBoard& board) {
    const std::vector<Lark::CDrawableObject*> objects(board.objects.begin(), board.objects.end());
    for (Lark::CDrawableObject* const object : objects) {
        const CFloatPoint position = object->GetPosition();
        if (object->pathObject && !Lark::IsWithinPlaceReach(position)) {
            Lark::LogMessage("Path %i of board %s at (%.7g, %.7g) lies beyond %.7g pixels; it is left out", object->id,
                             board.GetPath().c_str(), static_cast<double>(position.x), static_cast<double>(position.y),
                             static_cast<double>(Lark::kMaxPlaceReach));
            board.RemoveObject(object, false);
        }
    }
}

WayPointList BuildGraph(const Lark::CBaseBoard& board, int32_t kind, WalkingGraphOwner owner) {
    WayPointList wayPoints;
    // A later way point with the same id takes the earlier one's place here.
    std::unordered_map<int32_t, CWayPoint*> byId;
    for (const Lark::CDrawableObject* const object : board.objects) {
        if (!IsPathOfKind(*object, kind)) {
            continue;
        }
        const CFloatPoint position = object->GetPosition();
        // Null makes the way point skip its options, which is how a level keeps the defaults.
        const Lark::CDrawableObject* const options = owner == WalkingGraphOwner::Town ? object : nullptr;
        wayPoints.push_back(std::make_unique<CWayPoint>(position.x, position.y, object->id, options));
        // The map's pointers stay good while the list grows, since growing moves the owning
        // pointers and not the way points.
        byId.insert_or_assign(object->id, wayPoints.back().get());
    }
    // A second pass, because an object may link to one that comes later in the list.
    for (const Lark::CDrawableObject* const object : board.objects) {
        const auto from = byId.find(object->id);
        if (!IsPathOfKind(*object, kind) || from == byId.end()) {
            continue;
        }
        for (const int32_t linkedId : object->linkedIds) {
            // The map holds this kind only, so an id from the other graph is not found and the two
            // graphs never join.
            const auto to = byId.find(linkedId);
            if (to != byId.end()) {
                from->second->AddLink(to->second);
                // One object naming the other is enough for a two-way link; when both do, AddLink
                // drops the repeats.
                to->second->AddLink(from->second);
            }
        }
    }
    return wayPoints;
}

void RemovePathObjects(Lark::CBaseBoard& board) {
    const std::vector<Lark::CDrawableObject*> objects(board.objects.begin(), board.objects.end());
    for (Lark::CDrawableObject* const object : objects) {
        if (object->pathObject) {
            board.RemoveObject(object, false);
        }
    }
}

}  // namespace

CWalkingGraphs BuildWalkingGraphs(Lark::CBaseBoard& board, WalkingGraphOwner owner) {
    RemoveUnlinkedPathObjects(board, owner);
    RemoveFarPathObjects(board);
    CWalkingGraphs graphs;
    graphs.personWayPoints = BuildGraph(board, 1, owner);
    graphs.animalWayPoints = BuildGraph(board, 2, owner);
    // Takes away path objects of any number, also those that belong to neither graph.
    RemovePathObjects(board);
    return graphs;
}
