/*
 * Builds resource producers from small layouts and drives them by hand through their cycle: work
 * steps until a use ends, a drop of resources, emptiness after the last use, then level updates
 * until they are ready again. A test first fills in the type's settings and layout, and only then
 * makes the producer. Work steps and level updates are counted separately, because the level's
 * work speed affects the first and not the second. Settings and season are global, so the fixture
 * resets them after each test; drops are read from the fake level's call log.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/app/rules/GameRuleLookups.h"
#include "game/app/rules/GameRules.h"
#include "game/persons/CPerson.h"
#include "game/world/BuildingFixture.h"
#include "game/world/CResourceProducer.h"

namespace {

// Producers stand on the building fixture's level: its pictures, markers and way points. The type
// "pine_tree" reads its layout from data/resource_producers/pine_tree/back.xml, whose pictures
// are 8 x 8 images under images/test/.
class ResourceProducerTest : public BuildingTest {
protected:
    // There is a rock_empty picture but no moss_empty, and the test of the rock relies on that
    // difference.
    ResourceProducerTest() {
        Pictures({"pine_tree", "pine_tree_02", "pine_tree_03", "pine_tree_shadow", "snow", "rock", "rock_empty",
                  "moss"});
    }
    // Both are globals that outlive the fixture. Left as they are, one test's charge times or
    // season would reach the next, and the test of default settings would find a record that is
    // already filled in.
    ~ResourceProducerTest() override {
        Lark::gProducerSettings.clear();
        Lark::gSeasonLevelOverride = -1;
    }

    // Call this before Make: a producer has its layout board as soon as it is constructed, so a
    // layout written later would not reach it.
    void ProducerLayout(const std::string& type, const std::string& objects) {
        program.write("data/resource_producers/" + type + "/back.xml", "<layout>" + objects + "</layout>");
    }
    // The tree with its shadow and one worker's place 60 below its centre.
    void TreeLayout(const std::string& more = "") {
        ProducerLayout("pine_tree", Named("pine_tree_shadow", 64, 118) + Named("pine_tree") + more +
                                            Object("images/markers/path", 64, 124));
    }
    // The map's operator[] creates a missing record with its defaults, so a test sets just the
    // fields it cares about.
    static Lark::CProducerSettings& Settings(const std::string& type) { return Lark::gProducerSettings[type]; }
    // The producer of a level scene object named by the type, centred at (x, y).
    std::unique_ptr<CResourceProducer> Make(const std::string& type, float x = 300, float y = 400,
                                            const std::string& command = "") {
        // The fixture keeps the scene object, since the producer is handed a plain pointer to it.
        // The producer is a local of the test and so is gone before the fixture's list is.
        sceneObjects.push_back(std::make_unique<Lark::CDrawableObject>("images/test/" + type, nullptr));
        Lark::CDrawableObject& object = *sceneObjects.back();
        object.SetPosition(x, y);
        // Set ahead of the construction below, so the command is in place when the producer is
        // built.
        object.secondCommand = command;
        return std::make_unique<CResourceProducer>(&object, &level);
    }
    // Work steps until the use is over; the number of steps, or -1 after the limit.
    static int32_t Use(CResourceProducer& producer, CPerson* worker = nullptr, int32_t limit = 100000) {
        // The step on which DoWork returns true is counted too, so the result is at least 1 and
        // ASSERT_GT(..., 0) tells a finished use from the limit. A null worker is enough to work a
        // producer here.
        for (int32_t steps = 1; steps <= limit; ++steps) {
            if (producer.DoWork(worker)) {
                return steps;
            }
        }
        return -1;
    }
    // Level updates until the producer is ready again; -1 after the limit.
    static int32_t Recharge(CResourceProducer& producer, int32_t limit = 100000) {
        // The state is looked at after each update, so a producer that was ready all along gives
        // 1, not 0. Tests call this on an empty one.
        for (int32_t steps = 1; steps <= limit; ++steps) {
            producer.Update();
            if (producer.state == CResourceProducer::Ready) {
                return steps;
            }
        }
        return -1;
    }
    static std::string LookOf(const CResourceProducer& producer, const std::string& name) {
        const Lark::CDrawableObject* const object = producer.layoutBoard->FindObjectByName(name);
        return object != nullptr ? object->fileName : "(none)";
    }
    // The log grows through the whole test, so a test with several uses compares the count before
    // and after.
    size_t Drops() const { return level.log.named("SpawnResource").size(); }
};

TEST_F(ResourceProducerTest, EachUseChangesTheTreeUntilItFallsAndItStandsAgainAfterItsChargeTime) {
    TreeLayout();
    struct Row {
        int32_t usesPerCharge;
        // The tree's picture after each use but the last.
        std::vector<std::string> stages;
    };
    // A row has one stage fewer than its uses: with three uses per charge the first two change the
    // picture and the third makes the tree fall. With one use the first is already the last, so
    // there are no stages.
    const std::vector<Row> rows = {
            {1, {}},
            {3, {"pine_tree_02", "pine_tree_03"}},
    };
    for (const Row& row : rows) {
        // Both rows write to the same record, as the reference is to the map's entry for the type.
        // The values have to be set before this row's tree is made and used.
        Lark::CProducerSettings& settings = Settings("pine_tree");
        settings.chargeAfterNUsings = row.usesPerCharge;
        settings.interactionTime = 0.2f;
        settings.chargeTime = 1.0f;
        settings.resourceName = "wood";
        settings.resourceCount = 10;
        const std::unique_ptr<CResourceProducer> tree = Make("pine_tree");
        // The remaining yield covers the whole charge: 10 wood a use gives 10 for the first row
        // and 30 for the second.
        EXPECT_EQ(tree->GetRemainingYield(), 10 * row.usesPerCharge) << row.usesPerCharge;
        for (const std::string& stage : row.stages) {
            ASSERT_GT(Use(*tree), 0);
            EXPECT_EQ(tree->state, CResourceProducer::Ready) << row.usesPerCharge;
            EXPECT_TRUE(tree->CanInteract(true, false, false));
            EXPECT_EQ(LookOf(*tree, "pine_tree"), stage) << row.usesPerCharge;
            EXPECT_EQ(tree->layoutBoard->FindObjectByName("pine_tree")->GetAnimation(), nullptr);
        }
        // Taken just before the last use, as the earlier uses of this row and the row before have
        // left their own entries in the log.
        const size_t dropsBefore = Drops();
        ASSERT_GT(Use(*tree), 0);
        EXPECT_EQ(Drops(), dropsBefore + 1);
        EXPECT_EQ(tree->state, CResourceProducer::Empty) << row.usesPerCharge;
        EXPECT_FALSE(tree->CanInteract(true, false, false));
        // The count goes back to zero as the tree empties, not when it recharges. The yield is
        // zero all the same, so it cannot be worked out from the count alone.
        EXPECT_EQ(tree->useCount, 0);
        EXPECT_EQ(tree->GetRemainingYield(), 0);
        EXPECT_EQ(tree->GetCursorType(), 4);
        // The fall plays on the tree as it stood; the shadow fades.
        EXPECT_EQ(LookOf(*tree, "pine_tree"), row.stages.empty() ? "pine_tree" : row.stages.back());
        EXPECT_TRUE(tree->layoutBoard->FindObjectByName("pine_tree_shadow")->IsFadingOut());

        // Standing again after one second of updates, whatever the work speed.
        level.workSpeedFactor = 2;
        const int32_t updates = Recharge(*tree);
        level.workSpeedFactor = 1;
        // One second at a hundredth of a second per update is 100 updates. If the doubled work
        // speed counted here, it would be about 50.
        EXPECT_NEAR(updates, 100, 1) << row.usesPerCharge;
        EXPECT_EQ(LookOf(*tree, "pine_tree"), "pine_tree");
        EXPECT_EQ(tree->layoutBoard->FindObjectByName("pine_tree")->GetAnimation(), nullptr);
        EXPECT_TRUE(tree->CanInteract(true, false, false));
        EXPECT_EQ(tree->GetRemainingYield(), 10 * row.usesPerCharge);
    }
}

TEST_F(ResourceProducerTest, AChargeCountOfNoneEmptiesAfterOneUseAndNeverShowsANegativeYield) {
    TreeLayout();
    // Zero and a negative count both behave as one use per charge. Taken literally they would make
    // the yield 0 or -20 from the start.
    for (const int32_t count : {0, -2}) {
        Settings("pine_tree").chargeAfterNUsings = count;
        Settings("pine_tree").interactionTime = 0.05f;
        const std::unique_ptr<CResourceProducer> tree = Make("pine_tree");
        EXPECT_EQ(tree->GetUsesPerCharge(), 1) << count;
        // The 10 comes from the default record, as this test sets neither a resource count nor a
        // batch count.
        EXPECT_EQ(tree->GetRemainingYield(), 10) << count;
        ASSERT_GT(Use(*tree), 0);
        EXPECT_EQ(tree->state, CResourceProducer::Empty) << count;
        EXPECT_EQ(tree->GetRemainingYield(), 0) << count;
    }
}

TEST_F(ResourceProducerTest, EveryBatchOfAUseDropsFromOnePointFiftyBelowTheProducer) {
    ProducerLayout("pine_tree", Named("pine_tree"));
    Lark::CProducerSettings& settings = Settings("pine_tree");
    settings.spawnResourceBatchCount = 3;
    settings.resourceName = "wood";
    settings.resourceCount = 5;
    settings.interactionTime = 0.05f;
    settings.spawnShiftX = 4;
    settings.spawnShiftY = 6;
    const std::unique_ptr<CResourceProducer> tree = Make("pine_tree", 300, 400, "spawn_resource_unical_shift 10 20");
    // The yield counts all batches of the use: 3 batches of 5.
    EXPECT_EQ(tree->GetRemainingYield(), 15);
    ASSERT_GT(Use(*tree), 0);
    const std::vector<RecordedCall> drops = level.log.named("SpawnResource");
    ASSERT_EQ(drops.size(), 3u);
    for (size_t index = 0; index < drops.size(); ++index) {
        // The command's shift and the shift of the settings add up: x is 300 + 10 + 4 = 314 and y
        // is 400 + 50 + 20 + 6 = 476. Neither moves on from batch to batch; just the fifth
        // argument changes, running from 1 to 3.
        EXPECT_EQ(drops[index].text(), "SpawnResource(314, 476, \"wood\", 5, " + std::to_string(index + 1) + ", 0)");
    }
}

TEST_F(ResourceProducerTest, AFasterWorkSpeedShortensAUseButNotTheRecharge) {
    ProducerLayout("pine_tree", Named("pine_tree"));
    Settings("pine_tree").interactionTime = 1.0f;
    Settings("pine_tree").chargeTime = 0.5f;
    const std::unique_ptr<CResourceProducer> normal = Make("pine_tree");
    // Both normal figures are measured before the factor is raised, since the two producers share
    // one level.
    const int32_t normalUse = Use(*normal);
    const int32_t normalRecharge = Recharge(*normal);
    level.workSpeedFactor = 2;
    const std::unique_ptr<CResourceProducer> fast = Make("pine_tree");
    const int32_t fastUse = Use(*fast);
    const int32_t fastRecharge = Recharge(*fast);
    EXPECT_NEAR(normalUse, 100, 1);
    // One second of work is 100 steps at normal speed and 50 at double speed, while half a second
    // of recharge stays at 50 updates in both cases.
    EXPECT_NEAR(fastUse, normalUse / 2, 1);
    EXPECT_EQ(fastRecharge, normalRecharge);
    EXPECT_NEAR(fastRecharge, 50, 1);
}

TEST_F(ResourceProducerTest, AReleaseWhileWorkedEndsTheUseWithoutYieldOrCount) {
    TreeLayout();
    Settings("pine_tree").chargeAfterNUsings = 3;
    Settings("pine_tree").interactionTime = 1.0f;
    const std::unique_ptr<CResourceProducer> tree = Make("pine_tree");
    CPerson worker(&level, nullptr, "worker", nullptr);
    worker.SetPosition(300, 470);
    // Ten steps are a tenth of the one-second use, so the release comes well before the use could
    // end by itself.
    for (int32_t step = 0; step < 10; ++step) {
        ASSERT_FALSE(tree->DoWork(&worker));
    }
    EXPECT_EQ(tree->state, CResourceProducer::Worked);
    // Only a forced release counts.
    tree->ReleaseWorker(false, 0);
    // The unforced release above left the work going, so this step is an ordinary one and returns
    // false.
    EXPECT_FALSE(tree->DoWork(&worker));
    // A forced release does not end the use by itself. It leaves a request that the next work step
    // answers by returning true, which is how the caller learns that the work is over.
    tree->ReleaseWorker(true, 0);
    EXPECT_TRUE(tree->DoWork(&worker));
    EXPECT_EQ(tree->state, CResourceProducer::Ready);
    EXPECT_FALSE(tree->releaseRequested);
    // The broken-off use costs nothing: the tree keeps its three uses and its first picture, and
    // nothing is dropped.
    EXPECT_EQ(tree->useCount, 0);
    EXPECT_EQ(Drops(), 0u);
    EXPECT_EQ(LookOf(*tree, "pine_tree"), "pine_tree");
    EXPECT_EQ(worker.state, CPerson::Fright);
    // A release asked while ready changes nothing.
    tree->ReleaseWorker(true, 0);
    // A request kept from the ready state would end the next worker's use at its first step.
    EXPECT_FALSE(tree->releaseRequested);
}

TEST_F(ResourceProducerTest, ANegativeChargeTimeLeavesTheProducerEmptyForGood) {
    ProducerLayout("pine_tree", Named("pine_tree"));
    Settings("pine_tree").chargeTime = -1;
    Settings("pine_tree").interactionTime = 0.05f;
    const std::unique_ptr<CResourceProducer> tree = Make("pine_tree");
    ASSERT_GT(Use(*tree), 0);
    // 20000 updates are 200 seconds. A negative time treated as already run out would have made
    // the producer ready on the first of them.
    EXPECT_EQ(Recharge(*tree, 20000), -1);
    EXPECT_TRUE(tree->IsEmpty());
}

TEST_F(ResourceProducerTest, OnlyAWinterLevelKeepsTheSnowWhichFallsAtTheFirstWork) {
    TreeLayout(Named("snow", 64, 30));
    for (const int32_t levelNumber : {5, 15, 25, 35}) {
        Lark::gSeasonLevelOverride = levelNumber;
        // The season is asked from the game, so the test does not fix which of the four level
        // numbers is the winter one.
        const bool winter = Lark::GetSeasonSuffix() == "_winter";
        const std::unique_ptr<CResourceProducer> tree = Make("pine_tree");
        Lark::CDrawableObject* const snow = tree->layoutBoard->FindObjectByName("snow");
        EXPECT_EQ(snow != nullptr, winter) << levelNumber;
        EXPECT_EQ(tree->snowLayer, snow) << levelNumber;
        // Calling the work effect directly stands for the first work. It gives up the snow pointer
        // in every season, also where there was no snow to begin with.
        tree->SpawnWorkEffect(&levelBoard, 0, 0);
        EXPECT_EQ(tree->snowLayer, nullptr);
        // The object is still on the board at this point: it is told to hide once its animation
        // ends, so the pointer found earlier can be read.
        if (snow != nullptr) {
            EXPECT_TRUE(snow->hideWhenAnimationEnds) << levelNumber;
        }
    }
}

TEST_F(ResourceProducerTest, TheWorkerStandsAtThePathObjectWhoseWayPointIsNearest) {
    // Every point of a row is in layout coordinates: the producer's own position is (4, 4), the
    // centre of its 8 x 8 scene object.
    struct Row {
        const char* name;
        std::vector<CFloatPoint> paths;
        std::vector<CFloatPoint> wayPoints;
        CFloatPoint expectedPoint;
        // Index into wayPoints, -1 for none.
        int32_t expectedWayPoint;
    };
    // The pair of path object and way point with the shortest distance decides. In the first row
    // (100, 120) to (120, 134) is about 24, and (20, 120) to (30, 164) is about 45. In the third
    // the way point is 224 from the second path object but 304 from the first. Without path
    // objects the limit is 150 from (4, 4): 140 is near enough, 160 is not.
    const std::vector<Row> rows = {
            {"the nearer of two", {{20, 120}, {100, 120}}, {{120, 134}, {30, 164}}, {100, 120}, 0},
            {"the first of equals", {{20, 120}, {100, 120}}, {{20, 130}, {100, 130}}, {20, 120}, 0},
            {"the only one with a way point within 250", {{20, 120}, {100, 120}}, {{324, 120}}, {100, 120}, 0},
            {"none within 250", {{20, 120}}, {{600, 600}}, {4, 4}, -1},
            {"no path objects: within 150 of the producer", {}, {{4, 144}}, {4, 4}, 0},
            {"no path objects and nothing within 150", {}, {{4, 164}}, {4, 4}, -1},
    };
    Lark::CDrawableObject probe("images/test/pine_tree", nullptr);
    probe.SetPosition(300, 400);
    // The probe stands where Make puts its objects, so this is (296, 396), the offset from layout
    // to level coordinates.
    const CFloatPoint origin = probe.GetTopLeft();
    for (const Row& row : rows) {
        // Both lists start empty, so expectedWayPoint indexes the points of its own row.
        level.wayPoints.clear();
        points.clear();
        std::string objects = Named("pine_tree");
        for (const CFloatPoint& path : row.paths) {
            objects += Object("images/markers/path", path.x, path.y);
        }
        ProducerLayout("pine_tree", objects);
        for (const CFloatPoint& point : row.wayPoints) {
            WayPoint(origin.x + point.x, origin.y + point.y);
        }
        const std::unique_ptr<CResourceProducer> tree = Make("pine_tree");
        ASSERT_EQ(tree->interactionPoints.size(), 1u) << row.name;
        // There is one interaction point even when no way point is near; it is then the producer's
        // own position, and just the list of way points is empty.
        EXPECT_FLOAT_EQ(tree->interactionPoints[0].x, origin.x + row.expectedPoint.x) << row.name;
        EXPECT_FLOAT_EQ(tree->interactionPoints[0].y, origin.y + row.expectedPoint.y) << row.name;
        if (row.expectedWayPoint < 0) {
            EXPECT_TRUE(tree->wayPoints.empty()) << row.name;
        } else {
            ASSERT_EQ(tree->wayPoints.size(), 1u) << row.name;
            EXPECT_EQ(tree->wayPoints[0], points[static_cast<size_t>(row.expectedWayPoint)].get()) << row.name;
        }
        // The path markers are gone from the board once the producer has been built, so they are
        // not drawn with the layout.
        EXPECT_EQ(tree->layoutBoard->FindObjectByName("path"), nullptr) << row.name;
    }
}

TEST_F(ResourceProducerTest, AUseOfNoLengthShowsItsProgressComplete) {
    ProducerLayout("pine_tree", Named("pine_tree"));
    for (const float time : {0.0f, -1.0f}) {
        Settings("pine_tree").interactionTime = time;
        const std::unique_ptr<CResourceProducer> tree = Make("pine_tree");
        // State and timer are set by hand to the very start of a use, which a work step would
        // already have moved past.
        tree->state = CResourceProducer::Worked;
        tree->workTimer = time;
        // Dividing the time done by the length would give 0 / 0 for the first time and 0 for the
        // second.
        EXPECT_EQ(tree->GetUseFraction(), 1.0f) << time;
    }
    Settings("pine_tree").interactionTime = 2;
    const std::unique_ptr<CResourceProducer> tree = Make("pine_tree");
    tree->state = CResourceProducer::Worked;
    tree->workTimer = 0.5f;
    // The timer holds the time that is left: (2 - 0.5) / 2 is 0.75.
    EXPECT_FLOAT_EQ(tree->GetUseFraction(), 0.75f);
}

TEST_F(ResourceProducerTest, ARobberMayGoForAReadyOrWorkedProducerOfATypeThatAllowsIt) {
    ProducerLayout("pine_tree", Named("pine_tree"));
    struct Row {
        bool allowed;
        bool enabled;
        CResourceProducer::State state;
        // With this set, a producer that is being worked is turned down, although the same state
        // is accepted without it.
        bool onlyWorking;
        bool target;
    };
    // Apart from the second row, which shows that being worked does no harm by itself, each row
    // that is refused differs from an accepted one in a single condition.
    const std::vector<Row> rows = {
            {true, true, CResourceProducer::Ready, false, true},
            {true, true, CResourceProducer::Worked, false, true},
            {true, true, CResourceProducer::Empty, false, false},
            {true, true, CResourceProducer::Worked, true, false},
            {true, false, CResourceProducer::Ready, false, false},
            {false, true, CResourceProducer::Ready, false, false},
    };
    for (const Row& row : rows) {
        Settings("pine_tree").canBeRobberTarget = row.allowed;
        const std::unique_ptr<CResourceProducer> tree = Make("pine_tree");
        tree->SetEnabled(row.enabled);
        // Written last, so the row's state holds whatever enabling the producer did.
        tree->state = row.state;
        EXPECT_EQ(tree->IsRobberTarget(row.onlyWorking), row.target)
                << row.allowed << row.enabled << row.state << row.onlyWorking;
    }
}

TEST_F(ResourceProducerTest, AnotherTypeShowsTheEmptyPicturesItHasAndItsOwnAgainWhenRecharged) {
    ProducerLayout("rock", Named("rock") + Named("moss", 20, 20));
    Settings("rock").interactionTime = 0.05f;
    Settings("rock").chargeTime = 0.05f;
    const std::unique_ptr<CResourceProducer> rock = Make("rock");
    ASSERT_GT(Use(*rock), 0);
    // The picture is swapped where one of the same name with "_empty" exists; the moss has none
    // and keeps its own.
    EXPECT_EQ(LookOf(*rock, "rock"), "rock_empty");
    EXPECT_EQ(LookOf(*rock, "moss"), "moss");
    ASSERT_GT(Recharge(*rock), 0);
    EXPECT_EQ(LookOf(*rock, "rock"), "rock");
}

TEST_F(ResourceProducerTest, ATypeTheRulesDoNotListSharesOneRecordOfDefaults) {
    ProducerLayout("pine_tree", Named("pine_tree"));
    // No settings are touched before this line, so the record has to come from building the
    // producer.
    const std::unique_ptr<CResourceProducer> first = Make("pine_tree");
    const std::unique_ptr<CResourceProducer> second = Make("pine_tree");
    // The addresses are compared, not the contents: a change to the type's record reaches both
    // producers.
    EXPECT_EQ(first->settings, second->settings);
    EXPECT_EQ(first->settings->interactionTime, 10.0f);
    EXPECT_EQ(first->settings->chargeAfterNUsings, 1);
    EXPECT_TRUE(Lark::HasProducerSettings("pine_tree"));
}

}  // namespace
