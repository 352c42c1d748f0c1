#pragma once

#include <cstdint>
#include <vector>

class CInteractionObj;
namespace Lark {
class CDrawableObject;
class Graphics;
}  // namespace Lark

// One node of a walking graph, owned by the board that built it.
struct CWayPoint {
    CWayPoint() = default;
    // Reads the options of the scene object the point is made from; a null object leaves them at
    // their defaults.
    CWayPoint(float x, float y, int32_t id, const Lark::CDrawableObject* sceneObject);

    // The words of the object's "command_2": "talk_direction <direction name>" (the value word is
    // taken even when it names no direction, which then changes nothing) and "minimal_noise";
    // every other word is skipped. Nothing for a null object or an empty text.
    void ParseOptions(const Lark::CDrawableObject* sceneObject);
    // Appends the neighbour unless it is already listed; the caller links the other way too.
    void AddLink(CWayPoint* other);
    // The debug view: a 10 x 10 square, red while blocked and green otherwise, and a line to every
    // neighbour in the debug colour of its four-way direction.
    void DebugDraw(Lark::Graphics* g) const;

    // Neighbours, each listed once; links are made in both directions.
    std::vector<CWayPoint*> links;
    // Position in scene pixels (1024 x 768 space).
    float x = 0;
    float y = 0;
    // The point may not be entered.
    uint8_t blocked = 0;
    // The route search's note: the number of the last search to find the point, among the searches
    // of every finder, and the number of the entry that search made for it. A search trusts the
    // entry only while the search number is its own.
    uint64_t searchNumber = 0;
    uint32_t searchEntry = UINT32_MAX;
    // The interaction object of the person that blocks the point; not owned.
    CInteractionObj* holder = nullptr;
    // The "id" attribute of the scene object the point was made from.
    int32_t id = 0;
    // Direction a person standing here faces while talking; 8 for none.
    int32_t talk_direction = 8;
    uint8_t minimal_noise = 0;
};
