/*
 * Checks the queries the board answers about persons by setting up a small crowd, calling the
 * query and comparing the person, count or target it returns. PersonQueryTest::PlaceAll replaces
 * the crowd and hands back pointers in listing order, so table rows can name an expected person by
 * index. States, jobs and timers are written straight into the persons between placing them and
 * asking. Random choices run on scripted draws, and the position of the recorded randoms tells how
 * many draws a query used. The minigame slot test stands apart and needs no board.
 */
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "QueryGraphFixture.h"
#include "game/app/CGameApp.h"
#include "game/level/MinigameSlots.h"
#include "game/world/CBuilding.h"

// Persons, their jobs and the targets they choose, asked of the level on its hand-built graph.
namespace {

// One person to put on the board. Its position in a row's list is the index that the expected
// results refer to.
struct Placed {
    const char* kind;
    int32_t wayPointId;
    // Becomes a busyTimer of 10 or 0. A timer above zero is enough to make a worker count as busy,
    // even without a job.
    bool busy;
    bool lodge;
};

class PersonQueryTest : public QueryGraphTest {
protected:
    // Places one person per entry and returns them in the same order, which also decides ties and
    // "first found" answers in the queries.
    std::vector<CPerson*> PlaceAll(const std::vector<Placed>& placed) {
        // Emptying the list first keeps the persons of an earlier row out of the next row's
        // answers. Pointers returned by an earlier call must not be used after this.
        board->persons.clear();
        std::vector<CPerson*> made;
        for (const Placed& entry : placed) {
            CPerson& person = PlaceAt(entry.kind, entry.wayPointId);
            person.busyTimer = entry.busy ? 10.0f : 0.0f;
            person.lodgeWorker = entry.lodge ? 1 : 0;
            made.push_back(&person);
        }
        return made;
    }
    // The index of the person in the list, -1 for null.
    static int32_t IndexOf(const std::vector<CPerson*>& persons, const CPerson* person) {
        for (size_t index = 0; index < persons.size(); ++index) {
            if (persons[index] == person) {
                return static_cast<int32_t>(index);
            }
        }
        // A person missing from the list gives -1 as well, so an expected -1 covers both cases.
        return -1;
    }
};

// A worker without a route is not ruled out but ranks behind those with one, so the lone worker on
// way point 7 is still chosen. Equal walks go to the earlier in the list: from way point 2,
// workers on 1 and 3 are equally near, and swapping them in the list still gives index 0.
TEST_F(PersonQueryTest, TheNearestFreeWorkerIsTheFirstOfTheShortestWalksEvenWithoutAnyRoute) {
    struct Row {
        const char* name;
        std::vector<Placed> persons;
        // The order's place, by way point.
        int32_t at;
        // Index into persons, or -1 when the query is expected to return null.
        int32_t chosen;
    };
    const std::vector<Row> rows = {
            {"of two as near the earlier", {{"worker", 1, false, false}, {"worker", 3, false, false}}, 2, 0},
            {"the earlier again, listed the other way",
             {{"worker", 3, false, false}, {"worker", 1, false, false}},
             2,
             0},
            {"the nearer", {{"worker", 5, false, false}, {"worker", 1, false, false}}, 2, 1},
            {"the first has no route", {{"worker", 6, false, false}, {"worker", 5, false, false}}, 2, 1},
            {"a route over a long link beats no route",
             {{"worker", 6, false, false}, {"worker", 10, false, false}},
             9,
             1},
            {"the only one has no route", {{"worker", 7, false, false}}, 2, 0},
            {"busy and lodge workers stay",
             {{"worker", 2, true, false}, {"worker", 2, false, true}, {"worker", 5, false, false}},
             2,
             2},
            {"the main person is no worker", {{"main_person", 2, false, false}}, 2, -1},
            {"none free", {{"worker", 2, true, false}}, 2, -1},
    };
    for (const Row& row : rows) {
        const std::vector<CPerson*> persons = PlaceAll(row.persons);
        // The query takes coordinates, not a way point, so the order is placed exactly on the
        // point and adds no distance of its own.
        const CWayPoint* const at = Point(row.at);
        EXPECT_EQ(IndexOf(persons, board->FindNearestFreeWorker(at->x, at->y)), row.chosen) << row.name;
    }
}

// The queries disagree on purpose-built cases. A lodge worker is left out of CountWorkers and
// CountNotBusyWorkers but counts in CountFreeWorkers. A running busyTimer removes a worker from
// the not busy count yet leaves it free, while walking to a job removes it from the free count
// only if that job keeps its worker.
TEST_F(PersonQueryTest, TheCountsOfWorkersTellBusyLodgeAndReassignableWorkersApart) {
    // Shared by the rows; its workerFree flag is written anew in each of them, so no row depends
    // on the one before.
    const std::unique_ptr<QueryTarget> job = Target({3});
    struct Row {
        const char* name;
        std::vector<Placed> persons;
        // The last person walks to the job, which does (or does not) count it as free.
        bool lastWalksToJob;
        bool jobKeepsWorker;
        int32_t workers;
        int32_t notBusy;
        int32_t free;
        // True in exactly the rows where free is above zero; a main person alone does not make it
        // true.
        bool available;
        // Stricter than available: a worker with a running timer gives false here although it is
        // counted as free. A main person who is not busy is enough for true.
        bool workerOrHeroFree;
        // Looks at workers and the main person alone, so an empty board gives true and so does a
        // board with a busy sheriff and wolf.
        bool allIdle;
    };
    const std::vector<Row> rows = {
            {"nobody", {}, false, false, 0, 0, 0, false, false, true},
            {"one free worker", {{"worker", 1, false, false}}, false, false, 1, 1, 1, true, true, true},
            {"a lodge worker", {{"worker", 1, false, true}}, false, false, 0, 0, 1, true, true, true},
            {"a worker busy for a while", {{"worker", 1, true, false}}, false, false, 1, 0, 1, true, false, false},
            {"a worker walking to a job it may leave",
             {{"worker", 1, false, false}},
             true,
             false,
             1,
             0,
             1,
             true,
             false,
             false},
            {"a worker walking to a job that keeps it",
             {{"worker", 1, false, false}},
             true,
             true,
             1,
             0,
             0,
             false,
             false,
             false},
            {"a free main person", {{"main_person", 1, false, false}}, false, false, 0, 0, 0, false, true, true},
            {"a busy main person", {{"main_person", 1, true, false}}, false, false, 0, 0, 0, false, false, false},
            {"a busy sheriff and wolf",
             {{"sheriff", 1, true, false}, {"wolf", 2, true, false}},
             false,
             false,
             0,
             0,
             0,
             false,
             false,
             true},
    };
    for (const Row& row : rows) {
        const std::vector<CPerson*> persons = PlaceAll(row.persons);
        if (row.lastWalksToJob) {
            // Needs at least one person in the row, since back() on an empty vector is undefined;
            // the row with nobody leaves lastWalksToJob false.
            persons.back()->state = CPerson::WalkToJob;
            persons.back()->job = job.get();
        }
        // The flag has the opposite sense of the row's field: workerFree true means the job lets
        // its worker be counted as free.
        job->workerFree = !row.jobKeepsWorker;
        EXPECT_EQ(board->CountWorkers(), row.workers) << row.name;
        EXPECT_EQ(board->CountNotBusyWorkers(), row.notBusy) << row.name;
        EXPECT_EQ(board->CountFreeWorkers(), row.free) << row.name;
        EXPECT_EQ(board->HasAvailableWorker(), row.available) << row.name;
        EXPECT_EQ(board->HasFreeWorkerOrHero(), row.workerOrHeroFree) << row.name;
        EXPECT_EQ(board->AreWorkersAndHeroIdle(), row.allIdle) << row.name;
    }
}

// Robbers and wolves are asked with the same rows because both searches follow the same rules. The
// radius is given squared and compared strictly: 10 pixels away is a squared distance of 100,
// which a limit of 100 rejects and 100.5 accepts.
TEST_F(PersonQueryTest, ThreatsAreFoundStrictlyWithinTheirRadiusAndNotOnceTheLevelIsWon) {
    // Robbers and wolves alternate, so each wolf stands one index after the robber on the same way
    // point. The expected wolf index is derived from that below.
    const std::vector<CPerson*> persons = PlaceAll({{"robber", 2, false, false},
                                                    {"wolf", 2, false, false},
                                                    {"robber", 4, false, false},
                                                    {"wolf", 4, false, false}});
    CPerson* const robber = persons[0];
    CPerson* const wolf = persons[1];
    struct Row {
        const char* name;
        float dy;
        float squaredRadius;
        // Passes the first robber, or the first wolf, as the one to leave out; the search then
        // falls to the second of its kind.
        bool exceptFirst;
        bool firstWorking;
        bool skipWorking;
        bool won;
        // The robber's index. The wolf's is one higher, except that -1 stays -1.
        int32_t found;
    };
    const std::vector<Row> rows = {
            {"exactly at the radius", 10, 100, false, false, false, false, -1},
            {"just inside", 10, 100.5f, false, false, false, false, 0},
            {"the first in the list", 10, 1000000, false, false, false, false, 0},
            {"the first excepted", 10, 1000000, true, false, false, false, 2},
            {"a working one counts", 10, 1000000, false, true, false, false, 0},
            {"a working one is skipped", 10, 1000000, false, true, true, false, 2},
            {"the level won", 10, 1000000, false, false, false, true, -1},
    };
    for (const Row& row : rows) {
        // Set in every row, because a won level makes both searches return null whatever the
        // distance.
        board->levelWon = row.won;
        for (CPerson* const first : {robber, wolf}) {
            // Only the first pair changes state. The second pair stays available as the answer
            // when a working threat is skipped.
            first->state = row.firstWorking ? CPerson::Work : CPerson::Idle;
        }
        const float x = Point(2)->x;
        const float y = Point(2)->y + row.dy;
        const int32_t robberIndex = IndexOf(
                persons,
                board->FindRobberNear(x, y, row.squaredRadius, row.exceptFirst ? robber : nullptr, row.skipWorking));
        const int32_t wolfIndex = IndexOf(
                persons,
                board->FindWolfNear(x, y, row.squaredRadius, row.exceptFirst ? wolf : nullptr, row.skipWorking));
        EXPECT_EQ(robberIndex, row.found) << row.name;
        // With found 2 the wolf must be at index 3; adding one to -1 would wrongly name index 0,
        // hence the separate case.
        EXPECT_EQ(wolfIndex, row.found < 0 ? -1 : row.found + 1) << row.name;
    }
}

// FindThreatAt passes over the worker at index 0, although it stands on the same spot, and takes
// the first robber, wolf or bear that is not busy. Making them busy or free one after another
// moves the answer from 2 to 3 to 1.
TEST_F(PersonQueryTest, OnlyAThreatThatIsNotBusyIsFoundUnderThePointAndOnlyARobberAwayIsActive) {
    const std::vector<CPerson*> persons = PlaceAll({{"worker", 2, false, false},
                                                    {"robber", 2, false, false},
                                                    {"wolf", 2, false, false},
                                                    {"bear", 2, false, false}});
    const float x = Point(2)->x;
    const float y = Point(2)->y;
    // A robber resting at its post is busy: the wolf is the first threat here.
    EXPECT_EQ(IndexOf(persons, board->FindThreatAt(x, y)), 2);
    // A point 100 pixels to the side is too far from all four persons.
    EXPECT_EQ(board->FindThreatAt(x + 100, y), nullptr);
    // The timer makes the wolf busy, so the search goes on to the bear. It stays set for the
    // checks that follow.
    persons[2]->busyTimer = 1;
    EXPECT_EQ(IndexOf(persons, board->FindThreatAt(x, y)), 3);
    // Once away from its post the robber is no longer busy, and being earlier in the list it comes
    // before the bear.
    persons[1]->atPost = 0;
    EXPECT_EQ(IndexOf(persons, board->FindThreatAt(x, y)), 1);

    // A robber counts as active when it is walking or when it is away from its post. The three
    // checks take neither condition, then the walk alone, then the absence alone.
    persons[1]->atPost = 1;
    EXPECT_EQ(board->FindActiveRobber(), nullptr);
    persons[1]->state = CPerson::WalkToPoint;
    EXPECT_EQ(board->FindActiveRobber(), persons[1]);
    persons[1]->state = CPerson::Idle;
    persons[1]->atPost = 0;
    EXPECT_EQ(board->FindActiveRobber(), persons[1]);
}

// List order decides between several free persons of one kind. Of the main persons at 0, 2 and 4
// the first is busy, so 2 is returned, and 4 once 2 is busy too; with both sheriffs busy the
// result is null.
TEST_F(PersonQueryTest, TheFreeHeroAndSheriffAreTheFirstNotBusy) {
    const std::vector<CPerson*> persons = PlaceAll({{"main_person", 1, true, false},
                                                    {"sheriff", 1, true, false},
                                                    {"main_person", 2, false, false},
                                                    {"sheriff", 2, false, false},
                                                    {"main_person", 3, false, false}});
    EXPECT_EQ(board->FindFreeMainPerson(), persons[2]);
    EXPECT_EQ(board->FindFreeSheriff(), persons[3]);
    persons[2]->busyTimer = 1;
    persons[3]->busyTimer = 1;
    EXPECT_EQ(board->FindFreeMainPerson(), persons[4]);
    EXPECT_EQ(board->FindFreeSheriff(), nullptr);
}

// The jobs are mixed so that each query has to draw its own line: crew against robbers, walking
// against being at the object, and primary against other workers. The expected counts all follow
// from the assignments made through give.
TEST_F(PersonQueryTest, JobRelationsCountWhoTargetsAndWhoWorksAtAnObject) {
    const std::unique_ptr<QueryTarget> mine = Target({3});
    const std::unique_ptr<QueryTarget> other = Target({4});
    const std::vector<CPerson*> persons = PlaceAll({{"worker", 3, false, false},
                                                    {"robber", 3, false, false},
                                                    {"worker", 2, false, false},
                                                    {"worker", 3, false, false},
                                                    {"robber", 4, false, false},
                                                    {"main_person", 1, false, false}});
    // Sets job and state together, since the queries read both: the job says which object is
    // meant, the state whether the person is on its way or already there.
    const auto give = [](CPerson* person, CInteractionObj* job, CPerson::State state) {
        person->job = job;
        person->state = state;
    };
    give(persons[0], mine.get(), CPerson::Work);
    // Marks this worker as not the primary one. It still counts as busy at the object, but
    // FindBusyWorkerAt passes over it.
    persons[0]->primaryWorker = 0;
    give(persons[1], mine.get(), CPerson::Work);
    give(persons[2], mine.get(), CPerson::WalkToJob);
    give(persons[3], mine.get(), CPerson::WaitAtJob);
    give(persons[4], other.get(), CPerson::WalkToJob);

    // Persons 0 to 3 have this job, which makes four; with the flag set the robber at index 1
    // drops out and three remain.
    EXPECT_EQ(board->CountPersonsTargeting(mine.get(), false), 4);
    EXPECT_EQ(board->CountPersonsTargeting(mine.get(), true), 3);
    EXPECT_EQ(board->CountPersonsTargeting(other.get(), true), 0);
    // Workers 0 and 3 count, as both working and waiting at the job are being busy there. Worker 2
    // is still walking, and the robber is left out although its state is Work.
    EXPECT_EQ(board->CountBusyPersonsAt(mine.get()), 2);
    EXPECT_EQ(board->GetBusyPersonsAt(mine.get()), (std::vector<CWorldPerson*>{persons[0], persons[3]}));
    // The first at work there that was the first to work there.
    EXPECT_EQ(board->FindBusyWorkerAt(mine.get()), persons[3]);
    EXPECT_EQ(board->FindBusyWorkerAt(other.get()), nullptr);
    EXPECT_TRUE(board->IsTargetedByCrew(mine.get()));
    EXPECT_FALSE(board->IsTargetedByCrew(other.get()));
    EXPECT_FALSE(board->IsFreeToOrder(mine.get()));
    // A robber on its way does not occupy the object, so it can still be ordered.
    EXPECT_TRUE(board->IsFreeToOrder(other.get()));
    EXPECT_TRUE(board->IsCrewWalkingTo(mine.get()));
    EXPECT_FALSE(board->IsCrewWalkingTo(other.get()));
    // The job pointer stays set. Workers at indices 0 and 3 are at the object rather than walking,
    // so no crew member is left on the way.
    persons[2]->state = CPerson::Idle;
    EXPECT_FALSE(board->IsCrewWalkingTo(mine.get()));

    // Only the first main person is asked whether it walks to the object standing for a person.
    CPerson* const wolf = persons[4];
    wolf->ownTarget = Target({4});
    // Links the target back to the person it stands for, so that a job can be traced to that
    // person.
    wolf->ownTarget->person = wolf;
    EXPECT_FALSE(board->IsMainPersonWalkingTo(wolf));
    // Placed after the main person at index 5, so it is the second in the list and its walk to the
    // target does not count.
    CPerson& second = PlaceAt("main_person", 2);
    give(&second, wolf->ownTarget.get(), CPerson::WalkToJob);
    EXPECT_FALSE(board->IsMainPersonWalkingTo(wolf));
    // The first main person now has the right job, but waiting there is not walking, so the answer
    // stays false until the state changes.
    give(persons[5], wolf->ownTarget.get(), CPerson::WaitAtJob);
    EXPECT_FALSE(board->IsMainPersonWalkingTo(wolf));
    persons[5]->state = CPerson::WalkToJob;
    EXPECT_TRUE(board->IsMainPersonWalkingTo(wolf));
    EXPECT_FALSE(board->IsMainPersonWalkingTo(persons[1]));
}

// The result 0 has two meanings: slot 0 is free, or no slot is. A caller that must tell them apart
// has to check the slots itself.
TEST(MinigameSlots, TheFirstFreeSlotCountsFromZeroAndAllTakenGiveZero) {
    struct Row {
        const char* name;
        std::set<int32_t> taken;
        int32_t free;
    };
    std::set<int32_t> all;
    for (int32_t slot = 0; slot < Lark::kMinigameSlotCount; ++slot) {
        all.insert(slot);
    }
    // Leaves only the highest slot free, which proves that the search reaches the end of the
    // range; the expected 9 fits a count of ten.
    std::set<int32_t> allButLast = all;
    allButLast.erase(Lark::kMinigameSlotCount - 1);
    const std::vector<Row> rows = {
            {"none taken", {}, 0},      {"the first taken", {0}, 1},      {"a gap", {0, 1, 3}, 2},
            {"slot 0 free", {1, 2}, 0}, {"the last free", allButLast, 9}, {"all ten taken", all, 0},
    };
    for (const Row& row : rows) {
        // The function knows nothing of how slots are stored; it asks the given predicate whether
        // a slot is taken.
        EXPECT_EQ(Lark::FirstFreeMinigameSlot([&row](int32_t slot) { return row.taken.count(slot) != 0; }), row.free)
                << row.name;
    }
}

// The route runs from the asking place to the residence: way point 5 comes first, the camp's way
// point 1 last, with two points between them for the three links.
TEST_F(PersonQueryTest, TheNearestResidenceIsTheBuiltCampAndItsRouteIsHandedOut) {
    CBuilding* const camp = Camp();
    std::vector<CWayPoint*> route;
    EXPECT_EQ(board->FindNearestResidence(600, 580, false, &route), camp);
    ASSERT_EQ(route.size(), 4u);
    EXPECT_EQ(route.front(), Point(5));
    EXPECT_EQ(route.back(), Point(1));
    // Without a route the only residence is still the answer.
    route.clear();
    EXPECT_EQ(board->FindNearestResidence(900, 650, false, &route), camp);
    EXPECT_TRUE(route.empty());
    // A camp in the Working state does not count as a residence, and as there is no other the
    // result is null.
    camp->state = CBuildingState::Working;
    EXPECT_EQ(board->FindNearestResidence(600, 580, false, &route), nullptr);
}

// The candidates are filtered first and a random number is drawn only if more than one is left.
// The draw then serves as an index into them, near being 0 and far 1.
TEST_F(PersonQueryTest, ARandomTargetIsReachableAndFarEnoughWhenNoneIsExcepted) {
    CBuilding* const near = Lodge(0);
    CBuilding* const far = Lodge(1);
    for (CBuilding* const lodge : {near, far}) {
        lodge->settings.canBeRobberTarget = true;
    }
    // From way point 3 the near lodge lies on it, the far one 400 away.
    CPerson& robber = PlaceAt("robber", 3);
    CPerson& stranded = PlaceAt("robber", 6);
    struct Row {
        const char* name;
        CPerson* person;
        CInteractionObj* except;
        // Compared with the route length, not its square: 100 rules out the near lodge at 0 but
        // keeps the far one at 400, and 500 rules out both. It is ignored when an exception is
        // passed.
        float minimumLength;
        std::vector<float> draws;
        CInteractionObj* chosen;
        // Checked apart from the result, since an extra draw would shift every later number of a
        // recorded sequence.
        int64_t drawsTaken;
    };
    const std::vector<Row> rows = {
            {"two candidates, the first drawn", &robber, nullptr, 0, {0}, near, 1},
            {"two candidates, the second drawn", &robber, nullptr, 0, {1}, far, 1},
            {"the near one too short", &robber, nullptr, 100, {0}, far, 0},
            {"both too short", &robber, nullptr, 500, {0}, nullptr, 0},
            {"the minimum does not apply with an exception", &robber, Camp(), 500, {0}, near, 1},
            {"the excepted one left out", &robber, far, 0, {0}, near, 0},
            {"no way from the camp", &stranded, nullptr, 0, {0}, nullptr, 0},
    };
    for (const Row& row : rows) {
        ScriptRandoms(row.draws);
        // The position is taken after scripting the draws, so the difference counts the numbers
        // used by this one call.
        const int64_t before = app.GetRecordedRandoms().GetPosition();
        EXPECT_EQ(board->PickRandomReachableTarget(row.person, row.except, false, row.minimumLength), row.chosen)
                << row.name;
        EXPECT_EQ(app.GetRecordedRandoms().GetPosition() - before, row.drawsTaken) << row.name;
    }
}

// Each draw is an index into the animal way points. A point that has no route or lies too near is
// discarded and another is drawn, until one fits or 25 draws are used up.
TEST_F(PersonQueryTest, ARandomAnimalTargetIsDrawnUpToTwentyFiveTimes) {
    const auto add = [this](float x, int32_t id) {
        board->animalWayPoints.push_back(std::make_unique<CWayPoint>(x, 100, id, nullptr));
        // The list owns the way point through a unique_ptr, so this pointer stays valid when the
        // list grows.
        return board->animalWayPoints.back().get();
    };
    CWayPoint* const first = add(100, 11);
    CWayPoint* const second = add(105, 12);
    CWayPoint* const third = add(300, 13);
    // Gets no links, so drawing index 3 is a miss from any other point.
    add(700, 14);
    // Links go one way, so each pair needs both calls to be walkable in both directions.
    first->AddLink(second);
    second->AddLink(first);
    second->AddLink(third);
    third->AddLink(second);
    struct Row {
        const char* name;
        float x;
        // A squared distance, and inclusive: from x 100 the point at 105 is 5 away, and 25 is
        // accepted against a minimum of 25. A minimum of 10000 rejects that point.
        float minimum;
        std::vector<float> draws;
        int32_t chosen;
        int64_t drawsTaken;
    };
    const std::vector<Row> rows = {
            {"no route to the first drawn", 100, 0, {3, 2}, 13, 2},
            {"the first drawn too near", 100, 10000, {1, 2}, 13, 2},
            {"exactly the minimum away", 100, 25, {1}, 12, 1},
            {"twenty-five misses", 100, 0, std::vector<float>(30, 3), 0, 25},
            {"no animal way point near", 900, 0, {2}, 0, 0},
    };
    for (const Row& row : rows) {
        ScriptRandoms(row.draws);
        const int64_t before = app.GetRecordedRandoms().GetPosition();
        EXPECT_EQ(IdOf(board->PickRandomAnimalTarget(row.x, 100, row.minimum)), row.chosen) << row.name;
        EXPECT_EQ(app.GetRecordedRandoms().GetPosition() - before, row.drawsTaken) << row.name;
    }
    // With a single animal way point left there is no other place to go, so the result is null
    // even with a minimum of 0.
    board->animalWayPoints.resize(1);
    ScriptRandoms({0});
    EXPECT_EQ(board->PickRandomAnimalTarget(100, 100, 0), nullptr);
}

// Cancelling affects persons still on their way and spares the one passed in.
// CancelOthersTargeting stops the others walking to the object, whereas the responder calls stop
// just one person each.
TEST_F(PersonQueryTest, PersonsGiveUpAJobWhenToldAndOneResponderStandsDownFromAThreat) {
    const std::unique_ptr<QueryTarget> mine = Target({3});
    const std::vector<CPerson*> persons = PlaceAll({{"worker", 1, false, false},
                                                    {"worker", 2, false, false},
                                                    {"worker", 4, false, false},
                                                    {"main_person", 1, false, false},
                                                    {"sheriff", 1, false, false},
                                                    {"sheriff", 2, false, false},
                                                    {"wolf", 5, false, false}});
    for (size_t index = 0; index < 3; ++index) {
        persons[index]->job = mine.get();
        persons[index]->state = CPerson::WalkToJob;
    }
    // Worker 2 is already at work, unlike workers 0 and 1, and therefore keeps its job through the
    // cancelling.
    persons[2]->state = CPerson::Work;
    board->CancelOthersTargeting(mine.get(), persons[0]);
    EXPECT_EQ(persons[0]->job, mine.get());
    EXPECT_EQ(persons[1]->job, nullptr);
    EXPECT_EQ(persons[1]->state, CPerson::Idle);
    // One at work keeps the job; releasing the workers of a building stops it too.
    EXPECT_EQ(persons[2]->job, mine.get());

    CPerson* const wolf = persons[6];
    wolf->ownTarget = Target({5});
    wolf->ownTarget->person = wolf;
    CPerson* const hero = persons[3];
    for (CPerson* const responder : {hero, persons[4], persons[5]}) {
        responder->job = wolf->ownTarget.get();
        responder->state = CPerson::WalkToJob;
    }
    // The caller itself goes on; the first other responder stands down, the next goes on.
    board->CancelResponseTo(hero, wolf);
    EXPECT_EQ(hero->state, CPerson::WalkToJob);
    EXPECT_EQ(persons[4]->state, CPerson::Idle);
    EXPECT_EQ(persons[4]->job, nullptr);
    EXPECT_EQ(persons[5]->state, CPerson::WalkToJob);
    // The sheriff at index 4 has no job any more, and the first other responder in the list is now
    // the hero. The sheriff at index 5 goes on once again.
    board->StopOtherResponder(persons[4], wolf);
    EXPECT_EQ(hero->state, CPerson::Idle);
    EXPECT_EQ(persons[5]->state, CPerson::WalkToJob);
}

// Unlike the cancelling of walkers, this also ends the job of persons in the Work state. It
// matches on the building, so the worker bound for the camp is left alone.
TEST_F(PersonQueryTest, ReleasingABuildingsWorkersStopsEveryoneWorkingThere) {
    CBuilding* const lodge = Lodge(0);
    const std::vector<CPerson*> persons =
            PlaceAll({{"worker", 3, false, false}, {"worker", 3, false, false}, {"worker", 1, false, false}});
    for (CPerson* const person : {persons[0], persons[1]}) {
        person->job = lodge;
        person->state = CPerson::Work;
    }
    persons[2]->job = Camp();
    persons[2]->state = CPerson::WalkToJob;
    board->ReleaseWorkersOf(lodge);
    for (CPerson* const person : {persons[0], persons[1]}) {
        EXPECT_EQ(person->job, nullptr);
        EXPECT_EQ(person->state, CPerson::Idle);
    }
    EXPECT_EQ(persons[2]->job, Camp());
}

}  // namespace
