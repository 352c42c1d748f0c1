/*
 * Builds town buildings from layouts written to a temporary program folder and checks their look,
 * timing, confetti, glow and drawing depth. The fixture sets the rules and default layouts first.
 * A test then overwrites layouts and picks the player's level, and only after that makes its
 * buildings, which choose their look at that moment. Time passes only through RunUntil, which
 * updates every living building together, so buildings made side by side can be compared update by
 * update. What has already been shown is kept as flags in the user's profile, so clearing the
 * buildings and making them again acts as a new visit.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/LarkFormat.h"
#include "game/app/GameImageFiles.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/app/rules/GameRules.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/scenes/CParticleDevice.h"
#include "game/scenes/SceneObjectFixture.h"
#include "game/town/CTownBuilding.h"
#include "game/world/DepthSortedDraw.h"
#include "platform/particles/ParticleEmitter.h"
#include "support/FakeTownContext.h"

// Town buildings alone, in a stand-in town whose scene takes the confetti. Each building's
// placeholder is a 100 x 80 picture centred at (300, 400), so its layouts start at (250, 360); the
// layouts are written by the tests. The rules: "bar" and "hotel" are old buildings, built at 2 and
// 3, the hotel upgraded at 5; "church" is a new building of level 4; "fontane" a store item; "oak" a
// town tree.
namespace {

// Outlives the application, which draws particles into it.
struct ParticleDeviceHolder {
    Lark::CParticleDevice device{1024, 768, nullptr};
};

// The device holder is named before GameImageFiles because bases are constructed in this order and
// destroyed in reverse, which keeps the device alive until the application is gone.
class TownBuildingTest : public testing::Test, protected ParticleDeviceHolder, protected GameImageFiles {
protected:
    TownBuildingTest() {
        Image("images/particles/dot.png", 2, 2);
        program.write("particles/demo.ptc",
                      "<particles><emitter name=\"town_confetti\" texture=\"dot.png\" "
                      "rate=\"50\" loop=\"0\"/></particles>");
        // The particle file and the sound are registered before Start, and the application exists
        // before it is given the device. Keep this order when adding resources.
        sound.files = {"sounds/new_building.ogg"};
        Start();
        app.SetUpParticles(device);
        Lark::gNewTownBuildings = {"church", "apartament_2"};
        Lark::gTownBuildingBuildLevels = {{"bar", 2}, {"hotel", 3}, {"church", 4}, {"apartament_2", 1}};
        Lark::gTownBuildingUpgradeLevels = {{"hotel", 5}};
        Lark::gStoreItems = {{"fontane", 3}};
        Lark::gTownTrees = {"oak"};
        Image("images/town/wall.png", 40, 30);
        // Every name gets all three looks with a single wall in each, so a wrong choice of look
        // shows up as a wrong path and not as a missing file.
        for (const char* name : {"bar", "hotel", "church", "fontane", "oak", "apartament_2", "tile"}) {
            for (const char* look : {"", "_destroyed", "_upgrade"}) {
                WriteLayout(name + std::string(look), Wall());
            }
        }
        town.sceneBoard = townScene.get();
    }
    // Buildings were given raw pointers to their placeholders and to the town, so they go first.
    // The town scene is released while the application and the particle device still exist.
    ~TownBuildingTest() override {
        buildings.clear();
        placeholders.clear();
        townScene.reset();
        Lark::gNewTownBuildings.clear();
    }

    // Writing the same folder again replaces the constructor's plain wall. It has to happen before
    // Make, or before the change of look that will load that folder.
    void WriteLayout(const std::string& folder, const std::string& objects) {
        program.write("data/town/buildings/" + folder + "/back.xml", "<layout>" + objects + "</layout>");
    }
    // The position is relative to the layout's top left corner, not to the town: (40, 10) in a
    // building at the default place lies at (290, 370).
    static std::string Object(const std::string& image, float x, float y) {
        return Lark::Format("<Object image=\"%s\" center_pos=\"%g %g\"/>", image, static_cast<double>(x),
                            static_cast<double>(y));
    }
    static std::string Wall() { return Object("images/town/wall", 50, 40); }
    static std::string Confetti(float x, float y) { return Object("particles/town_confetti.emt", x, y); }
    // The returned reference survives further calls, since the vector holds pointers and growing
    // it does not move the buildings. It dangles once a test clears the list.
    CTownBuilding& Make(const std::string& name, float x = 300, float y = 400) {
        Image("images/buildings/town/" + name + "/" + name + ".png", 100, 80);
        auto placeholder =
                std::make_unique<Lark::CDrawableObject>("images/buildings/town/" + name + "/" + name, nullptr);
        placeholder->SetPosition(x, y);
        buildings.push_back(std::make_unique<CTownBuilding>(&town, placeholder.get(), name));
        placeholders.push_back(std::move(placeholder));
        return *buildings.back();
    }
    // Updates every building until the condition holds; the number run (limit when it never did).
    template <class Condition>
    int32_t RunUntil(Condition condition, int32_t limit = 1000) {
        for (int32_t update = 1; update <= limit; ++update) {
            for (const std::unique_ptr<CTownBuilding>& building : buildings) {
                building->Update();
            }
            // The condition is asked only after a full pass over the buildings, so all of them
            // have had the same number of updates, and the smallest result is 1.
            if (condition()) {
                return update;
            }
        }
        // This equals the result of a success on the very last update, so callers compare against
        // counts well below the limit.
        return limit;
    }
    Lark::CUserProfile& User() { return *app.GetActiveUser(); }
    size_t NewBuildingSounds() const { return sound.callsOn("playSample", "sounds/new_building.ogg").size(); }
    // The updates until a building is 1.5 s old.
    static int32_t ChangeDelay() {
        // The age is summed in float steps because rounding decides whether the limit is passed
        // one update sooner or later. The tests compare this count exactly, so a plain 150 would
        // not do.
        float age = 0;
        int32_t updates = 0;
        while (!(age > 1.5f)) {
            age += 0.01f;
            ++updates;
        }
        return updates;
    }

    FakeTownContext town;
    std::unique_ptr<Lark::CBaseBoard> townScene = std::make_unique<Lark::CBaseBoard>("data/town/town.xml", false);
    // Owns the pictures the buildings point to. Clearing the buildings leaves these in place until
    // teardown.
    std::vector<std::unique_ptr<Lark::CDrawableObject>> placeholders;
    std::vector<std::unique_ptr<CTownBuilding>> buildings;
};

// The file of the layout folder.
std::string Layout(const std::string& folder) {
    return "data/town/buildings/" + folder + "/back.xml";
}

TEST_F(TownBuildingTest, TheLookFollowsTheFamilyTheLevelAndWhatWasShownBefore) {
    struct Case {
        const char* building;
        // 0: no profile.
        int32_t level;
        // Empty for none. "fontane_purchased" is not stored as a flag but recorded as a purchase.
        const char* flag;
        const char* layout;
        bool hidden;
        float alpha;
        bool restore;
        bool upgrade;
    };
    // The rows without a profile stand first, because nothing in the loop takes a profile away
    // again. For the same building and level, the row without its flag comes before the row with
    // it. A change is pending only at exactly its level: the hotel, built at 3 and upgraded at 5,
    // is a waiting ruin at 3, plainly built at 4, waiting for its upgrade at 5 and upgraded at 6,
    // with no flag needed at 4 or 6.
    const std::vector<Case> cases = {
            // Without a profile the level is 0, and 1 for what is locked.
            {"bar", 0, "", "bar_destroyed", false, 1, false, false},
            {"hotel", 0, "", "hotel_destroyed", false, 1, false, false},
            {"church", 0, "", "church", true, 0, false, false},
            {"apartament_2", 0, "", "apartament_2", false, 1, false, false},
            {"fontane", 0, "", "fontane", true, 0, false, false},
            {"oak", 0, "", "oak", false, 1, false, false},
            {"bar", 1, "", "bar_destroyed", false, 1, false, false},
            {"bar", 2, "", "bar_destroyed", false, 1, true, false},
            {"bar", 2, "building_restored_bar", "bar", false, 1, false, false},
            {"bar", 3, "", "bar", false, 1, false, false},
            {"hotel", 3, "", "hotel_destroyed", false, 1, true, false},
            {"hotel", 4, "", "hotel", false, 1, false, false},
            {"hotel", 5, "", "hotel", false, 1, false, true},
            {"hotel", 5, "building_upgraded_hotel", "hotel_upgrade", false, 1, false, false},
            {"hotel", 6, "", "hotel_upgrade", false, 1, false, false},
            {"church", 3, "", "church", true, 0, false, false},
            {"church", 4, "", "church", false, 0, true, false},
            {"church", 4, "building_restored_church", "church", false, 1, false, false},
            {"church", 9, "", "church", false, 1, false, false},
            {"fontane", 9, "", "fontane", true, 0, false, false},
            {"fontane", 9, "fontane_purchased", "fontane", false, 1, false, false},
            {"oak", 9, "", "oak", false, 1, false, false},
    };
    for (const Case& test : cases) {
        if (test.level > 0) {
            AtLevel(test.level);
        }
        if (std::string(test.flag) == "fontane_purchased") {
            User().SetPurchased("fontane");
        } else if (*test.flag != 0) {
            User().SetFlag(test.flag, "yes");
        }
        SCOPED_TRACE(testing::Message() << test.building << " at level " << test.level << " " << test.flag);
        const CTownBuilding& building = Make(test.building);
        ASSERT_NE(building.GetScene(), nullptr);
        EXPECT_EQ(building.GetScene()->GetPath(), Layout(test.layout));
        EXPECT_EQ(building.IsHidden(), test.hidden);
        EXPECT_EQ(building.GetScene()->GetSceneAlpha(), test.alpha);
        EXPECT_EQ(building.IsRestorePending(), test.restore);
        EXPECT_EQ(building.IsUpgradePending(), test.upgrade);
        // Whatever is not listed among the new buildings counts as old, the store item and the
        // tree included.
        EXPECT_EQ(building.IsOldBuilding(),
                  std::string(test.building) != "church" && std::string(test.building) != "apartament_2");
        // The layout stands where the placeholder's picture does.
        EXPECT_EQ(building.GetScene()->GetScrollOffset(), (CFloatPoint{250, 360}));
    }
}

TEST_F(TownBuildingTest, AtTheBuildLevelTheRuinGivesWayToTheBuildingOnceWithConfettiAndOneSound) {
    // Lowered from 4 so that the ruin and the new building fall due at the same level, and their
    // changes can be compared in one run.
    Lark::gTownBuildingBuildLevels["church"] = 2;
    WriteLayout("bar_destroyed", Wall() + Confetti(40, 10));
    WriteLayout("church", Wall() + Confetti(60, 20));
    AtLevel(2);
    CTownBuilding& bar = Make("bar");
    CTownBuilding& church = Make("church");
    EXPECT_EQ(bar.GetConfettiName(), "town_confetti");
    // The layout's corner (250, 360) plus the object's (40, 10).
    EXPECT_EQ(bar.GetConfettiPosition(), (CFloatPoint{290, 370}));
    // The confetti left the layout.
    EXPECT_EQ(bar.GetScene()->FindObjectByName("town_confetti"), nullptr);
    // Only the wall is left.
    EXPECT_EQ(bar.GetScene()->objects.size(), 1u);

    const int32_t waited = RunUntil([&] { return bar.GetScene()->IsSceneFadingOut(); });
    EXPECT_EQ(waited, ChangeDelay());
    // The new building fades in at the same moment, with its confetti and the sound.
    EXPECT_TRUE(church.GetScene()->sceneFadingIn);
    // The new building is recorded as soon as it starts to fade in. The old one is recorded only
    // when its ruin has gone and the layouts are swapped, so its flag is still empty here.
    EXPECT_EQ(User().GetFlag("building_restored_church"), "yes");
    EXPECT_EQ(User().GetFlag("building_restored_bar"), "");
    ASSERT_EQ(townScene->freeEmitters.size(), 1u);
    EXPECT_FLOAT_EQ(townScene->freeEmitters[0].emitter->getPosition().x, 310);
    EXPECT_FLOAT_EQ(townScene->freeEmitters[0].emitter->getPosition().y, 380);
    EXPECT_EQ(NewBuildingSounds(), 1u);

    // Half a second out, then the building's own look half a second in.
    const int32_t out = RunUntil([&] { return bar.GetScene()->GetPath() == Layout("bar"); });
    // Half a second is 50 updates of 0.01 s; one more is allowed for float rounding.
    EXPECT_GE(out, 50);
    EXPECT_LE(out, 51);
    EXPECT_EQ(bar.GetScene()->GetSceneAlpha(), 0);
    EXPECT_EQ(User().GetFlag("building_restored_bar"), "yes");
    ASSERT_EQ(townScene->freeEmitters.size(), 2u);
    EXPECT_FLOAT_EQ(townScene->freeEmitters[1].emitter->getPosition().x, 290);
    // Still one: the bar's swap comes later than the church's change but adds no second sound.
    EXPECT_EQ(NewBuildingSounds(), 1u);
    const int32_t in = RunUntil([&] { return bar.GetScene()->GetSceneAlpha() == 1; });
    EXPECT_GE(in, 50);
    EXPECT_LE(in, 51);
    EXPECT_FALSE(bar.IsRestorePending());
    EXPECT_EQ(bar.GetConfettiName(), "");

    // The next visit shows both as they are now, at once and quietly.
    buildings.clear();
    CTownBuilding& again = Make("bar");
    CTownBuilding& churchAgain = Make("church");
    EXPECT_EQ(again.GetScene()->GetPath(), Layout("bar"));
    EXPECT_EQ(churchAgain.GetScene()->GetSceneAlpha(), 1);
    // The condition never holds, so this runs 300 updates, about twice the delay before a change.
    // A change wrongly repeated would have begun by then.
    RunUntil([] { return false; }, 300);
    EXPECT_EQ(again.GetScene()->GetPath(), Layout("bar"));
    EXPECT_EQ(again.GetScene()->GetSceneAlpha(), 1);
    EXPECT_EQ(townScene->freeEmitters.size(), 2u);
    EXPECT_EQ(NewBuildingSounds(), 1u);
}

TEST_F(TownBuildingTest, AtTheUpgradeLevelTheBuildingChangesOnceToItsUpgradedLook) {
    WriteLayout("hotel_upgrade", Wall() + Confetti(10, 10));
    AtLevel(5);
    CTownBuilding& hotel = Make("hotel");
    // The confetti belongs to the upgraded layout, which is not loaded yet, so the emitter appears
    // only with the swap. A ruin's confetti, in contrast, comes from the layout being left.
    EXPECT_EQ(hotel.GetConfettiName(), "");
    EXPECT_EQ(RunUntil([&] { return hotel.GetScene()->IsSceneFadingOut(); }), ChangeDelay());
    const int32_t out = RunUntil([&] { return hotel.GetScene()->GetPath() == Layout("hotel_upgrade"); });
    EXPECT_GE(out, 50);
    EXPECT_LE(out, 51);
    EXPECT_EQ(User().GetFlag("building_upgraded_hotel"), "yes");
    EXPECT_EQ(townScene->freeEmitters.size(), 1u);
    EXPECT_EQ(NewBuildingSounds(), 1u);
    buildings.clear();
    EXPECT_EQ(Make("hotel").GetScene()->GetPath(), Layout("hotel_upgrade"));
}

TEST_F(TownBuildingTest, AHiddenBuildingNeitherAgesNorDraws) {
    CTownBuilding& fontane = Make("fontane");
    // Hidden because there is no profile and so no purchase.
    ASSERT_TRUE(fontane.IsHidden());
    RunUntil([] { return false; }, 10);
    EXPECT_EQ(fontane.GetAge(), 0);
    RecordingGraphics g;
    fontane.Draw(&g);
    EXPECT_TRUE(g.calls.empty());
    // The store's preview shows it and lets it glow, up to 0.3 of full light.
    fontane.Show();
    fontane.SetAlpha(0.5f);
    fontane.StartPulse(1);
    const int32_t risen = RunUntil([&] { return fontane.GetPulse().value >= 0.3f; });
    // Had the glow never reached 0.3, RunUntil would have returned 1000 and failed here.
    EXPECT_LT(risen, 100);
    EXPECT_GT(fontane.GetAge(), 0);
    EXPECT_EQ(fontane.GetScene()->GetSceneAlpha(), 0.5f);
    fontane.Draw(&g);
    EXPECT_FALSE(g.calls.empty());
    const Lark::CDrawableObject* const wall = fontane.GetScene()->objects[0];
    // The pulse is a fraction of full light and the highlight runs to 255, so 0.3 gives 76.5.
    EXPECT_FLOAT_EQ(wall->GetHighlight(), fontane.GetPulse().value * 255);
}

TEST_F(TownBuildingTest, InWinterTheFountainHasNoWater) {
    WriteLayout("fontane", Wall() + Object("images/town/fontane/fontane_0000", 50, 30));
    // One level on each side of the change: the water shows at 5 and is gone at 21. The object
    // itself stays in the scene and is only made invisible.
    for (const int32_t level : {5, 21}) {
        AtLevel(level);
        User().SetPurchased("fontane");
        const CTownBuilding& fontane = Make("fontane");
        const Lark::CDrawableObject* const water = fontane.GetScene()->FindObjectByName("fontane_0000");
        ASSERT_NE(water, nullptr);
        EXPECT_EQ(water->IsVisible(), level < 21) << "level " << level;
    }
}

TEST_F(TownBuildingTest, TheTileLiesUnderEverythingAndAMarkerSetsTheDepth) {
    WriteLayout("bar", Wall() + Object("images/markers/y_sort_pos", 50, 75));
    AtLevel(3);
    CTownBuilding& tile = Make("tile", 512, 700);
    CTownBuilding& oak = Make("oak", 80, 420);
    CTownBuilding& bar = Make("bar", 300, 400);
    // The tile stands at y 700, which would put it in front of the others if its position counted.
    EXPECT_EQ(tile.GetSortY(), 0);
    EXPECT_EQ(oak.GetSortY(), 420);
    // The marker's y within the layout replaces the placeholder's: 435, not 400. That moves the
    // bar from behind the oak at 420 to in front of it.
    EXPECT_EQ(bar.GetSortY(), 360 + 75);
    EXPECT_EQ(bar.GetScene()->FindObjectByName("y_sort_pos"), nullptr);
    std::vector<CDrawableDummy*> drawables = {&oak, &bar, &tile};
    SortByDepth(drawables);
    EXPECT_EQ(drawables, (std::vector<CDrawableDummy*>{&tile, &oak, &bar}));
}

TEST_F(TownBuildingTest, WithoutALayoutTheBuildingHasAnEmptySceneAndDrawsNothing) {
    AtLevel(3);
    // No layout folder and no build level exist for this name. It still gets a scene that keeps
    // the path it asked for, so callers need no null check.
    CTownBuilding& hall = Make("hall");
    ASSERT_NE(hall.GetScene(), nullptr);
    EXPECT_TRUE(hall.GetScene()->objects.empty());
    EXPECT_EQ(hall.GetScene()->GetPath(), Layout("hall_destroyed"));
    RunUntil([] { return false; }, 300);
    EXPECT_EQ(hall.GetScene()->GetPath(), Layout("hall_destroyed"));
}

}  // namespace
