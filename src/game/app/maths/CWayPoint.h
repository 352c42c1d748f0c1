#pragma once

#include <cstdint>
#include <vector>

class CInteractionObj;

// One node of a walking graph, owned by the board that built it.
struct CWayPoint {
    // Neighbours, each listed once; links are made in both directions.
    std::vector<CWayPoint*> links;
    // Position in scene pixels (1024 x 768 space).
    float x = 0;
    float y = 0;
    // The point may not be entered.
    uint8_t blocked = 0;
    // The interaction object of the person that blocks the point; not owned.
    CInteractionObj* holder = nullptr;
    // The "id" attribute of the scene object the point was made from.
    int32_t id = 0;
    // Direction a person standing here faces while talking; 8 for none.
    int32_t talk_direction = 8;
    uint8_t minimal_noise = 0;
};
