/*
 * Sends pointer moves, presses and keys through the widget manager to a level's board and compares
 * the board's state afterwards. The fixture first adds a building to the level's data and has the
 * board factory make a board that counts its goal recounts; both must be in place before a test
 * opens its level. A test then sets the state it starts from, sends its input and reads the
 * selection, the hovered object, the stocks, the tutorial arrow or the options dialog. Steps
 * within a test share one board or profile setup, so rows that repeat an action put that state
 * back first.
 */
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/LarkFormat.h"
#include "framework/ui/graphics/Point.h"
#include "framework/ui/graphics/Rect.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CBoardFactory.h"
#include "game/app/CGameApp.h"
#include "game/app/GameAppStarter.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/profile/CheatMode.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/COptionsDialog.h"
#include "game/level/CGameBoard.h"
#include "game/level/LevelInputFixture.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"

// The level's input as the widget manager delivers it to the board of the demo's level 1: which
// press codes reach the handlers, which world object counts as hovered, and the debug keys.
namespace {

// A level that counts its goal recounts, the forced ones apart.
class RecountingLevel : public Lark::CGameBoard {
public:
    using CGameBoard::CGameBoard;

    // The conditional picks the counter itself, so one call raises exactly one of the two. The
    // base class still does the real recount, which lets a forced one win the level.
    void UpdateGoals(float x, float y, bool force) override {
        (force ? forcedRecounts : recounts) += 1;
        CGameBoard::UpdateGoals(x, y, force);
    }

    int32_t recounts = 0;
    int32_t forcedRecounts = 0;
};

// The cheat switches as they were before the test.
class CheatScope {
public:
    CheatScope() = default;
    // Puts back the values read when the object was made, also when a failed assertion leaves the
    // test early.
    ~CheatScope() {
        Lark::gCheatMode = mode;
        Lark::gCheatInstantActions = instant;
    }
    // A copy would write the saved values back a second time, at the end of its own life.
    CheatScope(const CheatScope&) = delete;
    CheatScope& operator=(const CheatScope&) = delete;

private:
    const bool mode = Lark::gCheatMode;
    const bool instant = Lark::gCheatInstantActions;
};

// A place of level 1 with nothing of the level, above the HUD bar; and one on the HUD bar clear
// of its buttons.
constexpr int32_t kGroundX = 20;
constexpr int32_t kGroundY = 120;
constexpr int32_t kHudX = 100;
constexpr int32_t kHudY = 720;

// Engine key codes of F2, F3 and F4.
constexpr int32_t kF2 = 11;
constexpr int32_t kF3 = 12;
constexpr int32_t kF4 = 13;

// The members are set up before the constructor's body runs, so the cheat switches are saved and
// the board maker replaced before any test code runs.
class LevelInput : public LevelInputPlay {
protected:
    LevelInput() {
        // An indian hut stands in the top right corner of level 1, with a layout of the camp's
        // picture and stand point.
        program.write("data/buildings/indian_hut/stay/back.xml",
                      "<layout><Object image=\"images/buildings/camp/stay/camp\" center_pos=\"80 64\"/>"
                      "<Object image=\"images/markers/path\" center_pos=\"80 124\"/></layout>");
        const std::string objectsPath = (program.path() / "data/levels/level_1_objects.xml").string();
        std::ifstream in(objectsPath, std::ios::binary);
        std::string objects((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The new object goes before the last closing tag, which keeps it inside the list. If the
        // file could not be read, the tag is not found and insert throws, so the test fails at
        // once instead of playing without the hut.
        objects.insert(objects.rfind("</objects>"),
                       "<Object image=\"images/buildings/indian_hut/stay/indian_hut\" center_pos=\"640 60\"/>");
        program.write("data/levels/level_1_objects.xml", objects);
    }

    // Gives null when the running board is not a RecountingLevel.
    RecountingLevel* Board() { return dynamic_cast<RecountingLevel*>(Level()); }

    // The tutorial arrow standing at its fixed point over the HUD, fully shown.
    Lark::CDrawableObject* FixArrow() {
        Lark::CGameBoard& board = *Level();
        // The arrow is made once for a board and reused by later calls. The plain pointer is
        // stored before release hands the object to the board.
        if (board.tutorialArrow == nullptr) {
            auto arrow = std::make_unique<Lark::CDrawableObject>("images/dialogs/arrow_tutorial", &board);
            board.tutorialArrow = arrow.get();
            board.AddObject(arrow.release());
        }
        board.tutorialArrow->SetPosition(710, 615);
        board.tutorialArrow->Show();
        // An earlier press may have left the arrow fading. With both flags cleared and the alpha
        // full, a fade seen afterwards comes from the press that follows.
        board.tutorialArrow->fadingIn = false;
        board.tutorialArrow->fadingOut = false;
        board.tutorialArrow->SetAlpha(255);
        board.arrowFixed = true;
        return board.tutorialArrow;
    }

    // Kind 1 gives the counting level; other kinds go to the factory's own maker. The replacement
    // lasts as long as the fixture.
    Lark::CBoardFactory::Scope recountingLevels{[](int32_t kind, const std::string& path) {
        return kind == 1 ? std::make_unique<RecountingLevel>(path) : Lark::CBoardFactory::MakeGameBoard(kind, path);
    }};
    CheatScope cheats;
};

// What a press must do: startsLevel tells whether levelStarted turns true, keepsSelection whether
// the camp stays selected or the selection becomes null.
struct RoutingRow {
    const char* press;
    int32_t code;
    int32_t x;
    int32_t y;
    bool startsLevel;
    bool keepsSelection;
};

TEST_F(LevelInput, EachPressCodeTakesItsRouteAndAFixedArrowFadesAtAny) {
    ASSERT_TRUE(PlayQuietLevel(1));
    RecountingLevel& board = *Board();
    CBuilding* const camp = BuildingOfType("camp");
    ASSERT_NE(camp, nullptr);
    // The last two rows sit on both sides of the HUD bar's edge: at y 675 the selection is kept,
    // at 674 the same press counts as one on the ground and clears it. The left double click is
    // the one row that does not start the level.
    const RoutingRow rows[] = {
            {"left", 1, kGroundX, kGroundY, true, false},
            {"middle", 3, kGroundX, kGroundY, true, false},
            {"right double", -2, kGroundX, kGroundY, true, false},
            {"left double", 2, kGroundX, kGroundY, false, true},
            {"right", -1, kGroundX, kGroundY, true, true},
            {"left on the HUD bar", 1, kHudX, kHudY, true, true},
            {"left on the HUD bar's top line", 1, kGroundX, 675, true, true},
            {"left just above the HUD bar", 1, kGroundX, 674, true, false},
    };
    for (const RoutingRow& row : rows) {
        SCOPED_TRACE(row.press);
        // Each row begins from a level not started with the camp selected, whatever the row before
        // it left.
        board.levelStarted = false;
        board.selectedObject = camp;
        const Lark::CDrawableObject* const arrow = FixArrow();
        Press(row.x, row.y, row.code);
        EXPECT_EQ(board.levelStarted, row.startsLevel);
        EXPECT_EQ(board.selectedObject, row.keepsSelection ? camp : nullptr);
        EXPECT_TRUE(arrow->IsFadingOut());
        EXPECT_FALSE(board.arrowFixed);
        // The global mouse position is compared just for the presses that start the level.
        if (row.startsLevel) {
            EXPECT_EQ(Lark::gMouseX, row.x);
            EXPECT_EQ(Lark::gMouseY, row.y);
        }
    }
}

TEST_F(LevelInput, TheFirstPressStartsTheLevelAndOrdersWhatIsUnderIt) {
    ASSERT_TRUE(PlayQuietLevel(1));
    RecountingLevel& board = *Board();
    CBuilding* const farm = BuildingOfType("farm");
    ASSERT_NE(farm, nullptr);
    ASSERT_FALSE(board.levelStarted);
    ASSERT_NE(board.clickToStart, nullptr);
    Press(Centre(*farm));
    EXPECT_TRUE(board.levelStarted);
    EXPECT_TRUE(board.clickToStart->IsFadingOut());
    // The farm wants more wood than the level has: the order shows what is missing.
    EXPECT_EQ(board.selectedObject, farm);
    EXPECT_TRUE(farm->shortageShown);
}

TEST_F(LevelInput, DepletedBuildingsAreSkippedButTheTradersThatTakeGold) {
    ASSERT_TRUE(PlayQuietLevel(1));
    RecountingLevel& board = *Board();
    CBuilding* const farm = BuildingOfType("farm");
    CBuilding* const hut = BuildingOfType("indian_hut");
    CBuilding* const camp = BuildingOfType("camp");
    ASSERT_NE(farm, nullptr);
    ASSERT_NE(hut, nullptr);
    ASSERT_NE(camp, nullptr);
    // Started by hand, so that no press has touched the selection before the hover checks.
    board.levelStarted = true;

    struct Row {
        CBuilding* building;
        bool hovered;
    };
    // Both buildings are hovered before they are depleted, so a change in the second loop is due
    // to the depletion and not to a wrong position.
    for (const Row row : {Row{farm, true}, Row{hut, true}}) {
        const Lark::Point at = Centre(*row.building);
        app.GetWidgetManager()->MouseMove(at.x, at.y);
        Frame();
        EXPECT_EQ(board.hoveredObject, row.building) << row.building->typeName;
    }
    farm->depleted = true;
    hut->depleted = true;
    for (const Row row : {Row{farm, false}, Row{hut, true}}) {
        const Lark::Point at = Centre(*row.building);
        app.GetWidgetManager()->MouseMove(at.x, at.y);
        Frame();
        // Compares whether this building is the hovered one, since for the depleted farm it does
        // not matter what else might be.
        EXPECT_EQ(board.hoveredObject == row.building, row.hovered) << row.building->typeName;
    }

    // The press on the depleted farm falls through to the ground under it.
    board.selectedObject = camp;
    Press(Centre(*farm));
    EXPECT_EQ(board.selectedObject, nullptr);
    EXPECT_FALSE(farm->shortageShown);
}

TEST_F(LevelInput, NothingIsHoveredWhileADialogIsOpenOrTheBoardIsLeaving) {
    ASSERT_TRUE(PlayQuietLevel(1));
    RecountingLevel& board = *Board();
    CBuilding* const camp = BuildingOfType("camp");
    ASSERT_NE(camp, nullptr);
    const Lark::Point at = Centre(*camp);
    app.GetWidgetManager()->MouseMove(at.x, at.y);
    Frame();
    ASSERT_EQ(board.hoveredObject, camp);

    // The pointer is not moved again from here on: the hover goes and comes back with the dialog
    // alone, once a frame has run.
    app.ShowOptionsDialog(false, true);
    Frame();
    EXPECT_EQ(board.hoveredObject, nullptr);
    app.GetWidgetManager()->KillDialogById(Lark::CGameApp::Options);
    Frame();
    EXPECT_EQ(board.hoveredObject, camp);

    board.RequestBoard("data/levels/level_2.xml", 0);
    // Called directly, so that no pass of the main loop comes between the request for another
    // board and the check.
    board.UpdateHoveredObject();
    EXPECT_EQ(board.hoveredObject, nullptr);
}

TEST_F(LevelInput, TheDebugKeysActOnlyInCheatModeAndF4OnlyAfterF3) {
    ASSERT_TRUE(PlayQuietLevel(1));
    RecountingLevel& board = *Board();
    const int32_t gold = board.gold;
    const int32_t food = board.food;
    const int32_t wood = board.wood;
    const int32_t coal = board.coal;

    Lark::gCheatMode = false;
    Lark::gCheatInstantActions = false;
    for (const int32_t key : {kF2, kF3, kF4}) {
        Key(key);
    }
    EXPECT_EQ(board.gold, gold);
    EXPECT_FALSE(Lark::gCheatInstantActions);
    EXPECT_EQ(board.forcedRecounts, 0);

    Lark::gCheatMode = true;
    // Cheat mode alone is not enough for F4: the instant actions are still off, so no recount is
    // forced.
    Key(kF4);
    EXPECT_EQ(board.forcedRecounts, 0);
    const int32_t recounts = board.recounts;
    Key(kF2);
    EXPECT_EQ(board.gold, gold + 100);
    EXPECT_EQ(board.food, food + 100);
    EXPECT_EQ(board.wood, wood + 100);
    EXPECT_EQ(board.coal, coal + 100);
    // The 100 added to each stock must not bring a goal recount with it.
    EXPECT_EQ(board.recounts, recounts);
    Key(kF3);
    EXPECT_TRUE(Lark::gCheatInstantActions);
    Key(kF3);
    EXPECT_FALSE(Lark::gCheatInstantActions);
    // Two presses of F3 have switched the instant actions on and off again, so F4 is without
    // effect once more.
    Key(kF4);
    EXPECT_EQ(board.forcedRecounts, 0);
    // Last, as the win it forces opens the level-won dialog, which takes the keys from then on.
    Key(kF3);
    EXPECT_TRUE(Lark::gCheatInstantActions);
    Key(kF4);
    EXPECT_EQ(board.forcedRecounts, 1);
    EXPECT_TRUE(board.levelWon);
}

// resultOfLevelZero tells whether the profile already holds a result for level 0, fromLevel what
// the options dialog must report.
struct MenuRow {
    int32_t level;
    bool resultOfLevelZero;
    bool fromLevel;
};

// Level 0 without a result is the one case where the dialog does not count as opened from the
// level; level 1, or level 0 once done, gives true.
TEST_F(LevelInput, TheToMenuButtonOpensTheOptionsAsFromTheLevelButOnAFreshLevelZero) {
    const char* const click = "sounds/button_click.ogg";
    for (const MenuRow row : {MenuRow{1, true, true}, MenuRow{0, false, false}, MenuRow{0, true, true}}) {
        SCOPED_TRACE(testing::Message() << "level " << row.level << ", level 0 done " << row.resultOfLevelZero);
        Lark::CUserProfile& user = MakeAnnAtLevel(app, 40);
        user.SetFlag("game_tutor_completed", "yes");
        user.SetLevelResult(1, 3);
        if (row.resultOfLevelZero) {
            user.SetLevelResult(0, 3);
        }
        // The profile's flag and results are set before the load, so the board opens with them.
        app.LoadBoard(Lark::Format("data/levels/level_%i.xml", row.level));
        ASSERT_TRUE(PlayUntilLoaded());
        Lark::CGameBoard& board = *Level();
        ASSERT_NE(board.toMenuButton, nullptr);
        const Lark::CDrawableObject* const arrow = FixArrow();
        // The click of the row before may still count as playing; ending it lets this row's click
        // be played and counted.
        EndSound(click);
        const size_t clicks = Plays(click);
        Press(*board.toMenuButton);
        const auto* const options =
                dynamic_cast<const Lark::COptionsDialog*>(app.GetWidgetManager()->GetDialog(Lark::CGameApp::Options));
        // Null stands both for no dialog under that id and for one of another type, so this covers
        // both.
        ASSERT_NE(options, nullptr);
        EXPECT_FALSE(options->IsFromTown());
        EXPECT_EQ(options->IsFromLevel(), row.fromLevel);
        EXPECT_EQ(Plays(click), clicks + 1);
        EXPECT_TRUE(arrow->IsFadingOut());
        // Closed before the next row, whose check would otherwise find this dialog.
        app.GetWidgetManager()->KillDialogById(Lark::CGameApp::Options);
        Frame();
    }
}

}  // namespace
