/*
 * Sends persons over a small graph of way points and steps them with Update until they arrive. A
 * walk call builds the path and sets the state, the rate and the progress; the updates then move
 * the person, pick the walk set by direction and handle the arrival, which never happens inside
 * the walk call itself. The tests read the path's control points right after the call and the
 * position, state and frame after the steps. The way points a, b, c and d, the job and the level
 * come from the fixture and are shared by all persons of one test.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/rules/GameRules.h"
#include "game/persons/JobDouble.h"
#include "game/persons/PersonFixture.h"
#include "game/world/CWalkPath.h"

// Persons walking on a small graph, one fixed update at a time: the path they take, their pace,
// the walk frames of each direction and the arrival.
namespace {

using PersonWalk = PersonOnGraph;

using Lark::gPersonSettings;

struct ControlPoint {
    float x;
    float y;
    uint8_t flag;
    // The comparison is exact, with no tolerance for floats. That works because the expected
    // points are the very coordinates handed in.
    bool operator==(const ControlPoint&) const = default;
};

std::vector<ControlPoint> ControlPoints(const CPerson& person) {
    std::vector<ControlPoint> list;
    // A person that was never sent anywhere has no path and gives an empty list.
    if (person.walkPath != nullptr) {
        for (const CWalkPathPoint& point : person.walkPath->GetControlPoints()) {
            list.push_back({point.x, point.y, point.flag});
        }
    }
    return list;
}

TEST_F(PersonWalk, ARouteToAJobLeavesOutItsFirstAndLastWayPoints) {
    struct Case {
        const char* what;
        std::vector<CWayPoint*> route;
        bool blockB;
        CFloatPoint end;
        std::vector<ControlPoint> path;
    };
    // The path starts where the worker stands, not at the first way point, and ends at the given
    // end, not at the last one. Only inner points are kept, so {a, b, c} leaves b at 300, 300, and
    // a route of one or none is a straight line. Blocking b keeps it in the path but turns its
    // flag to 0.
    const std::vector<Case> cases = {
            {"two way points", {&a, &b}, false, {320, 290}, {{90, 310, 1}, {320, 290, 1}}},
            {"three", {&a, &b, &c}, false, {310, 510}, {{90, 310, 1}, {300, 300, 1}, {310, 510, 1}}},
            {"a blocked inner one", {&a, &b, &c}, true, {310, 510}, {{90, 310, 1}, {300, 300, 0}, {310, 510, 1}}},
            {"one", {&a}, false, {320, 290}, {{90, 310, 1}, {320, 290, 1}}},
            {"none", {}, false, {320, 290}, {{90, 310, 1}, {320, 290, 1}}},
    };
    for (const Case& c : cases) {
        b.blocked = c.blockB ? 1 : 0;
        const std::unique_ptr<CPerson> worker = Make("worker");
        worker->SetPosition(90, 310);
        worker->WalkRouteToJob(c.route, &job, c.end.x, c.end.y);
        EXPECT_EQ(ControlPoints(*worker), c.path) << c.what;
        EXPECT_EQ(worker->state, CPerson::WalkToJob) << c.what;
        EXPECT_EQ(worker->job, &job) << c.what;
        EXPECT_EQ(worker->animationName, "walk") << c.what;
        // The rate is the share of the path covered per update at walk speed 1, so the progress
        // reaches 1 after about as many updates as the path has pixels.
        EXPECT_FLOAT_EQ(worker->walkRate, 1 / worker->walkPath->GetLength()) << c.what;
    }
    // The way point belongs to the fixture, so the block is lifted before the next worker walks.
    b.blocked = 0;

    // Two way points: straight from where the worker stands to the end, then to work.
    const std::unique_ptr<CPerson> worker = Make("worker");
    worker->SetPosition(90, 310);
    worker->WalkRouteToJob({&a, &b}, &job, 320, 290);
    const int32_t updates = RunUntil(*worker, [&] {
        // Every place on the way lies on the line from the start to the end.
        const float across = (worker->x - 90) * -20 - (worker->y - 310) * 230;
        EXPECT_LT(std::fabs(across) / std::hypot(230.0f, -20.0f), 0.75f) << worker->x << " " << worker->y;
        return worker->state != CPerson::WalkToJob;
    });
    // The way is about 230.9 pixels long and takes one update per pixel.
    EXPECT_NEAR(updates, std::hypot(230.0f, 20.0f), 2);
    EXPECT_EQ(worker->x, 320);
    EXPECT_EQ(worker->y, 290);
    // No worker of the loop above was updated, so the shared job has counted this arrival alone.
    EXPECT_EQ(job.arrivals, 1);
    EXPECT_EQ(worker->state, CPerson::Work);
    EXPECT_EQ(worker->direction, 8);
}

TEST_F(PersonWalk, APersonOnTheEndPointArrivesAtTheNextStep) {
    const std::unique_ptr<CPerson> worker = Make("worker");
    worker->SetPosition(320, 290);
    worker->WalkRouteToJob({&a, &b}, &job, 320, 290);
    // The path has no length, so one divided by the length cannot be used. The rate and the
    // progress are set to 1 instead, and the walk counts as finished at the next update.
    EXPECT_EQ(worker->walkRate, 1);
    EXPECT_EQ(worker->walkProgress, 1);
    EXPECT_EQ(worker->state, CPerson::WalkToJob);
    // The log is emptied after the walk call, so the count below covers the arrival step only.
    level.log.clear();
    worker->Update(nullptr);
    EXPECT_EQ(job.arrivals, 1);
    EXPECT_EQ(worker->state, CPerson::Work);
    EXPECT_EQ(worker->x, 320);
    ASSERT_EQ(level.log.count("UpdateBuildingPanel"), 1);
    EXPECT_TRUE(level.log.last("UpdateBuildingPanel")->flag(0));
}

TEST_F(PersonWalk, AWalkToAWayPointStartsWhereThePersonStandsUnlessItStandsOnTheFirstWayPoint) {
    struct Case {
        const char* what;
        CFloatPoint from;
        CFloatPoint end;
        std::vector<ControlPoint> path;
        CFloatPoint arrival;
    };
    // From 140, 300 the worker first goes back to the nearest way point at 100, 300 and then
    // follows the graph. Half a pixel from it, the worker's own place is left out and the path
    // starts on the way point. An end of 0, 0 means to stop at the way point; another end is added
    // as a last point with flag 0.
    const std::vector<Case> cases = {
            {"40 pixels away",
             {140, 300},
             {0, 0},
             {{140, 300, 1}, {100, 300, 1}, {300, 300, 1}, {300, 500, 1}, {500, 500, 1}},
             {500, 500}},
            {"half a pixel away",
             {100.5f, 300},
             {0, 0},
             {{100, 300, 1}, {300, 300, 1}, {300, 500, 1}, {500, 500, 1}},
             {500, 500}},
            {"on to an end point",
             {100, 300},
             {520, 530},
             {{100, 300, 1}, {300, 300, 1}, {300, 500, 1}, {500, 500, 1}, {520, 530, 0}},
             {520, 530}},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<CPerson> worker = Make("worker");
        worker->SetPosition(c.from.x, c.from.y);
        worker->WalkToWayPoint(&d, c.end.x, c.end.y);
        EXPECT_EQ(ControlPoints(*worker), c.path) << c.what;
        EXPECT_EQ(worker->state, CPerson::WalkToPoint) << c.what;
        EXPECT_EQ(worker->job, nullptr) << c.what;
        // The stop condition is leaving WalkToPoint, not reaching a place, so the arrival has been
        // handled in full when the checks run.
        RunUntil(*worker, [&] { return worker->state != CPerson::WalkToPoint; });
        EXPECT_EQ(worker->state, CPerson::Idle) << c.what;
        EXPECT_EQ(worker->x, c.arrival.x) << c.what;
        EXPECT_EQ(worker->y, c.arrival.y) << c.what;
        EXPECT_EQ(worker->currentSet, &worker->stay) << c.what;
        EXPECT_EQ(worker->animationName, "stay") << c.what;
    }
    // Without a way point near it, or without a route, the person stays where it is.
    CWayPoint& island = Point(900, 900);
    for (const CFloatPoint from : {CFloatPoint{100, 600}, CFloatPoint{100, 300}}) {
        const std::unique_ptr<CPerson> worker = Make("worker");
        worker->SetPosition(from.x, from.y);
        worker->WalkToWayPoint(from.y == 600 ? &d : &island, 0, 0);
        EXPECT_EQ(worker->state, CPerson::Idle);
        EXPECT_EQ(worker->animationName, "stay");
        EXPECT_EQ(worker->walkPath, nullptr);
    }
}

TEST_F(PersonWalk, AWalkToTheWayPointThePersonStandsOnArrivesAtTheNextStep) {
    // Speed 0 is tried as well: the rate is 1 for an empty path whatever the speed, so even a
    // person that cannot move still arrives. The speed is set before Make, which copies it into
    // the person.
    for (const float speed : {1.0f, 0.0f}) {
        gPersonSettings["worker"].walkSpeed = speed;
        const std::unique_ptr<CPerson> worker = Make("worker");
        worker->SetPosition(300, 300);
        worker->WalkToWayPoint(&b, 0, 0);
        EXPECT_EQ(worker->walkPath->GetLength(), 0) << speed;
        EXPECT_EQ(worker->walkRate, 1) << speed;
        EXPECT_EQ(worker->walkProgress, 1) << speed;
        worker->Update(nullptr);
        EXPECT_EQ(worker->state, CPerson::Idle) << speed;
        EXPECT_EQ(worker->x, 300) << speed;
        EXPECT_EQ(worker->y, 300) << speed;
    }
}

TEST_F(PersonWalk, EachDirectionShowsItsWalkSetMirroredForTheLeftHandOnes) {
    struct Case {
        const char* what;
        CFloatPoint step;
        int32_t direction;
        CFrameSequence CPerson::*set;
        float mirror;
    };
    // The y axis points down, so a step of -100 goes up. There are sets for up, down and the
    // right-hand directions only; left, left_up and down-left reuse them with mirror -1.
    const std::vector<Case> cases = {
            {"up", {0, -100}, 0, &CPerson::walkUp, 1},
            {"down", {0, 100}, 1, &CPerson::walkDown, 1},
            {"left", {-100, 0}, 2, &CPerson::walkRight, -1},
            {"right", {100, 0}, 3, &CPerson::walkRight, 1},
            {"right_up", {70, -70}, 4, &CPerson::walkRightUp, 1},
            {"right_down", {70, 70}, 5, &CPerson::walkRightDown, 1},
            {"left_up", {-70, -70}, 6, &CPerson::walkRightUp, -1},
            {"down-left", {-70, 70}, 7, &CPerson::walkRightDown, -1},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<CPerson> worker = Make("worker");
        worker->SetPosition(400, 400);
        worker->WalkRouteToJob({}, &job, 400 + c.step.x, 400 + c.step.y);
        // Three updates cover about 3 of the roughly 100 pixels, so the person is still under way
        // when the set is checked.
        Run(*worker, 3);
        EXPECT_EQ(worker->direction, c.direction) << c.what;
        // The address must be that of this worker's own member, reached through the member pointer
        // of the case.
        EXPECT_EQ(worker->currentSet, &(*worker.*c.set)) << c.what;
        EXPECT_EQ(worker->mirror, c.mirror) << c.what;
        // The set changed in mid-stride: the frame runs on.
        EXPECT_FLOAT_EQ(worker->framePosition, 0.3f) << c.what;
    }
}

TEST_F(PersonWalk, TheRunSpeedFactorSpeedsTheCrewUpAndLeavesAWolfAlone) {
    struct Case {
        const char* kind;
        float factor;
        float pace;
    };
    const std::vector<Case> cases = {
            {"worker", 2, 2}, {"main_person", 2, 2}, {"sheriff", 2, 2}, {"wolf", 2, 1}, {"worker", 1, 1},
    };
    for (const Case& c : cases) {
        // The factor is set before the person is made and sent off, so it holds for the whole
        // walk.
        level.runSpeedFactor = c.factor;
        const std::unique_ptr<CPerson> person = Make(c.kind);
        person->SetPosition(100, 700);
        // A wolf can start on a random frame, so the position is put to 0 to compare the kinds
        // alike.
        person->framePosition = 0;
        person->WalkRouteToJob({}, &job, 500, 700);
        float frames = 0;
        for (int32_t update = 0; update < 3; ++update) {
            // Each update adds 0.1 frame times the pace, so a pace of 2 gives 0.6 after three
            // updates. The frames thus speed up together with the feet.
            frames += 10 * 0.01f * c.pace;
            person->Update(nullptr);
        }
        EXPECT_FLOAT_EQ(person->framePosition, frames) << c.kind << " " << c.factor;
        // With the three updates above this makes fifty. At pace 2 that is 100 of the 400 pixels,
        // so no person has arrived yet.
        Run(*person, 47);
        // Fifty updates at walk speed 1.
        EXPECT_NEAR(person->x - 100, 50 * c.pace, 1) << c.kind << " " << c.factor;
        EXPECT_EQ(person->y, 700) << c.kind;
    }
}

}  // namespace
