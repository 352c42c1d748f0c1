#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "LevelBoardFixture.h"
#include "game/persons/CPerson.h"
#include "game/persons/JobDouble.h"

// An object to send persons to, with the answers a test gives it and the work points it is given.
class QueryTarget : public JobDouble {
public:
    QueryTarget() : JobDouble(0, 0) { interactionPoints.clear(); }
    bool IsPump() override { return pump; }

    bool pump = false;
};

// A level on a hand-built graph of ten way points, each named by its id:
//
//   1 (200,370) - 2 (400,370) - 3 (600,370)       6 (900,650) - 7 (1000,650)   an island
//                 |  \ 8 (400.5,370)  |
//                 4 (400,570) ----- 5 (600,570)   9 (10,740) - 10 (1010,740)   one long link
//
// The camp stands at (200,300) on way point 1, two lodges at (600,300) on 3 and at (400,640) on 4.
// The level's own persons are gone: each test places the ones it needs.
class QueryGraphTest : public LevelBoardTest {
protected:
    void SetUp() override;

    CWayPoint* Point(int32_t id);
    // Way point id, 0 for null.
    static int32_t IdOf(const CWayPoint* point);
    // A person of the kind standing idle at (x, y); the level owns it.
    CPerson& Place(const std::string& kind, float x, float y);
    CPerson& PlaceAt(const std::string& kind, int32_t wayPointId);
    // An object whose work points are the way points of the ids, each with an interaction point
    // 10 pixels below it; id 0 stands for a null way point.
    std::unique_ptr<QueryTarget> Target(const std::vector<int32_t>& ids);
    CBuilding* Camp();
    CBuilding* Lodge(size_t index);

    std::unique_ptr<Lark::CGameBoard> board;
};
