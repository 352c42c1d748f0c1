/*
 * Board switching is tested in two halves. The static helpers are checked alone first: a board
 * file's level_type gives a kind, the factory turns the kind into a board, and looped sounds and
 * the first board are chosen. The second half starts a whole app and calls LoadBoard with the
 * factory replaced, so that a probe board records when it is built, deleted or told of another
 * player. A replaced board stays in a queue until DeleteQueuedWidgets runs, so deletions are
 * counted only after that call.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameAppStarter.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CBoardFactory.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/widgets/CMouseWidget.h"
#include "game/level/CGameBoard.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CCutScene.h"
#include "game/scenes/CParticleDevice.h"
#include "game/scenes/CSplashScreen.h"
#include "game/town/CCredistBoard.h"
#include "game/town/CSelectLevelMenu.h"
#include "game/town/CTownBoard.h"
#include "game/town/CTrophyRoomMenu.h"
#include "platform/particles/ParticleEmitter.h"
#include "support/AppEnvironment.h"
#include "support/CapturingLogSink.h"
#include "support/PngFixture.h"
#include "support/TempFolder.h"
#include "support/WorkingFolderScope.h"

using Lark::CBaseBoard;
using Lark::CBoardFactory;
using Lark::CGameApp;

namespace {

TEST(CGameAppBoardKinds, TheLevelTypeChoosesTheKindAndAnythingElseIsTheTown) {
    TempFolder folder;
    struct Case {
        const char* file;
        const char* content;
        int32_t kind;
    };
    // The match is exact: a capital letter or one trailing space is enough to turn kind 1 into the
    // town's 3. The last row lacks its closing bracket, so its level_type is not used even though
    // it names a known kind.
    const Case cases[] = {
            {"level.xml", "<b level_type=\"game_board\"/>", 1},
            {"select.xml", "<b level_type=\"selectlevel_board\"/>", 2},
            {"town.xml", "<b level_type=\"town_board\"/>", 3},
            {"trophies.xml", "<b level_type=\"trophyroom_board\"/>", 4},
            {"credits.xml", "<b level_type=\"credits_board\"/>", 5},
            {"cut.xml", "<b level_type=\"cut_scene\"/>", 6},
            {"splash.xml", "<b level_type=\"splash_screen\"/>", 7},
            {"case.xml", "<b level_type=\"Game_Board\"/>", 3},
            {"padded.xml", "<b level_type=\"game_board \"/>", 3},
            {"unknown.xml", "<b level_type=\"shop\"/>", 3},
            {"absent.xml", "<b music=\"music/a.ogg\"/>", 3},
            {"broken.xml", "<b level_type=\"game_board\"", 3},
    };
    for (const Case& row : cases) {
        const std::string path = folder.write(row.file, row.content);
        EXPECT_EQ(CGameApp::GetBoardKind(path), row.kind) << row.file;
    }
    EXPECT_EQ(CGameApp::GetBoardKind(folder.file("missing.xml")), 3);
}

TEST(CGameAppBoardKinds, EachFallBackToTheTownIsSaidInOneLineNamingTheFileAndItsFault) {
    TempFolder folder;
    struct Case {
        const char* file;
        const char* content;
        // The line's middle: what is wrong with the file.
        std::string fault;
    };
    const std::vector<Case> cases = {
            {"case.xml", "<b level_type=\"Game_Board\"/>", " has the unknown level_type \"Game_Board\""},
            {"absent.xml", "<b music=\"music/a.ogg\"/>", " has no level_type"},
            {"empty.xml", "", " cannot be read (it is empty)"},
            {"missing.xml", nullptr, " cannot be read (there is no such file)"},
    };
    for (const Case& row : cases) {
        // A null content marks the row whose file is left unwritten; an empty string still writes
        // a file. The two give different faults in the log.
        const std::string path = row.content != nullptr ? folder.write(row.file, row.content) : folder.file(row.file);
        CapturingLogSink log;
        EXPECT_EQ(CGameApp::GetBoardKind(path), 3) << row.file;
        EXPECT_EQ(log.lines(),
                  (std::vector<std::string>{"Board " + path + row.fault + "; the town board opens in its place"}))
                << row.file;
    }
    const std::string broken = folder.write("broken.xml", "<b level_type=\"game_board\"");
    CapturingLogSink log;
    EXPECT_EQ(CGameApp::GetBoardKind(broken), 3);
    ASSERT_EQ(log.lines().size(), 1u);
    // Only the start of the line is compared, since what follows depends on the fault the parser
    // reports. Searching backwards from position 0 can match nowhere but at the start.
    EXPECT_EQ(log.lines()[0].rfind("Board " + broken + " cannot be read (not well-formed XML", 0), 0u)
            << log.lines()[0];
    // A board of a kind says nothing.
    log.clear();
    // An explicit town_board gives 3 just as the fallback does, so the silent log is what tells
    // the two apart.
    EXPECT_EQ(CGameApp::GetBoardKind(folder.write("town.xml", "<b level_type=\"town_board\"/>")), 3);
    EXPECT_EQ(CGameApp::GetBoardKind(folder.write("level.xml", "<b level_type=\"game_board\"/>")), 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST(CGameAppBoardKinds, TheLoopedSoundsOfTheNextBoardAreThoseMarkedLoopedWithAPath) {
    TempFolder folder;
    // Of the six entries three are kept, in file order. The value yes counts as looped just as 1
    // does, while 0 or no attribute does not. An entry without a path is dropped even when looped,
    // and the element's name plays no part, as river shows.
    const std::string sounds = folder.write("sounds.xml",
                                            "<sounds volume=\"50\">"
                                            "<s path=\"sounds/ambient/wind\" looped=\"1\"/>"
                                            "<s path=\"sounds/ambient/rain\" looped=\"yes\"/>"
                                            "<s path=\"sounds/ambient/bird_0000\" looped=\"0\"/>"
                                            "<s path=\"sounds/ambient/bell\"/>"
                                            "<s looped=\"1\"/>"
                                            "<other path=\"sounds/ambient/river\" looped=\"\"/>"
                                            "</sounds>");
    EXPECT_EQ(CGameApp::ReadLoopedSoundPaths(sounds),
              (std::vector<std::string>{"sounds/ambient/wind", "sounds/ambient/rain", "sounds/ambient/river"}));
    EXPECT_TRUE(CGameApp::ReadLoopedSoundPaths("").empty());
    EXPECT_TRUE(CGameApp::ReadLoopedSoundPaths(folder.file("missing.xml")).empty());

    const std::string board = folder.write("board.xml", "<b level_type=\"town_board\" sounds=\"" + sounds + "\"/>");
    // This result is what ReadLoopedSoundPaths takes as input. A board without sounds gives an
    // empty path, for which that method returns an empty list, so the two can be chained without a
    // check between them.
    EXPECT_EQ(CGameApp::GetBoardSoundsFile(board), sounds);
    EXPECT_EQ(CGameApp::GetBoardSoundsFile(folder.write("quiet.xml", "<b/>")), "");
    EXPECT_EQ(CGameApp::GetBoardSoundsFile(folder.file("missing.xml")), "");
}

TEST(CGameAppBoardKinds, ANewPlayerStartsWithTheSplashesOrTheStartCutSceneAndAReturningOneInTheTown) {
    // The second flag matters only while the first is true; with the first false both calls give
    // the town.
    EXPECT_STREQ(CGameApp::ChooseFirstBoard(true, true), "data/splashes/splashes.xml");
    EXPECT_STREQ(CGameApp::ChooseFirstBoard(true, false), "data/cut_scenes/start_cut_scene/start_cut_scene.xml");
    EXPECT_STREQ(CGameApp::ChooseFirstBoard(false, true), "data/town/town.xml");
    EXPECT_STREQ(CGameApp::ChooseFirstBoard(false, false), "data/town/town.xml");
}

TEST(CGameAppBoardKinds, EveryKindMakesItsOwnBoardAndAnUnknownOneTheTown) {
    TempFolder folder;
    WorkingFolderScope working{folder.path()};
    for (int32_t kind = 1; kind <= 7; ++kind) {
        const std::unique_ptr<CBaseBoard> board = CBoardFactory::Make(kind, "data/board.xml");
        EXPECT_EQ(board->GetBoardType(), kind);
        EXPECT_EQ(board->GetPath(), "data/board.xml");
    }
    // The board made here is a temporary that dies at the end of the statement, so the cast
    // pointer may be compared with null but must not be kept.
    EXPECT_NE(dynamic_cast<Lark::CGameBoard*>(CBoardFactory::Make(1, "data/board.xml").get()), nullptr);
    // The town is also the board of any kind the game does not know.
    for (const int32_t kind : {3, 0, -1, 8, 99}) {
        const std::unique_ptr<CBaseBoard> board = CBoardFactory::Make(kind, "data/board.xml");
        EXPECT_NE(dynamic_cast<Lark::CTownBoard*>(board.get()), nullptr) << kind;
        EXPECT_EQ(board->GetBoardType(), 3) << kind;
        EXPECT_EQ(board->GetPath(), "data/board.xml") << kind;
    }
    EXPECT_NE(dynamic_cast<Lark::CCredistBoard*>(CBoardFactory::Make(5, "data/board.xml").get()), nullptr);
    EXPECT_NE(dynamic_cast<Lark::CSelectLevelMenu*>(CBoardFactory::Make(2, "data/board.xml").get()), nullptr);
    EXPECT_NE(dynamic_cast<Lark::CTrophyRoomMenu*>(CBoardFactory::Make(4, "data/board.xml").get()), nullptr);
    EXPECT_NE(dynamic_cast<Lark::CCutScene*>(CBoardFactory::Make(6, "data/board.xml").get()), nullptr);
    EXPECT_NE(dynamic_cast<Lark::CSplashScreen*>(CBoardFactory::Make(7, "data/board.xml").get()), nullptr);
    EXPECT_STREQ(CBoardFactory::GetClassName(1), "CGameBoard");
    EXPECT_STREQ(CBoardFactory::GetClassName(5), "CCredistBoard");
    EXPECT_STREQ(CBoardFactory::GetClassName(7), "CSplashScreen");
    EXPECT_STREQ(CBoardFactory::GetClassName(0), "CTownBoard");
}

// A board that reports its construction and destruction and what the emitter pool held when it
// was built.
class ProbeBoard : public CBaseBoard {
public:
    // The record lives outside the board, so the deletion count can still be read once the board
    // is gone.
    struct Log {
        int32_t built = 0;
        int32_t deleted = 0;
        // Both emitter values are taken in the constructor, because only there can it be seen
        // whether the pool was emptied before the new board existed or afterwards.
        size_t activeEmittersWhenBuilt = 0;
        bool emitterStoppedWhenBuilt = false;
        int32_t userChanges = 0;
    };

    ProbeBoard(const std::string& path, Log& log, const CGameApp& app,
               const platform::particles::ParticleEmitter* watched)
        : CBaseBoard(path, true), log(log) {
        ++log.built;
        log.activeEmittersWhenBuilt = app.GetEmitterPool().GetActive().size();
        // Without a watched emitter this is false, so it means something only in the test that
        // passes one.
        log.emitterStoppedWhenBuilt =
                watched != nullptr && watched->getState() == platform::particles::EmitterState::Stopped;
    }
    ~ProbeBoard() override { ++log.deleted; }
    void UserChanged() override { ++log.userChanges; }

private:
    Log& log;
};

// The files are written in the constructor, before a test starts its app. The app is a local of
// each test, so it is destroyed before the log and the particle device, which are members here.
class CGameAppBoards : public ::testing::Test, protected AppEnvironment {
protected:
    CGameAppBoards() {
        const std::vector<uint8_t> png = PngFixture{2, 2, 6, 8, false, std::vector<uint8_t>(16, 255)}.encode();
        program.write("images/particles/dot.png", std::string(png.begin(), png.end()));
        program.write("particles/a.ptc",
                      "<particles><emitter name=\"sparks\" texture=\"dot.png\" loop=\"1\"/></particles>");
        program.write("data/town.xml", "<b level_type=\"town_board\"/>");
        program.write("data/level.xml", "<b level_type=\"game_board\"/>");
    }

    // While the returned scope lives, every board the factory is asked for is a probe, whatever
    // its kind. The caller must keep it in a variable, or it would end at once. The maker holds
    // references to the app and this fixture, so the scope must not outlive them; tests declare it
    // after the app, which destroys it first.
    CBoardFactory::Scope Probe(const CGameApp& app, const platform::particles::ParticleEmitter* watched = nullptr) {
        return CBoardFactory::Scope([this, &app, watched](int32_t, const std::string& path) {
            return std::make_unique<ProbeBoard>(path, log, app, watched);
        });
    }

    // Shutdown's killed dialogs and the boards replaced wait for the end of the main loop's pass.
    static void Finish(CGameApp& app) {
        // The order matters: Shutdown adds the last board to the queue that the next call empties.
        // Swapped, that board would still be waiting when the test reads the deletion count.
        app.Shutdown();
        app.DeleteQueuedWidgets();
    }

    int32_t CountMouseWidgets(CGameApp& app) {
        int32_t count = 0;
        for (Lark::Widget* const widget : app.GetWidgetManager()->GetChildren()) {
            count += dynamic_cast<Lark::CMouseWidget*>(widget) != nullptr ? 1 : 0;
        }
        return count;
    }

    ProbeBoard::Log log;
    Lark::CParticleDevice device{1024, 768, nullptr};
};

TEST_F(CGameAppBoards, TheNewBoardFillsTheScreenHasTheFocusAndTheCursorWidgetIsMadeOnce) {
    CGameApp app;
    ASSERT_TRUE(StartGameApp(app));
    const auto probe = Probe(app);
    app.LoadBoard("data/town.xml");
    CBaseBoard* const first = app.GetBoard();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetRect(), (Lark::Rect{0, 0, 1024, 768}));
    EXPECT_EQ(app.GetWidgetManager()->GetFocusWidget(), first);
    Lark::CMouseWidget* const cursor = app.GetMouseWidget();
    ASSERT_NE(cursor, nullptr);

    app.LoadBoard("data/level.xml");
    EXPECT_EQ(app.GetMouseWidget(), cursor);
    // An unchanged pointer alone would not show a second cursor widget added beside the first, so
    // the manager's children are counted as well.
    EXPECT_EQ(CountMouseWidgets(app), 1);
    EXPECT_EQ(app.GetWidgetManager()->GetFocusWidget(), app.GetBoard());
    Finish(app);
    EXPECT_EQ(log.built, 2);
    // The first board has been waiting in the queue since the switch and the second joins it in
    // Shutdown, so both are gone after Finish.
    EXPECT_EQ(log.deleted, 2) << "Shutdown deletes the current board";
}

TEST_F(CGameAppBoards, TheOldBoardIsFrozenDetachedAndDeletedOnlyAtTheEndOfThePass) {
    CGameApp app;
    ASSERT_TRUE(StartGameApp(app));
    const auto probe = Probe(app);
    app.LoadBoard("data/town.xml");
    CBaseBoard* const old = app.GetBoard();
    // The same path again builds a second, fresh board.
    app.LoadBoard("data/town.xml");
    // Comparing addresses is sound here because the old board is still alive, so the new one
    // cannot have been given its memory.
    EXPECT_NE(app.GetBoard(), old);
    EXPECT_EQ(log.built, 2);
    EXPECT_EQ(log.deleted, 0) << "the switch may run inside the old board's own update";
    // The old board may still be read up to DeleteQueuedWidgets below; after that call the pointer
    // is dangling.
    EXPECT_TRUE(old->frozen);
    EXPECT_FALSE(app.GetBoard()->frozen);
    EXPECT_EQ(old->GetParent(), nullptr);
    app.DeleteQueuedWidgets();
    EXPECT_EQ(log.deleted, 1);
    Finish(app);
}

TEST_F(CGameAppBoards, TheOpenBoardHearsOfAnotherPlayerOnlyWhenOneIsSelected) {
    CGameApp app;
    ASSERT_TRUE(StartGameApp(app));
    // The global pointer is set for this test and cleared at its end, since the app it points to
    // is a local and later tests must not find it.
    Lark::gGameApp = &app;
    Lark::CProfileManager& profiles = *app.GetProfileManager();
    // Both players are created before the board opens, and Ann, the first, stays active after Bob
    // is added. The count therefore starts at zero and can be raised only by the calls below.
    profiles.CreateUser(u"Ann", false);
    profiles.CreateUser(u"Bob", false);
    const auto probe = Probe(app);
    app.LoadBoard("data/town.xml");
    profiles.SelectUser(u"Ann");  // already active
    profiles.SelectUser(u"Zed");  // no such player
    EXPECT_EQ(log.userChanges, 0);
    profiles.SelectUser(u"Bob");
    EXPECT_EQ(log.userChanges, 1);
    EXPECT_EQ(profiles.GetActiveUserName(), u"Bob");
    profiles.DeleteUser(u"Bob");  // a deletion does not tell the board
    // Deleting the active player does change who is active, from Bob back to Ann, yet the count
    // stays at one.
    EXPECT_EQ(log.userChanges, 1);
    EXPECT_EQ(profiles.GetActiveUserName(), u"Ann");
    Finish(app);
    Lark::gGameApp = nullptr;
}

TEST_F(CGameAppBoards, ASwitchClosesEveryDialog) {
    CGameApp app;
    ASSERT_TRUE(StartGameApp(app));
    const auto probe = Probe(app);
    app.LoadBoard("data/town.xml");
    app.ShowOptionsDialog(true, false);
    app.ShowUserManagerDialog();
    app.ShowSelectDifficultyDialog();
    ASSERT_EQ(app.GetWidgetManager()->GetDialogCount(), 3);
    app.LoadBoard("data/level.xml");
    // The count and the slots are checked separately, since a slot still holding a closed dialog
    // would later hand out a pointer to a deleted widget.
    EXPECT_EQ(app.GetWidgetManager()->GetDialogCount(), 0);
    for (int32_t slot = 0; slot < CGameApp::DialogSlotCount; ++slot) {
        EXPECT_EQ(app.GetWidgetManager()->GetDialog(slot), nullptr) << slot;
    }
    EXPECT_EQ(app.GetWidgetManager()->GetFocusWidget(), app.GetBoard());
    Finish(app);
}

TEST_F(CGameAppBoards, TheOldBoardsEmittersAreBackInThePoolBeforeTheNewBoardIsBuilt) {
    CGameApp app;
    ASSERT_TRUE(StartGameApp(app));
    // Particles must be set up before an emitter can be asked for by name.
    app.SetUpParticles(device);
    // The test takes the emitter itself, in the role of the board being left, and sets it running
    // so that a stop can be noticed.
    platform::particles::ParticleEmitter* const sparks = app.GetEmitter("sparks");
    ASSERT_NE(sparks, nullptr);
    sparks->setState(platform::particles::EmitterState::Running);
    {
        const auto probe = Probe(app, sparks);
        app.LoadBoard("data/level.xml");
    }
    // If the pool were emptied after the build instead, emitters the new board takes in its own
    // constructor would be stopped along with the old ones.
    EXPECT_EQ(log.activeEmittersWhenBuilt, 0u);
    EXPECT_TRUE(log.emitterStoppedWhenBuilt);
    // The new board takes the same emitter again by name.
    EXPECT_EQ(app.GetEmitter("sparks"), sparks);
    Finish(app);
}

}  // namespace
