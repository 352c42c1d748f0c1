/*
 * Feeds mouse, key, dialog, update and draw calls into a 1024 x 768 widget manager and checks what
 * reaches the widgets and what state the manager keeps. Probe widgets write the calls they receive
 * into one shared log, so a typical test builds a small tree, clears the log, acts, and compares
 * the log with the expected calls in order. Hit testing runs from a table of scenes, each built
 * and torn down on the same manager. Dialogs are owned by the fixture until a kill queues them
 * with the application, and TearDown sorts out who deletes which. Recorded input events are
 * checked on their own, without a manager.
 */
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WidgetTestBase.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/CRecordEvent.h"
#include "framework/ui/widgets/Dialog.h"

using Lark::FlagModifiers;
using Lark::Rect;
using Lark::WidgetFlags;

namespace {

using Names = std::vector<std::string>;

class WidgetManagerTest : public WidgetTestBase {
protected:
    // A modal dialog without buttons, owned by the test until a kill hands it to the application.
    Lark::Dialog* dialog(int32_t id, Rect rect = Rect{300, 300, 100, 100}) {
        auto made = std::make_unique<Lark::Dialog>(nullptr, nullptr, id, true, u"", u"", u"", -1);
        // The size is set before the dialog is added, because the manager places a dialog of no
        // size itself. A test that wants that passes an empty Rect.
        made->Resize(rect.x, rect.y, rect.width, rect.height);
        dialogs.push_back(std::move(made));
        return dialogs.back().get();
    }

    // Detaches everything first, so that no dialog is still in the tree when it is deleted. It
    // runs before the fixture's members are destroyed, which is the last chance to settle
    // ownership.
    void TearDown() override {
        manager.RemoveAllWidgets(false, false);
        // Dialogs killed with deletion are the application's to delete.
        for (auto& made : dialogs) {
            // A released pointer becomes null and matches no later entry, so a dialog is given up
            // once even if it were queued twice.
            for (Lark::Widget* const queued : app.queued()) {
                if (queued == made.get()) {
                    made.release();
                }
            }
        }
        // Has to follow the releases above: a queued dialog still held by the vector would be
        // deleted a second time. Dialogs that were not queued are deleted with the vector, which
        // goes before the manager in the base class.
        app.DeleteQueuedWidgets();
    }

    std::vector<std::unique_ptr<Lark::Dialog>> dialogs;
};

// One hit-test scene: widgets with their parent and state, a point and what it hits.
struct SceneWidget {
    const char* name;
    // A parent has to be listed before its children. Looking up a name not made yet gives null,
    // and the widget would land in the manager instead.
    const char* parent;  // null: the manager
    Rect rect;
    // Applied after the whole scene is built; left empty, the probe stays as it was made.
    std::function<void(ProbeWidget&)> state = nullptr;
};

struct HitCase {
    const char* label;
    std::vector<SceneWidget> widgets;
    int32_t x;
    int32_t y;
    const char* hit;  // "" for nothing
    // Position inside the hit widget. It is compared only when something is expected to be hit, so
    // the zeros beside an empty name mean nothing.
    int32_t localX;
    int32_t localY;
};

}  // namespace

TEST_F(WidgetManagerTest, HitTestingScenes) {
    const auto disabled = [](ProbeWidget& w) {
        w.SetDisabled(true);
    };
    // Unlike a disabled widget, which stops the search, one that refuses the point lets the search
    // go on behind it.
    const auto refuses = [](ProbeWidget& w) {
        w.acceptsPoint = false;
    };
    // Takes only the widget itself out of hit testing; its children can still be hit. Compare the
    // removed mouse flag below, which takes out the whole subtree.
    const auto mouseInvisible = [](ProbeWidget& w) {
        w.SetMouseVisible(false);
    };
    const auto hidden = [](ProbeWidget& w) {
        w.SetVisible(false);
    };
    // Local coordinates still count from the widget's corner, not from the inset one: the point
    // (15,15) in a widget at (0,0) stays (15,15).
    const auto inset = [](ProbeWidget& w) {
        w.SetInsets(Lark::Insets{10, 10, 10, 10});
    };
    // The second field of the modifiers takes flags away, the first adds them.
    const auto noMouse = [](ProbeWidget& w) {
        w.SetFlagModifiers(FlagModifiers{0, WidgetFlags::Mouse});
    };
    const Rect screen{0, 0, 1024, 768};
    // Local coordinates are the point less the absolute corner of the widget hit. For the kid at
    // (10,10) in the panel at (100,100), the corner is (110,110), so the point (115,115) becomes
    // (5,5).
    const HitCase cases[] = {
            {"the front-most wins",
             {{"a", nullptr, {0, 0, 100, 100}}, {"b", nullptr, {50, 50, 100, 100}}},
             60,
             60,
             "b",
             10,
             10},
            {"behind where the front one ends",
             {{"a", nullptr, {0, 0, 100, 100}}, {"b", nullptr, {50, 50, 100, 100}}},
             20,
             20,
             "a",
             20,
             20},
            {"a descendant wins over its ancestor",
             {{"panel", nullptr, {100, 100, 200, 200}}, {"kid", "panel", {10, 10, 20, 20}}},
             115,
             115,
             "kid",
             5,
             5},
            {"the ancestor around the descendant",
             {{"panel", nullptr, {100, 100, 200, 200}}, {"kid", "panel", {10, 10, 20, 20}}},
             150,
             150,
             "panel",
             50,
             50},
            {"a disabled widget blocks the one behind",
             {{"board", nullptr, screen}, {"button", nullptr, {10, 10, 50, 50}, disabled}},
             20,
             20,
             "",
             0,
             0},
            {"a refused point goes to the widget behind",
             {{"board", nullptr, screen}, {"button", nullptr, {10, 10, 50, 50}, refuses}},
             20,
             20,
             "board",
             20,
             20},
            {"a mouse-invisible container passes hits to its children",
             {{"panel", nullptr, {0, 0, 200, 200}, mouseInvisible}, {"kid", "panel", {10, 10, 20, 20}}},
             15,
             15,
             "kid",
             5,
             5},
            {"and is not hit itself", {{"panel", nullptr, {0, 0, 200, 200}, mouseInvisible}}, 100, 100, "", 0, 0},
            {"insets shrink the hit rectangle", {{"a", nullptr, {0, 0, 100, 100}, inset}}, 5, 5, "", 0, 0},
            {"inside the insets", {{"a", nullptr, {0, 0, 100, 100}, inset}}, 15, 15, "a", 15, 15},
            {"a hidden widget is not hit",
             {{"board", nullptr, screen}, {"a", nullptr, {0, 0, 100, 100}, hidden}},
             15,
             15,
             "board",
             15,
             15},
            {"a container without the mouse flag hides its subtree",
             {{"board", nullptr, screen},
              {"panel", nullptr, {0, 0, 100, 100}, noMouse},
              {"kid", "panel", {0, 0, 9, 9}}},
             5,
             5,
             "board",
             5,
             5},
            {"nothing under the point", {{"a", nullptr, {0, 0, 100, 100}}}, 500, 500, "", 0, 0},
    };
    for (const HitCase& test : cases) {
        SCOPED_TRACE(test.label);
        std::map<std::string, ProbeWidget*> made;
        for (const SceneWidget& widget : test.widgets) {
            Lark::WidgetContainer* const parent = widget.parent != nullptr ? made[widget.parent] : nullptr;
            made[widget.name] = &child(widget.name, widget.rect, parent);
        }
        // A second pass, so that each state is set on a widget that is already in the tree
        // together with its children.
        for (const SceneWidget& widget : test.widgets) {
            if (widget.state) {
                widget.state(*made[widget.name]);
            }
        }
        // No case expects -1, so a hit that failed to write its coordinates would show.
        int32_t localX = -1;
        int32_t localY = -1;
        Lark::Widget* const hit = manager.FindWidgetAt(test.x, test.y, localX, localY);
        if (*test.hit == '\0') {
            EXPECT_EQ(hit, nullptr);
        } else {
            ASSERT_NE(hit, nullptr);
            // The cast holds because the scenes add nothing but probes to the manager.
            EXPECT_EQ(static_cast<ProbeWidget*>(hit)->name(), test.hit);
            EXPECT_EQ(localX, test.localX);
            EXPECT_EQ(localY, test.localY);
        }
        // The manager serves all the cases, so each one has to leave it empty, and the probes are
        // detached before they are destroyed.
        manager.RemoveAllWidgets(false, true);
        probes.clear();
    }
}

// The button covers the board at this point and blocks it, so neither of them may log a call, and
// the manager must not remember a pressed widget.
TEST_F(WidgetManagerTest, ClickOnADisabledButtonReachesNobody) {
    child("board", Rect{0, 0, 1024, 768});
    ProbeWidget& button = child("button", Rect{10, 10, 50, 50});
    button.SetDisabled(true);
    // Adding widgets writes entries too; clearing here leaves only what the mouse calls cause.
    log.clear();
    manager.MouseMove(20, 20);
    manager.MouseDown(20, 20, 1);
    manager.MouseUp(20, 20, 1);
    EXPECT_EQ(log, Names{});
    EXPECT_EQ(manager.GetLastDownWidget(), nullptr);
}

TEST_F(WidgetManagerTest, ModalDialogCutsTheBoardOffFromInputButNotFromUpdatesAndDrawing) {
    ProbeWidget& board = child("board", Rect{0, 0, 1024, 768});
    ProbeWidget& field = child("field", Rect{10, 10, 50, 20}, &board);
    field.SetWantsFocus(true);
    // The point lies in the field, which spans 10 to 60 across and 10 to 30 down. Since the field
    // wants the focus, the press gives it.
    manager.MouseDown(15, 15, 1);
    manager.MouseUp(15, 15, 1);
    ASSERT_EQ(manager.GetFocusWidget(), &field);
    ProbeWidget& helper = child("helper", Rect{900, 700, 10, 10});
    manager.SetFocus(&helper);
    manager.SetFocus(&field);

    Lark::Dialog* const modal = dialog(7);
    manager.AddDialog(7, modal);
    EXPECT_EQ(manager.GetBaseModalWidget(), modal);
    // Opening a modal dialog takes the focus away from the widget below it.
    EXPECT_EQ(manager.GetFocusWidget(), nullptr);
    EXPECT_FALSE(field.HasFocus());

    log.clear();
    // The point is over the board and the field but outside the dialog, which starts at 300. The
    // wheel has no focus widget and no widget under the mouse to go to.
    manager.MouseMove(20, 20);
    manager.MouseDown(20, 20, 1);
    manager.MouseUp(20, 20, 1);
    manager.MouseWheel(1);
    EXPECT_EQ(log, Names{});
    int32_t localX = 0;
    int32_t localY = 0;
    EXPECT_EQ(manager.FindWidgetAt(310, 310, localX, localY), modal);

    Lark::Graphics g(nullptr);
    board.MarkDirty();
    manager.UpdateWidgets();
    manager.DrawWidgets(&g);
    // Updates precede draws simply because the two walks run one after the other. The dialog is
    // not a probe and writes nothing here.
    EXPECT_EQ(callsNamed(log, {"Update", "Draw"}),
              (Names{"board.Update", "field.Update", "helper.Update", "board.Draw", "field.Draw", "helper.Draw"}));

    // Closing it restores the focus, unless something has it already.
    manager.KillDialogById(7);
    EXPECT_EQ(manager.GetBaseModalWidget(), nullptr);
    EXPECT_EQ(manager.GetFocusWidget(), &field);
    EXPECT_TRUE(manager.GetModalStack().empty());

    // The helper takes the focus while the dialog is open, so closing must not hand it back to the
    // field.
    manager.AddDialog(8, dialog(8));
    manager.SetFocus(&helper);
    manager.KillDialogById(8);
    EXPECT_EQ(manager.GetFocusWidget(), &helper);
}

TEST_F(WidgetManagerTest, StackedModalDialogsUnwindInEitherOrder) {
    // Both rounds share one manager, so the second also shows that the first left nothing behind.
    for (const bool firstKilledFirst : {true, false}) {
        SCOPED_TRACE(firstKilledFirst ? "A, then B" : "B, then A");
        child("board", Rect{0, 0, 1024, 768});
        Lark::Dialog* const a = dialog(1);
        Lark::Dialog* const b = dialog(2, Rect{400, 400, 50, 50});
        manager.AddDialog(1, a);
        manager.AddDialog(2, b);
        EXPECT_EQ(manager.GetBaseModalWidget(), b);
        ASSERT_EQ(manager.GetModalStack().size(), 2u);
        // The upper entry remembers what to return to. If dialog 1 is killed first, this link must
        // no longer lead back to it when dialog 2 goes.
        EXPECT_EQ(manager.GetModalStack()[1].previousBaseModal, a);
        manager.KillDialogById(firstKilledFirst ? 1 : 2);
        // Killing the lower dialog leaves the upper one in charge; killing the upper one falls
        // back to the lower.
        EXPECT_EQ(manager.GetBaseModalWidget(), firstKilledFirst ? b : a);
        manager.KillDialogById(firstKilledFirst ? 2 : 1);
        EXPECT_EQ(manager.GetBaseModalWidget(), nullptr);
        EXPECT_TRUE(manager.GetModalStack().empty());
        // Modifiers left over from a dialog would go on restricting the widgets below with no
        // dialog open.
        EXPECT_EQ(manager.GetBelowModalModifiers(), FlagModifiers{});
        EXPECT_EQ(manager.GetDialogCount(), 0);
        manager.RemoveAllWidgets(false, false);
    }
}

TEST_F(WidgetManagerTest, DialogIdsReplaceAndDeferDeletion) {
    Lark::Dialog* const first = dialog(3);
    Lark::Dialog* const second = dialog(3);
    manager.AddDialog(3, first);
    manager.AddDialog(3, second);
    EXPECT_EQ(manager.GetDialog(3), second);
    EXPECT_EQ(manager.GetDialogCount(), 1);
    // Replacing a dialog queues the old one with the application instead of deleting it at once,
    // so a caller still inside it can finish.
    EXPECT_EQ(app.queued(), (std::vector<Lark::Widget*>{first}));
    EXPECT_FALSE(manager.HasWidget(first));
    EXPECT_EQ(first->GetParent(), nullptr);
    // Still alive until the pass ends.
    EXPECT_EQ(first->GetId(), 3);
    // The entry of the replaced dialog went with it; only the new one is on the stack.
    EXPECT_EQ(manager.GetModalStack().size(), 1u);

    // The dialog already under the id is kept as it is.
    manager.AddDialog(3, second);
    // Adding the same dialog again must not count as a replacement, or it would queue itself for
    // deletion while in use.
    EXPECT_EQ(app.queued().size(), 1u);
    EXPECT_TRUE(manager.HasWidget(second));
    EXPECT_EQ(manager.GetModalStack().size(), 1u);
    manager.KillDialogById(3);
    EXPECT_EQ(manager.GetBaseModalWidget(), nullptr);

    // An id without a dialog is reported by the return value and changes nothing.
    EXPECT_FALSE(manager.KillDialog(99, true, true));
    Lark::Dialog* const kept = dialog(4);
    // A value other than 0, so that the 0 expected after the kill cannot be the one left from
    // here.
    kept->SetResult(-1);
    manager.AddDialog(4, kept);
    EXPECT_TRUE(manager.KillDialog(4, false, false));
    EXPECT_EQ(kept->GetResult(), 0);
    EXPECT_TRUE(manager.HasWidget(kept));  // left in the tree, not deleted
    // The id is free again although the dialog itself is still in the tree.
    EXPECT_EQ(manager.GetDialog(4), nullptr);
}

TEST_F(WidgetManagerTest, DialogOfNoSizeIsPlacedByTheScreen) {
    Lark::Dialog* const placed = dialog(5, Rect{});
    manager.AddDialog(5, placed);
    // On a 1024 x 768 screen, 256 is a quarter of the width, 512 half of it, and 153 a fifth of
    // the height rounded down. The height comes from the dialog, so the test does not depend on
    // how it is laid out.
    EXPECT_EQ(placed->GetRect(), (Rect{256, 153, 512, placed->GetPreferredHeight(512)}));
}

TEST_F(WidgetManagerTest, DraggingOnlyEntersThePressedWidget) {
    ProbeWidget& button = child("button", Rect{100, 100, 50, 50});
    child("other", Rect{300, 300, 50, 50});
    log.clear();
    manager.MouseMove(10, 10);
    manager.MouseDown(10, 10, 1);
    // The button at (100,100) contains this point but is not entered, since the press began
    // outside it.
    manager.MouseMove(120, 120);
    manager.MouseMove(310, 310);
    manager.MouseUp(310, 310, 1);
    // Pressed on empty space: nobody hears the drag; the release finds the widget under it.
    EXPECT_EQ(log, (Names{"other.MouseEnter", "other.MouseMove(10,10)"}));

    log.clear();
    manager.MouseMove(110, 110);
    manager.MouseDown(110, 110, 1);
    manager.MouseMove(200, 200);
    manager.MouseMove(120, 130);
    manager.MouseUp(120, 130, 1);
    // Drags reach the pressed widget even outside it: (200,200) is (100,100) from its corner,
    // though it is only 50 wide. It still gets a leave and an enter as the mouse crosses its edge,
    // each after the drag that caused it.
    EXPECT_EQ(log, (Names{"other.MouseLeave", "button.MouseEnter", "button.MouseMove(10,10)",
                          "button.MouseDownButton(10,10,0,1)", "button.MouseDrag(100,100)", "button.MouseLeave",
                          "button.MouseDrag(20,30)", "button.MouseEnter", "button.MouseUpAt(20,30)",
                          "button.MouseUpButton(20,30,0,1)"}));
    EXPECT_FALSE(button.IsDown());
}

TEST_F(WidgetManagerTest, ReleasingOneButtonKeepsTheOtherHeld) {
    ProbeWidget& button = child("button", Rect{0, 0, 50, 50});
    manager.MouseMove(5, 5);
    manager.MouseDown(5, 5, 1);
    // Codes 1 and -1 are two different buttons, passed to the widget as 0 and 1.
    manager.MouseDown(5, 5, -1);
    log.clear();
    manager.MouseUp(5, 5, -1);
    // The manager forgets the pressed widget only when the last held button is up.
    EXPECT_EQ(manager.GetLastDownWidget(), &button);
    EXPECT_EQ(manager.GetDownButtons(), 1);
    EXPECT_EQ(log, (Names{"button.MouseUpAt(5,5)", "button.MouseUpButton(5,5,1,1)"}));
    manager.MouseUp(5, 5, 1);
    EXPECT_EQ(manager.GetLastDownWidget(), nullptr);
    EXPECT_EQ(manager.GetDownButtons(), 0);
}

TEST_F(WidgetManagerTest, MouseUpIsInTheWidgetsOwnCoordinates) {
    ProbeWidget& panel = child("panel", Rect{200, 100, 300, 300});
    child("knob", Rect{50, 40, 30, 30}, &panel);
    log.clear();
    // The knob's corner is at (200+50, 100+40) = (250,140), so this point is (10,10) in it.
    // Subtracting only its own position would give (210,110).
    manager.MouseMove(260, 150);
    manager.MouseDown(260, 150, 1);
    manager.MouseMove(262, 151);
    manager.MouseUp(262, 151, 1);
    EXPECT_EQ(callsNamed(log, {"MouseDownButton", "MouseDrag", "MouseUpAt"}),
              (Names{"knob.MouseDownButton(10,10,0,1)", "knob.MouseDrag(12,11)", "knob.MouseUpAt(12,11)"}));
}

TEST_F(WidgetManagerTest, KeysGoToTheFocusWidgetAndTheTableKeepsValidCodes) {
    ProbeWidget& focus = child("focus", Rect{0, 0, 10, 10});
    ProbeWidget& over = child("over", Rect{100, 100, 10, 10});
    manager.MouseMove(105, 105);
    log.clear();
    // Without a focus widget nobody hears the key, yet the table of held keys still records it.
    manager.KeyDown(25);
    manager.MouseWheel(2);
    EXPECT_TRUE(manager.IsKeyDown(25));
    EXPECT_EQ(log, (Names{"over.MouseWheel(2)"}));  // no focus: keys dropped, the wheel goes to the over widget

    manager.SetFocus(&focus);
    log.clear();
    // Codes outside the table are passed on to the focus widget but not recorded; 254 is recorded.
    manager.KeyDown(300);
    manager.KeyDown(-3);
    manager.KeyDown(254);
    manager.KeyChar(u'\u00e9');
    manager.KeyUp(25);
    // With a focus widget the wheel goes there, although the mouse is still over the other one.
    manager.MouseWheel(-1);
    EXPECT_EQ(log, (Names{"focus.KeyDown(300)", "focus.KeyDown(-3)", "focus.KeyDown(254)", "focus.KeyChar(233)",
                          "focus.KeyUp(25)", "focus.MouseWheel(-1)"}));
    EXPECT_FALSE(manager.IsKeyDown(300));
    EXPECT_FALSE(manager.IsKeyDown(-3));
    EXPECT_TRUE(manager.IsKeyDown(254));
    EXPECT_FALSE(manager.IsKeyDown(25));
    (void)over;
}

TEST_F(WidgetManagerTest, OverlaysAreDrawnByPriorityThenQueueOrder) {
    // The manager gets an origin other than zero, so that the translation of an overlay can be
    // told from the widget's plain position.
    manager.Resize(Rect{10, 20, 1004, 728}, Rect{10, 20, 1004, 728});
    ProbeWidget& board = child("board", Rect{0, 0, 500, 500});
    ProbeWidget& cursor = child("cursor", Rect{}, &board);
    ProbeWidget& early = child("early", Rect{}, &board);
    ProbeWidget& late = child("late", Rect{}, &board);
    ProbeWidget& top = child("top", Rect{600, 30, 50, 50});
    // A widget of priority 1 is drawn only after the overlays queued at 0, which is why its Draw
    // comes late in the expected list.
    top.SetPriority(1);
    board.onDraw = [&] {
        cursor.QueueOverlay(8);
        early.QueueOverlay(0);
        top.QueueOverlay(1);
        late.QueueOverlay(0);
    };
    std::vector<float> translations;
    top.onDrawOverlay = [&](Lark::Graphics* g) {
        translations.push_back(g->translateX);
        translations.push_back(g->translateY);
    };
    // An overlay queued while overlays are drawn is drawn too, at its own priority.
    bool queuedMore = false;
    early.onDrawOverlay = [&](Lark::Graphics*) {
        if (!queuedMore) {
            queuedMore = true;
            late.QueueOverlay(0);
            board.QueueOverlay(-5);
        }
    };
    log.clear();
    Lark::Graphics g(nullptr);
    EXPECT_TRUE(manager.DrawWidgets(&g));
    // Queued as 8, 0, 1, 0, the overlays come out as early, late, top, cursor. While early is
    // drawn it adds late again and the board at -5; both are drawn before the manager moves on to
    // priority 1.
    EXPECT_EQ(callsNamed(log, {"Draw", "DrawOverlay"}),
              (Names{"board.Draw", "cursor.Draw", "early.Draw", "late.Draw", "early.DrawOverlay", "late.DrawOverlay",
                     "late.DrawOverlay", "board.DrawOverlay", "top.Draw", "top.DrawOverlay", "cursor.DrawOverlay"}));
    // The position of top less the manager's origin: 600 - 10 = 590 and 30 - 20 = 10.
    EXPECT_EQ(translations, (std::vector<float>{590, 10}));
    // With nothing queued the lowest priority is the largest int, so that any real one is lower.
    EXPECT_EQ(manager.GetLowestQueuedPriority(), INT_MAX);
    EXPECT_EQ(manager.GetCurrentGraphics(), nullptr);

    log.clear();
    EXPECT_FALSE(manager.DrawWidgets(&g));  // nothing dirty: no widget and no overlay
    EXPECT_EQ(log, Names{});
}

TEST_F(WidgetManagerTest, UpdatesCountAndTheManagerIsNeverUpdatedItself) {
    child("a", Rect{});
    for (int32_t i = 0; i < 3; ++i) {
        manager.UpdateWidgets();
    }
    EXPECT_EQ(manager.GetUpdateCount(), 3u);
    EXPECT_EQ(callsNamed(log, {"Update"}).size(), 3u);
    // The first rectangle's offset counts on both sides: 5 + 100 + 5 = 110 and 6 + 50 + 6 = 62.
    // The second is kept unchanged as the mouse rectangle.
    manager.Resize(Rect{5, 6, 100, 50}, Rect{1, 2, 3, 4});
    EXPECT_EQ(manager.GetWidth(), 110);
    EXPECT_EQ(manager.GetHeight(), 62);
    EXPECT_EQ(manager.GetMouseRect(), (Rect{1, 2, 3, 4}));
}

TEST(CRecordEvent, RecordsCarryTheirKindAndFields) {
    // Each field has values of its own, rising by one from event to event, so a mixed-up field or
    // event shows in the loop below.
    const Lark::CMouseDownRecorEvent down(7, 10, 20, -2);
    const Lark::CMouseMoveRecorEvent move(8, 11, 21);
    const Lark::CMouseUpRecorEvent up(9, 12, 22, 3);
    const Lark::CRecordEvent* const events[] = {&down, &move, &up};
    const int32_t types[] = {0, 2, 3};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i]->GetType(), types[i]);
        EXPECT_EQ(events[i]->GetUpdateCount(), 7 + i);
        EXPECT_EQ(events[i]->GetX(), static_cast<int32_t>(10 + i));
        EXPECT_EQ(events[i]->GetY(), static_cast<int32_t>(20 + i));
    }
    EXPECT_EQ(down.GetButtonCode(), -2);
    EXPECT_EQ(up.GetButtonCode(), 3);
}

TEST_F(WidgetManagerTest, AWidgetThatLeavesTheTreeWhileEnteredOrPressedHearsNoMore) {
    ProbeWidget& shy = child("shy", Rect{0, 0, 50, 50});
    // Leaving the tree from inside the enter call must still bring the matching leave, but no
    // MouseMove after it.
    shy.onMouseEnter = [&] {
        manager.RemoveWidget(&shy);
    };
    log.clear();
    manager.MouseMove(10, 10);
    EXPECT_EQ(log, (Names{"shy.MouseEnter", "shy.MouseLeave", "shy.RemovedFromManager"}));
    EXPECT_EQ(manager.GetOverWidget(), nullptr);

    // Taking the focus from the other widget makes the field leave the tree: it gets no press.
    ProbeWidget& field = child("field", Rect{100, 100, 50, 50});
    field.SetWantsFocus(true);
    ProbeWidget& other = child("other", Rect{300, 300, 10, 10});
    manager.SetFocus(&other);
    other.onLostFocus = [&] {
        manager.RemoveWidget(&field);
    };
    manager.MouseMove(110, 110);
    log.clear();
    // The press first moves the focus to the field, which makes the other widget lose it and
    // remove the field. The manager has to notice this before it delivers the press or remembers
    // the field.
    manager.MouseDown(110, 110, 1);
    EXPECT_EQ(callsNamed(log, {"MouseDownButton"}), Names{});
    EXPECT_FALSE(field.IsDown());
    EXPECT_EQ(manager.GetLastDownWidget(), nullptr);
    EXPECT_EQ(manager.GetFocusWidget(), nullptr);
}
