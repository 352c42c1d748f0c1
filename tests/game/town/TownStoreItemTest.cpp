/*
 * Checks that showing, fading and hiding a store item act on the buildings in its own list and
 * leave another one alone. The constructor writes the layouts and pictures, makes three buildings
 * on a fake town and hands the first two to the item. The item gets bare pointers; the fixture
 * owns the buildings and their placeholders.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameImageFiles.h"
#include "game/app/rules/GameRules.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/town/CTownBuilding.h"
#include "game/town/CTownStoreItem.h"
#include "support/FakeTownContext.h"

// A store item over the town buildings it stands for: two buildings of the item, not bought and
// so hidden at alpha 0, and one other building the item must leave alone.
namespace {

class TownStoreItemTest : public testing::Test, protected GameImageFiles {
protected:
    TownStoreItemTest() {
        Start();
        Lark::gStoreItems = {{"fontane", 3}, {"garden", 5}};
        Image("images/town/wall.png", 40, 30);
        for (const char* name : {"fontane", "garden"}) {
            program.write(std::string("data/town/buildings/") + name + "/back.xml",
                          "<layout><Object image=\"images/town/wall\" center_pos=\"50 40\"/></layout>");
            Image(std::string("images/buildings/town/") + name + "/" + name + ".png", 100, 80);
        }
        // The name comes twice to give the item two buildings, so a call that reached just the
        // first would fail the test. The garden is the outsider.
        for (const char* name : {"fontane", "fontane", "garden"}) {
            auto placeholder = std::make_unique<Lark::CDrawableObject>(
                    std::string("images/buildings/town/") + name + "/" + name, nullptr);
            buildings.push_back(std::make_unique<CTownBuilding>(&town, placeholder.get(), name));
            // The move passes on ownership but leaves the object where it is, so the address given
            // to the building stays good.
            placeholders.push_back(std::move(placeholder));
        }
        item.name = "fontane";
        item.buildings = {buildings[0].get(), buildings[1].get()};
    }
    ~TownStoreItemTest() override {
        // Each building was made from a pointer to its placeholder, so the buildings go first.
        buildings.clear();
        placeholders.clear();
    }

    float AlphaOf(const CTownBuilding& building) const { return building.GetScene()->GetSceneAlpha(); }

    FakeTownContext town;
    std::vector<std::unique_ptr<Lark::CDrawableObject>> placeholders;
    std::vector<std::unique_ptr<CTownBuilding>> buildings;
    Lark::CTownStoreItem item;
};

TEST_F(TownStoreItemTest, ShowAlphaAndHideReachEveryBuildingOfTheItemAndNoOther) {
    for (const std::unique_ptr<CTownBuilding>& building : buildings) {
        ASSERT_TRUE(building->IsHidden());
        ASSERT_NE(building->GetScene(), nullptr);
        ASSERT_EQ(AlphaOf(*building), 0.0f);
    }
    item.ShowBuildings();
    item.SetBuildingsAlpha(0.4f);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(buildings[i]->IsHidden()) << i;
        EXPECT_FLOAT_EQ(AlphaOf(*buildings[i]), 0.4f) << i;
    }
    // In the same town but not in the item's list: still hidden at 0 after the other two rose to
    // 0.4.
    EXPECT_TRUE(buildings[2]->IsHidden());
    EXPECT_EQ(AlphaOf(*buildings[2]), 0.0f);

    // The layouts keep their alpha within 0..1.
    item.SetBuildingsAlpha(1.5f);
    EXPECT_EQ(AlphaOf(*buildings[1]), 1.0f);
    item.SetBuildingsAlpha(-0.5f);
    EXPECT_EQ(AlphaOf(*buildings[0]), 0.0f);

    item.HideBuildings();
    EXPECT_TRUE(buildings[0]->IsHidden());
    EXPECT_TRUE(buildings[1]->IsHidden());
}

}  // namespace
