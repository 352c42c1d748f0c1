#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/app/profile/CUserProfile.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/town/CTownBoard.h"
#include "game/town/CTownBuilding.h"
#include "game/town/TownPlayFixture.h"

// The demo town's bar, ruined until the player reaches level 2, as the player meets it on the
// first visit at that level and on the next.
namespace {

using Lark::CTownBoard;

constexpr const char* kRestoredFlag = "building_restored_bar";
constexpr const char* kNewBuildingSound = "sounds/new_building";
// The bar waits 1.5 s after the town shows, then fades out over 0.5 s before it stands restored.
constexpr int32_t kWaitUpdates = 150;
constexpr int32_t kFadeUpdates = 50;

CTownBuilding* Bar(CTownBoard& town) {
    for (const auto& [placeholder, building] : town.GetTownBuildings()) {
        if (building->GetName() == "bar") {
            return building.get();
        }
    }
    return nullptr;
}

// The name of the layout's first picture: the ruin or the restored bar.
std::string Look(const CTownBuilding& building) {
    const Lark::CBaseBoard* const scene = building.GetScene();
    if (scene == nullptr || scene->objects.empty()) {
        return "";
    }
    return (*scene->objects.begin())->GetName();
}

TEST_F(TownPlay, AtLevelTwoTheBarIsRestoredWithConfettiOneAndAHalfSecondsAfterTheTownShowsAndNotAgainNextTime) {
    Lark::CUserProfile& user = Player(2, {{"was_buy_town_building_tutorial", "yes"}});
    OpenTown();
    ASSERT_TRUE(StepUntil([&] { return Town() != nullptr && !Town()->IsLoading(); }, 4000));
    CTownBoard& town = *Town();
    CTownBuilding* const bar = Bar(town);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsRestorePending());
    EXPECT_EQ(Look(*bar), "bar_destroyed");
    EXPECT_FALSE(bar->IsHidden());
    const size_t emittersBefore = town.freeEmitters.size();

    // The ruin stands for 1.5 s.
    Steps(kWaitUpdates - 2);
    EXPECT_TRUE(bar->IsRestorePending());
    EXPECT_FALSE(bar->GetScene()->IsSceneFadingOut());
    EXPECT_EQ(SoundsPlayed(kNewBuildingSound), 0u);
    EXPECT_NE(user.GetFlag(kRestoredFlag), "yes");

    // Then it fades out, and the restored bar fades in with confetti and the new-building sound.
    Steps(3);
    EXPECT_FALSE(bar->IsRestorePending());
    EXPECT_TRUE(bar->GetScene()->IsSceneFadingOut());
    EXPECT_TRUE(StepUntil([&] { return Look(*bar) == "bar"; }, kFadeUpdates + 5));
    EXPECT_EQ(SoundsPlayed(kNewBuildingSound), 1u);
    EXPECT_EQ(town.freeEmitters.size(), emittersBefore + 1) << "the confetti";
    EXPECT_EQ(user.GetFlag(kRestoredFlag), "yes");
    Steps(kFadeUpdates + 10);
    EXPECT_EQ(bar->GetScene()->GetSceneAlpha(), 1);
    EXPECT_EQ(Look(*bar), "bar");

    // The next visit finds the bar restored at once, and nothing happens to it.
    OpenTown(true);
    ASSERT_TRUE(StepUntilShown());
    CTownBuilding* const again = Bar(*Town());
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->IsRestorePending());
    EXPECT_EQ(Look(*again), "bar");
    const size_t emittersAgain = Town()->freeEmitters.size();
    Steps(kWaitUpdates + kFadeUpdates * 2 + 50);
    EXPECT_EQ(Look(*again), "bar");
    EXPECT_FALSE(again->GetScene()->IsSceneFadingOut());
    EXPECT_EQ(SoundsPlayed(kNewBuildingSound), 1u);
    EXPECT_LE(Town()->freeEmitters.size(), emittersAgain);
    ExpectNothingMissing();
}

}  // namespace
