/*
 * Drives single persons and small groups of them through a fake level and compares their state,
 * animation, position and the logged level calls with worked-out values. The base fixture supplies
 * the way points a to e, the level and its log; the fixtures here add settings, frames and
 * scripted randoms. A test places persons, often overwrites fields such as x, y, atPost or
 * idleTimer to skip the walk or wait leading up to a situation, and then steps updates until a
 * condition holds. Persons are owned by the test while the level keeps plain pointers to them. The
 * expected durations rest on an update being 0.01 seconds.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/profile/CheatMode.h"
#include "game/app/rules/CPersonSettings.h"
#include "game/app/rules/GameRules.h"
#include "game/persons/PersonFixture.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CPersonsInteractionObj.h"
#include "game/world/CWalkPath.h"

// Wolves, bears and robbers among the crew: where they stand, who runs from them, how the heroes
// deal with them and what they do by themselves.
namespace {

using Lark::gPersonSettings;

// A job that counts what is given back when a person gives it up.
class RefundedJob : public JobDouble {
public:
    using JobDouble::JobDouble;
    void RefundAction(CActionKind /*kind*/) override { ++refunds; }
    // Counts forced releases alone, so a released count of 1 means the workers were driven out
    // once; an unforced release leaves no mark.
    void ReleaseWorker(bool force, int32_t /*unused*/) override { released += force ? 1 : 0; }

    int32_t refunds = 0;
    int32_t released = 0;
};

class PersonEncounters : public PersonOnGraph {
protected:
    PersonEncounters() {
        // These two numbers return throughout the tests: a worker at 99 pixels from a wolf flees
        // and one at 101 does not, and a robber's idle timer starts at -50 when it has to rest.
        Lark::gWolfRadiusForWorker = 100;
        Lark::gRobberCoolDownTime = 50;
        for (const char* kind : {"robber", "bear"}) {
            gPersonSettings[kind].walkSpeed = 1;
            gPersonSettings[kind].frameRate = 10;
            WalkFrames(kind, "walk", 4);
            Frames(kind, "stay/stay_", 4);
        }
        Frames("bear", "stay/stay_down/stay_down_", 4);
        WalkFrames("wolf", "run", 4);
        WalkFrames("worker", "run_fright", 4);
        WalkFrames("robber", "run_fright", 4);
        for (const char* direction : {"up", "down", "right", "right_up", "right_down"}) {
            const std::string name = std::string("fright_") + direction;
            Frames("worker", "fright/" + name + "/fright_", 3);
        }
        // Each path is cut at its first slash: "wolf/interaction/wolf_feared" becomes the kind
        // "wolf" and the folder "interaction/wolf_feared", below which the three directions lie.
        // There are no frames for the left, because left is the right-hand set drawn with mirror
        // -1.
        for (const char* set : {"wolf/interaction/wolf_feared", "robber/interaction/robber_feared",
                                "robber/interaction/arrest", "robber/interaction/fright", "bear/interaction/feeding"}) {
            const std::string path(set);
            const std::string kind = path.substr(0, path.find('/'));
            for (const char* direction : {"up", "down", "right"}) {
                Frames(kind, path.substr(kind.size() + 1) + "/" + direction + "/interaction_", 4);
            }
        }
        // Zeros are queued for the random source so that choices and timings come out the same on
        // each run.
        ScriptRandoms(std::vector<float>(64, 0.0f));
    }

    // A person of the kind made for a level object with these options and way-point ids, placed
    // at (x, y) and known to the level.
    std::unique_ptr<CPerson> Place(const std::string& kind, float x, float y, const std::string& options = "",
                                   const std::vector<int32_t>& ids = {}) {
        // The object ends with this call, and a defaulted id list ends with the caller's
        // statement, so the person has to take what it needs from both while it is being made and
        // placed.
        Lark::CDrawableObject object("images/persons/" + kind + "/stay/stay_0000", nullptr);
        object.secondCommand = options;
        auto person = std::make_unique<CPerson>(&level, &object, kind, &ids);
        // The constructor is not told the coordinates, so the snapping to way points happens here.
        // Tests that later write x and y directly move the person without placing it anew, and it
        // keeps the way points it got here.
        person->SetPosition(x, y);
        // The level gets a plain pointer and the caller the ownership. When the returned person
        // ends before the level is used again, level.persons has to be cleared first, as the tests
        // with several rows do.
        level.persons.push_back(person.get());
        return person;
    }

    // The updates of all persons, one after another; the number run when the condition held.
    template <class Condition>
    int32_t RunAll(const std::vector<CPerson*>& persons, Condition condition, int32_t limit = 5000) {
        // The condition is checked after everybody in the list has had an update, not between two
        // persons. Persons left out of the list stand still. A result equal to the limit can also
        // mean that the condition never held, so callers check the state themselves afterwards.
        for (int32_t update = 1; update <= limit; ++update) {
            for (CPerson* const person : persons) {
                person->Update(nullptr);
            }
            if (condition()) {
                return update;
            }
        }
        return limit;
    }
};

TEST_F(PersonEncounters, TheOptionsOfTheLevelObjectAreReadAtConstruction) {
    struct Row {
        const char* options;
        CFloatPoint shift;
        int32_t feedCost;
    };
    // The options are read as words, a name followed by its value. The defaults are no shift and a
    // cost of 10, and they stay when the value is missing or is no known direction. An unknown
    // word such as "growl" is skipped, and a cost of -4 is raised to 0.
    const std::vector<Row> rows = {
            {"wolf_use_point_shift left", {-50, 0}, 10},
            {"wolf_use_point_shift right", {50, 0}, 10},
            {"wolf_use_point_shift up", {0, -50}, 10},
            {"wolf_use_point_shift down", {0, 50}, 10},
            {"wolf_use_point_shift", {0, 0}, 10},
            {"wolf_use_point_shift sideways feed_bear_cost 3", {0, 0}, 3},
            // The value word is taken whatever it is.
            {"wolf_use_point_shift feed_bear_cost 25", {0, 0}, 10},
            {"feed_bear_cost 25", {0, 0}, 25},
            {"growl feed_bear_cost 7 wolf_use_point_shift left", {-50, 0}, 7},
            {"feed_bear_cost", {0, 0}, 10},
            {"feed_bear_cost -4", {0, 0}, 0},
            {"", {0, 0}, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.options);
        Lark::CDrawableObject object("images/persons/wolf/stay/stay_0000", nullptr);
        object.secondCommand = row.options;
        // Made without ids and never given a position, so the fields checked below come from the
        // options alone.
        const CPerson person(&level, &object, "wolf", nullptr);
        EXPECT_EQ(person.usePointShiftX, row.shift.x);
        EXPECT_EQ(person.usePointShiftY, row.shift.y);
        EXPECT_EQ(person.feedCost, row.feedCost);
    }
}

TEST_F(PersonEncounters, PlacementTakesTheWayPointsNearItsPlaceAndMakesTheTarget) {
    // A wolf placed off the graph stands on its post in front of its den, scared from 50 left.
    const std::unique_ptr<CPerson> wolf = Place("wolf", 310, 320, "wolf_use_point_shift left", {14});
    // The order matters: the post found near the placement comes first, and the den named by id 14
    // follows.
    ASSERT_EQ(wolf->wayPoints, (std::vector<CWayPoint*>{&b, &d}));
    EXPECT_EQ(wolf->GetPosition(), (CFloatPoint{300, 300}));
    ASSERT_NE(wolf->ownTarget, nullptr);
    // The shift counts from the post and not from where the object was put: 300 - 50 = 250,
    // whereas 310 - 50 would give 260.
    EXPECT_EQ(wolf->ownTarget->interactionPoints, (std::vector<CFloatPoint>{{250, 300}}));
    // The den is left out, so heroes are led to the post alone.
    EXPECT_EQ(wolf->ownTarget->wayPoints, (std::vector<CWayPoint*>{&b}));
    EXPECT_EQ(wolf->ownTarget->GetActionName(), "scare_wolf");
    EXPECT_TRUE(wolf->ownTarget->heroWorks);
    EXPECT_EQ(wolf->ownTarget->person, wolf.get());

    // A robber hides at its nearest way point; a sheriff keeps his place and notes the point.
    const std::unique_ptr<CPerson> robber = Place("robber", 520, 480);
    // (520, 480) lies about 28 pixels from d, near enough for the robber to be moved onto it.
    EXPECT_EQ(robber->wayPoints, (std::vector<CWayPoint*>{&d}));
    EXPECT_EQ(robber->GetPosition(), (CFloatPoint{500, 500}));
    EXPECT_EQ(robber->ownTarget->wayPoints, (std::vector<CWayPoint*>{&d}));
    const std::unique_ptr<CPerson> sheriff = Place("sheriff", 110, 330);
    EXPECT_EQ(sheriff->wayPoints, (std::vector<CWayPoint*>{&a}));
    // The sheriff is about 32 pixels from a and takes it as his way point, but he is not moved
    // there. His own coordinates are the post he later returns to.
    EXPECT_EQ(sheriff->GetPosition(), (CFloatPoint{110, 330}));
    EXPECT_EQ(sheriff->sheriffPostX, 110);
    EXPECT_EQ(sheriff->ownTarget, nullptr);

    // A bear holds and blocks its nearest way point; heroes feed it at its first one.
    const std::unique_ptr<CPerson> bear = Place("bear", 490, 310, "feed_bear_cost 20", {12, 14});
    // The held point comes from the position, since (490, 310) is about 14 pixels from e. The ids
    // name other points, 12 being b and 14 being d, and these serve for feeding and for leaving.
    EXPECT_EQ(bear->heldWayPoint, &e);
    EXPECT_EQ(e.blocked, 1);
    EXPECT_EQ(e.holder, bear->ownTarget.get());
    EXPECT_EQ(bear->GetFirstWayPoint(), &b);
    EXPECT_EQ(bear->ownTarget->interactionPoints, (std::vector<CFloatPoint>{{300, 300}}));
    EXPECT_EQ(bear->ownTarget->GetActionName(), "feeding");
    // The wolf does have way points, b and d, yet the answer for it is null, so callers cannot
    // take GetFirstWayPoint as a general way to the first entry.
    EXPECT_EQ(wolf->GetFirstWayPoint(), nullptr);
}

TEST_F(PersonEncounters, PlacementFarFromEveryWayPointTakesNoneAndBlocksNothing) {
    const std::unique_ptr<CPerson> bear = Place("bear", 900, 100, "", {12, 14});
    EXPECT_EQ(bear->heldWayPoint, nullptr);
    for (const std::unique_ptr<CWayPoint>& point : points) {
        EXPECT_EQ(point->blocked, 0);
    }
    const std::unique_ptr<CPerson> wolf = Place("wolf", 900, 100, "", {14});
    // The den is found by its id at whatever distance, while the post depends on being near a way
    // point.
    EXPECT_EQ(wolf->wayPoints, (std::vector<CWayPoint*>{&d})) << "the den only, no post";
    EXPECT_EQ(wolf->GetPosition(), (CFloatPoint{900, 100}));
    EXPECT_TRUE(wolf->ownTarget->wayPoints.empty());
    const std::unique_ptr<CPerson> robber = Place("robber", 900, 100);
    EXPECT_TRUE(robber->wayPoints.empty());
    EXPECT_EQ(robber->GetPosition(), (CFloatPoint{900, 100}));
    const std::unique_ptr<CPerson> sheriff = Place("sheriff", 900, 100);
    EXPECT_TRUE(sheriff->wayPoints.empty());

    // Fed, the bear frees no way point and, without its two, stays where it is.
    const std::unique_ptr<CPerson> hero = Place("main_person", 880, 100);
    Lark::gCheatInstantActions = true;
    // Even with instant actions the first call merely starts the encounter and answers false; the
    // second call finds it finished. Code that polls an encounter has to expect at least these two
    // calls.
    EXPECT_FALSE(bear->InteractWithHero(hero.get()));
    EXPECT_TRUE(bear->InteractWithHero(hero.get()));
    // The flag is global and would also shorten the encounters of whatever runs next.
    Lark::gCheatInstantActions = false;
    EXPECT_EQ(bear->GetPosition(), (CFloatPoint{900, 100}));
}

TEST_F(PersonEncounters, AWorkerFleesFromAWolfNearerThanTheRadiusAndGivesUpItsJob) {
    struct Row {
        float distance;
        bool flees;
    };
    // The two distances lie one pixel on either side of the radius of 100.
    for (const Row row : {Row{99, true}, Row{101, false}}) {
        SCOPED_TRACE(row.distance);
        // The persons of the previous row have been destroyed by now, and the level still holds
        // pointers to them.
        level.persons.clear();
        const std::unique_ptr<CPerson> wolf = Place("wolf", 500, 500, "", {13});
        RefundedJob work(500, 300);
        // The row's distance is taken from the wolf's x, so the worker starts at 401 or 399 on the
        // same height, to the wolf's left.
        const std::unique_ptr<CPerson> worker = Place("worker", 500 - row.distance, 500);
        worker->WalkRouteToJob({}, &work, work.posX, work.posY);
        // The walk to the job may log calls too; after clearing, the counts below belong to
        // CheckThreats alone.
        level.log.clear();
        worker->CheckThreats();
        EXPECT_EQ(worker->state == CPerson::Fright, row.flees);
        EXPECT_EQ(worker->running == 1, row.flees);
        EXPECT_EQ(wolf->state == CPerson::Fright, row.flees) << "the wolf turns to the worker";
        EXPECT_EQ(work.refunds, row.flees ? 1 : 0);
        EXPECT_EQ(worker->GetJob() == nullptr, row.flees);
        EXPECT_EQ(level.log.named("CancelOthersTargeting").size(), row.flees ? 1u : 0u);
        // Asserted rather than expected, because the first entry is read further down.
        ASSERT_EQ(level.log.named("RemoveQueuedTarget").size(), row.flees ? 1u : 0u);
        if (row.flees) {
            // Walking towards the wolf (right), it runs on the right-hand fright frames; the wolf
            // faces it from the left, mirrored.
            EXPECT_EQ(worker->currentSet, &worker->frightRight);
            EXPECT_EQ(worker->mirror, 1);
            EXPECT_EQ(wolf->animationName, "wolf_feared");
            EXPECT_EQ(wolf->mirror, -1);
            EXPECT_TRUE(level.log.named("RemoveQueuedTarget")[0].flag(2)) << "without refund";
        }
    }
}

TEST_F(PersonEncounters, AStandingWorkerRunsOnTheFrightFramesTowardsTheThreat) {
    struct Row {
        CFloatPoint threat;
        CFrameSequence CPerson::*set;
        float mirror;
    };
    // Five frame sets cover eight directions: the three on the left reuse the right-hand sets with
    // mirror -1. The set is chosen by where the threat stands as seen from the worker, so {-40,
    // 40} below on the left gives frightRightDown mirrored.
    const std::vector<Row> rows = {
            {{-50, 0}, &CPerson::frightRight, -1},     {{50, 0}, &CPerson::frightRight, 1},
            {{0, -50}, &CPerson::frightUp, 1},         {{0, 50}, &CPerson::frightDown, 1},
            {{40, 40}, &CPerson::frightRightDown, 1},  {{-40, 40}, &CPerson::frightRightDown, -1},
            {{-40, -40}, &CPerson::frightRightUp, -1}, {{40, -40}, &CPerson::frightRightUp, 1},
    };
    for (const Row& row : rows) {
        // Gives each row its own number in a failure message, for example 40 * 1000 - 40 = 39960
        // for the threat above on the right.
        SCOPED_TRACE(row.threat.x * 1000 + row.threat.y);
        level.persons.clear();
        const std::unique_ptr<CPerson> robber = Place("robber", 700 + row.threat.x, 100 + row.threat.y);
        // Marks the robber as out without a walk. It has no job, so it is a threat but not one on
        // its way to a target, which is what the last check of the loop needs.
        robber->atPost = 0;
        const std::unique_ptr<CPerson> worker = Place("worker", 700, 100);
        worker->CheckThreats();
        // Compared by address: it has to be this worker's own sequence, as another set with the
        // same number of frames would not do.
        EXPECT_EQ(worker->currentSet, &((*worker).*row.set));
        EXPECT_EQ(worker->mirror, row.mirror);
        EXPECT_EQ(worker->direction, 8);
        EXPECT_EQ(robber->state, CPerson::Idle) << "only a robber walking to its target turns";
    }
}

TEST_F(PersonEncounters, ARobberOnItsWayTurnsToTheWorkerWhoRunsFromItRatherThanFromTheWolf) {
    const std::unique_ptr<CPerson> wolf = Place("wolf", 650, 150, "", {13});
    wolf->x = 640;
    wolf->y = 100;
    const std::unique_ptr<CPerson> robber = Place("robber", 500, 500);
    RefundedJob bush(760, 40);
    // The placement at (500, 500) gave the robber its hideout; writing the fields then puts it 60
    // pixels to the right of where the worker will stand.
    robber->x = 760;
    robber->y = 100;
    // The robber must be walking to a target here, since an idle one would not turn to the worker.
    robber->WalkRouteToJob({}, &bush, bush.posX, bush.posY);
    const std::unique_ptr<CPerson> worker = Place("worker", 700, 100);
    // Wolf and robber both stand 60 pixels away, 700 - 640 on the left and 760 - 700 on the right.
    // Distance cannot decide between them, so the worker's frames tell which of the two it reacted
    // to.
    worker->CheckThreats();
    EXPECT_EQ(robber->state, CPerson::Fright);
    EXPECT_EQ(robber->animationName, "robber_feared");
    EXPECT_EQ(robber->currentSet, &robber->interactionSets["robber_feared"].right);
    EXPECT_EQ(robber->mirror, -1) << "the worker stands to its left";
    EXPECT_EQ(wolf->state, CPerson::Fright);
    // The robber on its right: the worker runs on the right-hand frames.
    EXPECT_EQ(worker->currentSet, &worker->frightRight);
    EXPECT_EQ(worker->mirror, 1);
    // The fright over, the robber stands again.
    RunAll(
            {robber.get()}, [&] { return robber->state != CPerson::Fright; }, 100);
    // Needed beside the run, because RunAll gives up quietly at its limit and the condition there
    // accepts any state but Fright.
    EXPECT_EQ(robber->state, CPerson::Idle);
}

// The crew walking past a wolf at its post: a hero at a path b - e with a post p below b.
class HeroPassingAWolf : public PersonEncounters {
protected:
    HeroPassingAWolf() {
        // The member post is initialised before the constructor body runs, so it can be linked
        // here although it is declared below.
        Link(post, b);
        // About 20 updates, which keeps the scare short.
        gPersonSettings["wolf"].heroInteractionTime = 0.2f;
    }

    // The 60 pixels between post and path keep the wolf off the hero's way but within the distance
    // at which a hero reacts.
    CWayPoint& post = Point(300, 360, 20);
    RefundedJob farm{500, 300};
};

TEST_F(HeroPassingAWolf, AHeroLeavesItsJobForAWolfAtItsPostAndScaresItToItsDen) {
    const std::unique_ptr<CPerson> wolf = Place("wolf", 300, 360, "wolf_use_point_shift left", {14});
    const std::unique_ptr<CPerson> hero = Place("main_person", 100, 300);
    hero->WalkRouteToJob({&a, &b, &e}, &farm, farm.posX, farm.posY);
    const int32_t updates = RunAll(
            {hero.get(), wolf.get()}, [&] { return hero->GetJob() != &farm; }, 1000);
    // Within 86.6 pixels of the wolf, 60 below the hero's way.
    EXPECT_LT(std::hypot(hero->x - wolf->x, hero->y - wolf->y), std::sqrt(7500.0f));
    // One pixel earlier on its way the hero was still outside. On the path at y = 300 the limit is
    // reached at a horizontal distance of sqrt(7500 - 3600), about 62.4, so at x near 237.6. The
    // 1.5 leaves room for the length of a step.
    EXPECT_GT(std::hypot(hero->x - 1 - wolf->x, hero->y - wolf->y), std::sqrt(7500.0f) - 1.5f);
    // Shows that the hero really changed its job and the run did not just end at its limit.
    EXPECT_LT(updates, 1000);
    EXPECT_EQ(farm.refunds, 1);
    EXPECT_EQ(hero->GetJob(), wolf->ownTarget.get());
    EXPECT_EQ(hero->walkPath->PointAt(1, nullptr), (CFloatPoint{250, 360})) << "straight to the scare point";
    EXPECT_EQ(level.log.named("StopOtherResponder").size(), 1u);

    // There it scares the wolf, which runs to its den.
    RunAll(
            {hero.get(), wolf.get()}, [&] { return wolf->state == CPerson::BeingHandled; }, 1000);
    EXPECT_EQ(wolf->animationName, "wolf_feared");
    RunAll(
            {hero.get(), wolf.get()}, [&] { return wolf->state != CPerson::BeingHandled; }, 1000);
    EXPECT_EQ(wolf->state, CPerson::WalkToPoint);
    EXPECT_FALSE(wolf->IsAtPost());
    // Hero and wolf part in the same round of updates: one is free again while the other is
    // already on its way.
    EXPECT_EQ(hero->state, CPerson::Idle);
    EXPECT_EQ(level.log.named("NotifyWolfTutorial").size(), 1u);
    RunAll(
            {hero.get(), wolf.get()}, [&] { return wolf->state == CPerson::Idle; }, 2000);
    EXPECT_EQ(wolf->GetPosition(), (CFloatPoint{d.x, d.y}));
    // After its stay time it comes back to its post.
    RunAll(
            {wolf.get()}, [&] { return wolf->state == CPerson::WalkToPoint; }, 1000);
    // The flag is set as the walk back begins, not on arrival, so IsAtPost does not tell that the
    // wolf has reached its post.
    EXPECT_TRUE(wolf->IsAtPost());
    RunAll(
            {wolf.get()}, [&] { return wolf->state == CPerson::Idle; }, 2000);
    EXPECT_EQ(wolf->GetPosition(), (CFloatPoint{post.x, post.y}));
}

TEST_F(HeroPassingAWolf, AHeroWalksPastAWolfAwayFromItsPost) {
    const std::unique_ptr<CPerson> wolf = Place("wolf", 300, 360, "", {14});
    // The wolf still stands on the post's spot, and only the flag is changed. The hero passes 60
    // pixels away and keeps its job, so the flag decides and not the position.
    wolf->atPost = 0;
    const std::unique_ptr<CPerson> hero = Place("main_person", 100, 300);
    hero->WalkRouteToJob({&a, &b, &e}, &farm, farm.posX, farm.posY);
    RunAll(
            {hero.get()}, [&] { return hero->state != CPerson::WalkToJob; }, 1000);
    EXPECT_EQ(hero->GetJob(), &farm);
    EXPECT_EQ(hero->GetPosition(), (CFloatPoint{500, 300}));
    EXPECT_EQ(farm.refunds, 0);
}

TEST_F(PersonEncounters, TheSheriffArrestsARobberWhoFadesDropsAResourceAndRestsAtItsHideout) {
    const std::unique_ptr<CPerson> robber = Place("robber", 500, 500);
    robber->x = 400;
    robber->y = 420;
    robber->atPost = 0;
    const std::unique_ptr<CPerson> sheriff = Place("sheriff", 440, 420);
    // The first call with a hero starts the encounter and picks the animation by who it is:
    // "arrest" for the sheriff, "fright" for the main person.
    EXPECT_FALSE(robber->InteractWithHero(sheriff.get()));
    EXPECT_EQ(robber->state, CPerson::BeingHandled);
    EXPECT_EQ(robber->animationName, "arrest");
    EXPECT_EQ(robber->currentSet, &robber->interactionSets["arrest"].right) << "facing the sheriff";
    // The arrest plays once: finished on its last frame.
    int32_t updates = 0;
    // Asks first and updates afterwards, until the encounter reports its end. The limit keeps an
    // arrest that never finishes from hanging the test.
    while (!robber->InteractWithHero(sheriff.get()) && updates < 1000) {
        robber->Update(nullptr);
        ++updates;
    }
    EXPECT_EQ(static_cast<int32_t>(robber->framePosition), 3);
    EXPECT_EQ(robber->state, CPerson::FadeOut);
    // The robber counts as home from the start of the fade, although it is still drawn where it
    // was caught.
    EXPECT_TRUE(robber->IsAtPost());

    level.log.clear();
    const int32_t fade = RunAll({robber.get()}, [&] { return robber->state != CPerson::FadeOut; });
    // An alpha of 1 falling by 1.5 per second takes 0.667 seconds, which is about 67 updates.
    EXPECT_NEAR(fade, 67, 1) << "1.5 of alpha per second";
    ASSERT_EQ(level.log.named("SpawnRandomResource").size(), 1u);
    // The resource appears where the robber was caught, so it has to be dropped before the robber
    // is moved to its hideout.
    EXPECT_EQ(level.log.named("SpawnRandomResource")[0].text(), "SpawnRandomResource(400, 420)");
    EXPECT_EQ(robber->GetPosition(), (CFloatPoint{500, 500}));
    EXPECT_EQ(robber->alpha, 1);
    EXPECT_EQ(robber->state, CPerson::Idle);
    EXPECT_FALSE(robber->IsActiveRobber());
    // It rests through its cool-down before looking for a target.
    level.log.clear();
    Run(*robber, 100);
    EXPECT_TRUE(level.log.named("PickRandomReachableTarget").empty());
    // The timer counts up from -50, and 100 updates are about one second of it, so it is still far
    // below zero.
    EXPECT_LT(robber->idleTimer, 0);
}

TEST_F(PersonEncounters, TheMainPersonDrivesARobberHome) {
    const std::unique_ptr<CPerson> robber = Place("robber", 500, 500);
    robber->x = 300;
    robber->y = 500;
    robber->atPost = 0;
    const std::unique_ptr<CPerson> hero = Place("main_person", 300, 440);
    EXPECT_FALSE(robber->InteractWithHero(hero.get()));
    EXPECT_EQ(robber->animationName, "fright");
    Lark::gCheatInstantActions = true;
    EXPECT_TRUE(robber->InteractWithHero(hero.get()));
    Lark::gCheatInstantActions = false;
    // Unlike an arrest, being driven off involves no fade: the robber walks back to its hideout by
    // itself.
    EXPECT_EQ(robber->state, CPerson::WalkToPoint);
    RunAll({robber.get()}, [&] { return robber->state == CPerson::Idle; });
    EXPECT_EQ(robber->GetPosition(), (CFloatPoint{500, 500}));
    // The value is exact because RunAll stops in the very round in which the robber became idle,
    // before the timer has moved on.
    EXPECT_EQ(robber->idleTimer, -50) << "the cool-down starts at home";
}

TEST_F(PersonEncounters, OfTwoRobbersTheInactiveOneKeepsWaitingWhileTheOtherIsOut) {
    const std::unique_ptr<CPerson> out = Place("robber", 100, 300);
    const std::unique_ptr<CPerson> waiting = Place("robber", 500, 500);
    RefundedJob bush(500, 300);
    bush.wayPoints = {&e};
    level.robberTargets = {&bush};
    out->atPost = 0;
    // Puts the timer well beyond any wait, so that the robber decides at its next idle update.
    waiting->idleTimer = 100;
    level.log.clear();
    Run(*waiting, 1);
    // A robber that may not go out starts its whole cool-down again instead of asking anew at each
    // update.
    EXPECT_EQ(waiting->idleTimer, -50);
    EXPECT_TRUE(level.log.named("PickRandomReachableTarget").empty());
    EXPECT_EQ(waiting->state, CPerson::Idle);

    // Once the other is home, it goes out to rob.
    out->atPost = 1;
    // Has to be set once more, since the refused attempt put the timer back to -50.
    waiting->idleTimer = 100;
    waiting->Update(nullptr);
    EXPECT_EQ(waiting->state, CPerson::WalkToJob);
    EXPECT_EQ(waiting->GetJob(), &bush);
    EXPECT_FALSE(waiting->IsAtPost());
    EXPECT_EQ(level.log.named("PickRandomReachableTarget")[0].text(),
              "PickRandomReachableTarget(ptr, null, true, 250)");
    // It stops short of the target and robs it: the workers there are driven out from it.
    RunAll({waiting.get()}, [&] { return waiting->state == CPerson::Rob; });
    EXPECT_LT(std::hypot(waiting->x - bush.posX, waiting->y - bush.posY), 70.0f);
    RunAll({waiting.get()}, [&] { return waiting->state != CPerson::Rob; });
    EXPECT_EQ(bush.released, 1);
    // The target is told the robber's place and not its own, so that the workers run away from the
    // robber.
    EXPECT_EQ(bush.scareX, waiting->x);
    EXPECT_EQ(waiting->lastRobberyTarget, &bush);
    // While a dialog is open or the level is won nobody goes out.
    waiting->idleTimer = 100;
    // The timer is again far enough along for a robbery, so the finished goals are what holds the
    // robber back.
    level.goalsDone = true;
    Run(*waiting, 1);
    EXPECT_EQ(waiting->state, CPerson::Idle);
}

TEST_F(PersonEncounters, ABearTheLevelCannotFeedShowsTheMissingFood) {
    sound.files = {"sounds/not_enough_res.ogg"};
    const std::unique_ptr<CPerson> bear = Place("bear", 490, 310, "feed_bear_cost 25", {12, 14});
    level.counters["food"] = 20;
    // The fake level answers from this flag and not from its counters, so both have to be set to
    // match. The counter gives the missing amount, 25 - 20 = 5.
    level.affordable = false;
    EXPECT_FALSE(bear->ownTarget->CanInteract(true, false, false));
    EXPECT_EQ(level.log.last("CanAfford")->text(), "CanAfford(0, 25, 0, 0, 0)");
    EXPECT_TRUE(bear->shortageShown);
    EXPECT_EQ(bear->missingAmount, u"5");
    EXPECT_EQ(sound.callsOn("playSample", "sounds/not_enough_res.ogg").size(), 1u);
    // Without costs it is ready while it stands.
    EXPECT_TRUE(bear->ownTarget->CanInteract(false, false, false));

    // Food comes in: still short, shown again; enough, closed.
    level.counters["food"] = 22;
    bear->RecheckFeedCost();
    EXPECT_EQ(bear->missingAmount, u"3");
    // The counter stays at 22, so it is the level's answer that closes the panel and not the
    // amount itself.
    level.affordable = true;
    bear->RecheckFeedCost();
    EXPECT_FALSE(bear->shortageShown);
}

TEST_F(PersonEncounters, TheShortagePanelStaysAtLeastTwoAndAHalfSecondsAndWhileHovered) {
    const std::unique_ptr<CPerson> bear = Place("bear", 490, 310, "", {12, 14});
    bear->ShowShortage();
    // 249 updates are 2.49 seconds, just short of the least time.
    for (int32_t update = 0; update < 249; ++update) {
        bear->UpdatePanels(false);
    }
    EXPECT_TRUE(bear->shortageShown);
    EXPECT_EQ(bear->shortagePanelAlpha, 1);
    EXPECT_EQ(bear->requirementPanelAlpha, -1) << "the requirement panel waits";
    // Three more make 2.52 seconds, enough to pass 2.5 even with the rounding of many small
    // additions.
    for (int32_t update = 0; update < 3; ++update) {
        bear->UpdatePanels(false);
    }
    EXPECT_FALSE(bear->shortageShown);

    // Under the mouse it stays until the mouse leaves.
    bear->ShowShortage();
    // Four seconds under the mouse, well past the least time, so one update without the mouse is
    // then enough to close the panel.
    for (int32_t update = 0; update < 400; ++update) {
        bear->UpdatePanels(true);
    }
    EXPECT_TRUE(bear->shortageShown);
    bear->UpdatePanels(false);
    EXPECT_FALSE(bear->shortageShown);
    // Then the panel fades, and the requirement panel comes back after half a second's delay.
    int32_t updates = 0;
    while (bear->requirementPanelAlpha <= 0 && updates < 1000) {
        bear->UpdatePanels(true);
        ++updates;
    }
    // The alpha starts at -1, and the part below zero is the delay. At 0.02 for each update it
    // needs 50 updates to reach zero and one more to pass it.
    EXPECT_NEAR(updates, 51, 1);
    EXPECT_EQ(bear->shortagePanelAlpha, 0);
}

TEST_F(PersonEncounters, AnEncounterLastsTheHeroTimeOnALoopedSetAndItsFramesOtherwise) {
    gPersonSettings["bear"].heroInteractionTime = 0.3f;
    const std::unique_ptr<CPerson> bear = Place("bear", 490, 310, "", {12, 14});
    const std::unique_ptr<CPerson> hero = Place("main_person", 300, 300);
    bear->InteractWithHero(hero.get());
    ASSERT_EQ(bear->currentSet->looped, 1);
    EXPECT_FLOAT_EQ(bear->GetInteractionDuration(), 0.3f);
    int32_t updates = 0;
    while (!bear->InteractWithHero(hero.get()) && updates < 1000) {
        bear->Update(nullptr);
        ++updates;
    }
    // 0.3 seconds are 30 updates, and one more takes the timer past them; the tolerance covers the
    // rounding.
    EXPECT_NEAR(updates, 31, 1);
    // Fed, it frees its way point and leaves over it.
    EXPECT_EQ(e.blocked, 0);
    EXPECT_EQ(bear->state, CPerson::WalkToPoint);

    // The arrest is not looped: its four frames at ten per second, at the animation's speed.
    const std::unique_ptr<CPerson> robber = Place("robber", 500, 500);
    // Setting the sequence directly is enough here, because the duration is computed from the
    // current set and needs no running encounter.
    robber->currentSet = &robber->interactionSets["arrest"].down;
    robber->animationSpeed = 1.1f;
    // The animation speed multiplies the time, so 1.1 makes the set longer: 4 * 1.1 / 10 = 0.44
    // seconds instead of 0.4.
    EXPECT_FLOAT_EQ(robber->GetInteractionDuration(), 4 * 1.1f / 10);
}

TEST_F(PersonEncounters, AHeroChasesARobberThatMovesAwayAndStandsWhenNoRouteLeadsThere) {
    const std::unique_ptr<CPerson> robber = Place("robber", 500, 500);
    robber->atPost = 0;
    const std::unique_ptr<CPerson> hero = Place("main_person", 100, 300);
    hero->WalkRouteToJob({&a, &b, &c, &d}, robber->ownTarget.get(), robber->x, robber->y);
    EXPECT_FALSE(hero->ChaseRobber(false)) << "the robber is at the end of the walk";
    // Moves the robber from the end of the walk to e, so the hero's path now leads to the wrong
    // place and has to be made anew.
    robber->x = 500;
    robber->y = 300;
    EXPECT_TRUE(hero->ChaseRobber(false));
    EXPECT_EQ(hero->walkPath->PointAt(1, nullptr), (CFloatPoint{500, 300}));
    // Cut off, the hero still answers that it chases, and stays where it is.
    c.blocked = 1;
    e.blocked = 1;
    robber->x = 500;
    robber->y = 520;
    const CFloatPoint before = hero->GetPosition();
    // A true answer means that the hero is concerned with the robber, not that it found a path.
    // Callers must not take it as a sign of movement.
    EXPECT_TRUE(hero->ChaseRobber(false));
    hero->Update(nullptr);
    EXPECT_EQ(hero->GetPosition(), before);
    // Nobody else chases.
    const std::unique_ptr<CPerson> worker = Place("worker", 100, 300);
    worker->WalkRouteToJob({}, robber->ownTarget.get(), 500, 520);
    // The worker has the same target and passes true, yet gets false: chasing depends on who asks.
    EXPECT_FALSE(worker->ChaseRobber(true));
}

TEST_F(PersonEncounters, AHeroNearAFreeRobberStopsItAndStepsUpToIt) {
    const std::unique_ptr<CPerson> robber = Place("robber", 500, 500);
    robber->x = 300;
    robber->y = 360;
    robber->atPost = 0;
    const std::unique_ptr<CPerson> sheriff = Place("sheriff", 300, 300);
    sheriff->atPost = 1;
    sheriff->CheckThreats();
    EXPECT_EQ(sheriff->GetJob(), robber->ownTarget.get());
    // The robber stands at y = 360, so the hero stops at 360 - 55 = 305, a walk of five pixels
    // from 300.
    EXPECT_EQ(sheriff->walkPath->PointAt(1, nullptr), (CFloatPoint{300, 305})) << "55 short of the robber";
    EXPECT_EQ(robber->beingDealtWith, 1);
    EXPECT_TRUE(robber->IsWorking());
    EXPECT_FALSE(sheriff->IsAtPost());
    EXPECT_EQ(level.log.named("CancelResponseTo").size(), 1u);
    // A robber at its post is left alone.
    robber->beingDealtWith = 0;
    robber->atPost = 1;
    sheriff->GoIdle(true);
    sheriff->CheckThreats();
    EXPECT_EQ(sheriff->GetJob(), nullptr);
}

TEST_F(PersonEncounters, TheSheriffGoesBackToHisPostAfterHisStayTime) {
    gPersonSettings["sheriff"].stayTime = 0.5f;
    const std::unique_ptr<CPerson> sheriff = Place("sheriff", 110, 300);
    // The placement has already noted (110, 300) as his post; he is then moved 190 pixels away
    // from it.
    sheriff->x = 300;
    sheriff->y = 300;
    sheriff->atPost = 0;
    const int32_t updates = RunAll({sheriff.get()}, [&] { return sheriff->state == CPerson::WalkToPoint; });
    EXPECT_NEAR(updates, 50, 1);
    // As with the wolf, the flag is set when the walk home begins.
    EXPECT_TRUE(sheriff->IsAtPost());
    EXPECT_FLOAT_EQ(sheriff->idleAnimationFactor, 0.55f);
    RunAll({sheriff.get()}, [&] { return sheriff->state == CPerson::Idle; });
    // He returns to the noted spot and not to way point a, which lies at x = 100.
    EXPECT_EQ(sheriff->GetPosition(), (CFloatPoint{110, 300}));
}

TEST_F(PersonEncounters, AWokenRobberChoosesAtItsNextIdleUpdateAndTheWonLevelFadesThreats) {
    gPersonSettings["robber"].stayTime = 3;
    const std::unique_ptr<CPerson> robber = Place("robber", 500, 500);
    robber->WakeRobber();
    // 13 is beyond the stay time of 3, so the next idle update finds the waiting over.
    EXPECT_EQ(robber->idleTimer, 13);
    robber->StartFadeOut();
    // This fade differs from the one after an arrest: it ends with the robber hidden, not back at
    // its hideout, and it takes about 50 updates instead of 67.
    EXPECT_EQ(robber->fadingOut, 1);
    const int32_t updates = RunAll({robber.get()}, [&] { return robber->hidden != 0; });
    EXPECT_NEAR(updates, 50, 1);
}

}  // namespace
