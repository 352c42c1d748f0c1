/*
 * Runs the rule lookups against a started application whose active profile is moved from level to
 * level. Each test fills the global rule tables directly instead of parsing XML, then calls the
 * lookups, which combine those tables with the player's level, flags and purchases. The active
 * profile stays once AtLevel has created it, so the answers for a player without a profile have to
 * be checked before the first call of AtLevel in a test. The level override is global too and is
 * put back to -1 around each test.
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../GameAppStarter.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/app/rules/GameRules.h"
#include "support/AppEnvironment.h"

using Lark::CGameApp;

namespace {

// A started application with the rules at their defaults; Ann is the active profile once a test
// sets her level.
class GameRuleLookups : public ::testing::Test, protected AppEnvironment {
protected:
    GameRuleLookups() {
        Lark::ResetGameRules();
        Lark::gSeasonLevelOverride = -1;
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(StartGameApp(app));
        Lark::gGameApp = &app;
    }
    ~GameRuleLookups() override {
        // The application shuts down while gGameApp still points at it; the pointer is cleared
        // only afterwards.
        app.Shutdown();
        Lark::gGameApp = nullptr;
        Lark::gSeasonLevelOverride = -1;
        Lark::ResetGameRules();
    }

    // Ann with results for levels 1 to level - 1, so that level is her current one.
    Lark::CUserProfile& AtLevel(int32_t level) {
        Lark::CUserProfile& user = MakeAnnAtLevel(app, level);
        EXPECT_EQ(user.GetCurrentLevel(), level);
        return user;
    }

    CGameApp app;
};

TEST_F(GameRuleLookups, TheSeasonFollowsTheLevel) {
    EXPECT_EQ(Lark::GetCurrentLevelOrZero(), 0);
    EXPECT_EQ(Lark::GetSeasonSuffix(), "");  // no profile, no override
    // Both ends of each season are listed: no suffix for levels 1 to 10, autumn for 11 to 20,
    // winter for 21 to 30 and spring for 31 to 40.
    const std::pair<int32_t, const char*> cases[] = {{1, ""},         {10, ""},        {11, "_autumn"},
                                                     {20, "_autumn"}, {21, "_winter"}, {30, "_winter"},
                                                     {31, "_spring"}, {40, "_spring"}};
    for (const auto& [level, suffix] : cases) {
        AtLevel(level);
        EXPECT_EQ(Lark::GetCurrentLevelOrZero(), level);
        EXPECT_EQ(Lark::GetSeasonSuffix(), suffix) << level;
    }
    // Ann is at level 40 after the loop, which would be spring, so the winter answer shows that
    // the override wins over her level.
    Lark::gSeasonLevelOverride = 25;
    EXPECT_EQ(Lark::GetSeasonSuffix(), "_winter");
    // Zero still counts as an override and gives no suffix; -1 is the value that switches it off.
    Lark::gSeasonLevelOverride = 0;
    EXPECT_EQ(Lark::GetSeasonSuffix(), "");
}

// Each pair is a level and a count, and between two pairs the count grows in a straight line. For
// (1, 2) and (11, 12), level 6 gives 2 + 10 x 5/10 = 7.
TEST_F(GameRuleLookups, PassersByAreInterpolatedBetweenTheEnclosingPairs) {
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> pairs;
        int32_t level;  // 0: no profile
        int32_t count;
    };
    // The row for level 0 must stay first, since later rows create a profile that remains active.
    // An empty table gives 5, a level past the last pair gives the last count, and 6.67 is cut to
    // 6. In the row with level 5 listed twice after level 1, the pairs 1 and 5 already enclose the
    // level, so the count is 3.
    const Case cases[] = {
            {{{3, 4}, {8, 9}}, 0, 9},  // level 0 lies below the first level: the last count
            {{}, 7, 5},
            {{{1, 2}, {11, 12}}, 6, 7},
            {{{1, 2}, {11, 12}}, 11, 12},
            {{{1, 2}, {11, 12}}, 15, 12},
            {{{5, 3}}, 1, 3},
            {{{5, 3}}, 9, 3},
            {{{1, 10}, {4, 0}}, 2, 6},  // 10 - 10 x 1/3 in floats
            {{{1, 2}, {5, 3}, {5, 9}, {8, 12}}, 5, 3},
            {{{5, 3}, {5, 9}, {8, 12}}, 5, 9},  // the same level twice: the later count, no division
    };
    for (const Case& test : cases) {
        Lark::gTownPersonsCount = test.pairs;
        if (test.level > 0) {
            AtLevel(test.level);
        }
        EXPECT_EQ(Lark::GetTownPersonsCount(), test.count) << test.level << " with " << test.pairs.size() << " pairs";
    }
}

TEST_F(GameRuleLookups, TownPersonsAndTheStore) {
    // The baker is listed twice on purpose: the second entry would admit her at level 1, but the
    // first one, with level 2, decides.
    Lark::gTownPersons = {{"mayor", 0}, {"baker", 2}, {"baker", 1}};
    EXPECT_TRUE(Lark::IsTownPerson("baker"));
    EXPECT_FALSE(Lark::IsTownPerson("ghost"));
    EXPECT_TRUE(Lark::IsTownPersonAvailable("mayor"));
    EXPECT_FALSE(Lark::IsTownPersonAvailable("baker"));  // level 1 without a profile; the first entry counts
    AtLevel(2);
    EXPECT_TRUE(Lark::IsTownPersonAvailable("baker"));
    AtLevel(40);
    // A name that is not in the table is unavailable at any level, even the highest one used here.
    EXPECT_FALSE(Lark::IsTownPersonAvailable("ghost"));

    // The search for the lowest cost starts at 1000, so an empty store and a store with only
    // dearer items both give 1000.
    EXPECT_EQ(Lark::GetCheapestStoreItemCost(), 1000);
    Lark::gStoreItems = {{"garden", 1500}};
    EXPECT_EQ(Lark::GetCheapestStoreItemCost(), 1000);
    Lark::gStoreItems = {{"garden", 1500}, {"fontane", 3}};
    EXPECT_EQ(Lark::GetCheapestStoreItemCost(), 3);
}

TEST_F(GameRuleLookups, TownBuildingsFollowTheirBuildAndUpgradeLevels) {
    Lark::gStoreItems = {{"fontane", 3}};
    Lark::gTownTrees = {"oak"};
    Lark::gTownBuildingBuildLevels = {{"bar", 2}, {"church", 4}, {"provision", 2}};
    Lark::gTownBuildingUpgradeLevels = {{"hotel", 5}, {"stores", 6}};

    // Without a profile: level 0 for upgrades and restoring, 1 for locks.
    bool flag = true;
    // Where a lookup takes a pointer to a flag, it reports through it whether the change is new to
    // the player. The tests preset the flag to the opposite of what they expect, so that the write
    // itself is seen.
    EXPECT_FALSE(Lark::IsTownBuildingUpgradeDue("hotel", &flag));
    EXPECT_TRUE(Lark::IsTownBuildingDestroyed("bar", &flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(Lark::IsTownBuildingLocked("fontane"));

    Lark::CUserProfile& ann = AtLevel(2);
    flag = false;
    EXPECT_FALSE(Lark::IsTownBuildingDestroyed("bar", &flag));
    EXPECT_TRUE(flag) << "restored now";
    // The stored flag records that the restoring was already shown, so the building stays intact
    // but is no longer reported as newly restored.
    ann.SetFlag("building_restored_bar", "yes");
    EXPECT_FALSE(Lark::IsTownBuildingDestroyed("bar", &flag));
    EXPECT_FALSE(flag);
    flag = true;
    EXPECT_FALSE(Lark::IsTownBuildingDestroyed("fontane", &flag));
    EXPECT_FALSE(Lark::IsTownBuildingDestroyed("oak", &flag));
    EXPECT_TRUE(flag) << "store items and trees leave it alone";
    EXPECT_TRUE(Lark::IsTownBuildingDestroyed("mill", nullptr)) << "an old building without a build level";
    EXPECT_FALSE(Lark::IsTownBuildingDestroyed("bank", nullptr)) << "a new building is never destroyed";

    EXPECT_TRUE(Lark::IsTownBuildingLocked("fontane"));
    ann.SetPurchased("fontane");
    EXPECT_FALSE(Lark::IsTownBuildingLocked("fontane"));
    EXPECT_FALSE(Lark::IsTownBuildingLocked("bar"));
    EXPECT_TRUE(Lark::IsTownBuildingLocked("bank")) << "a new building without a build level";
    EXPECT_FALSE(Lark::IsTownBuildingLocked("provision"));

    struct Upgrade {
        int32_t level;
        bool due;
        bool pending;
    };
    // With the upgrade level at 5, the upgrade is due from 5 on but pending only at 5 itself; at 6
    // it is due and no longer announced.
    for (const Upgrade& test : {Upgrade{4, false, false}, Upgrade{5, true, true}, Upgrade{6, true, false}}) {
        AtLevel(test.level);
        flag = false;
        EXPECT_EQ(Lark::IsTownBuildingUpgradeDue("hotel", &flag), test.due) << test.level;
        EXPECT_EQ(flag, test.pending) << test.level;
    }
    // Once the profile carries the flag, the upgrade is still due at level 5 but not pending.
    AtLevel(5).SetFlag("building_upgraded_hotel", "yes");
    flag = false;
    EXPECT_TRUE(Lark::IsTownBuildingUpgradeDue("hotel", &flag));
    EXPECT_FALSE(flag);
    EXPECT_FALSE(Lark::IsTownBuildingUpgradeDue("bar", &flag));

    // "provision" stays locked from the stores' upgrade level on, past its own build level.
    for (const auto& [level, locked] :
         {std::pair{1, true}, std::pair{2, false}, std::pair{5, false}, std::pair{6, true}, std::pair{9, true}}) {
        AtLevel(level);
        EXPECT_EQ(Lark::IsTownBuildingLocked("provision"), locked) << level;
    }
    // Ann is at level 9 after the loop, past the church's build level of 4; at level 3 it is still
    // locked.
    EXPECT_FALSE(Lark::IsTownBuildingLocked("church"));
    AtLevel(3);
    EXPECT_TRUE(Lark::IsTownBuildingLocked("church"));
}

TEST_F(GameRuleLookups, TypeTables) {
    Lark::gBuildingUpgradeLevels = {{"farm", 3}};
    EXPECT_FALSE(Lark::IsBuildingUpgradeAvailable("farm", 2));
    EXPECT_TRUE(Lark::IsBuildingUpgradeAvailable("farm", 3));
    EXPECT_FALSE(Lark::IsBuildingUpgradeAvailable("mill", 40));
    // The lookup alone inserts a default record, and its presence is all that HasProducerSettings
    // asks for.
    Lark::gProducerSettings["pine_tree"];
    EXPECT_TRUE(Lark::HasProducerSettings("pine_tree"));
    EXPECT_FALSE(Lark::HasProducerSettings("Pine_tree"));
    Lark::gSequenceLoopFrames = {{"images/persons/worker/stay/stay_0000", 2}};
    // The path is lowered and its backslashes turned into slashes before the search, so the key in
    // the table must already have that form.
    EXPECT_EQ(Lark::GetSequenceLoopFrame("Images/Persons/Worker/stay\\STAY_0000"), 2);
    EXPECT_EQ(Lark::GetSequenceLoopFrame("images/persons/worker/stay/stay_0001"), 0);
}

TEST_F(GameRuleLookups, PersonDialogsAndTheEndOfTheGame) {
    Lark::gPersonDialogs = {{"data/game_dialogs/mayor_1.xml", "mayor", 1},
                            {"data/game_dialogs/baker_3.xml", "baker", 3},
                            {"data/game_dialogs/mayor_39.xml", "mayor", 39},
                            {"data/game_dialogs/mayor_40.xml", "mayor", 40}};
    EXPECT_EQ(Lark::GetPersonDialogPath("mayor"), "data/game_dialogs/mayor_1.xml");  // level 1 without a profile
    EXPECT_EQ(Lark::GetPersonDialogPath("baker"), "");
    AtLevel(3);
    EXPECT_EQ(Lark::GetPersonDialogPath("baker"), "data/game_dialogs/baker_3.xml");
    // A dialog belongs to exactly one level: the mayor's entry for level 1 is not offered at level
    // 3.
    EXPECT_EQ(Lark::GetPersonDialogPath("mayor"), "");
    AtLevel(39);
    EXPECT_EQ(Lark::GetPersonDialogPath("mayor"), "data/game_dialogs/mayor_39.xml");
    Lark::CUserProfile& ann = AtLevel(40);
    // At level 40 the closing dialog takes the place of the mayor's own entry for that level, and
    // once the flag is set there is no dialog at all.
    EXPECT_EQ(Lark::GetPersonDialogPath("mayor"), "data/game_dialogs/dialog_end_game.xml");
    ann.SetFlag("was_game_end_dialog", "yes");
    EXPECT_EQ(Lark::GetPersonDialogPath("mayor"), "");
}

TEST_F(GameRuleLookups, LoadScreenTipsForcedFirst) {
    const auto tip = [](int32_t available, int32_t forced, const char* image) {
        Lark::CLoadScreenTip made;
        made.availableLevelId = available;
        made.forcedLevelId = forced;
        made.imageName = image;
        return made;
    };
    // Tips forced for the asked level shut out the others. Without one, the choice is among tips
    // with no forced level whose available level has been reached.
    Lark::gLoadScreenTips = {tip(-1, 3, "a"), tip(2, -1, "c"), tip(-1, 3, "b"), tip(-1, 7, "d"), tip(-1, -1, "e")};
    std::set<std::string> chosen;
    // The pick is random, so it is repeated; with sixty draws, missing one of two equally likely
    // tips is practically impossible.
    for (int32_t i = 0; i < 60; ++i) {
        const Lark::CLoadScreenTip* const picked = Lark::PickLoadScreenTip(3);
        ASSERT_NE(picked, nullptr);
        chosen.insert(picked->imageName);
    }
    EXPECT_EQ(chosen, (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(Lark::PickLoadScreenTip(7)->imageName, "d");
    EXPECT_EQ(Lark::PickLoadScreenTip(1)->imageName, "e");  // c comes from level 2 on
    chosen.clear();
    for (int32_t i = 0; i < 60; ++i) {
        chosen.insert(Lark::PickLoadScreenTip(2)->imageName);
    }
    EXPECT_EQ(chosen, (std::set<std::string>{"c", "e"}));
    // The only tip starts at level 5, so level 4 has nothing to choose from and the answer is
    // null.
    Lark::gLoadScreenTips = {tip(5, -1, "late")};
    EXPECT_EQ(Lark::PickLoadScreenTip(4), nullptr);
}

}  // namespace
