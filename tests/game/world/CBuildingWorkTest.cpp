/*
 * Runs buildings through whole jobs, one update at a time, and checks the state, layout, clock and
 * level calls at each turn. A test fills in the layouts and the global settings, builds a building
 * from them, lets workers arrive through the driver and steps until something changes. Expected
 * durations are counted by adding float steps, so that a change of a single update is noticed. The
 * derived fixtures add a sawmill whose workers stay inside and a mill whose level gets won in
 * mid-cycle. Settings have to be complete before Build; later changes are made on the building
 * itself or on the level.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/rules/GameRules.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/BuildingFixture.h"
#include "game/world/BuildingWorkDriver.h"
#include "game/world/CBuilding.h"

// A building's work over time: building in stages, repairing, production cycles, delivering,
// depletion, the workers inside, the level's win and the upgrade, driven update by update.
namespace {

using Lark::gBuildingSettings;

// The number of updates after which a clock stepping by step has passed (more than) the time,
// found by adding the steps as the building does.
int32_t UpdatesToPass(float time, float step) {
    // Adding 0.01f again and again gathers rounding errors, so 4 / 0.01 need not give the exact
    // count; the loop makes the same errors as the clock it predicts. The step must be above zero
    // or the loop does not end.
    float clock = 0;
    int32_t updates = 0;
    while (!(clock > time)) {
        clock += step;
        ++updates;
    }
    return updates;
}

// The same for reaching the time (at or above).
int32_t UpdatesToReach(float time, float step) {
    // The two functions differ when the clock can hit the time exactly: for a time of 0 this one
    // returns 0 and UpdatesToPass returns 1. Building and upgrading are checked with passing,
    // production cycles with reaching.
    float clock = 0;
    int32_t updates = 0;
    while (!(clock >= time)) {
        clock += step;
        ++updates;
    }
    return updates;
}

std::string Folder(const CBuilding& building) {
    // Takes the part between the last two slashes: a path ending in "farm/stay/back.xml" gives
    // "stay". The path needs at least two slashes for this.
    const std::string path = building.layoutBoard->GetPath();
    const size_t end = path.rfind('/');
    return path.substr(path.rfind('/', end - 1) + 1, end - path.rfind('/', end - 1) - 1);
}

class CBuildingWork : public BuildingTest {
protected:
    CBuildingWork() {
        WayPoint(300, 470);
        // The length of two seconds is what the expected speeds and durations of the scaffold
        // tests are worked out from.
        Animation("data/animations/test/two_seconds.anm", 2);
    }

    // Every folder of the type holds a walking-path object and the given objects.
    void Layouts(const std::string& type, const std::vector<std::string>& folders, const std::string& objects = "") {
        for (const std::string& folder : folders) {
            // The objects are added after the path object, so a test can give a layout animations
            // or named parts and still have a place for workers to walk to.
            Layout(type, folder, Object("images/markers/path", 64, 124) + objects);
        }
    }
    // A plain producer of food, quick to cycle, with a work layout and an empty one.
    CBuildingSettings& Fishery(int32_t count) {
        Layouts("fishery", {"stay", "work", "empty"});
        CBuildingSettings& fishery = gBuildingSettings["fishery"];
        // At 0.05 seconds a cycle takes only a few updates, far below the limit of 100 the tests
        // step to. The returned reference leads into the global table, so a test can still adjust
        // the type before it builds.
        fishery.produceTime = 0.05f;
        fishery.resourceName = "food";
        fishery.resourceCount = count;
        return fishery;
    }
    // A process layout whose only animation plays once for two seconds.
    std::string Scaffold() const {
        // The animation must not loop, as only one that plays once has an end for a stage to
        // follow.
        return Named("scaffold", 64, 64, "animation=\"data/animations/test/two_seconds.anm\" animation_looped=\"0\"");
    }
};

TEST_F(CBuildingWork, ABuildTimeStretchesTheLayoutAnimationAndEndsTheStageInTheFirstUpdatePastIt) {
    Pictures({"scaffold"});
    Layouts("shed", {"building_place", "stay"});
    Layouts("shed", {"building_process"}, Scaffold());
    gBuildingSettings["shed"].buildTime = 4;
    const std::unique_ptr<CBuilding> shed = Build("shed", "not_build");
    BuildingWorkDriver driver(*shed, level);
    driver.ArriveNew();
    // The first step starts the stage and does not finish anything; false means that the work goes
    // on.
    EXPECT_FALSE(driver.Step());
    EXPECT_EQ(shed->state, CBuildingState::Building);
    EXPECT_EQ(Folder(*shed), "building_process");
    EXPECT_FLOAT_EQ(shed->workDuration, 4);
    const CAnimation* const scaffold = shed->layoutBoard->FindObjectByName("scaffold")->GetAnimation();
    ASSERT_NE(scaffold, nullptr);
    // A two-second animation spread over a build time of four seconds runs at half speed.
    EXPECT_FLOAT_EQ(scaffold->GetSpeed(), 0.5f);
    // The stage has started with the first update; its clock runs from the next one.
    const int32_t expected = UpdatesToPass(4, 0.01f) + 1;
    // The count starts at 1 for the step made above. The step that ends the stage leaves the loop
    // without being counted, hence the 1 added in the comparison below.
    int32_t updates = 1;
    while (!driver.Step()) {
        ++updates;
        // A stage that never ends fails here instead of hanging the test.
        ASSERT_LT(updates, 1000);
        EXPECT_FLOAT_EQ(scaffold->GetSpeed(), 0.5f);
    }
    EXPECT_EQ(updates + 1, expected);
    EXPECT_EQ(shed->state, CBuildingState::Idle);
    EXPECT_EQ(Folder(*shed), "stay");

    // Without the build time the stage lasts the animation, at its own pace; faster work speeds it.
    gBuildingSettings["shed"].buildTime = -1;
    // A factor of 2 makes the clock move 0.02 an update. The stage still measures 2 seconds and
    // animSpeed stays 1; the factor shows only in the animation's own speed, 1 x 2.
    level.workSpeedFactor = 2;
    const std::unique_ptr<CBuilding> quick = Build("shed", "not_build");
    BuildingWorkDriver quickDriver(*quick, level);
    quickDriver.ArriveNew();
    quickDriver.Step();
    EXPECT_FLOAT_EQ(quick->workDuration, 2);
    EXPECT_FLOAT_EQ(quick->animSpeed, 1);
    quickDriver.Step();
    EXPECT_FLOAT_EQ(quick->layoutBoard->FindObjectByName("scaffold")->GetAnimation()->GetSpeed(), 2);
    // The 2 stands for the two steps made by hand before StepUntil took over the counting.
    EXPECT_EQ(quickDriver.StepUntil([&] { return quick->IsBuilt(); }) + 2, UpdatesToPass(2, 0.02f) + 1);
}

TEST_F(CBuildingWork, ThreeStagesGoThroughTheirPlaceAndProcessLayoutsAndIcons) {
    const std::vector<std::string> folders = {"building_place",
                                              "building_process",
                                              "building_place_2",
                                              "building_process_2",
                                              "building_place_3",
                                              "building_process_3",
                                              "stay"};
    Layouts("tower", folders);
    for (const std::string& folder : folders) {
        // The process folders get icons of their own as well, so the test can tell that a building
        // under work keeps the icon of the place layout before it.
        Image("images/buildings/tower/" + folder + "/hud_icon.png", 10, 10);
    }
    CBuildingSettings& tower = gBuildingSettings["tower"];
    tower.buildCountToBuild = 3;
    tower.buildTime = 0.05f;
    const std::unique_ptr<CBuilding> building = Build("tower", "not_build");
    BuildingWorkDriver driver(*building, level);
    struct Seen {
        CBuildingState state;
        std::string folder;
        Lark::LarkImage* icon;
        bool operator==(const Seen&) const = default;
    };
    // The state before any work is entered first, because the loop adds an entry only when the
    // state changes.
    std::vector<Seen> seen = {{building->state, Folder(*building), building->hudIcon}};
    while (!building->IsBuilt()) {
        // The builder of a finished stage has gone, so the next stage needs a new one. Without
        // this the building would stay at its second place layout.
        if (driver.Busy().empty()) {
            driver.ArriveNew();
        }
        driver.Step();
        if (building->state != seen.back().state) {
            seen.push_back({building->state, Folder(*building), building->hudIcon});
        }
        // Seven entries are expected; a building that keeps switching between states is stopped
        // here.
        ASSERT_LT(seen.size(), 10u);
    }
    const auto icon = [this](const std::string& folder) {
        return app.GetImage("images/buildings/tower/" + folder + "/hud_icon", false).image;
    };
    using S = CBuildingState;
    const std::vector<Seen> expected = {
            {S::NotBuilt, "building_place", icon("building_place")},
            {S::Building, "building_process", icon("building_place")},
            {S::NotBuilt, "building_place_2", icon("building_place_2")},
            {S::Building, "building_process_2", icon("building_place_2")},
            {S::NotBuilt, "building_place_3", icon("building_place_3")},
            {S::Building, "building_process_3", icon("building_place_3")},
            {S::Idle, "stay", icon("stay")},
    };
    // The loop below reads both lists by the same index, so differing lengths must end the test
    // first.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t index = 0; index < seen.size(); ++index) {
        EXPECT_EQ(seen[index].state, expected[index].state) << index;
        EXPECT_EQ(seen[index].folder, expected[index].folder) << index;
        EXPECT_EQ(seen[index].icon, expected[index].icon) << index;
    }
    EXPECT_EQ(building->buildStage, 3);
    // Each finished stage but the last sends its builder away; the building counts once.
    EXPECT_EQ(level.log.count("OnBuildingCompleted"), 1);
    // Three stages with one builder each.
    EXPECT_EQ(driver.workers.size(), 3u);
}

TEST_F(CBuildingWork, AGoldMineShowsItsProductsBeforeTheCycleEnds) {
    Layouts("gold_mine", {"stay"});
    CBuildingSettings& mine = gBuildingSettings["gold_mine"];
    mine.workerPlacedInside = true;
    mine.resourceName = "gold";
    mine.resourceCount = 10;
    // The product's place adds both shifts to the building's centre: 300 + 4 + 1 = 305 across, 400
    // + 2 = 402 down.
    mine.spawnShiftX = 4;
    const std::unique_ptr<CBuilding> building = Build("gold_mine", "stay", 300, 400, "spawn_resource_unical_shift 1 2");
    BuildingWorkDriver driver(*building, level);
    driver.ArriveNew();
    driver.Step();
    ASSERT_EQ(building->state, CBuildingState::Working);
    const int32_t early = driver.StepUntil([&] { return level.log.count("SpawnResource") > 0; });
    // No produce time was set, and the cycle lasts 25 seconds. The product appears 2.6 seconds
    // before its end, at 22.4.
    EXPECT_EQ(early, UpdatesToReach(25.0f - 2.6f, 0.01f));
    const RecordedCall& product = *level.log.last("SpawnResource");
    EXPECT_EQ(product.text(), "SpawnResource(305, 402, \"gold\", 10, 1, 2.3)");
    EXPECT_EQ(building->earlyProducts.size(), 1u);
    EXPECT_EQ(building->state, CBuildingState::Working);
    const int32_t delivering = driver.StepUntil([&] { return building->state == CBuildingState::Delivering; });
    // The two counts are added because the second StepUntil went on from where the first stopped.
    // Showing the product early does not move the end of the cycle.
    EXPECT_EQ(early + delivering, UpdatesToReach(25, 0.01f));
    // Delivering keeps the early products waiting to be collected and the worker inside.
    driver.Step();
    EXPECT_EQ(building->state, CBuildingState::Working);
    EXPECT_TRUE(building->earlyProducts.empty());
    EXPECT_EQ(building->waitingProducts.size(), 1u);
    // Still one call: delivery hands the early product over to the waiting ones and does not drop
    // another.
    EXPECT_EQ(level.log.count("SpawnResource"), 1);
    EXPECT_EQ(driver.Busy().size(), 1u);
}

TEST_F(CBuildingWork, ALimitedBuildingProducesItsCyclesAndIsThenEmpty) {
    sound.files = {"sounds/building_empty.ogg"};
    CBuildingSettings& fishery = Fishery(15);
    struct Case {
        int32_t limit;
        int32_t cycles;
        bool empty;
    };
    // A limit of 3 or 1 allows just as many cycles. At -1 the building never runs empty, and the
    // loop is cut off after 8.
    for (const Case& c : std::vector<Case>{{3, 3, true}, {1, 1, true}, {-1, 8, false}}) {
        SCOPED_TRACE(c.limit);
        fishery.spawnResourceCountBeforeEmpty = c.limit;
        level.log.clear();
        const std::unique_ptr<CBuilding> building = Build("fishery", "stay");
        BuildingWorkDriver driver(*building, level);
        int32_t cycles = 0;
        while (cycles < 8 && building->CanInteract(true, false, false)) {
            // Each cycle needs a new worker, since this building does not keep its worker inside
            // and lets it go after one product.
            driver.ArriveNew();
            ASSERT_GT(driver.StepUntil([&] { return driver.Busy().empty(); }, 100), 0);
            ++cycles;
        }
        EXPECT_EQ(cycles, c.cycles);
        EXPECT_EQ(level.log.count("SpawnResource"), c.cycles);
        EXPECT_EQ(building->depleted, c.empty);
        // The -1 means that there is no limit to count down from, while 0 means that nothing is
        // left.
        EXPECT_EQ(building->GetRemainingProduction(), c.empty ? 0 : -1);
        EXPECT_EQ(Folder(*building), c.empty ? "empty" : "stay");
        EXPECT_EQ(building->state, CBuildingState::Idle);
    }
    // Only the level's log is cleared between the cases, so the sound's calls add up: one for each
    // of the two cases that run empty.
    EXPECT_EQ(sound.callsOn("playSample", "sounds/building_empty.ogg").size(), 2u);
}

TEST_F(CBuildingWork, ATradingHutCountsDownByTheShareOfItsFirstOffer) {
    Layouts("indian_hut", {"stay"});
    CBuildingSettings& hut = gBuildingSettings["indian_hut"];
    hut.produceTime = 0.05f;
    hut.spawnResourceCountBeforeEmpty = 6;
    CActionButtonSettings first;
    first.kind = ActionBuyFood1;
    first.produceName = "food";
    first.produceCount = 10;
    // The second offer starts as a copy and differs in kind, amount and batches. Both produce
    // food, so the countdown can depend only on the amounts.
    CActionButtonSettings second = first;
    second.kind = ActionBuyFood2;
    second.produceCount = 20;
    second.spawnResourceBatchCount = 2;
    hut.actionButtons = {first, second};
    const std::unique_ptr<CBuilding> building = Build("indian_hut", "stay");
    // The remainder is counted in units of the first offer: 6 cycles x 10.
    EXPECT_EQ(building->GetRemainingProduction(), 60);
    building->BeginAction(ActionBuyFood2);
    BuildingWorkDriver driver(*building, level);
    driver.ArriveNew();
    driver.StepUntil([&] { return driver.Busy().empty(); }, 100);
    // The second offer yields 20, twice the first offer's 10, so one purchase takes 2 of the 6
    // cycles. That leaves 4 x 10 = 40.
    EXPECT_EQ(building->settings.spawnResourceCountBeforeEmpty, 4);
    EXPECT_EQ(building->GetRemainingProduction(), 40);
    EXPECT_EQ(level.log.named("SpawnResource").size(), 2u);
    EXPECT_EQ(level.log.last("UpdateBuildingPanel")->flag(0), true);

    // A first offer that yields nothing counts down by one cycle, as any other building.
    hut.actionButtons.front().produceCount = 0;
    // The new hut starts from 6 again, because the first one counted down in its own settings and
    // not in the global ones. With a first offer of 0 there is nothing to divide by, so one cycle
    // is taken: 6 - 1 = 5.
    const std::unique_ptr<CBuilding> odd = Build("indian_hut", "stay");
    odd->BeginAction(ActionBuyFood2);
    BuildingWorkDriver oddDriver(*odd, level);
    oddDriver.ArriveNew();
    oddDriver.StepUntil([&] { return oddDriver.Busy().empty(); }, 100);
    EXPECT_EQ(odd->settings.spawnResourceCountBeforeEmpty, 5);
}

// A sawmill with its worker inside and a cycle of 0.1 seconds. Its layouts hold the motor, the
// work and the doors under names, so that tests can look them up and read their speed.
class CBuildingSawmill : public CBuildingWork {
protected:
    CBuildingSawmill() {
        Pictures({"motor_0000", "wood_work", "door_left", "door_right"});
        Layouts("sawmill_work", {"stay", "empty"},
                Named("motor_0000") + Named("wood_work") + Named("door_left") + Named("door_right"));
        CBuildingSettings& sawmill = gBuildingSettings["sawmill_work"];
        sawmill.workerPlacedInside = true;
        sawmill.produceTime = 0.1f;
        sawmill.resourceName = "wood";
        sawmill.resourceCount = 20;
    }
};

TEST_F(CBuildingSawmill, TwoWorkersWithOneCycleLeftYieldOneProduct) {
    gBuildingSettings["sawmill_work"].spawnResourceCountBeforeEmpty = 1;
    const std::unique_ptr<CBuilding> sawmill = Build("sawmill_work", "stay");
    BuildingWorkDriver driver(*sawmill, level);
    // Both workers arrive before the first step, so they share the cycle from its start, and the
    // single cycle left has to be divided between them.
    driver.ArriveNew();
    driver.ArriveNew();
    driver.StepUntil([&] { return sawmill->depleted; }, 100);
    EXPECT_EQ(sawmill->workersInside, 1);
    EXPECT_EQ(level.log.count("SpawnResource"), 1);
    EXPECT_EQ(sawmill->state, CBuildingState::Idle);
    // Once depleted, the building takes no more orders.
    EXPECT_FALSE(sawmill->settings.interactipable);
    // The worker who delivered leaves with its job done; the other one is sent away.
    EXPECT_TRUE(driver.Busy().empty());
}

TEST_F(CBuildingSawmill, AWorkerInsideWaitsUntilEveryProductIsCollected) {
    const std::unique_ptr<CBuilding> sawmill = Build("sawmill_work", "stay");
    BuildingWorkDriver driver(*sawmill, level);
    driver.ArriveNew();
    driver.ArriveNew();
    driver.StepUntil([&] { return !sawmill->waitingProducts.empty(); }, 100);
    // Two workers in one cycle drop one product each, numbered from 1 in the order of dropping.
    ASSERT_EQ(sawmill->waitingProducts, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(sawmill->state, CBuildingState::Working);
    Lark::CDrawableObject* const motor = sawmill->layoutBoard->FindObjectByName("motor_0000");
    EXPECT_EQ(motor->speed, 0);
    EXPECT_NE(driver.Busy().front()->paused, 0);
    // Fifty updates are half a second, five times the length of a cycle, so a clock that was still
    // running would show clearly.
    for (int32_t update = 0; update < 50; ++update) {
        driver.Step();
    }
    EXPECT_EQ(sawmill->workTimer, 0);
    EXPECT_TRUE(sawmill->MustWorkerWait());
    // The later product is collected first, which shows that the list is checked entry by entry
    // and not just from its front.
    level.waiting.erase(2);
    driver.Step();
    EXPECT_EQ(sawmill->waitingProducts, (std::vector<uint32_t>{1}));
    EXPECT_EQ(sawmill->workTimer, 0);
    EXPECT_EQ(motor->speed, 0);
    // Collecting the last one restarts the saw, and the clock with the next update.
    level.waiting.erase(1);
    driver.Step();
    EXPECT_TRUE(sawmill->waitingProducts.empty());
    EXPECT_EQ(motor->speed, 1);
    EXPECT_FALSE(sawmill->MustWorkerWait());
    driver.Step();
    EXPECT_GT(sawmill->workTimer, 0);
    EXPECT_EQ(driver.Busy().front()->paused, 0);
}

TEST_F(CBuildingSawmill, ProductsAreKeptByNumberNeverTakenForANewOne) {
    const std::unique_ptr<CBuilding> sawmill = Build("sawmill_work", "stay");
    BuildingWorkDriver driver(*sawmill, level);
    driver.ArriveNew();
    driver.StepUntil([&] { return !sawmill->waitingProducts.empty(); }, 100);
    ASSERT_EQ(sawmill->waitingProducts, (std::vector<uint32_t>{1}));
    // The product is collected, and in the same update the level drops another resource, which
    // may well take the collected one's place in memory: it is a different resource all the same.
    level.waiting.erase(1);
    // The level gives out numbers one after another, so the unrelated food gets 2 and cannot be
    // mistaken for product 1.
    EXPECT_EQ(level.SpawnResource(0, 0, "food", 5, 1, 0), 2u);
    driver.Step();
    EXPECT_TRUE(sawmill->waitingProducts.empty());
    // The building asked about its own number and not about the newest resource.
    EXPECT_EQ(level.log.last("IsSpawnedResourceWaiting")->number(0), 1);
    driver.Step();
    EXPECT_GT(sawmill->workTimer, 0);
}

TEST_F(CBuildingSawmill, ABatchCountBelowOneDropsTheWholeProductAtOnce) {
    CBuildingSettings& fishery = Fishery(25);
    struct Case {
        int32_t batches;
        std::vector<int64_t> amounts;
    };
    // In the split case the last batch takes what the others leave: 25 - 5 - 5 = 15. Counts of 0,
    // -3 and 1 all give a single drop of 25.
    for (const Case& c : std::vector<Case>{{0, {25}}, {-3, {25}}, {1, {25}}, {3, {5, 5, 15}}}) {
        fishery.spawnResourceBatchCount = c.batches;
        level.log.clear();
        const std::unique_ptr<CBuilding> building = Build("fishery", "stay");
        BuildingWorkDriver driver(*building, level);
        driver.ArriveNew();
        driver.StepUntil([&] { return driver.Busy().empty(); }, 100);
        std::vector<int64_t> amounts;
        for (const RecordedCall& call : level.log.named("SpawnResource")) {
            // Arguments count from 0, so number 3 is the amount, after the two coordinates and the
            // resource's name.
            amounts.push_back(static_cast<int64_t>(call.number(3)));
        }
        EXPECT_EQ(amounts, c.amounts) << c.batches;
    }
}

TEST_F(CBuildingSawmill, ACycleOfNoLengthRunsItsAnimationsAtTheirOwnPace) {
    // The door's animation lasts 3 seconds, so a speed fitted to the cycle would differ from 1.
    Animation("data/animations/buildings/sawmill_work/work/door_left.anm", 3);
    // A cycle time of zero or below gives no pace to fit the animations to, and the speed stays at
    // 1.
    for (const float produceTime : {0.0f, -2.0f}) {
        gBuildingSettings["sawmill_work"].produceTime = produceTime;
        const std::unique_ptr<CBuilding> sawmill = Build("sawmill_work", "stay");
        BuildingWorkDriver driver(*sawmill, level);
        driver.ArriveNew();
        driver.Step();
        EXPECT_EQ(sawmill->animSpeed, 1) << produceTime;
        EXPECT_EQ(sawmill->layoutBoard->FindObjectByName("door_left")->GetAnimation()->GetSpeed(), 1);
    }
}

// The mill's cycle takes 10 seconds, about a thousand updates, so none ends by itself during the
// few steps of these tests. Whatever stops the work is the won level.
class CBuildingGoalsDone : public CBuildingWork {
protected:
    CBuildingGoalsDone() {
        Layouts("mill", {"stay", "work"});
        CBuildingSettings& mill = gBuildingSettings["mill"];
        mill.workerPlacedInside = true;
        mill.produceTime = 10;
    }
};

TEST_F(CBuildingGoalsDone, OneWorkerIsReleasedAtItsNextStep) {
    const std::unique_ptr<CBuilding> mill = Build("mill", "stay");
    BuildingWorkDriver driver(*mill, level);
    CPerson& worker = driver.ArriveNew();
    driver.Step();
    driver.Step();
    ASSERT_EQ(mill->state, CBuildingState::Working);
    level.goalsDone = true;
    // A true result tells that the worker's job is over. The cycle is given up and not finished:
    // the clock returns to zero.
    EXPECT_TRUE(driver.Step());
    EXPECT_EQ(mill->state, CBuildingState::Idle);
    EXPECT_EQ(mill->workTimer, 0);
    EXPECT_EQ(worker.state, CPerson::Idle);
    EXPECT_EQ(Folder(*mill), "stay");
}

TEST_F(CBuildingGoalsDone, OfSeveralWorkersOneThatCameLaterStopsEachStep) {
    const std::unique_ptr<CBuilding> mill = Build("mill", "stay");
    BuildingWorkDriver driver(*mill, level);
    CPerson& first = driver.ArriveNew();
    CPerson& second = driver.ArriveNew();
    CPerson& third = driver.ArriveNew();
    CPerson& fourth = driver.ArriveNew();
    // Only the first to arrive is marked as the primary worker. The order in which they are
    // stopped below follows from this.
    EXPECT_EQ(std::vector<int32_t>(
                      {first.primaryWorker, second.primaryWorker, third.primaryWorker, fourth.primaryWorker}),
              std::vector<int32_t>({1, 0, 0, 0}));
    driver.Step();
    ASSERT_EQ(mill->state, CBuildingState::Working);
    level.goalsDone = true;
    // The clock is read before the step, since its gain in one update is what is compared.
    const float before = mill->workTimer;
    EXPECT_FALSE(driver.Step());
    EXPECT_EQ(second.state, CPerson::Idle);
    EXPECT_EQ(third.state, CPerson::Work);
    // While the level is won the clock only gains its fixed 0.05 per update.
    EXPECT_FLOAT_EQ(mill->workTimer, before + 0.05f);
    EXPECT_EQ(mill->state, CBuildingState::Working);
    EXPECT_FALSE(driver.Step());
    EXPECT_EQ(third.state, CPerson::Idle);
    EXPECT_FALSE(driver.Step());
    EXPECT_EQ(fourth.state, CPerson::Idle);
    // The first worker goes on until all later ones have left; only the step after that releases
    // it and turns the mill idle.
    EXPECT_EQ(first.state, CPerson::Work);
    EXPECT_TRUE(driver.Step());
    EXPECT_EQ(first.state, CPerson::Idle);
    EXPECT_EQ(mill->state, CBuildingState::Idle);
}

TEST_F(CBuildingGoalsDone, AConcentrateBuildingWithoutWorkersRunsItsCycleToTheEndFiveTimesAsFast) {
    Layouts("golden_foundry", {"stay"});
    CBuildingSettings& foundry = gBuildingSettings["golden_foundry"];
    foundry.produceTime = 3;
    foundry.resourceConcentrateName = "gold";
    foundry.resourceConcentrateCount = 30;
    foundry.spawnResourceBatchCount = 2;
    const std::unique_ptr<CBuilding> building = Build("golden_foundry", "stay");
    // The numbers must already be flying when the work starts, because the building waits just
    // until the level no longer knows them.
    level.flyingIcons = {7, 8};
    building->StartConcentrateWork({7, 8});
    EXPECT_EQ(building->state, CBuildingState::WaitingForInputs);
    building->Update();
    level.flyingIcons.erase(7);
    building->Update();
    // Inputs that have landed are taken off one by one, and a single one still on its way holds up
    // the start.
    EXPECT_EQ(building->inputsInFlight, (std::vector<uint32_t>{8}));
    EXPECT_EQ(building->state, CBuildingState::WaitingForInputs);
    level.flyingIcons.clear();
    building->Update();
    ASSERT_EQ(building->state, CBuildingState::Working);
    level.goalsDone = true;
    // No worker takes part, so Update alone moves the cycle on and the driver is not needed.
    int32_t updates = 0;
    while (building->state != CBuildingState::Delivering) {
        building->Update();
        ASSERT_LT(++updates, 1000);
    }
    // The update the inputs landed in ran the cycle's first ordinary step.
    float clock = 0.01f;
    // From 0.01 the clock needs another 2.99 seconds. At 0.05 an update that is about 60 updates,
    // where 0.01 would take about 300.
    int32_t expected = 0;
    while (!(clock >= 3)) {
        clock += 0.05f;
        ++expected;
    }
    EXPECT_EQ(updates, expected);
    // Its output came early, split into its batches, and is waited for once it is delivered.
    EXPECT_EQ(level.log.named("SpawnResource").size(), 2u);
    EXPECT_FLOAT_EQ(static_cast<float>(level.log.last("SpawnResource")->number(5)), 2.9f);
    // The early output joins the waiting products only in the update after the state has changed
    // to Delivering.
    building->Update();
    EXPECT_EQ(building->state, CBuildingState::Idle);
    EXPECT_EQ(building->waitingProducts.size(), 2u);
}

TEST_F(CBuildingWork, ASecondStepInTheSameUpdateChangesNothing) {
    Layouts("shed", {"building_place", "building_process", "stay"});
    gBuildingSettings["shed"].buildTime = 1;
    const std::unique_ptr<CBuilding> shed = Build("shed", "not_build");
    BuildingWorkDriver driver(*shed, level);
    CPerson& first = driver.ArriveNew();
    CPerson& second = driver.NewWorker();
    // DoWork is called directly so that several calls fall between two calls of Update, which is
    // what the building goes by.
    EXPECT_FALSE(shed->DoWork(&first));
    EXPECT_EQ(shed->state, CBuildingState::Building);
    const size_t calls = level.log.calls().size();
    EXPECT_FALSE(shed->DoWork(&first));
    EXPECT_FALSE(shed->DoWork(&second));
    EXPECT_EQ(shed->state, CBuildingState::Building);
    EXPECT_EQ(shed->lastWorker, &first);
    // The level was not called even once more, so the ignored steps had no side effects either.
    EXPECT_EQ(level.log.calls().size(), calls);
    shed->Update();
    EXPECT_FALSE(shed->DoWork(&second));
    // After an Update the building accepts a step again, from whichever worker makes the first
    // one.
    EXPECT_EQ(shed->lastWorker, &second);
}

TEST_F(CBuildingWork, ARepairEndsExactlyWithItsAnimations) {
    Pictures({"plank", "rope"});
    Animation("data/animations/test/one_second.anm", 1);
    Animation("data/animations/test/one_and_a_half.anm", 1.5f);
    Layout("bridge", "broken", Object("images/markers/path", 8, 64) + Object("images/markers/obstacle_path", 64, 64));
    Layout("bridge", "repair_process",
           Object("images/markers/path", 8, 64) +
                   Named("plank", 64, 64, "animation=\"data/animations/test/one_second.anm\" animation_looped=\"0\"") +
                   Named("rope", 64, 64,
                         "animation=\"data/animations/test/one_and_a_half.anm\" animation_looped=\"0\""));
    Layouts("bridge", {"stay"});
    CBuildingSettings& bridge = gBuildingSettings["bridge"];
    bridge.obstacle = true;
    // The longer of the two animations lasts 1.5 seconds. Stretched to 3 it runs at half speed,
    // and the shorter one ends before it.
    bridge.repairTime = 3;
    bridge.interactionName = "cross";
    CWayPoint& river = WayPoint(364, 400, true);
    const std::unique_ptr<CBuilding> building = Build("bridge", "broken");
    building->blockedWayPoint = &river;
    BuildingWorkDriver driver(*building, level);
    driver.ArriveNew();
    driver.Step();
    ASSERT_EQ(building->state, CBuildingState::Repairing);
    EXPECT_EQ(Folder(*building), "repair_process");
    ASSERT_NE(building->fadingLayout, nullptr);
    // The repair time only sets the pace: the animations play in the three seconds.
    EXPECT_FLOAT_EQ(building->animSpeed, 0.5f);
    const Lark::CBaseBoard* const layout = building->layoutBoard.get();
    int32_t updates = 0;
    while (true) {
        // The layout is asked before the step, because the step that ends the repair switches the
        // building to another layout. The two answers must agree in every update, so the repair
        // ends neither early nor late.
        const bool finished = layout->AllAnimationsFinished();
        const bool over = driver.Step();
        ASSERT_EQ(over, finished) << updates;
        if (over) {
            break;
        }
        ASSERT_LT(++updates, 1000);
    }
    // Three seconds are about 300 updates. At their own pace the animations would end after about
    // 150, so this also proves the stretching.
    EXPECT_GT(updates, 250);
    EXPECT_EQ(building->state, CBuildingState::Idle);
    EXPECT_EQ(Folder(*building), "stay");
    EXPECT_EQ(river.blocked, 0);
    EXPECT_EQ(building->GetActionName(), "cross");
    EXPECT_EQ(level.log.last("ReleaseWorkersOf")->pointer(0), building.get());
    // A repair updates the goals but does not count as a completed building.
    EXPECT_EQ(level.log.count("OnBuildingCompleted"), 0);
    EXPECT_EQ(level.log.count("UpdateGoals"), 1);
}

TEST_F(CBuildingWork, AnUpgradeTakesTheBuildingToLevelTwo) {
    Layouts("farm", {"stay", "stay_level_2", "upgrade_process"});
    Image("images/buildings/farm/stay_level_2/hud_icon.png", 10, 10);
    CBuildingSettings& farm = gBuildingSettings["farm"];
    farm.upgradeTime = 2;
    farm.buildInteractionName = "hammer";
    farm.interactionName = "weed";
    const std::unique_ptr<CBuilding> building = Build("farm", "stay");
    EXPECT_TRUE(building->CanUpgrade());
    EXPECT_EQ(building->GetMaxWorkers(), 1);
    // The order is given before the worker arrives; it is what makes the arriving worker upgrade
    // instead of produce.
    building->BeginAction(ActionUpgrade);
    // During an upgrade the worker uses the building action's name. Once the upgrade is over the
    // ordinary one, "weed", is back.
    EXPECT_EQ(building->GetActionName(), "hammer");
    BuildingWorkDriver driver(*building, level);
    CPerson& worker = driver.ArriveNew();
    driver.Step();
    ASSERT_EQ(building->state, CBuildingState::Upgrading);
    EXPECT_EQ(Folder(*building), "upgrade_process");
    const int32_t updates = driver.StepUntil([&] { return building->state == CBuildingState::Idle; });
    // Upgrading starts with the first update, whose end already counts on the clock.
    EXPECT_EQ(updates, UpdatesToPass(2, 0.01f));
    EXPECT_EQ(building->level, 2);
    EXPECT_EQ(building->actionKind, ActionNone);
    EXPECT_EQ(Folder(*building), "stay_level_2");
    EXPECT_EQ(building->hudIcon, app.GetImage("images/buildings/farm/stay_level_2/hud_icon", false).image);
    EXPECT_EQ(building->GetActionName(), "weed");
    EXPECT_EQ(level.log.last("SetAssignedPerson")->pointer(1), &worker);
    // Level two has room for a second worker and is the last level, so no further upgrade is
    // offered.
    EXPECT_EQ(building->GetMaxWorkers(), 2);
    EXPECT_FALSE(building->CanUpgrade());
}

TEST_F(CBuildingWork, AFinishedResearchEnablesItsTargetInsteadOfStanding) {
    Layouts("research_point", {"building_place", "building_process", "stay"});
    Layouts("mine", {"stay"});
    gBuildingSettings["research_point"].buildTime = 0.05f;
    const std::unique_ptr<CBuilding> research = Build("research_point", "not_build");
    const std::unique_ptr<CBuilding> target = Build("mine", "stay", 600, 400);
    // The target is switched off first, so that finding it enabled later can only be the work of
    // the research.
    target->SetEnabled(false);
    research->researchTarget = target.get();
    BuildingWorkDriver driver(*research, level);
    CPerson& hero = driver.ArriveNew();
    driver.StepUntil([&] { return research->state == CBuildingState::Idle; }, 100);
    EXPECT_FALSE(research->enabled);
    EXPECT_FALSE(research->sceneObject->collidable);
    // A "stay" layout exists, but the building does not change to it: a finished research goes out
    // of use and keeps its last layout.
    EXPECT_EQ(Folder(*research), "building_process");
    EXPECT_TRUE(target->enabled);
    // The target starts out fully transparent when it is enabled.
    EXPECT_EQ(target->layoutBoard->GetSceneAlpha(), 0);
    EXPECT_EQ(hero.state, CPerson::HappyOnce);
    EXPECT_EQ(level.log.names({"UpdateGoals", "OnBuildingCompleted"}),
              (std::vector<std::string>{"UpdateGoals", "OnBuildingCompleted"}));
    // Disabled, it no longer updates: its clocks stand.
    research->workElapsed = 3;
    // An update that still ran would have moved the clock away from 3.
    research->Update();
    EXPECT_EQ(research->workElapsed, 3);
}

TEST_F(CBuildingWork, AFinishedBuildingOpensTheWayAndHousesItsWorker) {
    Layouts("camp", {"building_place", "building_process", "stay"});
    Layouts("wall", {"building_place", "building_process", "stay"});
    gBuildingSettings["camp"].buildTime = 0.02f;
    CBuildingSettings& wall = gBuildingSettings["wall"];
    wall.buildTime = 0.02f;
    wall.obstacle = true;
    wall.spawnWhenBuiltName = "gold";
    wall.spawnWhenBuiltCount = 30;
    CWayPoint& gate = WayPoint(300, 300, true);
    // Both types share the blocked gate, so the camp has to come first: it leaves the gate
    // blocked, whereas the wall, being an obstacle, opens it.
    for (const char* type : {"camp", "wall"}) {
        SCOPED_TRACE(type);
        level.log.clear();
        const std::unique_ptr<CBuilding> building = Build(type, "not_build");
        building->blockedWayPoint = &gate;
        BuildingWorkDriver driver(*building, level);
        driver.ArriveNew();
        ASSERT_GT(driver.StepUntil([&] { return building->IsBuilt(); }, 100), 0);
        const bool camp = std::string(type) == "camp";
        // Only the camp creates a person when it is finished, and only the wall, which has a
        // resource set for that moment, drops one.
        EXPECT_EQ(level.log.count("CreatePerson"), camp ? 1 : 0);
        EXPECT_EQ(gate.blocked, camp ? 1 : 0);
        EXPECT_EQ(level.log.count("SpawnResource"), camp ? 0 : 1);
        // The order matters as much as the calls. The panel is updated before and after the goals,
        // and both types report OnDamBuilt before the completion.
        EXPECT_EQ(level.log.names({"UpdateGoals", "UpdateBuildingPanel", "OnDamBuilt", "OnBuildingCompleted"}),
                  (std::vector<std::string>{"UpdateBuildingPanel", "UpdateGoals", "UpdateBuildingPanel", "OnDamBuilt",
                                            "OnBuildingCompleted"}));
    }
}

}  // namespace
