#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QueryGraphFixture.h"

// An entry nobody can take waits in the queue while it has a work point, letting the entries
// behind it go, and holds them all up once it has none.
namespace {

struct WaitingCase {
    const char* name;
    // The entry at the front: a job of the main person, or of a worker while every worker is busy.
    bool heroJob;
    std::vector<int32_t> workPoints;
    int32_t workersNeeded;
    bool longTime;
    // Way points that are blocked.
    std::vector<int32_t> blocked;
    // Workers already on their way to the front entry.
    int32_t sent;
    bool entryBehindServed;
};

const WaitingCase kCases[] = {
        {"hero job with a reachable work point", true, {3}, 1, false, {}, 0, true},
        {"hero job on the island", true, {6, 7}, 1, false, {}, 0, false},
        {"hero job whose work point is blocked", true, {5}, 1, false, {5}, 0, false},
        {"hero job reached round a blocked point", true, {5}, 1, false, {3}, 0, true},
        {"hero job for three with one reachable work point", true, {6, 5}, 3, false, {}, 0, true},
        {"long-time hero job beyond the island", true, {7, 4}, 3, true, {}, 2, true},
        {"hero job for three with its one reachable work point taken", true, {6, 5}, 3, false, {}, 1, false},
        {"hero job for three with its second reachable work point free", true, {3, 6, 5}, 3, false, {}, 1, true},
        {"worker job with a reachable work point", false, {4}, 1, false, {}, 0, true},
        {"worker job on the island", false, {7}, 1, false, {}, 0, false},
        {"worker job for three cut off", false, {5, 4}, 3, false, {2}, 0, false},
};

TEST_F(QueryGraphTest, AnEntryNobodyCanTakeWaitsOnlyWhileItHasAWorkPoint) {
    for (const WaitingCase& row : kCases) {
        SCOPED_TRACE(row.name);
        board->persons.clear();
        board->orderQueue.clear();
        for (const std::unique_ptr<CWayPoint>& point : board->personWayPoints) {
            point->blocked = 0;
        }
        for (const int32_t id : row.blocked) {
            Point(id)->blocked = 1;
        }
        // The one who could take the front entry is busy; the one for the entry behind is free.
        CPerson& hero = PlaceAt("main_person", 1);
        CPerson& worker = PlaceAt("worker", 1);
        (row.heroJob ? hero : worker).busyTimer = 10;
        const std::unique_ptr<QueryTarget> front = Target(row.workPoints);
        for (int32_t count = 0; count < row.sent; ++count) {
            CPerson& sent = PlaceAt("worker", 2);
            sent.WalkRouteToJob({Point(2)}, front.get(), Point(2)->x, Point(2)->y);
            sent.busyTimer = 10;
        }
        front->heroWorks = row.heroJob;
        front->workersNeeded = row.workersNeeded;
        front->longTime = row.longTime;
        const std::unique_ptr<QueryTarget> behind = Target({2});
        behind->heroWorks = !row.heroJob;
        board->orderQueue = {{front.get(), ActionNone}, {behind.get(), ActionNone}};

        board->DispatchQueuedOrders();

        CPerson& free = row.heroJob ? worker : hero;
        EXPECT_EQ(free.GetJob() == behind.get(), row.entryBehindServed);
        EXPECT_EQ(board->orderQueue.size(), row.entryBehindServed ? 1u : 2u);
        ASSERT_FALSE(board->orderQueue.empty());
        EXPECT_EQ(board->orderQueue.front().target, front.get());
        EXPECT_EQ(board->CountPersonsTargeting(front.get(), true), row.sent);
        board->persons.clear();
    }
}

}  // namespace
