#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TownLifeFixture.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/rules/GameRules.h"
#include "game/persons/CTownPerson.h"
#include "game/scenes/CDrawableObject.h"

// The persons the town makes as it comes up: residents from their placeholders, passers-by from
// the list of names.
namespace {

class TownLifePersonsTest : public TownLifeFixture {
protected:
    static int32_t Id(const CWayPoint* point) { return point != nullptr ? point->id : 0; }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const std::unique_ptr<CTownPerson>& person : Town()->GetTownPersons()) {
            names.push_back(person->GetName());
        }
        return names;
    }
    void RunPersons(int32_t updates) {
        for (int32_t update = 0; update < updates; ++update) {
            Town()->UpdateTownPersons();
            Town()->SeparateWalkers();
        }
    }
};

TEST_F(TownLifePersonsTest, PasserByNamesComeInListOrderFromTheOneAfterARandomStart) {
    WriteTown({});
    OpenTown();
    ASSERT_EQ(Board().GetPasserByNames(), (std::vector<std::string>{"man_1", "man_2", "woman_1", "woman_2"}));
    ScriptRandoms({2, 0});
    const int64_t before = Draws();
    std::vector<std::string> names;
    for (int32_t count = 0; count < 5; ++count) {
        names.push_back(Board().NextPasserByName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"woman_2", "man_1", "man_2", "woman_1", "woman_2"}));
    EXPECT_EQ(Draws() - before, 1);
}

TEST_F(TownLifePersonsTest, ResidentsComeFromTheirPlaceholdersAndPassersByChatAtHalfTheirHomePoints) {
    Lark::gTownPersons.push_back({"mayor", 5});
    Image("images/town_persons/mayor/stay/stay_0000", 8, 12);
    WriteTown({Path(1, 1, "2", 100, 300), Path(1, 2, "3", 300, 300), Path(1, 3, "4", 500, 300),
               Path(1, 4, "5", 700, 300), Path(1, 5, "4", 900, 300), Resident("baker", 300, 340, "2 9 4", true),
               Resident("mayor", 600, 340, "3")});
    Passers(3);
    // Every draw 0: the names start after man_1, every passer-by starts at point 1, the free home
    // point drawn is the first.
    ScriptRandomsAll(0);
    OpenTown();
    ASSERT_EQ(Names(), (std::vector<std::string>{"baker", "man_2", "woman_1", "woman_2"}));
    const auto& persons = Board().GetTownPersons();
    for (size_t index = 0; index < persons.size(); ++index) {
        EXPECT_EQ(persons[index]->GetIndex(), static_cast<int32_t>(index));
    }
    // The baker stands where its placeholder stood, facing as it faced, owning the points its
    // placeholder names in graph 1; the mayor has not come yet at level 1.
    const CTownPerson& baker = *persons[0];
    EXPECT_EQ(baker.x, 300);
    EXPECT_EQ(baker.y, 340);
    EXPECT_EQ(baker.mirror, -1);
    ASSERT_EQ(baker.GetHomeWayPoints().size(), 2u);
    EXPECT_EQ(Id(baker.GetHomeWayPoints()[0]), 2);
    EXPECT_EQ(Id(baker.GetHomeWayPoints()[1]), 4);
    EXPECT_EQ(Board().FindObjectByName("stay_0000"), nullptr);
    // One chat place for two home points: the first passer-by chats at 2; the second walks to the
    // free home point 4; for the third no home point is free and every wander target is too near.
    const CTownPerson& chatting = *persons[1];
    EXPECT_EQ(chatting.GetState(), CTownPerson::Standing);
    EXPECT_EQ(Id(chatting.GetTargetWayPoint()), 2);
    EXPECT_EQ(chatting.x, 300);
    EXPECT_EQ(chatting.y, 300);
    const CTownPerson& walking = *persons[2];
    EXPECT_EQ(walking.GetState(), CTownPerson::Walking);
    EXPECT_EQ(Id(walking.GetTargetWayPoint()), 4);
    EXPECT_EQ(walking.x, 100);
    const CTownPerson& standing = *persons[3];
    EXPECT_EQ(standing.GetState(), CTownPerson::Standing);
    EXPECT_EQ(standing.GetTargetWayPoint(), nullptr);
    RunPersons(100);
    EXPECT_EQ(Missing(), std::vector<std::string>{});
}

TEST_F(TownLifePersonsTest, InATownWithoutWayPointsPassersByStandAtRandomPlacesOfTheScreen) {
    WriteTown({Resident("baker", 300, 340, "1")});
    Passers(3);
    OpenTown();
    ASSERT_EQ(Board().GetTownPersons().size(), 4u);
    EXPECT_TRUE(Board().GetTownPersons()[0]->GetHomeWayPoints().empty());
    for (const std::unique_ptr<CTownPerson>& person : Board().GetTownPersons()) {
        EXPECT_EQ(person->GetState(), CTownPerson::Standing) << person->GetName();
        EXPECT_EQ(person->GetWalkPath(), nullptr) << person->GetName();
        EXPECT_GE(person->x, 0);
        EXPECT_LE(person->x, 1024);
        EXPECT_GE(person->y, 0);
        EXPECT_LE(person->y, 768);
    }
    RunPersons(1000);
    for (const std::unique_ptr<CTownPerson>& person : Board().GetTownPersons()) {
        EXPECT_EQ(person->GetState(), CTownPerson::Standing) << person->GetName();
        EXPECT_EQ(person->GetTargetWayPoint(), nullptr) << person->GetName();
    }
    EXPECT_EQ(Missing(), std::vector<std::string>{});
}

}  // namespace
