/*
 * Builds a miniature town on disk, starts the game over it and drives it through main loop passes
 * and mouse clicks. The constructor resets the shared globals, writes the files, starts the
 * application and then fills in the rules; the destructor shuts the game down before it resets the
 * globals again. A test typically calls MakeProfile, then Open, then LoadThrough, and from there
 * clicks, passes frames and counts sounds. The picture paths written here have to agree with the
 * names in the objects XML and in the rules, which is why both are built from the same constants.
 */
#include "support/TownBoardFixture.h"

#include <memory>
#include <string>

#include "framework/core/LarkFormat.h"
#include "game/app/GameAppStarter.h"
#include "game/app/LevelPreloadNames.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/app/rules/GameRules.h"
#include "game/app/text/CGameTexts.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/CFadingGameDialog.h"
#include "game/scenes/CAnimationCache.h"
#include "game/scenes/CDrawableObject.h"
#include "game/scenes/CScreenFader.h"
#include "game/scenes/CSplashScreen.h"
#include "support/FakeWindow.h"
#include "support/MainLoopPlay.h"
#include "support/PngFixture.h"
#include "support/SeededGameStart.h"

// Leaves gSplashesPending alone: the fixture saves that flag when it is constructed and puts it
// back itself.
void ResetTownGlobals() {
    Lark::gSkipTownPreload = false;
    Lark::gOpenTownInTownMode = false;
    Lark::gUseSeasonVariants = false;
    Lark::gUseNumberedSpringBack = false;
    Lark::gSeasonLevelOverride = -1;
    Lark::gPreloadNames = nullptr;
    Lark::gLevelPreloadNames.clear();
    Lark::gSceneScale = {1, 1};
    Lark::gScreenShake = {};
    // The rules' lists grow with every reading; each test's game reads them afresh.
    Lark::ResetGameRules();
    Lark::gNewTownBuildings.clear();
    Lark::CScreenFader::Destroy();
    CAnimationCache::Destroy();
}

namespace {

// Builds a way point. The links are ids separated by spaces, so id 2 with links "1 3" joins the
// points on both sides of it. The position comes last in the parameters but before the id in the
// XML, hence the changed order of the Format arguments.
std::string PathObject(const char* image, int32_t id, const char* links, int32_t x, int32_t y) {
    return Lark::Format("<Object image=\"%s\" center_pos=\"%i %i\" id=\"%i\" linked_to_id=\"%s\"/>", image, x, y, id,
                        links);
}

// The text in extra goes into the element as it stands, so it must be complete attributes, such as
// the resident's linked_to_id.
std::string PictureObject(const std::string& image, int32_t x, int32_t y, const char* extra = "") {
    return Lark::Format("<Object image=\"%s\" center_pos=\"%i %i\" %s/>", image, x, y, extra);
}

}  // namespace

// The flag is saved in the initializer list, before the body changes it.
TownBoardTest::TownBoardTest() : previousSplashesPending(Lark::gSplashesPending) {
    ResetTownGlobals();
    // A town of a player who has seen the splash screens already; a test that wants the town's own
    // splashes sets the flag again.
    Lark::gSplashesPending = false;
    // The files come before the start, so the program folder already holds the texts and pictures
    // when the game comes up.
    WriteTown();
    StartSeededGame(app, device);
    // The rules come after the start, so these lists replace whatever the start left in them.
    WriteRules();
}

// The members are still alive while this body runs, so app can be shut down here. The reset
// follows the shutdown, so that nothing the closing game leaves in the globals reaches the next
// test.
TownBoardTest::~TownBoardTest() {
    ShutDownGame(app);
    ResetTownGlobals();
    Lark::gSplashesPending = previousSplashesPending;
}

void TownBoardTest::Image(const std::string& path, int32_t width, int32_t height) {
    PngFixture png;
    png.width = static_cast<uint32_t>(width);
    png.height = static_cast<uint32_t>(height);
    // Four samples for each pixel, all at full value: an 8 x 8 marker takes 256 bytes.
    png.samples.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0xFF);
    const std::vector<uint8_t> bytes = png.encode();
    program.write(path + ".png", std::string(bytes.begin(), bytes.end()));
}

// Writes no file: the name is registered with the sound backend of the test. SoundsPlayed adds the
// same extension when it looks the calls up.
void TownBoardTest::Sound(const std::string& path) {
    sound.files.insert(path + ".ogg");
}

void TownBoardTest::WriteTown() {
    // The board file names the objects file as its background; that link ties the two XML files
    // together.
    program.write(kBoardPath, Lark::Format("<town level_type=\"town_board\" background=\"%s\"/>", kObjectsPath));
    // Links are written from both ends (1 to 2, 2 to 1 and 3, 3 to 2). No link joins ids 1 to 3
    // with ids 10 and 11, which keeps the two graphs apart.
    program.write(kObjectsPath,
                  "<objects bounds=\"0 0 1024 768\">" + PathObject("images/markers/path", 1, "2", 300, 500) +
                          PathObject("images/markers/path", 2, "1 3", 500, 500) +
                          PathObject("images/markers/path", 3, "2", 700, 500) +
                          PathObject("images/markers/path_2", 10, "11", 300, 300) +
                          PathObject("images/markers/path_2", 11, "10", 600, 300) +
                          PictureObject(Lark::Format("images/town_persons/%s/stay/stay_0000", kResident), 320, 480,
                                        "linked_to_id=\"1\"") +
                          PictureObject(Lark::Format("images/buildings/town/%s_destroyed/%s_destroyed", kOldBuilding,
                                                     kOldBuilding),
                                        200, 400) +
                          PictureObject(Lark::Format("images/buildings/town/%s/%s", kStoreItem, kStoreItem), 800, 420) +
                          "</objects>");
    Image("images/markers/path", 8, 8);
    Image("images/markers/path_2", 8, 8);
    Image("images/town/arrow_tutorial", 40, 60);

    // The persons: the resident and the passers-by, standing and walking.
    for (const char* person : {kResident, "man_1", "man_2", "woman_1", "woman_2"}) {
        // One standing frame and one frame for each of five walking directions, for example
        // walk/walk_up/walk_up_0000. The resident's standing frame is the picture the objects XML
        // places.
        const std::string folder = Lark::Format("images/town_persons/%s", person);
        Image(folder + "/stay/stay_0000", 20, 40);
        for (const char* direction : {"up", "down", "right", "right_up", "right_down"}) {
            Image(Lark::Format("%s/walk/walk_%s/walk_%s_0000", folder, direction, direction), 20, 40);
        }
    }

    // The buildings: the placeholders and a layout of one wall for every look.
    Image("images/town/wall", 40, 30);
    const std::string wall = PictureObject("images/town/wall", 50, 40);
    Image(Lark::Format("images/buildings/town/%s_destroyed/%s_destroyed", kOldBuilding, kOldBuilding), 100, 80);
    Image(Lark::Format("images/buildings/town/%s/%s", kStoreItem, kStoreItem), 100, 80);
    // Three folders get a layout: the old building whole, the old building destroyed, and the
    // store item, which has no destroyed look.
    for (const std::string& folder :
         {std::string(kOldBuilding), std::string(kOldBuilding) + "_destroyed", std::string(kStoreItem)}) {
        program.write("data/town/buildings/" + folder + "/back.xml", "<layout>" + wall + "</layout>");
    }

    // The HUD, the store panel and the store item's button.
    for (const char* button : {"images/town_hud/button_profiles", "images/town_hud/button_play",
                               "images/town_hud/button_menu", "images/dialogs/button_skip"}) {
        // The empty suffix makes the picture of the button at rest.
        for (const char* state : {"", "_over", "_down"}) {
            Image(std::string(button) + state, 120, 60);
        }
    }
    Image("images/town_hud/back_town", 1024, 80);
    Image("images/town_hud/store/panel_store", 130, 640);
    Image("images/town_hud/store/panel_store_up", 130, 40);
    Image("images/town_hud/store/purchased", 30, 30);
    for (const char* state : {"", "_over", "_down", "_disabled"}) {
        Image(Lark::Format("images/town_hud/store/%s%s", kStoreItem, state), 100, 100);
    }

    // The dialogs the town opens, and the one a new profile opens.
    for (const char* picture : {"images/user_manager/change_player", "images/user_manager/new_player",
                                "images/user_manager/select_difficulty", "images/options_dialog/options_menu_2"}) {
        Image(picture, 400, 300);
    }
    for (const char* state : {"", "_over", "_down", "_disabled"}) {
        Image(Lark::Format("images/options_dialog/button_ok%s", state), 120, 40);
    }
    for (const char* state : {"", "_over", "_down"}) {
        Image(Lark::Format("images/user_manager/button_select_difficulty%s", state), 300, 100);
    }

    // The loading screen.
    Image("images/load_screen/load_screen", 1024, 768);
    for (const char* part : {"left", "center", "right"}) {
        Image(Lark::Format("images/load_screen/progress_%s", part), 8, 16);
    }

    for (const char* name : {"sounds/button_click", "sounds/button_enter", "sounds/dialog_click", "sounds/new_building",
                             "sounds/buy_staff"}) {
        Sound(name);
    }
    // The byte order mark stands in a literal of its own because a hex escape takes in all hex
    // digits that follow: joined to the next literal, "\xBF" would swallow the 4 of "4 Back".
    // After the mark, each line is a number, a space and its text.
    program.write(Lark::CGameTexts::kFileName,
                  "\xEF\xBB\xBF"
                  "4 Back\n5 Select level\n6 Quit\n9 Menu\n123 Skip\n155 Welcome to Vellmarsh\n"
                  "-2 ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -_\n2 OK\n19 Cancel\n150 Player\n"
                  "151 Enter your name\n152 This name is taken\n600 Normal\n601 Hard\n607 Difficulty\n");
}

// Assigns whole lists instead of adding to them, so the outcome does not depend on earlier
// contents. None of the eight new buildings is placed in the objects XML or given a picture by
// WriteTown; a test that shows one must add its files.
void TownBoardTest::WriteRules() {
    Lark::gNewTownBuildings = {"church",         "apartament_2", "apartament_3", "apartament_4",
                               "apartament_5_6", "provision",    "iron_road",    "bank"};
    Lark::gTownBuildingBuildLevels = {{kOldBuilding, 2}};
    Lark::gStoreItems = {{kStoreItem, kStoreItemCost}};
    Lark::gTownPersons = {{kResident, 1}};
    Lark::gTownPersonsCount = {{1, 2}};
}

Lark::CUserProfile& TownBoardTest::MakeProfile(int32_t level,
                                               const std::vector<std::pair<std::string, std::string>>& flags) {
    Lark::CProfileManager& profiles = *app.GetProfileManager();
    // Deleting Ann first lets a test call this more than once and start from a new profile each
    // time. Don't keep a reference from an earlier call.
    profiles.DeleteUser(u"Ann");
    profiles.CreateUser(u"Ann", false);
    profiles.SelectUser(u"Ann");
    Lark::CUserProfile& user = *profiles.GetActiveUser();
    ReadResultsBelow(user, level);
    for (const auto& [flag, value] : flags) {
        user.SetFlag(flag, value);
    }
    return user;
}

Lark::CTownBoard& TownBoardTest::Open(bool preload) {
    // Set before LoadBoard, so that the flag already holds when the board is made.
    Lark::gSkipTownPreload = !preload;
    app.LoadBoard(kBoardPath);
    // Clears widgets queued for deletion during the switch before the test looks at the board.
    app.DeleteQueuedWidgets();
    Lark::CTownBoard* const town = Town();
    EXPECT_NE(town, nullptr);
    return *town;
}

Lark::CTownBoard* TownBoardTest::Town() {
    return dynamic_cast<Lark::CTownBoard*>(app.GetBoard());
}

void TownBoardTest::Frame(int32_t updates) {
    for (int32_t update = 0; update < updates; ++update) {
        PlayMainLoopPass(app);
    }
}

// The state is tested before a pass is played, so a town that is ready returns true without a
// frame. Town() is asked anew each time because a pass may change the board.
bool TownBoardTest::LoadThrough(int32_t limit) {
    for (int32_t pass = 0; pass < limit; ++pass) {
        if (Town() != nullptr && !Town()->IsLoading() && Lark::CScreenFader::Get().IsIdle()) {
            return true;
        }
        Frame();
    }
    return false;
}

void TownBoardTest::Click(int32_t x, int32_t y) {
    ClickAt(app, x, y);
}

// A missing town and an unknown id both end as a null button, and the failure message gives the
// id.
void TownBoardTest::ClickButton(int32_t id) {
    const Lark::CMyButton* const button = Town() != nullptr ? Town()->GetButton(id) : nullptr;
    ASSERT_NE(button, nullptr) << id;
    ClickAtCentre(app, *button);
}

void TownBoardTest::AddTutorialArrow() {
    ASSERT_NE(Town(), nullptr);
    auto arrow = std::make_unique<Lark::CDrawableObject>("images/town/arrow_tutorial", Town());
    arrow->SetPosition(512, 300);
    // release() hands the arrow over to the board's scene; the test must not delete it.
    Town()->AddObject(arrow.release());
}

size_t TownBoardTest::SoundsPlayed(const std::string& name) const {
    return sound.callsOn("playSample", name + ".ogg").size();
}

void TownBoardTest::SetWindowActive(bool active) {
    // The cast relies on the application running over a FakeWindow.
    static_cast<FakeWindow*>(app.GetWindow())->focus = active;
}
