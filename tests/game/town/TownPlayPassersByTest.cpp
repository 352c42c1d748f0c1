#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/maths/CWayPoint.h"
#include "game/persons/CTownPerson.h"
#include "game/town/CTownBoard.h"
#include "game/town/TownPlayFixture.h"

// The demo town's passers-by at level 2: they walk the town's paths and stop to chat with the
// baker at his home way point.
namespace {

using Lark::CTownBoard;

// The baker's home: way point 7 of the demo town.
constexpr int32_t kBakerHomeId = 7;

std::vector<CTownPerson*> PassersBy(const CTownBoard& town) {
    std::vector<CTownPerson*> passersBy;
    for (const std::unique_ptr<CTownPerson>& person : town.GetTownPersons()) {
        if (!person->IsStationary()) {
            passersBy.push_back(person.get());
        }
    }
    return passersBy;
}

TEST_F(TownPlay, ThePassersByWalkAndStopToChatAtTheBakersHomePoint) {
    Player(2, {{"was_buy_town_building_tutorial", "yes"}});
    OpenTown();
    ASSERT_TRUE(StepUntilShown());
    CTownBoard& town = *Town();
    CTownPerson* const baker = Person("baker");
    ASSERT_NE(baker, nullptr);
    EXPECT_EQ(baker->GetDialogPath(), "") << "the baker has nothing to say at level 2";
    ASSERT_EQ(baker->GetHomeWayPoints().size(), 1u);
    CWayPoint* const home = baker->GetHomeWayPoints().front();
    EXPECT_EQ(home, town.FindWayPointById(kBakerHomeId));
    const std::vector<CTownPerson*> passersBy = PassersBy(town);
    ASSERT_EQ(passersBy.size(), 2u) << "two passers-by at level 2";

    // Within a minute of the town: each passer-by walks (it moves while walking), and one of them
    // arrives at the baker's home and chats there, standing on the point itself, while the baker
    // answers.
    std::set<const CTownPerson*> walked;
    std::vector<std::pair<float, float>> last;
    for (const CTownPerson* const person : passersBy) {
        last.emplace_back(person->x, person->y);
    }
    const CTownPerson* chatter = nullptr;
    bool bakerAnswered = false;
    for (int32_t pass = 0; pass < 6000 && (chatter == nullptr || !bakerAnswered || walked.size() < 2); ++pass) {
        Step();
        for (size_t index = 0; index < passersBy.size(); ++index) {
            const CTownPerson& person = *passersBy[index];
            if (person.GetState() == CTownPerson::Walking &&
                (person.x != last[index].first || person.y != last[index].second)) {
                walked.insert(&person);
                EXPECT_EQ(person.GetAnimationName(), "walk");
            }
            last[index] = {person.x, person.y};
            const bool chatting = person.GetAnimationName() == "talk" || person.GetAnimationName() == "notalk";
            if (person.IsHeadingTo(home) && person.GetState() == CTownPerson::Standing && chatting) {
                EXPECT_EQ(person.x, home->x);
                EXPECT_EQ(person.y, home->y);
                chatter = &person;
            }
        }
        if (chatter != nullptr && (baker->GetAnimationName() == "talk" || baker->GetAnimationName() == "notalk")) {
            bakerAnswered = true;
        }
    }
    EXPECT_EQ(walked.size(), 2u);
    ASSERT_NE(chatter, nullptr) << "nobody stopped at the baker's";
    EXPECT_TRUE(bakerAnswered);

    // The chat ends: the passer-by walks on, and the point is free for the next one.
    EXPECT_TRUE(StepUntil([&] { return !chatter->IsHeadingTo(home); }, 6000));
    EXPECT_TRUE(StepUntil([&] { return chatter->GetState() == CTownPerson::Walking; }, 3000));
    ExpectNothingMissing();
}

}  // namespace
