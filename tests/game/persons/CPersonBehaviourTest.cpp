/*
 * Steps single persons through their updates and checks the state, timers, frames and counters
 * that each step leaves behind. The tests share the fixture PersonOnGraph: they set up its level,
 * job and camp, make a person, then call Update directly or through Run and RunUntil. Frames and
 * scripted random numbers that a person takes in while being made have to be in place before Make.
 * Many tests write the state, job or a timer straight into the person to begin in the middle of
 * its behaviour. Expected durations mostly come from loops that add up the same small float steps
 * as the person, so the counts can be compared exactly.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/rules/GameRules.h"
#include "game/persons/PersonFixture.h"
#include "game/scenes/SceneObjectFixture.h"
#include "game/world/CBuilding.h"
#include "game/world/CWalkPath.h"

// What persons do when nobody sends them: the steps of every update, idling and going home, the
// celebration at the end of a level, and what the level asks of them.
namespace {

using Lark::gPersonSettings;

// The updates until a timer counting down by 0.01 from start is used up, as a person counts.
int32_t UpdatesToRunOut(float start) {
    // The body runs before the test, so a start of 0 still costs one update. Subtracting step by
    // step keeps the rounding of a float counter, which dividing start by 0.01 would lose: the
    // result for 0.5 may be one off from 50.
    int32_t updates = 0;
    do {
        start -= 0.01f;
        ++updates;
    } while (start > 0);
    return updates;
}

TEST_F(PersonOnGraph, AnUpdateCountsDownAndFadesBeforeTheStateHandler) {
    const std::unique_ptr<CPerson> worker = Make("worker");
    worker->busyTimer = 0.05f;
    worker->Update(nullptr);
    EXPECT_FLOAT_EQ(worker->busyTimer, 0.04f);
    EXPECT_FLOAT_EQ(worker->framePosition, 0.1f) << "the idle frames run";

    // A hidden delay holds everything else back.
    worker->hiddenDelay = 0.015f;
    // 0.015 falls to 0.005 and then to -0.005, so the delay is used up in the second update. That
    // update is still held back as a whole: the busy timer and the frames move again only in the
    // next one.
    Run(*worker, 2);
    EXPECT_FLOAT_EQ(worker->busyTimer, 0.04f);
    EXPECT_FLOAT_EQ(worker->framePosition, 0.1f);
    EXPECT_LE(worker->hiddenDelay, 0);
    worker->Update(nullptr);
    EXPECT_FLOAT_EQ(worker->framePosition, 0.2f);

    // Out of idle the idle timer starts again; the progress glow follows being handled.
    worker->idleTimer = 1;
    worker->state = CPerson::BeingHandled;
    // Ten updates bring the glow to 0.3, which is 0.03 for each. The five idle updates below take
    // 0.15 off again, so it falls at the rate it rose.
    Run(*worker, 10);
    EXPECT_EQ(worker->idleTimer, 0);
    EXPECT_FLOAT_EQ(worker->progressAlpha, 0.3f);
    worker->state = CPerson::Idle;
    Run(*worker, 5);
    EXPECT_NEAR(worker->progressAlpha, 0.15f, 1e-5f);

    // Fading out takes half a second, then the person is gone.
    worker->fadingOut = 1;
    // The loop repeats the fade in float with its lower limit of 0, about 50 steps of 0.02. The
    // equality below also fixes that the person is hidden in the very update in which its alpha
    // reaches 0, not one later.
    int32_t fade = 0;
    for (float alpha = 1; alpha > 0; alpha = std::max(alpha - 0.02f, 0.0f)) {
        ++fade;
    }
    const int32_t updates = RunUntil(*worker, [&] { return worker->hidden != 0; });
    EXPECT_EQ(updates, fade);
    EXPECT_EQ(worker->alpha, 0);
    // Once hidden, the person still receives updates, but they no longer move its frames.
    const float frame = worker->framePosition;
    Run(*worker, 10);
    EXPECT_EQ(worker->framePosition, frame);
}

TEST_F(PersonOnGraph, OnlyAPersonsOwnTargetUnderTheMouseLightsItUp) {
    const std::unique_ptr<CPerson> wolf = Make("wolf");
    // Without a target object of its own nothing lights a wolf up, not even nothing hovered.
    Run(*wolf, 50);
    EXPECT_EQ(wolf->highlight, 0);
    wolf->ownTarget = std::make_unique<JobDouble>(0, 0);
    JobDouble elsewhere(0, 0);
    for (int32_t update = 0; update < 50; ++update) {
        wolf->Update(&elsewhere);
    }
    EXPECT_EQ(wolf->highlight, 0);
    // The glow rises by 0.025 an update towards 120 / 255, about 0.47, so 19 updates are needed.
    // The last step would overshoot to 0.475; the exact comparison below holds only because the
    // highlight is capped at its limit.
    int32_t rising = 0;
    for (float glow = 0; glow < 120.0f / 255.0f; glow += 2.5f * 0.01f) {
        ++rising;
    }
    for (int32_t update = 0; update < rising; ++update) {
        wolf->Update(wolf->ownTarget.get());
    }
    EXPECT_FLOAT_EQ(wolf->highlight, 120.0f / 255.0f);
    // A wolf away from its post cannot be dealt with: its glow fades.
    wolf->atPost = 0;
    // The mouse is still on the wolf's own target here, so only the cleared atPost can make the
    // glow fall.
    wolf->Update(wolf->ownTarget.get());
    EXPECT_LT(wolf->highlight, 120.0f / 255.0f);
}

TEST_F(PersonOnGraph, AWolfPlaysItsSecondIdleAnimationOnADrawBelowTwenty) {
    // The frames and the script go in before Make, because making the wolf already takes the first
    // three numbers. The position read after Make is therefore the base for counting the later
    // draws.
    Frames("wolf", "stay_2/stay_", 3);
    // The happy time, the start frame and the speed (1.0), then one draw after each stay cycle.
    ScriptRandoms({1, 0, 0.1f, 19, 20});
    const std::unique_ptr<CPerson> wolf = Make("wolf");
    ASSERT_EQ(wolf->framePosition, 0);
    ASSERT_FLOAT_EQ(wolf->animationSpeed, 1.0f);
    const Lark::RecordedRandoms& randoms = app.GetRecordedRandoms();
    const int64_t drawn = randoms.GetPosition();

    // The stay set has 4 frames and an update moves the position by about 0.1, so a cycle takes
    // about 40 updates. Adding up the same float step finds the exact count, including a possible
    // extra update from rounding.
    int32_t stayCycle = 0;
    for (float position = 0; position < 4; position += 10 * 0.01f * 1.0f * wolf->animationSpeed) {
        ++stayCycle;
    }
    const int32_t cycle = RunUntil(
            *wolf, [&] { return wolf->currentSet != &wolf->stay; }, 200);
    EXPECT_EQ(cycle, stayCycle);
    EXPECT_EQ(wolf->currentSet, &wolf->stay2);
    EXPECT_EQ(wolf->animationName, "stay_2");
    // One cycle, one draw: the 19 was taken when the stay set ended and chose stay_2.
    EXPECT_EQ(randoms.GetPosition(), drawn + 1);
    // After its one run the stay set comes back without a draw.
    RunUntil(
            *wolf, [&] { return wolf->currentSet == &wolf->stay; }, 200);
    EXPECT_EQ(wolf->animationName, "stay");
    EXPECT_EQ(randoms.GetPosition(), drawn + 1);
    // 20 keeps the stay set.
    RunUntil(
            *wolf, [&] { return randoms.GetPosition() == drawn + 2; }, 200);
    // The draw of 20 is the first value that no longer chooses stay_2, so the two scripted numbers
    // lie on either side of the limit.
    EXPECT_EQ(wolf->currentSet, &wolf->stay);
    EXPECT_EQ(wolf->animationName, "stay");
}

TEST_F(PersonOnGraph, APersonIsHitInABoxAboutItsFeet) {
    struct Case {
        CFloatPoint point;
        bool inside;
    };
    // Without frames: 40 x 40 about (100, 200).
    const std::unique_ptr<CPerson> bear = Make("bear");
    // The fractions are there on purpose: the box lies about (100, 200), so 100.7 is cut down and
    // not rounded to 101. The left and top edges belong to the box, the right and bottom ones do
    // not: 80 is inside, 120 is outside.
    bear->SetPosition(100.7f, 200.2f);
    for (const Case& c : std::vector<Case>{{{80, 180}, true},
                                           {{79.9f, 180}, false},
                                           {{80, 179.9f}, false},
                                           {{119.9f, 219.9f}, true},
                                           {{120, 200}, false},
                                           {{100, 220}, false}}) {
        EXPECT_EQ(bear->ContainsPoint(c.point.x, c.point.y), c.inside) << c.point.x << ", " << c.point.y;
    }
    // Frames of 8 x 12: a box of 13 x 20.
    const std::unique_ptr<CPerson> worker = Make("worker");
    // The odd width is split in whole numbers: 13 / 2 gives 6, so the box runs from 100 - 6 = 94
    // up to, but not including, 94 + 13 = 107. In height it runs from 190 up to, but not
    // including, 210.
    worker->SetPosition(100.7f, 200.2f);
    for (const Case& c : std::vector<Case>{{{94, 190}, true},
                                           {{93.9f, 190}, false},
                                           {{106.9f, 209.9f}, true},
                                           {{107, 200}, false},
                                           {{100, 210}, false}}) {
        EXPECT_EQ(worker->ContainsPoint(c.point.x, c.point.y), c.inside) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(PersonOnGraph, StoppingLeavesTheEmptyLuggageReactionAloneOnLevelZero) {
    Frames("worker", "interaction/found_empty/interaction_", 3);
    gPersonSettings["worker"].stayTime = 2;
    for (const int32_t levelNumber : {0, 1}) {
        // Only a worker made on level 0 has the reaction's frames.
        level.levelNumber = 0;
        const std::unique_ptr<CPerson> worker = Make("worker");
        // The level number changes only after the worker is made. Both rounds thus have the
        // reaction's frames, and the different outcome can come only from the level number in
        // force when StopAction runs.
        level.levelNumber = levelNumber;
        worker->job = &job;
        worker->state = CPerson::Work;
        worker->PlayFoundEmpty();
        EXPECT_EQ(worker->state, CPerson::PlayReaction);
        // Starting the reaction lets go of the job at once, before any update has run.
        EXPECT_EQ(worker->job, nullptr);
        EXPECT_EQ(worker->animationName, "found_empty");
        worker->Update(nullptr);
        worker->StopAction(true);
        if (levelNumber == 0) {
            EXPECT_EQ(worker->state, CPerson::PlayReaction);
            EXPECT_EQ(worker->currentSet, &worker->foundEmpty);
            EXPECT_EQ(worker->idleTimer, 0);
            // The reaction plays to its end, then the worker stands.
            RunUntil(*worker, [&] { return worker->state != CPerson::PlayReaction; });
            EXPECT_EQ(worker->state, CPerson::Idle);
        } else {
            EXPECT_EQ(worker->state, CPerson::Idle);
            EXPECT_EQ(worker->animationName, "stay");
            // The stop leaves the whole stay time already counted, so the worker need not stand
            // idle for another 2 seconds before it may go home.
            EXPECT_EQ(worker->idleTimer, 2);
        }
        EXPECT_EQ(worker->currentSet, &worker->stay);
    }
}

TEST_F(PersonOnGraph, AnIdlePersonGoesHomeAfterItsStayTime) {
    // The two kinds get different stay times, about 200 and 150 updates, so a person that used the
    // setting of the other kind would leave at the wrong update.
    gPersonSettings["worker"].stayTime = 2;
    gPersonSettings["main_person"].stayTime = 1.5f;
    CBuilding& camp = Camp(520, 300);
    ASSERT_EQ(camp.wayPoints, std::vector<CWayPoint*>{&e});
    level.residence = &camp;
    // Declared outside the loop over the kinds and added to inside it, so it has to be set back to
    // 0 at the end of each round.
    int32_t expected = 0;
    for (const char* kind : {"worker", "main_person"}) {
        for (float timer = 0; timer < gPersonSettings[kind].stayTime; timer += 0.01f) {
            ++expected;
        }
        const std::unique_ptr<CPerson> person = Make(kind);
        person->SetPosition(110, 300);
        const int32_t left = RunUntil(*person, [&] { return person->state != CPerson::Idle; });
        EXPECT_EQ(left, expected) << kind;
        EXPECT_EQ(person->state, CPerson::WalkToJob) << kind;
        EXPECT_EQ(person->job, &camp) << kind;
        // The camp counts a person as incoming from the moment it sets out. On arrival the count
        // moves over to personsInside, so the person is never left in both; the checks after the
        // walk rely on this.
        EXPECT_EQ(camp.incomingResidents[kind], 1) << kind;
        // This one is asserted, because the next line reads the control point at index 1.
        ASSERT_EQ(person->walkPath->GetControlPoints().size(), 3u) << kind;
        EXPECT_EQ(person->walkPath->GetControlPoints()[1].x, b.x) << kind;

        RunUntil(*person, [&] { return person->state != CPerson::WalkToJob; });
        EXPECT_EQ(person->state, CPerson::InResidence) << kind;
        EXPECT_EQ(person->residence, &camp) << kind;
        EXPECT_EQ(person->job, nullptr) << kind;
        EXPECT_EQ(camp.incomingResidents[kind], 0) << kind;
        EXPECT_EQ(camp.personsInside[kind], 1) << kind;
        EXPECT_EQ(person->x, 520) << kind;
        // A person inside its residence must make no drawing call at all, though it still has a
        // position.
        RecordingGraphics g;
        person->Draw(&g);
        EXPECT_TRUE(g.calls.empty()) << kind;
        expected = 0;
    }

    // Nothing sets out while the level holds persons back, nor a stranded worker.
    for (const bool stranded : {false, true}) {
        // Each round has just one reason to stay: first the level forbids it and the worker is not
        // stranded, then the level allows it and the worker is stranded.
        level.personsMayUpdate = stranded;
        // Held back, or free to go but stranded.
        const std::unique_ptr<CPerson> worker = Make("worker");
        worker->SetPosition(110, 300);
        worker->stranded = stranded ? 1 : 0;
        // 1000 updates are 10 seconds, five times the worker's stay time, and yet its idle timer
        // must not have reached 2.
        Run(*worker, 1000);
        EXPECT_EQ(worker->state, CPerson::Idle) << stranded;
        EXPECT_LT(worker->idleTimer, 2) << stranded;
    }
}

TEST_F(PersonOnGraph, APlacedWorkerWithoutARouteFromTheCampIsStranded) {
    struct Case {
        const char* what;
        CFloatPoint place;
        bool reachable;
        const char* kind;
        bool stranded;
    };
    // The route alone does not decide. The worker at (100, 700) has no route either, but with no
    // way point near it, it is not counted as stranded. In each row IsBusy follows the stranded
    // flag, even when reservations are ignored.
    const std::vector<Case> cases = {
            {"reached", {100, 310}, true, "worker", false},
            {"not reached", {100, 310}, false, "worker", true},
            {"far from every way point", {100, 700}, false, "worker", false},
            {"a wolf is never stranded", {100, 310}, false, "wolf", false},
    };
    for (const Case& c : cases) {
        level.reachable = c.reachable;
        const std::unique_ptr<CPerson> person = Make(c.kind);
        person->SetPosition(c.place.x, c.place.y);
        person->CheckStranded();
        EXPECT_EQ(person->stranded, c.stranded ? 1 : 0) << c.what;
        EXPECT_EQ(person->IsBusy(true), c.stranded) << c.what;
    }
    // Once the way is open again the worker celebrates, then goes home.
    Frames("worker", "happy/happy_1/happy_", 2);
    Frames("worker", "happy/happy_2/happy_", 2);
    CBuilding& camp = Camp(520, 300);
    level.residence = &camp;
    const std::unique_ptr<CPerson> worker = Make("worker");
    worker->SetPosition(100, 310);
    level.reachable = false;
    worker->CheckStranded();
    // Asking while the way is still closed must change nothing; the flag is cleared only by a
    // check made after the route is back.
    worker->CheckRouteRestored();
    EXPECT_EQ(worker->stranded, 1);
    level.reachable = true;
    worker->CheckRouteRestored();
    EXPECT_EQ(worker->stranded, 0);
    EXPECT_EQ(worker->state, CPerson::HappyThenGoHome);
    // From this celebration the worker sets out at once, without first standing idle for its stay
    // time.
    RunUntil(*worker, [&] { return worker->state != CPerson::HappyThenGoHome; });
    EXPECT_EQ(worker->state, CPerson::WalkToJob);
    EXPECT_EQ(worker->job, &camp);
}

TEST_F(PersonOnGraph, TheCrewCelebratesOnceTheResultIsShownHalfASecondAfterOneAnother) {
    for (const char* kind : {"worker", "main_person"}) {
        Frames(kind, "happy/happy_1/happy_", 4);
        Frames(kind, "happy/happy_2/happy_", 4);
    }
    std::vector<std::unique_ptr<CPerson>> crew;
    // The number of workers already on the level sets the delay of the next one: with 0, 1 and 2
    // there, the delays are 0, 0.5 and 1.0. It has to be set before Make, which fixes the delay.
    // The main person gets 0.2 whatever that number is.
    for (int32_t workers = 0; workers < 3; ++workers) {
        level.workers = workers;
        crew.push_back(Make("worker"));
    }
    crew.push_back(Make("main_person"));
    crew.push_back(Make("wolf"));
    // The wolf is last in the crew and has no entry here, so the loops over the delays leave it
    // out. It is checked separately through started.back().
    const std::vector<float> delays = {0, 0.5f, 1.0f, 0.2f};
    for (size_t index = 0; index < delays.size(); ++index) {
        EXPECT_EQ(crew[index]->celebrationDelay, delays[index]);
    }
    // 300 updates are 3 seconds, longer than the longest delay, so a delay that ran before the
    // result was shown would be noticed.
    for (int32_t update = 0; update < 300; ++update) {
        for (const std::unique_ptr<CPerson>& person : crew) {
            person->Update(nullptr);
        }
    }
    for (size_t index = 0; index < delays.size(); ++index) {
        EXPECT_EQ(crew[index]->state, CPerson::Idle) << index;
        EXPECT_EQ(crew[index]->celebrationDelay, delays[index]) << "not counted before the result";
    }

    level.resultShown = true;
    // 0 stands for not started, which is why the updates below are counted from 1. Only the first
    // update in the Happy state is kept.
    std::vector<int32_t> started(crew.size(), 0);
    for (int32_t update = 1; update <= 300; ++update) {
        for (size_t index = 0; index < crew.size(); ++index) {
            crew[index]->Update(nullptr);
            if (started[index] == 0 && crew[index]->state == CPerson::Happy) {
                started[index] = update;
            }
        }
    }
    for (size_t index = 0; index < delays.size(); ++index) {
        // The worker without a delay starts in update 1, as the helper gives 1 for 0. The others
        // follow after about 20, 50 and 100 updates.
        EXPECT_EQ(started[index], UpdatesToRunOut(delays[index])) << index;
    }
    EXPECT_EQ(started.back(), 0) << "a wolf does not celebrate";
    EXPECT_NEAR(started[2] - started[1], 50, 1);
    EXPECT_NEAR(started[1] - started[0], 50, 1);
}

TEST_F(PersonOnGraph, ACelebrationPlaysItsHappyTimeThenThePersonStands) {
    Frames("worker", "happy/happy_1/happy_", 4);
    Frames("worker", "happy/happy_2/happy_", 6);
    // The happy time (2.5 s); at the start and after each run the speed (1.0) and the set: 50 is
    // happy_2, 51 happy_1.
    ScriptRandoms({0.5f, 0.1f, 50, 0.1f, 51, 0.1f, 50, 0.1f, 51, 0.1f, 50});
    const std::unique_ptr<CPerson> worker = Make("worker");
    ASSERT_EQ(worker->happyTime, 2.5f);
    level.resultShown = true;
    worker->Update(nullptr);
    ASSERT_EQ(worker->state, CPerson::Happy);
    EXPECT_EQ(worker->currentSet, &worker->happy2);
    EXPECT_EQ(worker->animationName, "happy_2");
    // The first run of happy_2 is played out here, so the updates counted next cover only the four
    // runs that remain.
    RunUntil(*worker, [&] { return worker->currentSet != &worker->happy2; });
    EXPECT_EQ(worker->animationName, "happy_1");
    EXPECT_EQ(worker->celebrated, 1);
    // happy_2 (0.6 s), happy_1 (0.4 s), happy_2, happy_1, happy_2: past 2.5 s the person stands.
    const int32_t updates = RunUntil(*worker, [&] { return worker->state != CPerson::Happy; });
    EXPECT_EQ(worker->state, CPerson::Idle);
    EXPECT_EQ(worker->currentSet, &worker->stay);
    const float speed = worker->animationSpeed;
    const auto updatesOf = [speed](int32_t frames) {
        int32_t count = 0;
        for (float position = 0; position < static_cast<float>(frames); position += 10 * 0.01f * 1.0f * speed) {
            ++count;
        }
        return count;
    };
    // Each run is counted by itself because the position starts from 0 again with each set; one
    // sum over all 20 frames could round differently.
    EXPECT_EQ(updates, updatesOf(4) + updatesOf(6) + updatesOf(4) + updatesOf(6));
    // Celebrated once: the idle timer stands still and no second celebration comes.
    Run(*worker, 500);
    EXPECT_EQ(worker->state, CPerson::Idle);
    EXPECT_EQ(worker->idleTimer, 0);
}

TEST_F(PersonOnGraph, TheMainPersonCelebratesOnceAndTurnsToItsStayUpPose) {
    Frames("main_person", "happy/happy_1/happy_", 3);
    Frames("main_person", "happy/happy_2/happy_", 3);
    Frames("main_person", "stay/up/stay_up_", 2);
    const std::unique_ptr<CPerson> hero = Make("main_person");
    hero->job = &job;
    hero->state = CPerson::Work;
    hero->PlayHappyOnce();
    EXPECT_EQ(hero->state, CPerson::HappyOnce);
    EXPECT_EQ(hero->job, nullptr);
    // The random numbers are not scripted in this test, so either happy set may come up.
    EXPECT_TRUE(hero->currentSet == &hero->happy1 || hero->currentSet == &hero->happy2);
    RunUntil(*hero, [&] { return hero->state != CPerson::HappyOnce; });
    EXPECT_EQ(hero->state, CPerson::Idle);
    EXPECT_EQ(hero->currentSet, &hero->stay);
    EXPECT_EQ(hero->celebrated, 0) << "a happy moment is no celebration of the level";

    // At work the stay_up pose follows once the action set has run out.
    hero->state = CPerson::Work;
    hero->job = &job;
    job.workUpdates = -1;
    hero->currentSet = &hero->happy1;
    hero->QueueStayUp();
    RunUntil(*hero, [&] { return hero->currentSet != &hero->happy1; });
    EXPECT_EQ(hero->currentSet, &hero->stayUp);
    EXPECT_EQ(hero->animationName, "stay_up");
}

TEST_F(PersonOnGraph, ResidentsLeaveForTheCelebrationWalkOneAfterAnother) {
    CBuilding& camp = Camp(520, 300);
    level.resultShown = true;
    // There is a single point for two residents. The first to be updated takes it, so the order of
    // the Update calls decides who walks.
    level.happyPathPoints = {&d};
    level.happyWalkDelay = 0.4f;
    std::vector<std::unique_ptr<CPerson>> residents;
    for (int32_t index = 0; index < 2; ++index) {
        residents.push_back(Make("worker"));
        residents.back()->SetPosition(500, 300);
        residents.back()->EnterResidence(&camp, 0);
    }
    EXPECT_EQ(camp.personsInside["worker"], 2);
    residents[0]->Update(nullptr);
    EXPECT_EQ(residents[0]->state, CPerson::WalkToPoint);
    EXPECT_EQ(residents[0]->celebrationWalkStarted, 1);
    EXPECT_EQ(residents[0]->hiddenDelay, 0.4f);
    EXPECT_EQ(residents[0]->residence, nullptr);
    // Leaving takes the person out of the camp's count at once, while it is still unseen because
    // of its delay.
    EXPECT_EQ(camp.personsInside["worker"], 1);
    // Not shown until its delay has passed.
    RecordingGraphics g;
    residents[0]->Draw(&g);
    EXPECT_TRUE(g.calls.empty());
    // Without a way point left the other one stays inside.
    residents[1]->Update(nullptr);
    EXPECT_EQ(residents[1]->state, CPerson::InResidence);
    // The walker does not stop to celebrate on the way.
    RunUntil(*residents[0], [&] { return residents[0]->state != CPerson::WalkToPoint; });
    EXPECT_EQ(residents[0]->x, 500);
    EXPECT_EQ(residents[0]->y, 500);
    // Arriving and celebrating are separate steps: the update that ends the walk leaves the walker
    // at the point, and the next one starts the celebration.
    residents[0]->Update(nullptr);
    EXPECT_EQ(residents[0]->state, CPerson::Happy);
}

TEST_F(PersonOnGraph, APersonIsBusyByItsFlagsItsReservationAndItsState) {
    CBuilding& camp = Camp(520, 300);
    struct Case {
        const char* what;
        const char* kind;
        CPerson::State state;
        // A plain function pointer, so the lambdas below cannot capture anything; the person and
        // the level are handed in instead.
        void (*set)(CPerson&, PersonLevel&);
        bool busy;
        bool ignoringReservation;
    };
    const auto none = [](CPerson&, PersonLevel&) {
    };
    // The reserved worker is the only row in which the two answers differ, as IsBusy(true) passes
    // over reservations but nothing else. Walking to a job makes a worker busy unless that job is
    // its residence. The post counts in opposite ways: a wolf is busy when away from it, a robber
    // when at it.
    const std::vector<Case> cases = {
            {"idle", "worker", CPerson::Idle, none, false, false},
            {"at home", "worker", CPerson::InResidence, none, false, false},
            {"just home", "worker", CPerson::Idle,
             [](CPerson& p, PersonLevel& l) { p.EnterResidence(l.residence, 0.3f); }, true, true},
            {"walking home", "worker", CPerson::WalkToJob, [](CPerson& p, PersonLevel& l) { p.job = l.residence; },
             false, false},
            {"walking to a job", "worker", CPerson::WalkToJob, none, true, true},
            {"waiting", "worker", CPerson::WaitAtJob, none, true, true},
            {"working", "worker", CPerson::Work, none, true, true},
            {"walking to a point", "worker", CPerson::WalkToPoint, none, true, true},
            {"celebrating", "worker", CPerson::Happy, none, true, true},
            {"frightened", "worker", CPerson::Fright, none, true, true},
            {"reacting", "worker", CPerson::PlayReaction, none, true, true},
            {"stranded", "worker", CPerson::Idle, [](CPerson& p, PersonLevel&) { p.stranded = 1; }, true, true},
            {"resting after a run", "worker", CPerson::Idle, [](CPerson& p, PersonLevel&) { p.busyTimer = 0.5f; }, true,
             true},
            {"running", "worker", CPerson::Idle, [](CPerson& p, PersonLevel&) { p.running = 1; }, true, true},
            {"reserved", "worker", CPerson::Idle, [](CPerson& p, PersonLevel& l) { l.assigned.insert(&p); }, true,
             false},
            {"a wolf at its post", "wolf", CPerson::Idle, none, false, false},
            {"a wolf away", "wolf", CPerson::Idle, [](CPerson& p, PersonLevel&) { p.atPost = 0; }, true, true},
            {"a robber at its post", "robber", CPerson::Idle, none, true, true},
            {"a robber about", "robber", CPerson::Idle, [](CPerson& p, PersonLevel&) { p.atPost = 0; }, false, false},
    };
    // Has to be set before the loop, since some of the setters read the residence from the level.
    level.residence = &camp;
    for (const Case& c : cases) {
        const std::unique_ptr<CPerson> person = Make(c.kind);
        person->state = c.state;
        person->job = &job;
        // Runs after the state and the job are filled in, so that a row can replace them, as the
        // one walking home does with its job.
        c.set(*person, level);
        EXPECT_EQ(person->IsBusy(false), c.busy) << c.what;
        EXPECT_EQ(person->IsBusy(true), c.ignoringReservation) << c.what;
        // The set holds pointers to persons that are destroyed at the end of each round, so it is
        // emptied before this one goes.
        level.assigned.clear();
    }
}

TEST_F(PersonOnGraph, AJobDecidesWhetherItsWorkerMayBeSentElsewhere) {
    struct Case {
        const char* what;
        CPerson::State state;
        bool withJob;
        bool jobAllows;
        bool stranded;
        bool reassignable;
        bool working;
    };
    // The job is asked only while the worker walks to it or works at it. A waiting worker may be
    // sent elsewhere even if the job refuses, and without a job there is nothing to refuse. A
    // stranded worker can never be reassigned. Walking does not yet count as working, whereas
    // waiting and being handled do.
    const std::vector<Case> cases = {
            {"walking to a job that allows it", CPerson::WalkToJob, true, true, false, true, false},
            {"walking to a job that does not", CPerson::WalkToJob, true, false, false, false, false},
            {"working at a job that does not", CPerson::Work, true, false, false, false, true},
            {"working without a job", CPerson::Work, false, false, false, true, true},
            {"waiting at a job that does not", CPerson::WaitAtJob, true, false, false, true, true},
            {"idle", CPerson::Idle, false, false, false, true, false},
            {"being handled", CPerson::BeingHandled, false, false, false, true, true},
            {"stranded", CPerson::Idle, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<CPerson> worker = Make("worker");
        worker->state = c.state;
        worker->job = c.withJob ? &job : nullptr;
        job.workerFree = c.jobAllows;
        worker->stranded = c.stranded ? 1 : 0;
        EXPECT_EQ(worker->CanBeReassigned(), c.reassignable) << c.what;
        EXPECT_EQ(worker->IsWorking(), c.working) << c.what;
    }
    const std::unique_ptr<CPerson> robber = Make("robber");
    // For a robber the flag is enough to count as working; its state is left as it was made.
    robber->beingDealtWith = 1;
    EXPECT_TRUE(robber->IsWorking());
}

TEST_F(PersonOnGraph, APersonIsNearAPointItStandsOnOrWalksTo) {
    const std::unique_ptr<CPerson> worker = Make("worker");
    worker->SetPosition(100, 100);
    EXPECT_TRUE(worker->IsNear(102, 100));
    EXPECT_FALSE(worker->IsNear(100, 102.3f));
    EXPECT_FALSE(worker->IsNear(300, 300));
    // The worker has not moved yet, so it is near two places at once: where it stands and where
    // its job is. The destination counts only while it walks to a job, as the change to
    // WalkToPoint shows.
    worker->WalkRouteToJob({}, &job, 300, 300);
    EXPECT_TRUE(worker->IsNear(300, 301));
    EXPECT_TRUE(worker->IsNear(101, 101));
    worker->state = CPerson::WalkToPoint;
    EXPECT_FALSE(worker->IsNear(300, 301));

    // The progress of a job is shown at its bar, else above the person.
    gPersonSettings["worker"].progressPanelShiftX = 5;
    gPersonSettings["worker"].progressPanelShiftY = 70;
    worker->job = &job;
    // The shifts are subtracted from the person's position: 100 - 5 = 95 and 100 - 70 = 30.
    EXPECT_EQ(worker->GetProgressPanelPosition(), (CFloatPoint{95, 30}));
    // A bar whose x is 0 counts as no bar, even though its y is set, so the place above the person
    // is used.
    job.progressBar = {0, 200};
    EXPECT_EQ(worker->GetProgressPanelPosition(), (CFloatPoint{95, 30}));
    job.progressBar = {400, 200};
    EXPECT_EQ(worker->GetProgressPanelPosition(), (CFloatPoint{400, 200}));
}

}  // namespace
