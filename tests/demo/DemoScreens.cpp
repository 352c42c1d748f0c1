/*
 * Drives the whole game through its screens for tests. The constructor starts the game, a visit
 * opens a board or dialog and runs main loop passes until it has settled, then records what is
 * shown in dialog and layer and calls the check. Both fields hold raw pointers into the live
 * widget tree, so a check should use them during its call, before the next board or dialog change.
 * Drawing is read back by tracing the graphics calls and replaying the trace.
 */
#include "DemoScreens.h"

#include <algorithm>

#include "framework/core/LarkFormat.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/ButtonWidget.h"
#include "framework/ui/widgets/Checkbox.h"
#include "framework/ui/widgets/Dialog.h"
#include "framework/ui/widgets/EditWidget.h"
#include "framework/ui/widgets/ListWidget.h"
#include "framework/ui/widgets/ScrollbarWidget.h"
#include "framework/ui/widgets/Slider.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/GameAppStarter.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/CFadingGameDialog.h"
#include "game/level/CGameBoard.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CScreenFader.h"
#include "game/scenes/CSplashScreen.h"
#include "game/town/CTownBoard.h"
#include "support/CallLog.h"
#include "support/SeededGameStart.h"
#include "support/TownBoardFixture.h"

namespace {

// Passes enough for a game dialog's fade-in.
constexpr int32_t kDialogShown = 60;
// Where a press meets neither a button nor a person of the demo town, nor anything of a level.
constexpr int32_t kTownGroundX = 330;
constexpr int32_t kTownGroundY = 160;
constexpr int32_t kLevelRestX = 20;
constexpr int32_t kLevelRestY = 120;

}  // namespace

// The splash flag is saved in the initializer list because the body overwrites it. It must be
// cleared before the game starts, so that the start already sees it.
DemoScreens::DemoScreens() : previousSplashesPending(Lark::gSplashesPending) {
    ResetTownGlobals();
    // A player who has seen the splashes in this run of the game.
    Lark::gSplashesPending = false;
    StartSeededDemoGame(VELLMARSH_DEMO_GAME, *this, app, device);
}

DemoScreens::~DemoScreens() {
    // The game is shut down before the globals are reset, so the reset does not pull state from
    // under a running board.
    ShutDownGame(app);
    ResetTownGlobals();
    Lark::gSplashesPending = previousSplashesPending;
}

Lark::CUserProfile& DemoScreens::Player(int32_t level) {
    // The player made here is Ann; VisitGameDialogs relies on that name when it types an existing
    // one and when it deletes a player.
    Lark::CUserProfile& user = MakeAnnAtLevel(app, level);
    user.SetFlag("hard_mode", "yes");
    return user;
}

Lark::CGameBoard* DemoScreens::Level() {
    // Null when there is no board or the board is not a level. Callers ask again after each step,
    // since a pass or click may replace the board.
    return dynamic_cast<Lark::CGameBoard*>(app.GetBoard());
}

void DemoScreens::Passes(int32_t count) {
    // Counting from 1 leaves the last pass for the full one: Passes(60) is 59 updates and one
    // drawn pass, and Passes(0) still runs one.
    for (int32_t pass = 1; pass < count; ++pass) {
        PlayMainLoopUpdate(app);
    }
    PlayMainLoopPass(app);
}

void DemoScreens::OpenBoard(const std::string& path) {
    // A failed assertion below returns from this method only, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    app.LoadBoard(path);
    app.DeleteQueuedWidgets();
    // The loading screen moves on as it is drawn.
    ASSERT_TRUE(StepMainLoopUntil(
            app,
            [&] {
                // An idle fader is part of the condition, since a board can be loaded while the
                // fade still covers it.
                return app.GetBoard() != nullptr && !app.GetBoard()->loadScreenShown &&
                       Lark::CScreenFader::Get().IsIdle();
            },
            4000))
            << path;
    Passes(1);
}

std::vector<FrameReplay::Glyph> DemoScreens::DrawnGlyphs(FrameReplay& replay) {
    // Marked dirty first, so the trace gets the whole frame and not just what changed since the
    // last pass.
    app.GetWidgetManager()->MarkTreeDirty();
    CallTrace trace;
    app.Draw(app.GetGraphics());
    return replay.Replay(trace.log);
}

std::vector<FrameReplay::Glyph> DemoScreens::GlyphsOf(Lark::Widget& widget) {
    FrameReplay replay(app.GetWidth(), app.GetHeight());
    return GlyphsOf(widget, replay);
}

std::vector<FrameReplay::Glyph> DemoScreens::GlyphsOf(Lark::Widget& widget, FrameReplay& replay) {
    Lark::Graphics& g = *app.GetGraphics();
    g.PushState();
    // The widget draws from its own origin, so the shift gives its glyphs screen coordinates. The
    // trace starts after it and ends before the state is popped, holding the widget's own calls
    // alone.
    g.Translate(widget.GetX(), widget.GetY());
    std::vector<FrameReplay::Glyph> glyphs;
    {
        CallTrace trace;
        widget.Draw(&g);
        glyphs = replay.Replay(trace.log);
    }
    g.PopState();
    return glyphs;
}

Lark::Rect DemoScreens::RectOf(const Lark::Widget& widget) {
    return Lark::Rect{widget.GetX(), widget.GetY(), widget.GetWidth(), widget.GetHeight()};
}

std::vector<Lark::Widget*> DemoScreens::ShownControls() {
    std::vector<Lark::Widget*> shown;
    for (Lark::Widget* const widget : app.GetWidgetManager()->GetChildren()) {
        const bool control = dynamic_cast<Lark::ButtonWidget*>(widget) != nullptr ||
                             dynamic_cast<Lark::Slider*>(widget) != nullptr ||
                             dynamic_cast<Lark::Checkbox*>(widget) != nullptr ||
                             dynamic_cast<Lark::EditWidget*>(widget) != nullptr ||
                             dynamic_cast<Lark::ListWidget*>(widget) != nullptr ||
                             dynamic_cast<Lark::ScrollbarWidget*>(widget) != nullptr;
        if (!control || !widget->IsVisible()) {
            continue;
        }
        // A button faded away (the town's buttons of the other mode), or parked by the town's store
        // beyond the right edge while its panel is in, is not seen.
        const auto* const button = dynamic_cast<Lark::CMyButton*>(widget);
        // Both halves of the parked test count: on a screen 800 wide, a skipped button at x 800 is
        // left out, while one at 799, or one not skipped, stays in.
        if (button != nullptr &&
            (button->GetAlphaFactor() <= 0 || (button->IsSkippedInTree() && button->GetX() >= app.GetWidth()))) {
            continue;
        }
        shown.push_back(widget);
    }
    return shown;
}

std::vector<Lark::CMyButton*> DemoScreens::LabelledButtons() {
    std::vector<Lark::CMyButton*> found;
    for (Lark::Widget* const widget : ShownControls()) {
        auto* const button = dynamic_cast<Lark::CMyButton*>(widget);
        if (button != nullptr && !button->GetLabel().empty() && button->GetGameFont() != nullptr) {
            found.push_back(button);
        }
    }
    return found;
}

void DemoScreens::VisitDialog(const std::string& screen, int32_t slot, const std::function<void()>& show,
                              const Check& check, int32_t passes) {
    // Taken before show runs, so the difference afterwards is what the dialog added. Controls are
    // compared by pointer, and those of a dialog already open beneath do not count as new.
    const std::vector<Lark::Widget*> before = ShownControls();
    show();
    Passes(passes);
    dialog = app.GetWidgetManager()->GetDialog(slot);
    ASSERT_NE(dialog, nullptr) << screen;
    layer.clear();
    for (Lark::Widget* const control : ShownControls()) {
        if (std::find(before.begin(), before.end(), control) == before.end()) {
            layer.push_back(control);
        }
    }
    check(screen);
}

void DemoScreens::VisitBoard(const std::string& screen, const Check& check) {
    // A null dialog tells the check it is looking at a board, where the layer is every shown
    // control.
    dialog = nullptr;
    layer = ShownControls();
    check(screen);
}

void DemoScreens::VisitGameDialogs(const Check& check) {
    Player(3);
    ASSERT_NO_FATAL_FAILURE(OpenBoard(Lark::CTownBoard::kTownBoardPath));
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    const auto close = [&](int32_t slot) {
        widgets.KillDialog(slot, true, true);
        // One pass lets the loop settle after the kill, before the next visit takes its list of
        // controls.
        Passes(1);
    };
    VisitDialog(
            "difficulty", Lark::CGameApp::SelectDifficulty, [&] { app.ShowSelectDifficultyDialog(); }, check);
    close(Lark::CGameApp::SelectDifficulty);
    struct Options {
        const char* name;
        bool fromTown;
        bool fromLevel;
    };
    for (const Options& options :
         {Options{"options of the town", true, false}, Options{"options of a level", false, true},
          Options{"options of level 0", false, false}}) {
        VisitDialog(
                options.name, Lark::CGameApp::Options,
                [&] { app.ShowOptionsDialog(options.fromTown, options.fromLevel); }, check);
        close(Lark::CGameApp::Options);
    }
    VisitDialog(
            "players", Lark::CGameApp::UserManager, [&] { app.ShowUserManagerDialog(); }, check);
    // Opened over the players dialog, which stays open until both the prompt and the delete dialog
    // have been closed.
    VisitDialog(
            "name prompt", Lark::CGameApp::CreateUser, [&] { app.ShowCreateUserDialog(0); }, check);
    // The name typed over the one offered, all of it selected.
    for (const char16_t letter : std::u16string(u"Ann")) {
        widgets.KeyChar(letter);
    }
    Passes(2);
    // Called directly, as the prompt is still the same dialog: dialog and layer keep their values
    // from the visit above.
    check("name prompt, a name that exists");
    close(Lark::CGameApp::CreateUser);
    VisitDialog(
            "deleting a player", Lark::CGameApp::DeleteUser, [&] { app.ShowDeleteUserDialog(u"Ann"); }, check);
    close(Lark::CGameApp::DeleteUser);
    close(Lark::CGameApp::UserManager);
    VisitDialog(
            "purchase", Lark::CGameApp::PurchaseConfirmation, [&] { app.ShowPurchaseConfirmationDialog("fontane"); },
            check);
    close(Lark::CGameApp::PurchaseConfirmation);
    for (int32_t stars = 0; stars <= 3; ++stars) {
        // The rating word shows 1 + 0.45 s a star after the fade-in.
        VisitDialog(
                Lark::Format("level won with %d stars", stars), Lark::CGameApp::LevelWin,
                [&] { app.ShowLevelWinDialog(1, stars, 0); }, check, kDialogShown + 250);
        close(Lark::CGameApp::LevelWin);
    }
}

void DemoScreens::VisitMenuScreens(const Check& check) {
    // A player with stars to spend, to whom the store is still to be shown.
    Lark::CUserProfile& user = Player(4);
    user.SetFlag("stars_count", "9");
    ASSERT_NO_FATAL_FAILURE(OpenBoard(Lark::CTownBoard::kTownBoardPath));
    VisitBoard("main menu", check);
    // The main menu and the town are the same board file; this flag, set before loading, opens it
    // as the town.
    Lark::gOpenTownInTownMode = true;
    ASSERT_NO_FATAL_FAILURE(OpenBoard(Lark::CTownBoard::kTownBoardPath));
    auto* const town = dynamic_cast<Lark::CTownBoard*>(app.GetBoard());
    ASSERT_NE(town, nullptr);
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    // The store tutorial talks; then the store slides out under the pointer.
    Passes(200);
    VisitBoard("town with the store tutorial", check);
    // Each click on empty ground moves the talk on. The limit of 40 clicks, at 30 passes each,
    // keeps a talk that does not end from hanging the test.
    for (int32_t click = 0; click < 40 && town->GetRunningDialog() != nullptr; ++click) {
        widgets.MouseMove(kTownGroundX, kTownGroundY);
        ClickAt(app, kTownGroundX, kTownGroundY);
        Passes(30);
    }
    widgets.MouseMove(app.GetWidth() - 24, app.GetHeight() / 2);
    Passes(100);
    VisitBoard("town with its store", check);
    // The pointer leaves the right edge, and the long wait lets the store slide back before the
    // town is checked alone.
    widgets.MouseMove(0, 0);
    Passes(300);
    VisitBoard("town", check);
    ASSERT_NO_FATAL_FAILURE(OpenBoard("data/select_level/select_level.xml"));
    VisitBoard("level select", check);
    ASSERT_NO_FATAL_FAILURE(OpenBoard("data/trophy_room/trophy_room.xml"));
    VisitBoard("trophy room", check);
    ASSERT_NO_FATAL_FAILURE(OpenBoard("data/credits/credits.xml"));
    // The lines rise into the screen from its bottom edge, 40 pixels a second.
    Passes(600);
    VisitBoard("credits", check);
}

bool DemoScreens::VisitLevel(int32_t level, const Check& loading, const Check& started) {
    Player(level);
    // OpenBoard is no use here: it waits for the loading screen to go, but a level keeps it up
    // until a click, and the first check needs to see it.
    app.LoadBoard(Lark::Format("data/levels/level_%i.xml", level));
    app.DeleteQueuedWidgets();
    const std::string name = Lark::Format("level %d", level);
    // The tip waits for a click once the level has loaded.
    if (!StepMainLoopUntil(
                app, [&] { return Level() != nullptr && Level()->loadingDone && Level()->loadScreenShown; }, 4000)) {
        return false;
    }
    Passes(100);
    VisitBoard(name + " loading", loading);
    // Level() is asked anew for each click, because the click may change the board.
    for (int32_t click = 0; click < 400 && Level() != nullptr && Level()->loadScreenShown; ++click) {
        ClickAt(app, kLevelRestX, kLevelRestY);
    }
    // Tells a loop that ran out of clicks or lost its level from one that got through. The loading
    // check has already run when false is returned here.
    if (Level() == nullptr || Level()->loadScreenShown) {
        return false;
    }
    Passes(300);
    VisitBoard(name, started);
    return true;
}
