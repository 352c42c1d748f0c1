/*
 * Checks how the application loads, creates, selects and saves player profiles, and how the active
 * profile drives cheat mode. Each test puts its files in place, publishes the application in the
 * global pointer, starts it and then works through its profile manager. Rules and cheat mode are
 * globals, so the fixture resets them before and after each test. The global pointer is cleared
 * only once Shutdown has returned, so code running during shutdown still finds the application.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "GameAppStarter.h"
#include "framework/core/LarkStrings.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CheatMode.h"
#include "game/app/rules/GameRules.h"
#include "game/app/text/CGameTexts.h"
#include "support/AppEnvironment.h"

using Lark::CGameApp;
using Lark::CProfileManager;

namespace {

// The application started in the environment's program folder, with its rules and profiles.
class CGameAppProfiles : public ::testing::Test, protected AppEnvironment {
protected:
    CGameAppProfiles() {
        Lark::ResetGameRules();
        Lark::gCheatMode = false;
        // The table also reads UTF-8 text after its byte order mark.
        program.write(Lark::CGameTexts::kFileName,
                      "\xEF\xBB\xBF"
                      "100 Build\n150 Player\n");
    }
    ~CGameAppProfiles() override {
        Lark::ResetGameRules();
        Lark::gCheatMode = false;
    }
    bool Start(CGameApp& app) { return StartGameApp(app); }
    std::filesystem::path ProfilesFile() const { return user.path() / CProfileManager::kFileName; }
};

TEST_F(CGameAppProfiles, AFirstStartGetsATechnicalProfileSavedAtShutdown) {
    CGameApp app;
    Lark::gGameApp = &app;
    ASSERT_TRUE(Start(app));
    ASSERT_NE(app.GetProfileManager(), nullptr);
    EXPECT_EQ(app.GetActiveUser(), nullptr);
    EXPECT_TRUE(app.IsNewPlayer());
    app.EnsureTechnicalUser();
    ASSERT_NE(app.GetActiveUser(), nullptr);
    // The name is text 150 of the table the fixture wrote.
    EXPECT_EQ(app.GetActiveUser()->GetName(), u"Player");
    EXPECT_EQ(app.GetActiveUser()->GetFlag("tech_user"), "yes");
    EXPECT_EQ(app.GetActiveUser()->GetFlag("hard_mode"), "yes");
    // Having a profile does not end being a new player; the first level result does.
    EXPECT_TRUE(app.IsNewPlayer());
    app.GetActiveUser()->SetLevelResult(0, 3);
    EXPECT_FALSE(app.IsNewPlayer());

    app.Shutdown();
    Lark::gGameApp = nullptr;
    EXPECT_EQ(app.GetProfileManager(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(ProfilesFile()));
}

TEST_F(CGameAppProfiles, TheTechnicalNameIsMadeUniqueAmongOrdinaryProfiles) {
    // Names are stored as decimal character codes, each followed by a space. The two users here
    // are Player and Player1, so the technical profile, which would be called Player, has to go on
    // to Player2.
    user.write(CProfileManager::kFileName,
               R"(<root><user name="80 108 97 121 101 114 "/><user name="80 108 97 121 101 114 49 "/></root>)");
    CGameApp app;
    Lark::gGameApp = &app;
    ASSERT_TRUE(Start(app));
    app.EnsureTechnicalUser();
    CProfileManager& manager = *app.GetProfileManager();
    ASSERT_EQ(manager.GetUserCount(), 3);
    // The new profile is appended after the two loaded ones, hence index 2.
    EXPECT_EQ(manager.GetUser(2)->GetName(), u"Player2");
    EXPECT_EQ(manager.GetUser(2)->GetFlag("tech_user"), "yes");
    // The new profile is not the only one, so the active profile stays.
    EXPECT_EQ(manager.GetActiveUserName(), u"Player");
    app.Shutdown();
    Lark::gGameApp = nullptr;
}

TEST_F(CGameAppProfiles, InitReadsTheRulesAndSetsCheatModeFromTheActiveProfile) {
    program.write(
            "data/game_settings.xml",
            R"(<game_settings can_enable_cheats="1" show_splashes="0"><buildings_settings><farm/></buildings_settings></game_settings>)");
    // The active user is the second one listed, so a manager that merely took the first would fail
    // the name check below.
    user.write(CProfileManager::kFileName, R"(<root active_user="112 108 105 109 98 117 115 ">
        <user name="65 "/><user name="112 108 105 109 98 117 115 "/></root>)");
    CGameApp app;
    Lark::gGameApp = &app;
    ASSERT_TRUE(Start(app));
    EXPECT_FALSE(Lark::gShowSplashes);
    EXPECT_TRUE(Lark::gCanEnableCheats);
    // The farm element has no attributes; the expected word is the same as text 100 in the
    // fixture's table.
    EXPECT_EQ(Lark::gBuildingSettings["farm"].buildActionString, u"Build");
    EXPECT_EQ(app.GetProfileManager()->GetActiveUserName(), u"plimbus");
    EXPECT_TRUE(Lark::gCheatMode);

    // A deferred save is written by the next update, once.
    std::filesystem::remove(ProfilesFile());
    // Selecting a user switches cheat mode at once but only marks the profiles as changed. The
    // file was removed beforehand, so its return after the update shows that the update wrote it.
    app.GetProfileManager()->SelectUser(u"A");
    EXPECT_FALSE(Lark::gCheatMode);
    EXPECT_TRUE(app.GetProfileManager()->IsDirty());
    EXPECT_FALSE(std::filesystem::exists(ProfilesFile()));
    app.Update();
    EXPECT_FALSE(app.GetProfileManager()->IsDirty());
    EXPECT_TRUE(std::filesystem::exists(ProfilesFile()));
    app.Shutdown();
    Lark::gGameApp = nullptr;
}

}  // namespace
