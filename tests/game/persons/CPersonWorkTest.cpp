/*
 * Checks how a person goes from arriving at a job through waiting, working and pausing to standing
 * idle, or to fleeing when frightened. A test puts a person on its spot, gives it a job through an
 * empty route or by setting its fields, and calls Update, so that a decision falls on a known
 * update. State, frame set, animation name and counters are then compared. Frame folders are
 * registered before the person is made, because the directions it can show depend on them. The
 * level's call log and the recorded random numbers show the effects outside the person.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/rules/GameRules.h"
#include "game/persons/PersonFixture.h"
#include "game/world/CBuilding.h"

// Persons at their jobs, driven one fixed update at a time with a job whose answers the test sets:
// the decision on arrival, the action set facing the job, waiting, working, pauses, reactions and
// the fright that drives a worker home.
namespace {

using Lark::gPersonSettings;

// Registers the frames and rules that the tests share. Left-hand folders are absent because a
// left-hand direction shows the right-hand frames with a mirror of -1.
class PersonAtWork : public PersonOnGraph {
protected:
    PersonAtWork() {
        // Building has right_up and right_down folders, which makes its action set turn eight
        // ways.
        for (const char* direction : {"up", "down", "right", "right_up", "right_down"}) {
            Frames("worker", std::string("interaction/build_building/") + direction + "/interaction_", 4);
            Frames("worker", std::string("fright/fright_") + direction + "/fright_", 2);
        }
        // Fishing lacks the diagonal folders, so the same job position gives one of four
        // directions. The direction test depends on this difference between the two actions.
        for (const char* direction : {"up", "down", "right"}) {
            Frames("worker", std::string("interaction/fishing/") + direction + "/interaction_", 4);
        }
        Frames("worker", "interaction/attention/interaction_", 3);
        WalkFrames("worker", "run_fright", 4);
        // These two values come back in later expectations: a frightened worker runs at speed 2,
        // and a worker whose job was removed gets an idle timer of 2.
        gPersonSettings["worker"].runSpeed = 2;
        gPersonSettings["worker"].stayTime = 2;
    }

    // A worker standing at (x, y) that arrives at the job at its next update.
    std::unique_ptr<CPerson> ArrivingWorker(float x, float y) {
        std::unique_ptr<CPerson> worker = Make("worker");
        worker->SetPosition(x, y);
        // The route is empty and its end is where the worker already stands, so there is nothing
        // to walk and the next update makes the arrival decision. A test can still change the
        // job's answers between this call and that update.
        worker->WalkRouteToJob({}, &job, x, y);
        return worker;
    }
};

// Two workers walk to one job from different distances, so the first has to wait in place while
// the second is still on its way. Neither may do any work before both are there.
TEST_F(PersonAtWork, AJobForTwoKeepsTheFirstWaitingUntilTheSecondArrives) {
    job.workersNeeded = 2;
    std::vector<std::unique_ptr<CPerson>> workers;
    // The job lies at y 600, so the first worker has 40 to walk and the second 100. With equal
    // speeds this guarantees the order of arrival that the test relies on.
    for (const float from : {560.0f, 500.0f}) {
        workers.push_back(Make("worker"));
        workers.back()->SetPosition(600, from);
        workers.back()->WalkRouteToJob({}, &job, 600, 600);
        level.persons.push_back(workers.back().get());
    }
    CPerson& first = *workers[0];
    CPerson& second = *workers[1];
    // The first worker is updated before the second. When the second arrives within a step, the
    // first has already had its turn and notices the arrival one step later.
    const auto step = [&] {
        first.Update(nullptr);
        second.Update(nullptr);
    };
    while (first.state == CPerson::WalkToJob) {
        step();
    }
    EXPECT_EQ(first.state, CPerson::WaitAtJob);
    EXPECT_EQ(second.state, CPerson::WalkToJob);
    step();
    EXPECT_EQ(first.currentSet, &first.stay) << "waiting in the stay pose";
    EXPECT_EQ(job.workCalls, 0);
    while (second.state == CPerson::WalkToJob) {
        step();
        // This holds even in the step in which the second worker arrives, because the first was
        // updated before it.
        ASSERT_EQ(first.state, CPerson::WaitAtJob);
    }
    EXPECT_EQ(second.state, CPerson::Work);
    // The first worker now sees that both are present and leaves its wait for the work animation.
    step();
    EXPECT_EQ(first.state, CPerson::Work);
    EXPECT_EQ(first.animationName, "build_building");
    // With both at work a step adds two calls, one from each worker's update, so no one of them
    // works for both.
    const int32_t calls = job.workCalls;
    step();
    EXPECT_EQ(job.workCalls, calls + 2);

    // At a job for one the first to start is its primary worker, a second one is not.
    JobDouble single(600, 600);
    std::vector<std::unique_ptr<CPerson>> helpers;
    for (int32_t index = 0; index < 2; ++index) {
        helpers.push_back(Make("worker"));
        helpers.back()->SetPosition(600, 600);
        helpers.back()->WalkRouteToJob({}, &single, 600, 600);
        level.persons.push_back(helpers.back().get());
        // Each helper is in the level's list and takes its arrival update before the next one is
        // made. The second therefore arrives at a job that already has a worker, and gets 0 as its
        // primary flag.
        helpers.back()->Update(nullptr);
        EXPECT_EQ(helpers.back()->state, CPerson::Work);
    }
    EXPECT_EQ(helpers[0]->primaryWorker, 1);
    EXPECT_EQ(helpers[1]->primaryWorker, 0);
}

TEST_F(PersonAtWork, TheActionSetFacesTheJobEightWaysOnlyWhereItHasRightUpFrames) {
    // A case gives the point to face and the direction number expected with and without diagonal
    // frames. For (460, 480) the offset from the worker is 60 across and 80 down: with diagonals
    // that is down right, 5, and without them the longer vertical part wins, 1.
    struct Case {
        const char* what;
        CFloatPoint face;
        int32_t faceHeight;
        int32_t eightWays;
        int32_t fourWays;
    };
    // The worker stands at (400, 400).
    const std::vector<Case> cases = {
            {"right, slightly down", {500, 440}, 0, 3, 3},
            {"down right", {460, 480}, 0, 5, 1},
            {"up left", {340, 320}, 0, 6, 0},
            {"down left", {340, 480}, 0, 7, 1},
            {"up right", {460, 320}, 0, 4, 0},
            {"left", {300, 400}, 0, 2, 2},
            {"up", {400, 300}, 0, 0, 0},
            {"the middle of the face height", {500, 380}, 40, 3, 3},
            {"above the face point, below its middle", {400, 380}, 80, 1, 1},
    };
    // Half of the face height is added to the face point before the direction is taken. With y 380
    // and height 40 the middle is 400, level with the worker, so it looks right. With height 80
    // the middle is 420, below the worker, so it looks down although the point itself is above.
    for (const Case& c : cases) {
        for (const char* action : {"build_building", "fishing"}) {
            const std::unique_ptr<CPerson> worker = Make("worker");
            worker->SetPosition(400, 400);
            worker->job = &job;
            // A position other than zero makes it visible that starting an interaction rewinds the
            // animation.
            worker->framePosition = 2;
            job.actionName = action;
            job.faceX = c.face.x;
            job.faceY = c.face.y;
            job.faceHeight = c.faceHeight;
            const int32_t expected = std::string(action) == "fishing" ? c.fourWays : c.eightWays;
            // An empty action name makes the worker take the action from its job, which is why the
            // set is looked up under the job's action name below.
            EXPECT_EQ(worker->StartInteraction("", false), expected) << c.what << " " << action;
            CPersonInteractionSet& set = worker->interactionSets.at(action);
            // The index is the direction number: 0 up, 1 down, 2 left, 3 right, 4 up right, 5 down
            // right, 6 up left, 7 down left. Entries 2, 6 and 7 repeat right-hand sets and differ
            // from 3, 4 and 5 by the mirror alone.
            CFrameSequence* const sets[] = {&set.up,      &set.down,      &set.right,   &set.right,
                                            &set.rightUp, &set.rightDown, &set.rightUp, &set.rightDown};
            EXPECT_EQ(worker->currentSet, sets[expected]) << c.what << " " << action;
            EXPECT_EQ(worker->mirror, expected == 2 || expected >= 6 ? -1 : 1) << c.what << " " << action;
            EXPECT_EQ(worker->framePosition, 0) << c.what;
        }
    }
    // No job, or no set of the name: nothing is shown, direction none.
    const std::unique_ptr<CPerson> worker = Make("worker");
    // The worker does have fishing frames, so the result 8 comes from the absent job and not from
    // an absent set.
    EXPECT_EQ(worker->StartInteraction("fishing", false), 8);
    worker->job = &job;
    EXPECT_EQ(worker->StartInteraction("juggling", false), 8);
    EXPECT_EQ(worker->currentSet, &worker->stay);
}

// The face point is level with the worker, on its right when it stands at 300 and on its left at
// 500. Without a forced direction the results would be 3 and 2, so a forced one has to override
// the position in at least one of the two runs.
TEST_F(PersonAtWork, AForcedDirectionTurnsTheWorkerWhateverSideItCameFrom) {
    struct Case {
        const char* forced;
        int32_t direction;
        // A pointer to member names the set without a person, so one table row can be compared
        // with the sets of a newly made worker.
        CFrameSequence CPersonInteractionSet::*set;
        float mirror;
    };
    const std::vector<Case> cases = {
            {"left", 2, &CPersonInteractionSet::right, -1},
            {"right", 3, &CPersonInteractionSet::right, 1},
            {"up", 0, &CPersonInteractionSet::up, 1},
            {"down", 1, &CPersonInteractionSet::down, 1},
    };
    job.faceX = 400;
    job.faceY = 400;
    for (const Case& c : cases) {
        for (const float side : {300.0f, 500.0f}) {
            const std::unique_ptr<CPerson> worker = Make("worker");
            worker->SetPosition(side, 400);
            worker->job = &job;
            job.forcedDirection = c.forced;
            EXPECT_EQ(worker->StartInteraction("", false), c.direction) << c.forced << " " << side;
            EXPECT_EQ(worker->currentSet, &(worker->interactionSets.at("build_building").*c.set)) << c.forced;
            EXPECT_EQ(worker->mirror, c.mirror) << c.forced << " " << side;
        }
    }
    // An unknown direction keeps what was shown; a job may set its direction aside.
    const std::unique_ptr<CPerson> worker = Make("worker");
    worker->SetPosition(300, 400);
    worker->job = &job;
    job.forcedDirection = "north";
    // A name that is not a direction does not fall back to the position: the result is 8 and the
    // stay pose remains.
    EXPECT_EQ(worker->StartInteraction("", false), 8);
    EXPECT_EQ(worker->currentSet, &worker->stay);
    job.forcedDirection = "left";
    // With the forced direction set aside the position decides again. The worker at 300 faces a
    // point at 400, which gives right, 3, although the job still says left.
    job.forcedDirectionApplies = false;
    EXPECT_EQ(worker->StartInteraction("", false), 3);
}

// Marking needs both conditions, the type and the upward direction. The second case changes the
// direction alone and the third the type alone, so each is shown to be necessary.
TEST_F(PersonAtWork, OnlyAHoleWorkedFacingUpIsMarked) {
    struct Case {
        const char* type;
        float faceY;
        bool marked;
    };
    for (const Case& c : std::vector<Case>{{"hole", 300, true}, {"hole", 500, false}, {"farm", 300, false}}) {
        JobDouble hole(400, 400, c.type);
        hole.faceX = 400;
        // The worker stands at y 400, so a face point at 300 turns it up and one at 500 turns it
        // down.
        hole.faceY = c.faceY;
        const std::unique_ptr<CPerson> worker = Make("worker");
        worker->SetPosition(400, 400);
        worker->WalkRouteToJob({}, &hole, 400, 400);
        worker->Update(nullptr);
        // The worker starts work in all three cases, so an unmarked hole does not come from a
        // worker that failed to arrive.
        EXPECT_EQ(worker->state, CPerson::Work) << c.type << " " << c.faceY;
        EXPECT_EQ(hole.holeWorked, c.marked) << c.type << " " << c.faceY;
    }
}

// Whether the job can be interacted with counts on arrival when a hero works it, and is ignored
// for a worker's job. A missing second worker causes a wait unless the job is a long-time one. A
// job that keeps its worker waiting does not use the waiting state: the person is in Work, but
// paused.
TEST_F(PersonAtWork, ArrivalWorksWaitsOrPausesAsTheJobAnswers) {
    struct Case {
        const char* what;
        // The lambdas in the table capture nothing, so they convert to plain function pointers.
        // Each gets a new job, so the changes of one case cannot reach the next.
        void (*set)(JobDouble&);
        CPerson::State state;
        bool paused;
    };
    const std::vector<Case> cases = {
            {"a plain job", [](JobDouble&) {}, CPerson::Work, false},
            {"a hero's job not ready", [](JobDouble& j) { j.heroWorks = true, j.canInteract = false; },
             CPerson::WaitAtJob, false},
            {"a hero's job ready", [](JobDouble& j) { j.heroWorks = true; }, CPerson::Work, false},
            {"a worker's job not ready", [](JobDouble& j) { j.canInteract = false; }, CPerson::Work, false},
            {"a job for two", [](JobDouble& j) { j.workersNeeded = 2; }, CPerson::WaitAtJob, false},
            {"a long-time job for two", [](JobDouble& j) { j.workersNeeded = 2, j.longTime = true; }, CPerson::Work,
             false},
            {"a job that keeps its worker waiting", [](JobDouble& j) { j.mustWait = true; }, CPerson::Work, true},
    };
    for (const Case& c : cases) {
        JobDouble target(400, 400);
        c.set(target);
        const std::unique_ptr<CPerson> worker = Make("worker");
        worker->SetPosition(400, 400);
        worker->WalkRouteToJob({}, &target, 400, 400);
        // Emptying the log here ties the tutorial arrow call below to the arrival update and not
        // to the preparation.
        level.log.clear();
        worker->Update(nullptr);
        EXPECT_EQ(worker->state, c.state) << c.what;
        EXPECT_EQ(worker->IsWorkPaused(), c.paused) << c.what;
        if (c.state == CPerson::Work) {
            EXPECT_EQ(level.log.count("HideTutorialArrow"), 1) << c.what;
            EXPECT_EQ(worker->animationName, c.paused ? "stay" : "build_building") << c.what;
            // A paused worker has started its job and hidden the arrow like the others, yet it
            // shows the stay pose.
            EXPECT_EQ(worker->currentSet == &worker->stay, c.paused) << c.what;
        }
    }
    // A hero's job that becomes ready puts the waiting person to work.
    JobDouble target(400, 400);
    target.heroWorks = true;
    target.canInteract = false;
    const std::unique_ptr<CPerson> hero = Make("worker");
    hero->SetPosition(400, 400);
    hero->WalkRouteToJob({}, &target, 400, 400);
    level.persons.push_back(hero.get());
    // Ten updates show that the wait is stable and does not end by itself. After the job turns
    // ready a single update is enough.
    Run(*hero, 10);
    EXPECT_EQ(hero->state, CPerson::WaitAtJob);
    target.canInteract = true;
    hero->Update(nullptr);
    EXPECT_EQ(hero->state, CPerson::Work);
    EXPECT_EQ(hero->animationName, "build_building");
}

// The work speed factor of the level changes how fast the frames run, but not how long the job
// takes. Both factors need the same 30 work calls.
TEST_F(PersonAtWork, WorkRunsTheFramesAtTheWorkSpeedAndEndsWhenTheJobSaysSo) {
    for (const float factor : {1.0f, 2.0f}) {
        level.workSpeedFactor = factor;
        // The job belongs to the fixture and outlives the loop pass, so its call count must start
        // from zero again or the second worker would finish too early.
        job.workCalls = 0;
        job.workUpdates = 30;
        // A steady job keeps the animation speed at exactly 1, which makes the frame position
        // predictable.
        job.randomWorkSpeed = false;
        const std::unique_ptr<CPerson> worker = ArrivingWorker(600, 600);
        worker->Update(nullptr);
        ASSERT_EQ(worker->state, CPerson::Work);
        EXPECT_EQ(worker->animationSpeed, 1.0f);
        float frames = 0;
        for (int32_t update = 0; update < 3; ++update) {
            // An update of 0.01 seconds at 10 frames a second advances a tenth of a frame, times
            // the factor. After three updates the position is 0.3 at factor 1 and 0.6 at factor 2.
            // The sum is built in steps to follow the same float additions.
            frames += 10 * 0.01f * factor * 1.0f;
            worker->Update(nullptr);
        }
        EXPECT_FLOAT_EQ(worker->framePosition, frames) << factor;
        EXPECT_EQ(job.workCalls, 3) << factor;
        level.log.clear();
        // The arrival update makes no work call, so the three updates above used 3 of the 30 and
        // 27 remain.
        const int32_t updates = RunUntil(*worker, [&] { return worker->state != CPerson::Work; });
        EXPECT_EQ(updates, 27) << factor;
        EXPECT_EQ(worker->state, CPerson::Idle);
        EXPECT_EQ(worker->job, nullptr);
        EXPECT_EQ(worker->currentSet, &worker->stay);
        ASSERT_EQ(level.log.count("UpdateBuildingPanel"), 1);
        EXPECT_TRUE(level.log.last("UpdateBuildingPanel")->flag(0));
    }
    // A worker frightened while at work only gives the job up.
    job.workCalls = 0;
    job.workUpdates = 1;
    const std::unique_ptr<CPerson> worker = ArrivingWorker(600, 600);
    worker->Update(nullptr);
    // The flag is set by hand without a fright. The job ends at the next update and is dropped,
    // but the state stays Work, because the change to idle and the stay pose is left out for a
    // running person.
    worker->running = 1;
    worker->Update(nullptr);
    EXPECT_EQ(worker->job, nullptr);
    EXPECT_EQ(worker->state, CPerson::Work);
}

TEST_F(PersonAtWork, APersonWhoseJobIsGoneStandsIdle) {
    // Arriving without a job, it waits, and the wait sends it idle.
    const std::unique_ptr<CPerson> walker = ArrivingWorker(600, 600);
    // The job is cleared after the route was given, as if it vanished on the way. Going idle then
    // takes two updates, one to arrive and one for the wait to notice that there is nothing to
    // wait for.
    walker->job = nullptr;
    walker->Update(nullptr);
    EXPECT_EQ(walker->state, CPerson::WaitAtJob);
    walker->Update(nullptr);
    EXPECT_EQ(walker->state, CPerson::Idle);
    // At work without a job, it stops.
    const std::unique_ptr<CPerson> worker = ArrivingWorker(600, 600);
    worker->Update(nullptr);
    ASSERT_EQ(worker->state, CPerson::Work);
    worker->job = nullptr;
    worker->Update(nullptr);
    EXPECT_EQ(worker->state, CPerson::Idle);
    EXPECT_EQ(worker->currentSet, &worker->stay);
}

// The second pose has five frames, so the frame count tells which stay set the sheriff holds
// afterwards.
TEST_F(PersonAtWork, ASheriffTakesItsSecondStayPoseAfterAJob) {
    Frames("sheriff", "stay_2/stay_2_", 5);
    job.workUpdates = 1;
    const std::unique_ptr<CPerson> sheriff = Make("sheriff");
    sheriff->SetPosition(600, 600);
    sheriff->WalkRouteToJob({}, &job, 600, 600);
    EXPECT_EQ(sheriff->atPost, 0);
    // The first update arrives and the second makes the single work call that ends the job.
    Run(*sheriff, 2);
    EXPECT_EQ(sheriff->state, CPerson::Idle);
    EXPECT_EQ(sheriff->stay.GetCount(), 5);
    EXPECT_EQ(sheriff->idleAnimationFactor, 1.0f);
}

// Resuming must test for a pause first. A resume that ran regardless would restart the work
// animation and drop a queued set, as the second half shows for a worker that really was paused.
TEST_F(PersonAtWork, ResumingAWorkerThatIsNotPausedChangesNothing) {
    const std::unique_ptr<CPerson> worker = ArrivingWorker(600, 600);
    // The face point is set after the route but before the update that chooses the action set. It
    // lies 100 to the right, so the worker takes the right-hand frames.
    job.faceX = 700;
    job.faceY = 600;
    worker->Update(nullptr);
    CFrameSequence* const working = worker->currentSet;
    ASSERT_EQ(working, &worker->interactionSets.at("build_building").right);
    // These two values act as markers: a real resume sets the position to 0 and the queued set to
    // null.
    worker->framePosition = 2.5f;
    worker->queuedSet = &worker->attention;
    worker->ResumeWork();
    EXPECT_EQ(worker->currentSet, working);
    EXPECT_EQ(worker->framePosition, 2.5f);
    EXPECT_EQ(worker->queuedSet, &worker->attention);

    worker->PauseWork();
    EXPECT_TRUE(worker->IsWorkPaused());
    EXPECT_EQ(worker->currentSet, &worker->stay);
    EXPECT_EQ(worker->animationName, "stay");
    EXPECT_EQ(worker->framePosition, 0);
    // The position reached in the stay pose must not carry over into the work frames, which start
    // again from 0.
    worker->framePosition = 1.5f;
    worker->ResumeWork();
    EXPECT_FALSE(worker->IsWorkPaused());
    EXPECT_EQ(worker->currentSet, working);
    EXPECT_EQ(worker->queuedSet, nullptr);
    EXPECT_EQ(worker->framePosition, 0);
    EXPECT_EQ(worker->animationName, "build_building");
}

// Attention changes what is shown and leaves the state alone. When its three frames have run, the
// stay pose follows and not the work frames, although the person is still in Work.
TEST_F(PersonAtWork, AttentionPlaysOnceThenTheStayPoseFollows) {
    const std::unique_ptr<CPerson> worker = ArrivingWorker(600, 600);
    worker->Update(nullptr);
    worker->PlayAttention();
    EXPECT_EQ(worker->currentSet, &worker->attention);
    EXPECT_EQ(worker->animationName, "attention");
    RunUntil(*worker, [&] { return worker->currentSet != &worker->attention; });
    EXPECT_EQ(worker->currentSet, &worker->stay);
    EXPECT_EQ(worker->animationName, "stay");
    EXPECT_EQ(worker->state, CPerson::Work);
}

// The name tried first is the action, an underscore and the job type. For a farm that is being
// built this gives build_building_farm, which is not listed, so the bare action remains.
TEST_F(PersonAtWork, TheAnimationNameCarriesTheJobTypeWhereTheRulesListIt) {
    Lark::gInteractionAnimNames = {"build_building_sawmill", "fishing_farm"};
    struct Case {
        const char* type;
        const char* action;
        const char* name;
    };
    const std::vector<Case> cases = {
            {"sawmill", "build_building", "build_building_sawmill"},
            {"farm", "build_building", "build_building"},
            {"farm", "fishing", "fishing_farm"},
            {"sawmill", "fishing", "fishing"},
    };
    for (const Case& c : cases) {
        JobDouble target(400, 400, c.type);
        target.actionName = c.action;
        const std::unique_ptr<CPerson> worker = Make("worker");
        worker->job = &target;
        worker->SetActionAnimName();
        EXPECT_EQ(worker->animationName, c.name) << c.type << " " << c.action;
    }
}

// The fright ends with a search for a residence. If none is found the fright starts over and the
// search is repeated at its end, so the worker stays in this state until a residence turns up.
TEST_F(PersonAtWork, AFrightenedWorkerWithoutAResidenceReplaysItsFrightAndSearchesAgain) {
    struct Case {
        CFloatPoint from;
        CFrameSequence CPerson::*set;
        float mirror;
    };
    // The worker stands at (110, 300) and turns towards the point that frightened it. A point at x
    // 210 is to its right, one at x 10 to its left with the same frames mirrored.
    for (const Case& c : std::vector<Case>{{{210, 300}, &CPerson::frightRight, 1},
                                           {{10, 300}, &CPerson::frightRight, -1},
                                           {{110, 200}, &CPerson::frightUp, 1},
                                           {{110, 400}, &CPerson::frightDown, 1}}) {
        const std::unique_ptr<CPerson> worker = Make("worker");
        worker->SetPosition(110, 300);
        worker->Frighten(c.from.x, c.from.y);
        EXPECT_EQ(worker->currentSet, &(*worker.*c.set)) << c.from.x << ", " << c.from.y;
        EXPECT_EQ(worker->mirror, c.mirror) << c.from.x << ", " << c.from.y;
    }
    const std::unique_ptr<CPerson> worker = ArrivingWorker(110, 300);
    // This update brings the worker to Work, so the fright is shown to interrupt a job already
    // begun.
    worker->Update(nullptr);
    worker->Frighten(210, 300);
    EXPECT_EQ(worker->state, CPerson::Fright);
    EXPECT_EQ(worker->running, 1);
    EXPECT_EQ(worker->animationName, "fright");
    EXPECT_TRUE(worker->IsBusy(true));
    level.log.clear();
    // The log was emptied after the fright began, so the first search counted is the one at the
    // end of the first run of frames.
    const int32_t run = RunUntil(*worker, [&] { return level.log.count("FindNearestResidence") == 1; });
    EXPECT_EQ(worker->state, CPerson::Fright);
    EXPECT_EQ(worker->framePosition, 0);
    EXPECT_EQ(worker->currentSet, &worker->frightRight);
    // The same number of updates up to the second search proves that the fright was replayed whole
    // from its first frame.
    EXPECT_EQ(RunUntil(*worker, [&] { return level.log.count("FindNearestResidence") == 2; }), run);

    // With a residence to run to it runs there, and rests a while once inside.
    CBuilding& camp = Camp(520, 300);
    // The residence is offered in the middle of a fright. The worker takes it at its next search,
    // not at once.
    level.residence = &camp;
    level.residenceRoute = {&a, &b, &e};
    RunUntil(*worker, [&] { return worker->state != CPerson::Fright; });
    EXPECT_EQ(worker->state, CPerson::WalkToJob);
    // The residence is stored as the job, and the ordinary walk to a job brings the worker there.
    // Only the speed and the animation name tell the flight from a normal walk.
    EXPECT_EQ(worker->job, &camp);
    EXPECT_EQ(worker->animationName, "run_fright");
    EXPECT_EQ(worker->speed, 2);
    EXPECT_EQ(camp.incomingResidents["worker"], 1);
    // Arrival ends the flight: the running flag is cleared, the speed goes back to 1 and the busy
    // timer holds the rest period.
    RunUntil(*worker, [&] { return worker->state != CPerson::WalkToJob; });
    EXPECT_EQ(worker->state, CPerson::InResidence);
    EXPECT_EQ(worker->running, 0);
    EXPECT_EQ(worker->speed, 1);
    EXPECT_FLOAT_EQ(worker->busyTimer, 2.5f);
}

// The fright is set up by hand, with walking frames to play and a mirror of -1, so that the return
// to the unmirrored stay pose can be seen. Unlike a worker without a residence, the wolf leaves
// the fright after it has played.
TEST_F(PersonAtWork, AFrightenedWolfStandsAgainAfterItsFright) {
    const std::unique_ptr<CPerson> wolf = Make("wolf");
    wolf->SetPosition(110, 300);
    wolf->currentSet = &wolf->walkRight;
    wolf->state = CPerson::Fright;
    wolf->mirror = -1;
    RunUntil(*wolf, [&] { return wolf->state != CPerson::Fright; });
    EXPECT_EQ(wolf->state, CPerson::Idle);
    EXPECT_EQ(wolf->currentSet, &wolf->stay);
    EXPECT_EQ(wolf->mirror, 1);
    EXPECT_EQ(wolf->animationName, "stay");
}

// A removal reaches persons who may have nothing to do with it. A person stops if the job is its
// own, is not a long-time one, and the person is walking to it or waiting at it. One already at
// work is left alone.
TEST_F(PersonAtWork, AJobThatGoesAwayStopsThoseOnTheWayOrWaiting) {
    struct Case {
        const char* what;
        CPerson::State state;
        bool longTime;
        bool other;
        bool stopped;
    };
    const std::vector<Case> cases = {
            {"walking to it", CPerson::WalkToJob, false, false, true},
            {"waiting at it", CPerson::WaitAtJob, false, false, true},
            {"working at it", CPerson::Work, false, false, false},
            {"walking to a long-time building", CPerson::WalkToJob, true, false, false},
            {"walking to another job", CPerson::WalkToJob, false, true, false},
    };
    JobDouble other(100, 100);
    for (const Case& c : cases) {
        job.longTime = c.longTime;
        const std::unique_ptr<CPerson> worker = Make("worker");
        worker->state = c.state;
        worker->job = &job;
        worker->OnJobRemoved(c.other ? &other : &job);
        EXPECT_EQ(worker->state, c.stopped ? CPerson::Idle : c.state) << c.what;
        EXPECT_EQ(worker->job, c.stopped ? nullptr : &job) << c.what;
        // A stopped person gets the stay time of its rules, 2, as its idle timer. The others keep
        // the 0 they were made with.
        EXPECT_EQ(worker->idleTimer, c.stopped ? 2 : 0) << c.what;
    }
}

// Work at the own building begins without a walk. The worker leaves the residence count, is moved
// from x 500 to the building at 520 and starts working within the one call.
TEST_F(PersonAtWork, ALodgeWorkerStartsAtItsBuildingAtOnce) {
    CBuilding& lodge = Camp(520, 300);
    const std::unique_ptr<CPerson> worker = Make("worker");
    level.persons.push_back(worker.get());
    worker->SetPosition(500, 300);
    worker->EnterResidence(&lodge, 0);
    ASSERT_EQ(lodge.personsInside["worker"], 1);
    app.SetRecording(true);
    // The count is taken after the worker was made and housed, so the difference below belongs to
    // the start of work alone.
    const size_t drawn = app.GetRecordedRandoms().GetValues().size();
    worker->BeginWorkAt(&lodge);
    EXPECT_EQ(app.GetRecordedRandoms().GetValues().size(), drawn + 1);
    EXPECT_EQ(worker->residence, nullptr);
    EXPECT_EQ(lodge.personsInside["worker"], 0);
    EXPECT_EQ(worker->job, &lodge);
    EXPECT_EQ(worker->state, CPerson::Work);
    EXPECT_EQ(worker->x, 520);
    EXPECT_EQ(worker->y, 300);
    EXPECT_EQ(worker->animationName, lodge.GetActionName());
    EXPECT_EQ(worker->primaryWorker, 1);
}

// Recorded numbers are handed out in order when they are replayed. One draw more or less would
// shift all later ones, so the number of draws is part of the behaviour to keep.
TEST_F(PersonAtWork, RandomNumbersAreDrawnOnlyWhereTheRulesDrawThem) {
    Frames("worker", "happy/happy_1/happy_", 2);
    Frames("worker", "happy/happy_2/happy_", 2);
    struct Case {
        const char* what;
        void (*act)(CPerson&, JobDouble&);
        size_t draws;
    };
    const std::vector<Case> cases = {
            {"idling", [](CPerson& p, JobDouble&) { Run(p, 300); }, 0},
            {"walking",
             [](CPerson& p, JobDouble& j) {
                 p.WalkRouteToJob({}, &j, 900, 900);
                 Run(p, 100);
             },
             0},
            {"arriving at a job of random speed",
             [](CPerson& p, JobDouble& j) {
                 p.WalkRouteToJob({}, &j, p.x, p.y);
                 // The update that arrives draws twice here and once at a job of steady speed, so
                 // the random speed costs one draw.
                 p.Update(nullptr);
             },
             2},
            {"arriving at a job of steady speed",
             [](CPerson& p, JobDouble& j) {
                 j.randomWorkSpeed = false;
                 p.WalkRouteToJob({}, &j, p.x, p.y);
                 p.Update(nullptr);
                 j.randomWorkSpeed = true;
             },
             1},
            {"working",
             [](CPerson& p, JobDouble& j) {
                 p.job = &j;
                 // Setting the state directly skips the arrival and its draws, which leaves the
                 // working updates alone to be counted.
                 p.state = CPerson::Work;
                 Run(p, 100);
             },
             0},
            {"starting to celebrate", [](CPerson& p, JobDouble&) { p.StartHappy(); }, 2},
            {"celebrating once", [](CPerson& p, JobDouble&) { p.PlayHappyOnce(); }, 2},
            {"frightened", [](CPerson& p, JobDouble&) { p.Frighten(0, 0); }, 0},
    };
    app.SetRecording(true);
    for (const Case& c : cases) {
        JobDouble target(400, 400);
        const std::unique_ptr<CPerson> worker = Make("worker");
        worker->SetPosition(400, 400);
        // Read after the person was made, so that draws during its construction do not count for
        // the case.
        const size_t before = app.GetRecordedRandoms().GetValues().size();
        c.act(*worker, target);
        EXPECT_EQ(app.GetRecordedRandoms().GetValues().size() - before, c.draws) << c.what;
    }
}

}  // namespace
