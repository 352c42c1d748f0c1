#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/DialogColours.h"
#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/LevelWinSteps.h"
#include "e2e/NewPlayerRun.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/ScreenSamples.h"
#include "e2e/Screenshot.h"
#include "e2e/ToolRun.h"
#include "e2e/TownScreens.h"

namespace user_manager_display_test {

// The players' dialogs as a player meets them in the real game under Xvfb: the town's players'
// button opens the user manager; a click on another player's line and choose make that player the
// active one, and the town is built again for them; the delete-user dialog's yes deletes a player
// and leaves the other one playing. Every dialog is told by the demo's pictures at its place
// (tools/demo/images.tsv) and the names by the game's own font.
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The dialogs' light panel, and the user manager's dark one under its white list.
constexpr uint32_t kPanel = e2e::kDialogPanel;
constexpr uint32_t kManagerPanel = 0x4a3c2c;
constexpr uint32_t kOkButton = e2e::kDialogButton;
constexpr uint32_t kSelectedLine = 0xf0c040;

// The players' button at the top centre of the main menu.
constexpr int32_t kPlayersX = 512;
constexpr int32_t kPlayersY = 40;
// The user manager (340 x 460, centred): its list (227 wide, 204 high) with lines of the simple
// font's height below a margin of 4, and its three buttons (160 x 44) centred under the list.
constexpr int32_t kManagerLeft = 512 - 170;
constexpr int32_t kManagerTop = 384 - 230;
constexpr int32_t kListLeft = kManagerLeft + 27;
constexpr int32_t kListTop = kManagerTop + 56;
constexpr int32_t kListCentreX = kListLeft + 227 / 2;
constexpr int32_t kLineHeight = 19;
// White pixels that a name of three letters leaves at least on its line.
constexpr size_t kNameWriting = 12;
constexpr int32_t kChooseY = kManagerTop + 279 + 22;
constexpr int32_t kDeleteY = kManagerTop + 389 + 22;
// The delete-user dialog (360 x 240, centred) and its yes button; its corners lie outside the
// user manager's.
constexpr int32_t kDeleteLeft = 512 - 180;
constexpr int32_t kDeleteTop = 384 - 120;
constexpr int32_t kYesY = kDeleteTop + 124 + 22;
// The create-user dialog (360 x 300, 30 pixels above the centre) and the difficulty dialog
// (480 x 500, as high), with its ok button 75 pixels above its bottom.
constexpr int32_t kNewY = kManagerTop + 334 + 22;
constexpr int32_t kCreateLeft = 512 - 180;
constexpr int32_t kCreateTop = 384 - 150 - 30;
constexpr int32_t kDifficultyLeft = 512 - 240;
constexpr int32_t kDifficultyTop = 384 - 250 - 30;
constexpr int32_t kDifficultyOkY = kDifficultyTop + 500 - 75 + 22;

// The top of a line of the list, which shows from its first line.
constexpr int32_t LineTop(int32_t line) {
    return kListTop + 4 + line * kLineHeight;
}

const std::vector<e2e::Sample>& TheUserManager() {
    static const std::vector<e2e::Sample> samples = {
            {"the box's top left", kManagerLeft + 8, kManagerTop + 8, kManagerPanel},
            {"the box's bottom right", kManagerLeft + 332, kManagerTop + 452, kManagerPanel},
            {"choose", 440, kChooseY, kOkButton},
            {"delete", 440, kDeleteY, kOkButton},
    };
    return samples;
}

// The selection's picture (one line high, 5 pixels below its line's top) marks the line with a
// disc of 11 pixels at each end, the left one 6 pixels in; the line under it shows the panel there.
e2e::Sample SelectedAt(int32_t line) {
    return {"the selected line's mark", kListLeft + 6 + 5, LineTop(line) + 5 + 5, kSelectedLine};
}
e2e::Sample PanelBelowSelected(int32_t line) {
    return {"the panel under the selected line", kListLeft + 8, LineTop(line) + 5 + kLineHeight + 2, kManagerPanel};
}

const std::vector<e2e::Sample>& TheDeleteQuestion() {
    static const std::vector<e2e::Sample> samples = {
            {"the box's top left", kDeleteLeft + 4, kDeleteTop + 4, kPanel},
            {"the box's bottom right", kDeleteLeft + 356, kDeleteTop + 236, kPanel},
            {"yes", 440, kYesY, kOkButton},
    };
    return samples;
}

const std::vector<e2e::Sample>& TheNameQuestion() {
    static const std::vector<e2e::Sample> samples = {
            {"the box's top left", kCreateLeft + 4, kCreateTop + 4, kPanel},
            {"the box's bottom right", kCreateLeft + 356, kCreateTop + 296, kPanel},
    };
    return samples;
}

const std::vector<e2e::Sample>& TheDifficultyQuestion() {
    static const std::vector<e2e::Sample> samples = {
            {"the box's top left", kDifficultyLeft + 4, kDifficultyTop + 4, kPanel},
            {"the box's bottom right", kDifficultyLeft + 476, kDifficultyTop + 496, kPanel},
            {"ok", 440, kDifficultyOkY, kOkButton},
    };
    return samples;
}

std::string EncodeName(const std::string& name) {
    std::string encoded;
    for (const char c : name) {
        encoded += std::to_string(static_cast<int32_t>(static_cast<unsigned char>(c))) + " ";
    }
    return encoded;
}

std::string Player(const std::string& name) {
    return "<user name=\"" + EncodeName(name) + "\"><flags>" + e2e::Flag("game_tutor_completed", "yes") +
           e2e::Flag("hard_mode", "no") + e2e::Flag("tech_user", "no") + e2e::Flag("stars_count", "0") +
           e2e::Flag("was_buy_town_building_tutorial", "yes") +
           "</flags><level_results><level_result level_id=\"0\" result=\"3\" /></level_results></user>";
}

// Ann and Bob, who have both begun the story; the active one named.
void WritePlayers(const e2e::GameInstall& install, const std::string& active) {
    std::filesystem::create_directories(install.userFolder());
    std::ofstream(install.userFolder() / "profiles.xml", std::ios::binary | std::ios::trunc)
            << "<root active_user=\"" << EncodeName(active) << "\">" << Player("Ann") << Player("Bob") << "</root>\n";
}

e2e::GameOptions Options() {
    e2e::GameOptions options;
    options.limit = std::chrono::seconds(200);
    return options;
}

class UserManagerDisplay : public testing::Test {
protected:
    // Fails the test (fatally) when the main menu does not show with the name under the players'
    // button within the limit; clicks at the town's resting point meanwhile, past a loading
    // screen's tip.
    void WaitForTheMainMenuOf(const e2e::GameProcess& game, const std::string& name) {
        const auto named = [&](const e2e::Screenshot& shot) {
            return e2e::ShowsTheMainMenu(shot) && NameShows(shot, name);
        };
        const e2e::GameDeadline deadline(game, 120s);
        while (!deadline.Passed()) {
            const std::optional<e2e::Screenshot> shot = game.TakeScreenshot();
            ASSERT_TRUE(shot.has_value());
            if (named(*shot)) {
                return;
            }
            game.Click(e2e::kTownRestX, e2e::kTownRestY);
            std::this_thread::sleep_for(500ms);
        }
        e2e::Keep(game, "players_main_menu_" + name);
        FAIL() << "the main menu does not show " << name;
    }

    // The town goes (it fades out to be built again) within a while; fails the test (fatally)
    // when it stays.
    void WaitForTheTownToGo(const e2e::GameProcess& game) {
        const auto gone = [](const e2e::Screenshot& shot) {
            return !e2e::ShowsTheTown(shot);
        };
        ASSERT_TRUE(e2e::WaitForOrKeep(game, gone, 60s, "players_town_stays")) << "the town is not built again";
    }

    bool NameShows(const e2e::Screenshot& shot, const std::string& name) const {
        return e2e::CompareCentredLine(shot, install.program(), "mainmenufont", 512, e2e::kNameTop, e2e::kNameBottom,
                                       name) == "";
    }

    // The user manager opened by the players' button, faded in.
    void OpenTheUserManager(const e2e::GameProcess& game) {
        ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kPlayersX, kPlayersY, e2e::kTownRestX, e2e::kTownRestY));
        std::string seen;
        ASSERT_TRUE(e2e::WaitForSamples(game, TheUserManager(), 30s, "players_user_manager", &seen)) << seen;
        // The fade's end.
        std::this_thread::sleep_for(600ms);
    }

    // The name on a line of the list as the simple font writes it in white, centred on the list.
    std::string NameOnLine(const e2e::Screenshot& shot, int32_t line, const std::string& name) const {
        return e2e::CompareCentredLine(shot, install.program(), "simplefont", kListCentreX, LineTop(line) - 2,
                                       LineTop(line) + kLineHeight + 2, name);
    }

    // The white pixels of the writing on a line of the list.
    static size_t WritingOnLine(const e2e::Screenshot& shot, int32_t line) {
        size_t white = 0;
        for (int32_t y = LineTop(line); y < LineTop(line) + kLineHeight; ++y) {
            for (int32_t x = kListLeft + 4; x < kListLeft + 227 - 4; ++x) {
                white += e2e::ShowsAt(shot, x, y, 0xffffff) ? 1 : 0;
            }
        }
        return white;
    }

    void ExpectNothingMissing(e2e::GameProcess& game) {
        EXPECT_EQ(game.Quit(), 0) << game.Output();
        EXPECT_EQ(game.MissingResources(), std::vector<std::string>{}) << "asked for and not found";
    }

    e2e::GameInstall install;
};

TEST_F(UserManagerDisplay, ChoosingAnotherPlayerRebuildsTheTownForThemAndDeletingThemLeavesTheOtherPlaying) {
    WritePlayers(install, "Ann");
    {
        e2e::GameProcess game(install, {}, Options());
        ASSERT_TRUE(game.WaitForWindow()) << game.Output();
        ASSERT_NO_FATAL_FAILURE(WaitForTheMainMenuOf(game, "Ann"));
        ASSERT_NO_FATAL_FAILURE(OpenTheUserManager(game));
        // Both players in alphabetical order, the active one's line selected.
        std::optional<e2e::Screenshot> shot = game.TakeScreenshot();
        ASSERT_TRUE(shot.has_value());
        shot->Save(testing::TempDir() + "players_user_manager.ppm");
        EXPECT_GT(WritingOnLine(*shot, 0), kNameWriting) << "Ann's line";
        EXPECT_GT(WritingOnLine(*shot, 1), kNameWriting) << "Bob's line";
        EXPECT_LT(WritingOnLine(*shot, 2), 5u) << "a third line";
        // The names read on the selected line and on the panel.
        EXPECT_EQ(NameOnLine(*shot, 0, "Ann"), "");
        EXPECT_EQ(NameOnLine(*shot, 1, "Bob"), "");
        EXPECT_NE(NameOnLine(*shot, 1, "Ann"), "") << "the reading tells the names apart";
        EXPECT_TRUE(e2e::Shows(*shot, {SelectedAt(0), PanelBelowSelected(0)}))
                << e2e::Describe(shot, {SelectedAt(0), PanelBelowSelected(0)});

        // Bob's line, then choose.
        ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kListCentreX + 60, LineTop(1) + kLineHeight / 2,
                                                   e2e::kTownRestX, e2e::kTownRestY));
        std::string seen;
        EXPECT_TRUE(e2e::WaitForSamples(game, {SelectedAt(1)}, 20s, "players_bob_selected", &seen)) << seen;
        ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, 512, kChooseY, e2e::kTownRestX, e2e::kTownRestY));
        // The dialog fades away, and the town is built again for Bob.
        ASSERT_NO_FATAL_FAILURE(WaitForTheTownToGo(game));
        ASSERT_NO_FATAL_FAILURE(WaitForTheMainMenuOf(game, "Bob"));
        ExpectNothingMissing(game);
    }
    std::string profiles = e2e::ReadFile(install.userFolder() / "profiles.xml");
    EXPECT_NE(profiles.find("active_user=\"" + EncodeName("Bob") + "\""), std::string::npos) << profiles;

    // Bob, the active player, deletes himself: Ann plays on.
    e2e::GameProcess game(install, {}, Options());
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    ASSERT_NO_FATAL_FAILURE(WaitForTheMainMenuOf(game, "Bob"));
    ASSERT_NO_FATAL_FAILURE(OpenTheUserManager(game));
    std::string seen;
    ASSERT_TRUE(e2e::WaitForSamples(game, {SelectedAt(1)}, 20s, "players_bob_active", &seen)) << seen;
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, 512, kDeleteY, e2e::kTownRestX, e2e::kTownRestY));
    ASSERT_TRUE(e2e::WaitForSamples(game, TheDeleteQuestion(), 30s, "players_delete_question", &seen)) << seen;
    std::this_thread::sleep_for(600ms);
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, 512, kYesY, e2e::kTownRestX, e2e::kTownRestY));
    // The question fades away and the user manager comes back with Ann alone, selected.
    ASSERT_TRUE(e2e::WaitForSamples(game, TheUserManager(), 30s, "players_after_delete", &seen)) << seen;
    std::this_thread::sleep_for(700ms);
    std::optional<e2e::Screenshot> shot = game.TakeScreenshot();
    ASSERT_TRUE(shot.has_value());
    shot->Save(testing::TempDir() + "players_after_delete.ppm");
    EXPECT_GT(WritingOnLine(*shot, 0), kNameWriting) << "Ann's line";
    EXPECT_LT(WritingOnLine(*shot, 1), 5u) << "Bob's line stays";
    EXPECT_TRUE(e2e::Shows(*shot, {SelectedAt(0)})) << e2e::Describe(shot, {SelectedAt(0)});
    // Choose closes the user manager; the town is built again for Ann.
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, 512, kChooseY, e2e::kTownRestX, e2e::kTownRestY));
    ASSERT_NO_FATAL_FAILURE(WaitForTheTownToGo(game));
    ASSERT_NO_FATAL_FAILURE(WaitForTheMainMenuOf(game, "Ann"));
    ExpectNothingMissing(game);
    profiles = e2e::ReadFile(install.userFolder() / "profiles.xml");
    EXPECT_NE(profiles.find("active_user=\"" + EncodeName("Ann") + "\""), std::string::npos) << profiles;
    EXPECT_EQ(profiles.find("name=\"" + EncodeName("Bob") + "\""), std::string::npos) << profiles;
}

TEST_F(UserManagerDisplay, NewNamesAPlayerWhoBecomesTheActiveOneAfterTheDifficulty) {
    WritePlayers(install, "Ann");
    {
        e2e::GameProcess game(install, {}, Options());
        ASSERT_TRUE(game.WaitForWindow()) << game.Output();
        ASSERT_NO_FATAL_FAILURE(WaitForTheMainMenuOf(game, "Ann"));
        ASSERT_NO_FATAL_FAILURE(OpenTheUserManager(game));
        ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, 512, kNewY, e2e::kTownRestX, e2e::kTownRestY));
        std::string seen;
        ASSERT_TRUE(e2e::WaitForSamples(game, TheNameQuestion(), 30s, "players_name_question", &seen)) << seen;
        std::this_thread::sleep_for(600ms);
        // The name box holds the default name, all of it selected: the typing replaces it.
        const e2e::ToolResult typed = e2e::RunTool({"xdotool", "type", "--delay", "150", "Cid"});
        ASSERT_EQ(typed.status, 0) << typed.output;
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(game.PressKey("Return"));
        ASSERT_TRUE(e2e::WaitForSamples(game, TheDifficultyQuestion(), 30s, "players_difficulty", &seen)) << seen;
        std::this_thread::sleep_for(600ms);
        ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, 512, kDifficultyOkY, e2e::kTownRestX, e2e::kTownRestY));
        // The user manager comes back with the new player's line, the third, selected.
        ASSERT_TRUE(e2e::WaitForSamples(game, TheUserManager(), 30s, "players_after_new", &seen)) << seen;
        std::this_thread::sleep_for(700ms);
        const std::optional<e2e::Screenshot> shot = game.TakeScreenshot();
        ASSERT_TRUE(shot.has_value());
        shot->Save(testing::TempDir() + "players_after_new.ppm");
        EXPECT_GT(WritingOnLine(*shot, 2), kNameWriting) << "Cid's line";
        EXPECT_TRUE(e2e::Shows(*shot, {SelectedAt(2)})) << e2e::Describe(shot, {SelectedAt(2)});
        // Choose closes it; the town gives way to the story's beginning for the new player.
        ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, 512, kChooseY, e2e::kTownRestX, e2e::kTownRestY));
        ASSERT_NO_FATAL_FAILURE(WaitForTheTownToGo(game));
        ExpectNothingMissing(game);
    }
    const std::string profiles = e2e::ReadFile(install.userFolder() / "profiles.xml");
    EXPECT_NE(profiles.find("active_user=\"" + EncodeName("Cid") + "\""), std::string::npos) << profiles;
    for (const char* name : {"Ann", "Bob", "Cid"}) {
        EXPECT_NE(profiles.find("name=\"" + EncodeName(name) + "\""), std::string::npos) << name << profiles;
    }
}

}  // namespace

}  // namespace user_manager_display_test
