#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameImageFiles.h"
#include "game/app/maths/CWayPoint.h"
#include "game/persons/CPathFinder.h"
#include "game/persons/CPerson.h"
#include "game/persons/JobDouble.h"
#include "support/FakeLevelContext.h"

class CBuilding;
namespace Lark {
class CDrawableObject;
}

// The level stand-in of the person tests, answering the person and route queries as a level does
// over the persons and the way points a test gives it: busy persons are counted among persons,
// the residence and its route are the test's, the celebration walk takes happyPathPoints in order
// and routes are searched over the way points' links.
class PersonLevel : public FakeLevelContext {
public:
    PersonLevel() { pathFinder = &routes; }

    int32_t CountBusyPersonsAt(CInteractionObj* object) override;
    CBuilding* FindNearestResidence(float x, float y, bool ignored, std::vector<CWayPoint*>* route) override;
    CWayPoint* TakeNextHappyPathPoint() override;
    bool IsPersonAssigned(CPerson* person) override;
    // Over the persons, as the level searches them: the first of the kind strictly nearer than
    // the radius, not except and, with skipWorking, not working.
    CPerson* FindWolfNear(float x, float y, float squaredRadius, CPerson* except, bool skipWorking) override;
    CPerson* FindRobberNear(float x, float y, float squaredRadius, CPerson* except, bool skipWorking) override;
    CPerson* FindActiveRobber() override;
    // The first of robberTargets that is not except.
    CInteractionObj* PickRandomReachableTarget(CPerson* person, CInteractionObj* except, bool onlyWorking,
                                               float minimumLength) override;

    // Not owned.
    std::vector<CPerson*> persons;
    CBuilding* residence = nullptr;
    std::vector<CWayPoint*> residenceRoute;
    std::vector<CWayPoint*> happyPathPoints;
    std::set<CPerson*> assigned;
    std::vector<CInteractionObj*> robberTargets;
    CPathFinder routes;
};

// A started application over a program folder of the test's own and a level stand-in with the
// way points 1, 2 and 3. Frames are written by each test as numbered pictures.
class PersonTest : public testing::Test, protected GameImageFiles {
protected:
    PersonTest();
    ~PersonTest() override;

    // Writes count pictures base0000.png, base0001.png ... of 8 x 12 pixels under
    // images/persons/<kind>/.
    void Frames(const std::string& kind, const std::string& base, int32_t count);
    // The five walk sets of the walk named, count frames each.
    void WalkFrames(const std::string& kind, const std::string& walk, int32_t count);
    std::unique_ptr<CPerson> Make(const std::string& kind, const std::vector<int32_t>* ids = nullptr);
    // The game's random requests are answered with these values, in order.
    void ScriptRandoms(const std::vector<float>& values);
    // A way point of the level at (x, y), and a link both ways.
    CWayPoint& Point(float x, float y, int32_t id = 0);
    static void Link(CWayPoint& a, CWayPoint& b);
    // A built camp standing at (x, y): its one work point is there, with the nearest way point.
    CBuilding& Camp(float x, float y);
    // The person's updates, one after another; the number run when the condition held (limit
    // when it never did).
    template <class Condition>
    static int32_t RunUntil(CPerson& person, Condition condition, int32_t limit = 10000) {
        for (int32_t update = 1; update <= limit; ++update) {
            person.Update(nullptr);
            if (condition()) {
                return update;
            }
        }
        return limit;
    }
    static void Run(CPerson& person, int32_t updates);

    PersonLevel level;
    std::vector<std::unique_ptr<CWayPoint>> points;
    std::vector<std::unique_ptr<Lark::CDrawableObject>> sceneObjects;
    std::vector<std::unique_ptr<CBuilding>> buildings;
};

// Persons of the crew and wolves with walk and stay frames (four each, 10 frames per second, walk
// speed 1) on a small graph, and a job far off it:
//
//   a (100,300) --- b (300,300) --- e (500,300)
//                   |
//                   c (300,500) --- d (500,500)
class PersonOnGraph : public PersonTest {
protected:
    PersonOnGraph();

    CWayPoint& a = Point(100, 300, 11);
    CWayPoint& b = Point(300, 300, 12);
    CWayPoint& c = Point(300, 500, 13);
    CWayPoint& d = Point(500, 500, 14);
    CWayPoint& e = Point(500, 300, 15);
    JobDouble job{600, 600};
};
