/*
 * Checks that the rule lookups take their player from whatever function SetActiveProfileSource
 * installed, without a running application. The fixture removes the current source, keeps it and
 * puts it back at the end, while the tests install Shown and change the profile it returns.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "../profile/LevelResults.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/app/rules/GameRules.h"

namespace {

// The answers read the profile that the installed source gives: here one the test holds, with no
// application. The rules and the source are put back around each test.
class GameRuleLookupsSource : public ::testing::Test {
protected:
    GameRuleLookupsSource() : previous(Lark::SetActiveProfileSource(nullptr)) {
        Lark::ResetGameRules();
        Lark::gSeasonLevelOverride = -1;
        shown = nullptr;
    }
    ~GameRuleLookupsSource() override {
        Lark::SetActiveProfileSource(previous);
        Lark::ResetGameRules();
        shown = nullptr;
    }

    // Static, so that its address can serve as the source. It returns shown as it is at the time
    // of the call, so a test switches players by assigning the pointer.
    static const Lark::CUserProfile* Shown() { return shown; }

    static inline const Lark::CUserProfile* shown = nullptr;
    Lark::ActiveProfileSource previous;
};

TEST_F(GameRuleLookupsSource, WithoutASourceOrAProfileTheAnswersHaveNoPlayer) {
    Lark::gTownPersons = {{"baker", 1}, {"smith", 2}};
    // The first pass has no source, the second a source that returns null; both must give the same
    // answers.
    for (const bool installed : {false, true}) {
        Lark::SetActiveProfileSource(installed ? &Shown : nullptr);
        EXPECT_EQ(Lark::GetCurrentLevelOrZero(), 0) << installed;
        EXPECT_EQ(Lark::GetSeasonSuffix(), "") << installed;
        EXPECT_TRUE(Lark::IsTownPersonAvailable("baker")) << "level 1 without a profile";
        EXPECT_FALSE(Lark::IsTownPersonAvailable("smith")) << installed;
    }
}

TEST_F(GameRuleLookupsSource, TheAnswersFollowTheProfileTheSourceGives) {
    Lark::gTownPersons = {{"smith", 12}};
    Lark::CUserProfile ann(u"Ann", nullptr);
    ReadResultsBelow(ann, 12);
    Lark::SetActiveProfileSource(&Shown);
    shown = &ann;
    EXPECT_EQ(Lark::GetCurrentLevelOrZero(), 12);
    EXPECT_EQ(Lark::GetSeasonSuffix(), "_autumn");
    EXPECT_TRUE(Lark::IsTownPersonAvailable("smith"));
    Lark::gStoreItems = {{"fontane", 3}};
    EXPECT_TRUE(Lark::IsTownBuildingLocked("fontane"));
    ann.SetPurchased("fontane");
    EXPECT_FALSE(Lark::IsTownBuildingLocked("fontane"));

    // Ann's purchase lives in her profile, so without her the building is locked again.
    shown = nullptr;
    EXPECT_EQ(Lark::GetCurrentLevelOrZero(), 0);
    EXPECT_TRUE(Lark::IsTownBuildingLocked("fontane"));
}

}  // namespace
