/*
 * Plays 6000 frames of a small town and checks what its persons, train and plane did. Player, town
 * files, passers-by and plane layouts are all set up before OpenTown, and the loading is finished
 * before the first frame is counted. Each frame compares the persons' places with those before it
 * and notes their targets; the totals are judged after the loop.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TownLifeFixture.h"
#include "game/app/maths/CWayPoint.h"
#include "game/persons/CTownPerson.h"
#include "game/scenes/CDrawableObject.h"

// The town left to itself for a minute of play, updated and drawn as the main loop does, with the
// random numbers of VELLMARSH_TEST_SEED:
//
//   1 (100,600) -- 2 (300,600) -- 3 (500,600) -- 4 (700,600) -- 5 (900,600)
//                                  |
//                                  6 (500,450)
//
// The baker owns 2 and 4; four passers-by; the player is at level 7, where train and plane run.
namespace {

class TownLifePlayTest : public TownLifeFixture {};

TEST_F(TownLifePlayTest, PassersByWalkBetweenTheWayPointsNeverTwoToOneHomePointWhileTrainAndPlaneGo) {
    Player(7);
    WriteTown({Path(1, 1, "2", 100, 600), Path(1, 2, "3", 300, 600), Path(1, 3, "4 6", 500, 600),
               Path(1, 4, "5", 700, 600), Path(1, 5, "4", 900, 600), Path(1, 6, "3", 500, 450),
               Resident("baker", 300, 640, "2 4"), TrainCar("locomotive", 500, 300)});
    Passers(4);
    Image("images/buildings/plane/plane", 60, 30);
    program.write("data/buildings/plane/back.xml",
                  "<layout><Object image=\"images/buildings/plane/plane\" center_pos=\"100 40\"/></layout>");
    program.write("data/buildings/plane/back_mirror.xml",
                  "<layout><Object image=\"images/buildings/plane/plane\" center_pos=\"100 40\"/></layout>");
    OpenTown();
    ASSERT_TRUE(LoadThrough(200));
    const auto& persons = Board().GetTownPersons();
    ASSERT_EQ(persons.size(), 5u);
    // The way points each person headed for, in order, with a target held over many updates
    // entered once.
    std::map<const CTownPerson*, std::vector<int32_t>> targets;
    int32_t walked = 0;
    bool trainRan = false;
    for (int32_t update = 0; update < 6000; ++update) {
        std::vector<float> before;
        for (const std::unique_ptr<CTownPerson>& person : persons) {
            // The links of this town run straight across or straight up, so a step along one
            // changes the sum of x and y.
            before.push_back(person->x + person->y);
        }
        Frame();
        // Made anew each update, so it counts the persons heading for a home point at the same
        // moment, not over the whole run.
        std::map<const CWayPoint*, int32_t> heading;
        for (size_t index = 0; index < persons.size(); ++index) {
            const CTownPerson& person = *persons[index];
            // Counts moves, one for each person and update, rather than persons.
            walked += person.x + person.y != before[index] ? 1 : 0;
            if (const CWayPoint* const target = person.GetTargetWayPoint()) {
                std::vector<int32_t>& seen = targets[&person];
                if (seen.empty() || seen.back() != target->id) {
                    seen.push_back(target->id);
                }
                // Only the baker's points 2 and 4 are held to one person; several may head for 1,
                // 3, 5 or 6 together.
                if (Board().IsOwnedWayPoint(const_cast<CWayPoint*>(target))) {
                    ++heading[target];
                }
            }
        }
        for (const auto& [point, count] : heading) {
            ASSERT_EQ(count, 1) << "home point " << point->id << " at update " << update;
        }
        // Remembers a single sighting, because the train may be hidden again by the last update.
        trainRan = trainRan || Board().GetTrainObjects().front()->IsVisible();
    }
    // The baker stays; every passer-by walked on at least once.
    EXPECT_EQ(targets.count(persons[0].get()), 0u);
    // Starts at 1 because the baker, the only resident, comes first in the list.
    for (size_t index = 1; index < persons.size(); ++index) {
        EXPECT_GE(targets[persons[index].get()].size(), 2u) << persons[index]->GetName();
    }
    EXPECT_GT(walked, 0);
    EXPECT_TRUE(trainRan);
    // The scene is null until the first flight, so this shows that a plane has set off.
    EXPECT_NE(Board().GetPlaneScene(), nullptr);
    EXPECT_EQ(Missing(), std::vector<std::string>{});
}

}  // namespace
