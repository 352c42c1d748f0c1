/*
 * Checks how a board layers, updates, hovers, removes and loads its objects, and how it fades its
 * scene and darkens behind dialogs. Most tests drive one ProbeBoard whose ProbeObjects write each
 * update and draw into a shared text log, so a list of expected lines settles both what ran and in
 * which order. The mouse position and the screen fader are global state, which the fixture resets
 * so that one test does not leak into the next. The loading tests instead write small XML files
 * into a temporary working folder and build boards of their own from them.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardProbes.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/dialogs/CLevelWinDialog.h"
#include "game/scenes/CScreenFader.h"
#include "support/CapturingLogSink.h"
#include "support/FakeWindow.h"
#include "support/RecordingApp.h"
#include "support/RecordingGraphic.h"
#include "support/TempFolder.h"
#include "support/WorkingFolderScope.h"

using Lark::CBaseBoard;
using Lark::CScreenFader;
using Lark::Rect;

namespace {

// A recording application with a widget manager, as the game's boards run in.
class BoardApp : public RecordingApp {
public:
    BoardApp() { widgetManager = std::make_unique<Lark::WidgetManager>(this); }
    // The manager was built with a pointer to this application, so it goes first, while the
    // application is still whole, rather than with the base class's members.
    ~BoardApp() override { widgetManager.reset(); }
};

class CBaseBoardTest : public ::testing::Test {
protected:
    // The members below are already built when this body runs. Each test then starts without a
    // fader and with the mouse at the origin.
    CBaseBoardTest() {
        CScreenFader::Destroy();
        Lark::gMouseX = 0;
        Lark::gMouseY = 0;
    }
    ~CBaseBoardTest() override { CScreenFader::Destroy(); }

    // Clears the log first, so lines from earlier updates are dropped and the result holds this
    // one draw. It returns a copy, which later calls leave alone.
    std::vector<std::string> Drawn() {
        log.clear();
        board.Draw(&g);
        return log;
    }

    // One update stands for 0.01 s of the board's time, so 50 make half a second, give or take one
    // for rounding.
    void Updates(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            board.Update();
        }
    }

    // Built in this order and destroyed in reverse: the application outlives the board, and so
    // does the log the board's objects write to.
    BoardApp app;
    Lark::Graphics g{nullptr};
    std::vector<std::string> log;
    ProbeBoard board{log};
};

TEST_F(CBaseBoardTest, AnEmptyBoardDrawsNoLayerAndHasNoBounds) {
    EXPECT_TRUE(Drawn().empty());
    const Rect computed = board.ComputeObjectsBounds();
    // With no objects the rectangle is inside out: it starts at 1000 and its width of -1000 puts
    // the right edge at 0. No coordinate is both at least 1000 and below 0, so the three points
    // below all miss.
    EXPECT_EQ((std::vector<int32_t>{computed.x, computed.y, computed.width, computed.height}),
              (std::vector<int32_t>{1000, 1000, -1000, -1000}));
    board.bounds = computed;
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1000, 1000}, {500, 999}}) {
        EXPECT_FALSE(board.IsInsideBounds(x, y)) << x << "," << y;
    }
}

TEST_F(CBaseBoardTest, LayersAreDrawnLowestFirstAndObjectsInListOrder) {
    // Added out of layer order and with two objects in layer 3, so the expected list tells sorting
    // by layer apart from keeping list order within a layer.
    board.Add("a", 3);
    board.Add("b", 1);
    board.Add("c", 3);
    board.Add("d", 2);
    // A path object does not widen the range: outside it, it is never drawn.
    auto* const path = new ProbeObject("path", 7, log);
    path->pathObject = true;
    board.AddObject(path);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"layer 1", "draw b alpha 100", "after b", "layer 2",
                                                 "draw d alpha 100", "after d", "layer 3", "draw a alpha 100",
                                                 "after a", "draw c alpha 100", "after c"}));
    EXPECT_EQ(board.lowestLayer, 1);
    EXPECT_EQ(board.highestLayer, 3);
}

TEST_F(CBaseBoardTest, LayersFarApartCostNoEmptyPasses) {
    // The layers lie 4000000000 apart, more than a signed 32-bit difference can hold. Just two
    // layer lines may appear, so drawing has to go from one used layer to the next instead of
    // counting through the numbers between.
    board.Add("low", -2000000000);
    board.Add("high", 2000000000);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"layer -2000000000", "draw low alpha 100", "after low",
                                                 "layer 2000000000", "draw high alpha 100", "after high"}));
}

TEST_F(CBaseBoardTest, AFrozenBoardNeitherUpdatesNorDraws) {
    board.Add("a", 1);
    board.frozen = true;
    Updates(1);
    EXPECT_TRUE(Drawn().empty());
    // The log is empty after Drawn, so a line found here could come from the overlay alone.
    board.DrawOverlay(&g);
    EXPECT_TRUE(log.empty());
}

TEST_F(CBaseBoardTest, TheObjectUnderTheMouseIsTheLatestInTheHighestLayer) {
    ProbeObject* const top = board.Add("top", 5, 20);
    top->center = {100, 100};
    ProbeObject* const first = board.Add("first", 2, 20);
    first->center = {110, 110};
    ProbeObject* const second = board.Add("second", 2, 20);
    second->center = {90, 90};
    EXPECT_EQ(board.FindObjectAt(100, 100), top);
    top->hidden = true;
    // Once top is hidden it is passed over. Both objects of layer 2 cover the point, and the later
    // one wins because it is also drawn later, over the other.
    EXPECT_EQ(board.FindObjectAt(100, 100), second);
    // The point is 15 away from the centre of first on both axes but 35 from that of second, so
    // the earlier object is found when it is the sole visible hit.
    EXPECT_EQ(board.FindObjectAt(125, 125), first);
    EXPECT_EQ(board.FindObjectAt(300, 300), nullptr);
}

TEST_F(CBaseBoardTest, TheHoveredObjectIsPickedAgainAfterTheMouseMoves) {
    ProbeObject* const object = board.Add("a", 1, 10);
    object->center = {50, 50};
    Lark::gMouseX = 50;
    Lark::gMouseY = 50;
    EXPECT_EQ(board.hoveredObject, nullptr);
    Updates(49);
    EXPECT_EQ(board.hoveredObject, nullptr);
    // Half a second of 0.01 steps in single precision: the 51st update picks.
    Updates(2);
    EXPECT_EQ(board.hoveredObject, object);
    Lark::gMouseX = 500;
    // The move makes the very next update pick again, where the first pick had to wait out its
    // half second.
    board.MouseMove(500, 50);
    log.clear();
    Updates(1);
    EXPECT_EQ(board.hoveredObject, nullptr);
    // The line still says hovered although the update ends without a hovered object: the object is
    // updated before the new pick takes effect.
    EXPECT_EQ(log, std::vector<std::string>{"update a hovered"});
}

TEST_F(CBaseBoardTest, RemovedObjectsLeaveNoPointerBehind) {
    ProbeObject* const object = board.Add("a", 1, 10);
    object->center = {5, 5};
    Lark::gMouseX = 5;
    Lark::gMouseY = 5;
    board.AddObject(new ProbeObject("b", 1, log));
    // Adding the second object has already picked the hovered one; no update has run yet.
    ASSERT_EQ(board.hoveredObject, object);
    const int32_t deletedBefore = ProbeObject::deleted;
    // The board owns its objects. With false the removed object is deleted, so the hovered pointer
    // must be cleared along with it or it would dangle.
    board.RemoveObject(object, false);
    EXPECT_EQ(board.hoveredObject, nullptr);
    EXPECT_EQ(ProbeObject::deleted, deletedBefore + 1);

    // This object lives on the stack and was not added. Removing it must change nothing, since
    // deleting it would be an error.
    ProbeObject stranger("stranger", 1, log);
    board.RemoveObject(&stranger, false);
    EXPECT_EQ(board.objects.size(), 1u);
    EXPECT_EQ(ProbeObject::deleted, deletedBefore + 1);
}

TEST_F(CBaseBoardTest, AnObjectRemovedByAnotherDuringTheUpdateIsNotTouchedAgain) {
    ProbeObject* const remover = board.Add("remover", 1);
    ProbeObject* const victim = board.Add("victim", 1);
    ProbeObject* const kept = board.Add("kept", 1);
    // Both later objects leave the list while the board is still walking it. The victim is deleted
    // at once, so touching it again would read freed memory; the kept one still exists but must
    // not be updated either, as it is no longer on the board.
    remover->onUpdate = [&] {
        board.RemoveObject(victim, false);
        board.RemoveObject(kept, true);
    };
    const int32_t deletedBefore = ProbeObject::deleted;
    Updates(1);
    EXPECT_EQ(log, std::vector<std::string>{"update remover"});
    EXPECT_EQ(ProbeObject::deleted, deletedBefore + 1);
    EXPECT_EQ(board.objects, std::vector<Lark::CDrawableObject*>{remover});
    // Removed with true, the object was handed back undeleted, so the test owns it now.
    delete kept;
}

TEST_F(CBaseBoardTest, AnInactiveWindowStopsTheSceneButNotTheWidget) {
    board.Add("a", 1);
    board.FadeOutScene();
    // The fade has been asked for but not stepped. Ten updates without focus must leave the alpha
    // at 1 and the object silent; the first update with focus moves both.
    app.fakeWindow().focus = false;
    Updates(10);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(board.GetSceneAlpha(), 1.0f);
    app.fakeWindow().focus = true;
    Updates(1);
    EXPECT_EQ(log, std::vector<std::string>{"update a"});
    EXPECT_LT(board.GetSceneAlpha(), 1.0f);
}

TEST_F(CBaseBoardTest, TheSceneFadesInHalfASecondAfterItsDelay) {
    board.FadeOutScene();
    int32_t updates = 0;
    // The cap of 1000 ends the loop with a failed check instead of hanging if the fade does not
    // finish.
    while (board.IsSceneFadingOut() && updates < 1000) {
        board.UpdateSceneFade();
        ++updates;
    }
    EXPECT_EQ(board.GetSceneAlpha(), 0);
    EXPECT_NEAR(updates, 50, 1);

    // A delay of 0.1 s takes the ten updates during which the alpha stays 0. The next 25 cover
    // 0.25 s of a 0.5 s fade, hence about 0.5; one step is 0.02, so the tolerance allows for one
    // step of rounding.
    board.FadeInScene(0.1f);
    for (int32_t i = 0; i < 10; ++i) {
        board.UpdateSceneFade();
    }
    EXPECT_EQ(board.GetSceneAlpha(), 0);
    for (int32_t i = 0; i < 25; ++i) {
        board.UpdateSceneFade();
    }
    EXPECT_NEAR(board.GetSceneAlpha(), 0.5f, 0.03f);
    board.Add("a", 1);
    // Entry 0 is the layer line, so entry 1 is the object's. Its first 13 characters are compared,
    // leaving out the alpha value, which depends on rounding.
    EXPECT_EQ(Drawn()[1].substr(0, 13), "draw a alpha ");
    board.SetSceneAlpha(3);
    EXPECT_EQ(board.GetSceneAlpha(), 1);
}

TEST_F(CBaseBoardTest, TheDialogShadeRisesBehindGameDialogsAndTheUnfadedLevelWinDialog) {
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    // Runs the shade on from where the last call left it, so the expectations below form a chain
    // and their order matters.
    auto RunShade = [&](int32_t updates) {
        for (int32_t i = 0; i < updates; ++i) {
            board.UpdateDialogShade();
        }
        return board.dialogShadeAlpha;
    };
    EXPECT_EQ(RunShade(10), 0);

    auto* const options = new Lark::Dialog(nullptr, nullptr, 3, true, u"", u"", u"", 0);
    widgets.AddDialog(3, options);
    // The shade moves by 1.5 an update: 10 updates give 15, and 200 would give 300 but stop at the
    // limit of 130.
    EXPECT_FLOAT_EQ(RunShade(10), 15);
    EXPECT_FLOAT_EQ(RunShade(200), 130);
    widgets.KillDialog(3, true, false);
    delete options;
    // Falling goes at the same pace: 130 - 20 * 1.5 = 100. The 100 updates of the next dialog
    // would take 150 more, and the shade stops at 0.
    EXPECT_FLOAT_EQ(RunShade(20), 100);

    auto* const other = new Lark::Dialog(nullptr, nullptr, 5, true, u"", u"", u"", 0);
    widgets.AddDialog(5, other);
    // An open dialog with id 5 does not hold the shade up, unlike the one with id 3.
    EXPECT_FLOAT_EQ(RunShade(100), 0);
    widgets.KillDialog(5, true, false);
    delete other;

    auto* const won = new Lark::CLevelWinDialog(nullptr, 3, 0);
    widgets.AddDialog(0, won);
    EXPECT_FLOAT_EQ(RunShade(2), 3);
    // The level win dialog raises the shade just while it is unfaded: two updates bring it to 3,
    // and at a fade value of 0.5 two more take it back to 0.
    won->fadeValue = 0.5f;
    EXPECT_FLOAT_EQ(RunShade(2), 0);
    widgets.KillDialog(0, true, false);
    delete won;

    board.dialogShadeAlpha = 130;
    // The fixture destroyed the fader, so this call creates it, and the newest live graphic is
    // then the black picture that the shade is drawn with.
    CScreenFader::Get();
    RecordingGraphic* const black = RecordingGraphic::live().back();
    black->calls.clear();
    g.TranslateF(10, 10);
    board.DrawDialogShade(&g);
    ASSERT_EQ(black->calls.count("drawToQuad"), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(black->calls.last("setTint")->number(3)), 130.0f / 255.0f);
    // Drawing the shade must give the caller's translation back as it was.
    EXPECT_EQ(g.translateX, 10);
}

TEST_F(CBaseBoardTest, SecondCommandsAreReadOnce) {
    struct Case {
        std::string command;
        bool looped;
        float reshowMin;
        float reshowMax;
    };
    // Both numbers are needed: with two, the object stops looping and takes them as its delay
    // range, while with one the command is ignored and the defaults stay. The command is found
    // among other words, but its letter case counts.
    const Case cases[] = {
            {"disable_after_end_anim 2 4", false, 2, 4},
            {"disable_after_end_anim 2", true, 0, 0},
            {"wobble disable_after_end_anim 1.5 1.5 set_random_sequence_frame", false, 1.5f, 1.5f},
            {"Disable_After_End_Anim 2 4", true, 0, 0},
    };
    for (const Case& c : cases) {
        ProbeObject* const object = board.Add("a", 1);
        object->secondCommand = c.command;
        board.ApplyObjectCommands();
        EXPECT_EQ(object->looped, c.looped) << c.command;
        EXPECT_EQ(object->reshowDelayMin, c.reshowMin) << c.command;
        EXPECT_EQ(object->reshowDelayMax, c.reshowMax) << c.command;
        if (!c.looped) {
            // The delay is picked from the range at once. For the range 1.5 to 1.5 these two
            // checks pin it to exactly 1.5.
            EXPECT_GE(object->showDelay, c.reshowMin) << c.command;
            EXPECT_LE(object->showDelay, c.reshowMax) << c.command;
        } else {
            EXPECT_EQ(object->showDelay, -1) << c.command;
        }
        EXPECT_TRUE(object->secondCommand.empty());
        // Removed so that the next case starts with an empty board.
        board.RemoveObject(object, false);
    }
}

TEST_F(CBaseBoardTest, BoundsFollowTheScrollOffset) {
    board.bounds = Rect{10, 20, 100, 50};
    // The bounds move by the offset cut toward zero before it is added: 10 + 5 = 15 and 20 - 3 =
    // 17. Rounding would give 16 for x, and adding first and then cutting 16.8 would give 16 for
    // y.
    board.SetScrollOffset(5.7f, -3.2f);
    ProbeObject* const object = board.Add("a", 1);
    board.SetScrollOffset(5.7f, -3.2f);
    // Objects get the offset with its fraction, unlike the bounds.
    EXPECT_EQ(object->boardOffset.x, 5.7f);
    EXPECT_TRUE(board.IsInsideBounds(15, 17));
    EXPECT_FALSE(board.IsInsideBounds(14, 17));
    // The right and bottom edges are outside: 15 + 100 = 115 and 17 + 50 = 67.
    EXPECT_FALSE(board.IsInsideBounds(115, 17));
    EXPECT_FALSE(board.IsInsideBounds(15, 67));
    const Rect screen = board.GetBoundsOnScreen();
    EXPECT_EQ((std::vector<int32_t>{screen.x, screen.y, screen.width, screen.height}),
              (std::vector<int32_t>{15, 17, 100, 50}));
    // Position plus size exceeds the 32-bit range here. A sum that wrapped round to a negative
    // edge must not turn the answer around.
    board.bounds = Rect{2147483600, 2147483600, 2147483647, 2147483647};
    EXPECT_FALSE(board.IsInsideBounds(0, 0));
}

TEST_F(CBaseBoardTest, AnObjectsFileAddsItsObjectsAndTakesOrComputesTheBounds) {
    TempFolder folder;
    WorkingFolderScope working{folder.path()};
    struct Case {
        std::string bounds;
        std::vector<int32_t> expected;
    };
    // Bounds count when there are four numbers and the width is not 0. Otherwise they are computed
    // from the object centres (50, 60) and (70, 100), which gives 50, 60 and a size of 20 by 40.
    const Case cases[] = {
            {R"( bounds="1 2 300 400")", {1, 2, 300, 400}},
            {R"( bounds="1 2 0 400")", {50, 60, 20, 40}},
            {"", {50, 60, 20, 40}},
            {R"( bounds="1 2 3")", {50, 60, 20, 40}},
    };
    for (const Case& c : cases) {
        folder.write("objects.xml", "<Objects" + c.bounds +
                                            R"(><Object render_queue="4" center_pos="50 60" collide_by_rect="1"/>)"
                                            R"(<Thing render_queue="9"/>)"
                                            R"(<Object render_queue="2" center_pos="70 100"/></Objects>)");
        ProbeBoard loaded{log};
        loaded.LoadObjects("objects.xml");
        ASSERT_EQ(loaded.objects.size(), 2u) << c.bounds;
        // The Thing element adds no object and its queue of 9 does not widen the range.
        EXPECT_EQ(loaded.lowestLayer, 2);
        EXPECT_EQ(loaded.highestLayer, 4);
        EXPECT_EQ(loaded.objects[0]->board, &loaded);
        const Rect& got = loaded.bounds;
        EXPECT_EQ((std::vector<int32_t>{got.x, got.y, got.width, got.height}), c.expected) << c.bounds;
    }
    ProbeBoard missing{log};
    missing.LoadObjects("absent.xml");
    EXPECT_TRUE(missing.objects.empty());
    EXPECT_EQ(missing.bounds.width, 0);
}

TEST_F(CBaseBoardTest, AnObjectPlacedAtNoNumberOrBeyondReachIsLeftOutAndSaidInOneLine) {
    TempFolder folder;
    WorkingFolderScope working{folder.path()};
    CapturingLogSink engineLog;
    struct Case {
        // The second object's image and place, as its file writes them.
        std::string object;
        // What the line says after naming the object; empty when the object is kept.
        std::string said;
    };
    const std::string tree = R"(image="images/trees/tree" )";
    const std::string path = R"(image="images/paths/path" id="7" linked_to_id="8" )";
    // The reach includes its limit: 1e6 is kept and 1000001 is not. A number is read as far as it
    // goes, so "12abc" places an object while "x" and "nan" do not.
    const std::vector<Case> cases = {
            {tree + R"(center_pos="nan 5")", R"( (images/trees/tree) has the place "nan 5", which is not a number)"},
            {tree + R"(pos="4 x")", R"( (images/trees/tree) has the place "4 x", which is not a number)"},
            {tree + R"(center_pos="1e31 0")", R"( (images/trees/tree) at (1e+31, 0) lies beyond 1000000 pixels)"},
            {tree + R"(center_pos="0 -3e38")", R"( (images/trees/tree) at (0, -3e+38) lies beyond 1000000 pixels)"},
            {path + R"(center_pos="nan 0")", R"( (images/paths/path) has the place "nan 0", which is not a number)"},
            {tree + R"(center_pos="1e30 -1e30")",
             R"( (images/trees/tree) at (1e+30, -1e+30) lies beyond 1000000 pixels)"},
            {tree + R"(center_pos="5 -1000001")",
             R"( (images/trees/tree) at (5, -1000001) lies beyond 1000000 pixels)"},
            // A place the level's goal needs, named as the file writes it.
            {R"(image="Images/Buildings/Farm/not_build" center_pos="1e7 1e7")",
             R"( (Images/Buildings/Farm/not_build) at (1e+07, 1e+07) lies beyond 1000000 pixels)"},
            {tree + R"(center_pos="1e6 -1e6")", ""},
            {tree + R"(center_pos="999999 -999999")", ""},
            {tree + R"(center_pos="12abc 5")", ""},
            // Three words place nothing, and pos counts only without center_pos.
            {tree + R"(center_pos="nan 1 2")", ""},
            {tree + R"(center_pos="1 2" pos="nan nan")", ""},
            // Way points are held to the reach when the walking graphs are built.
            {path + R"(center_pos="1e31 0")", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        folder.write("objects.xml", R"(<Objects><Object center_pos="5 5"/><Object )" + c.object + "/></Objects>");
        engineLog.clear();
        ProbeBoard loaded{log};
        // The result is 2 even when the second object is left out, so it is not the number of
        // objects on the board.
        EXPECT_EQ(loaded.LoadObjects("objects.xml"), 2);
        EXPECT_EQ(loaded.objects.size(), c.said.empty() ? 2u : 1u);
        const std::vector<std::string> lines = engineLog.lines();
        if (c.said.empty()) {
            EXPECT_TRUE(lines.empty()) << testing::PrintToString(lines);
        } else {
            EXPECT_EQ(lines,
                      std::vector<std::string>{"Scene objects objects.xml, object 1" + c.said + "; it is left out"});
        }
    }
}

TEST_F(CBaseBoardTest, TheBackgroundNamedByTheBoardFileIsLoaded) {
    TempFolder folder;
    WorkingFolderScope working{folder.path()};
    folder.write("objects.xml", R"(<Objects><Object render_queue="3" center_pos="50 60"/></Objects>)");
    folder.write("with.xml", R"(<menu level_type="trophyroom_board" background="objects.xml"/>)");
    folder.write("without.xml", R"(<menu level_type="trophyroom_board"/>)");
    folder.write("elsewhere.xml", R"(<menu background="absent.xml"/>)");
    struct Case {
        std::string boardPath;
        size_t objectCount;
    };
    // The board file is read for the name of a second file, which holds the objects. A missing
    // attribute, a missing background file and a missing board file all leave the board empty
    // without failing.
    const Case cases[] = {{"with.xml", 1}, {"without.xml", 0}, {"elsewhere.xml", 0}, {"absent.xml", 0}};
    for (const Case& c : cases) {
        ProbeBoard loaded{log, c.boardPath};
        loaded.LoadBackgroundObjects();
        EXPECT_EQ(loaded.objects.size(), c.objectCount) << c.boardPath;
        if (c.objectCount > 0) {
            EXPECT_EQ(loaded.highestLayer, 3);
        }
    }
}

TEST_F(CBaseBoardTest, TheBoardFileGivesThePlaylistAndTheSoundsFile) {
    TempFolder folder;
    WorkingFolderScope working{folder.path()};
    folder.write("board.xml", R"(<Level music="music/a  Music/B.ogg" sounds="data/sounds.xml" background="x.xml"/>)");
    // The fader and the scale are moved away from the values checked below, so that a pass shows
    // the constructor set them.
    CScreenFader::Get().SetAlpha(0);
    Lark::gSceneScale = {2, 2};
    const CBaseBoard loaded("board.xml", true);
    // The playlist is split at spaces; the double space makes no empty entry and the letter case
    // is kept.
    EXPECT_EQ(loaded.musicPlaylist, (std::vector<std::string>{"music/a", "Music/B.ogg"}));
    EXPECT_EQ(loaded.soundsPath, "data/sounds.xml");
    EXPECT_EQ(loaded.GetPath(), "board.xml");
    EXPECT_EQ(CScreenFader::Get().GetState(), CScreenFader::FadingIn);
    EXPECT_EQ(CScreenFader::Get().GetAlpha(), 255);
    EXPECT_EQ(Lark::gSceneScale.x, 1);

    // With false the same file is named, but neither its playlist nor its sounds file is taken
    // over.
    const CBaseBoard layout("board.xml", false);
    EXPECT_TRUE(layout.musicPlaylist.empty());
    EXPECT_TRUE(layout.soundsPath.empty());
}

}  // namespace
