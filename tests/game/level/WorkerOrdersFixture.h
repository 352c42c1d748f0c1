#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "LevelBoardFixture.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"

// A small level to give orders on: the camp at way point 1 and three farms along one road,
//
//   camp (200,300)   farm A (600,300)   farm C, built (1000,300)
//        |                |                 |
//        1 (200,370) - 2 (400,370) - 3 (600,370) - 4 (800,370) - 6 (1000,370)
//                                                  |
//                                                  5 (800,570) - farm B (800,640)
//
// Each farm costs 20 wood to build (C 20 gold and 10 wood to upgrade); the level starts with 100
// of each resource and the workers the test asks for inside the camp.
class WorkerOrdersTest : public LevelBoardTest {
protected:
    // The level with that many workers in the camp (the main person is always there).
    void Open(int32_t workers);

    CBuilding* Camp() const { return board->GetMainBuilding(); }
    CBuilding* FarmA() const { return board->buildingOrder.at(1); }
    CBuilding* FarmB() const { return board->buildingOrder.at(2); }
    CBuilding* FarmC() const { return board->buildingOrder.at(3); }
    CWayPoint* Point(int32_t id) const { return board->FindWayPointById(id); }
    // A press on the building as the input hands it over: the building is the hovered object.
    bool Order(CBuilding* building);
    // The building's work points: the way points of the ids, each with the place 10 pixels above
    // it, as the walking-path objects of a layout give them.
    void GiveWorkPoints(CBuilding* building, const std::vector<int32_t>& ids);
    // A worker of the pool standing idle at (x, y); the level owns it.
    CPerson& PlaceWorker(float x, float y);
    // Persons whose job is the object, robbers counted.
    int32_t Targeting(CInteractionObj* object) const { return board->CountPersonsTargeting(object, false); }
    // The four counters, gold, food, wood, coal.
    std::array<int32_t, 4> Counters() const { return {board->gold, board->food, board->wood, board->coal}; }
    size_t Plays(const std::string& sound) const;

    std::unique_ptr<Lark::CGameBoard> board;
};
