/*
 * Answers a level's person, residence and target queries from lists the test fills, and builds the
 * way points, pictures, persons and camps those tests run on. Each query override first calls the
 * FakeLevelContext version, drops its result and then reads the test's own data. Searches return
 * the first match in list order, so the order in which a test adds entries decides between several
 * candidates. The fixture owns way points, scene objects and buildings, while the level holds only
 * raw pointers.
 */
#include "game/persons/PersonFixture.h"

#include <algorithm>

#include "framework/core/LarkFormat.h"
#include "game/app/rules/GameRules.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"

// Having the job is not enough: the person must also be working at it, and robbers are left out.
int32_t PersonLevel::CountBusyPersonsAt(CInteractionObj* object) {
    FakeLevelContext::CountBusyPersonsAt(object);
    return static_cast<int32_t>(std::count_if(persons.begin(), persons.end(), [object](CPerson* person) {
        return person->isRobber == 0 && person->job == object && person->IsWorking();
    }));
}

CBuilding* PersonLevel::FindNearestResidence(float x, float y, bool ignored, std::vector<CWayPoint*>* route) {
    FakeLevelContext::FindNearestResidence(x, y, ignored, route);
    // Without a residence the caller's route keeps its old contents; with one it is overwritten,
    // not appended to.
    if (residence != nullptr && route != nullptr) {
        *route = residenceRoute;
    }
    return residence;
}

CWayPoint* PersonLevel::TakeNextHappyPathPoint() {
    FakeLevelContext::TakeNextHappyPathPoint();
    if (happyPathPoints.empty()) {
        return nullptr;
    }
    CWayPoint* const point = happyPathPoints.front();
    // Each point is handed out once, so the test's list shrinks with every call until null is
    // returned.
    happyPathPoints.erase(happyPathPoints.begin());
    return point;
}

bool PersonLevel::IsPersonAssigned(CPerson* person) {
    FakeLevelContext::IsPersonAssigned(person);
    return assigned.contains(person);
}

namespace {

// The pointer to member lets one scan serve both wolves and robbers. Distances stay squared, so
// callers pass a squared radius: at an offset of (3, 4) the sum is 25, which a squaredRadius of 25
// rejects and 26 accepts.
CPerson* FindKindNear(const std::vector<CPerson*>& persons, uint8_t CPerson::*kind, float x, float y,
                      float squaredRadius, const CPerson* except, bool skipWorking) {
    for (CPerson* const person : persons) {
        const float dx = person->x - x;
        const float dy = person->y - y;
        if (person->*kind != 0 && person != except && !(skipWorking && person->IsWorking()) &&
            dx * dx + dy * dy < squaredRadius) {
            return person;
        }
    }
    return nullptr;
}

}  // namespace

CPerson* PersonLevel::FindWolfNear(float x, float y, float squaredRadius, CPerson* except, bool skipWorking) {
    FakeLevelContext::FindWolfNear(x, y, squaredRadius, except, skipWorking);
    return FindKindNear(persons, &CPerson::isWolf, x, y, squaredRadius, except, skipWorking);
}

CPerson* PersonLevel::FindRobberNear(float x, float y, float squaredRadius, CPerson* except, bool skipWorking) {
    FakeLevelContext::FindRobberNear(x, y, squaredRadius, except, skipWorking);
    return FindKindNear(persons, &CPerson::isRobber, x, y, squaredRadius, except, skipWorking);
}

CPerson* PersonLevel::FindActiveRobber() {
    FakeLevelContext::FindActiveRobber();
    const auto found = std::find_if(persons.begin(), persons.end(), [](CPerson* p) { return p->IsActiveRobber(); });
    return found != persons.end() ? *found : nullptr;
}

// Nothing is random here: person, onlyWorking and minimumLength do not affect the choice. With
// targets {A, B} and except A the answer is B; with {A} alone it is null.
CInteractionObj* PersonLevel::PickRandomReachableTarget(CPerson* person, CInteractionObj* except, bool onlyWorking,
                                                        float minimumLength) {
    FakeLevelContext::PickRandomReachableTarget(person, except, onlyWorking, minimumLength);
    const auto found = std::find_if(robberTargets.begin(), robberTargets.end(),
                                    [except](CInteractionObj* target) { return target != except; });
    return found != robberTargets.end() ? *found : nullptr;
}

PersonTest::PersonTest() {
    Start();
    for (int32_t id = 1; id <= 3; ++id) {
        // Each way point has its own heap allocation, so the level's raw pointers stay valid when
        // the points vector grows.
        points.push_back(std::make_unique<CWayPoint>(static_cast<float>(id * 100), 50.0f, id, nullptr));
        level.wayPoints.push_back(points.back().get());
    }
}

// Defined here because the header only forward-declares CBuilding and CDrawableObject, and
// deleting them through unique_ptr needs the complete types.
PersonTest::~PersonTest() = default;

void PersonTest::Frames(const std::string& kind, const std::string& base, int32_t count) {
    for (int32_t index = 0; index < count; ++index) {
        // The index is padded to four digits: kind "wolf", base "stay/stay_" and index 3 give
        // images/persons/wolf/stay/stay_0003.png.
        Image(Lark::Format("images/persons/%s/%s%.4i.png", kind, base, index), 8, 12);
    }
}

void PersonTest::WalkFrames(const std::string& kind, const std::string& walk, int32_t count) {
    for (const char* direction : {"up", "right_up", "right_down", "right", "down"}) {
        const std::string name = std::string("walk_") + direction;
        Frames(kind, walk + "/" + name + "/" + name + "_", count);
    }
}

// The person is not added to level.persons; a test that wants the level's searches to find it must
// do so itself.
std::unique_ptr<CPerson> PersonTest::Make(const std::string& kind, const std::vector<int32_t>* ids) {
    return std::make_unique<CPerson>(&level, nullptr, kind, ids);
}

void PersonTest::ScriptRandoms(const std::vector<float>& values) {
    for (const float value : values) {
        app.RecordRandom(value);
    }
    app.SetReplaying(true);
}

CWayPoint& PersonTest::Point(float x, float y, int32_t id) {
    points.push_back(std::make_unique<CWayPoint>(x, y, id, nullptr));
    level.wayPoints.push_back(points.back().get());
    return *points.back();
}

void PersonTest::Link(CWayPoint& a, CWayPoint& b) {
    a.AddLink(&b);
    b.AddLink(&a);
}

CBuilding& PersonTest::Camp(float x, float y) {
    sceneObjects.push_back(std::make_unique<Lark::CDrawableObject>("images/test/place", nullptr));
    sceneObjects.back()->SetPosition(x, y);
    // The building gets a raw pointer to the scene object. Members are destroyed in reverse order
    // of declaration, so buildings go before sceneObjects.
    buildings.push_back(std::make_unique<CBuilding>(sceneObjects.back().get(), "camp", "stay", &level));
    return *buildings.back();
}

void PersonTest::Run(CPerson& person, int32_t updates) {
    for (int32_t update = 0; update < updates; ++update) {
        person.Update(nullptr);
    }
}

// The way points are already in the level here, since their member initialisers call Point before
// this body runs.
PersonOnGraph::PersonOnGraph() {
    Link(a, b);
    Link(b, e);
    Link(b, c);
    Link(c, d);
    for (const char* kind : {"worker", "main_person", "sheriff", "wolf"}) {
        Lark::gPersonSettings[kind].walkSpeed = 1;
        Lark::gPersonSettings[kind].frameRate = 10;
        // Five directions of 4 frames plus 4 stay frames make 24 pictures for each kind.
        WalkFrames(kind, "walk", 4);
        Frames(kind, "stay/stay_", 4);
    }
}
