/*
 * Checks how widgets behave as a tree: their order among siblings, the update, draw and notify
 * walks, the spread of dirty marks, and what happens when a widget or its manager goes away. Most
 * tests put probes under the fixture's manager and compare the shared log or the manager's
 * pointers afterwards. The z-order table works on a container outside the manager. Tests that loop
 * over cases detach their widgets after each one, because the manager and the log live on. Smaller
 * tests cover geometry, colour tables, Tab, and the repeated hit test after a widget changes.
 */
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WidgetTestBase.h"
#include "framework/ui/graphics/Graphics.h"

using Lark::Color;
using Lark::FlagModifiers;
using Lark::Rect;
using Lark::Widget;
using Lark::WidgetFlags;

namespace {

using Names = std::vector<std::string>;
using NameSet = std::set<std::string>;

class WidgetTreeTest : public WidgetTestBase {};

// One step of a z-order case: add a widget with a z-order, or move one.
struct ZStep {
    // The moves act on a probe that may or may not be a child; add sets the z-order first and then
    // adds.
    enum Kind { add, front, back, behind, inFront } kind;
    const char* name;
    // Read by add only. A move leaves the widget's z-order alone, so a step can say 0 for a widget
    // that was added with 1.
    int32_t z = 0;
    // Must be set for behind and inFront, because it becomes the key of a string map there.
    const char* reference = nullptr;
};

struct ZCase {
    const char* label;
    std::vector<ZStep> steps;
    const char* expected;
};

}  // namespace

TEST_F(WidgetTreeTest, ZOrderKeepsBandsAndPlacesWithinThem) {
    using K = ZStep::Kind;
    // A band is the run of siblings with one z-order, lower bands lying further back. Adding c
    // with 0 after a with 0 and b with 1 puts it in front of its band but behind b: a c b. A move
    // relative to a reference in another band goes as far as the widget's own band allows.
    const ZCase cases[] = {
            {"equal z-orders land at the front of their band",
             {{K::add, "a", 0}, {K::add, "b", 1}, {K::add, "c", 0}},
             "a c b"},
            {"to the back of its band",
             {{K::add, "a", 0}, {K::add, "b", 1}, {K::add, "c", 0}, {K::back, "c"}},
             "c a b"},
            {"to the front of its band",
             {{K::add, "a", 0}, {K::add, "b", 0}, {K::add, "c", 0}, {K::front, "a"}},
             "b c a"},
            {"front stops below higher bands",
             {{K::add, "a", 0}, {K::add, "b", 1}, {K::add, "c", 2}, {K::front, "a"}},
             "a b c"},
            {"a lower z-order goes behind", {{K::add, "a", 1}, {K::add, "b", 1}, {K::add, "c", 0}}, "c a b"},
            {"behind a reference",
             {{K::add, "a", 0}, {K::add, "b", 0}, {K::add, "c", 0}, {K::behind, "c", 0, "b"}},
             "a c b"},
            {"in front of a reference",
             {{K::add, "a", 0}, {K::add, "b", 0}, {K::add, "c", 0}, {K::inFront, "a", 0, "b"}},
             "b a c"},
            {"behind a reference of a higher band stays in its own",
             {{K::add, "a", 0}, {K::add, "b", 1}, {K::add, "c", 1}, {K::behind, "a", 0, "c"}},
             "a b c"},
            {"in front of a reference within the band",
             {{K::add, "a", 0}, {K::add, "b", 1}, {K::add, "c", 1}, {K::inFront, "c", 0, "a"}},
             "a c b"},
            {"in front of a reference of a higher band stays in its own",
             {{K::add, "a", 0}, {K::add, "b", 1}, {K::add, "c", 1}, {K::inFront, "a", 0, "c"}},
             "a b c"},
            {"added twice is listed once", {{K::add, "a", 0}, {K::add, "b", 0}, {K::add, "a", 0}}, "a b"},
            {"a widget that is not a child is not moved", {{K::add, "a", 0}, {K::add, "b", 0}, {K::front, "x"}}, "a b"},
    };
    for (const ZCase& test : cases) {
        SCOPED_TRACE(test.label);
        // A log of its own keeps these probes out of the fixture's, and they never touch the
        // manager.
        std::vector<std::string> local;
        std::map<std::string, std::unique_ptr<ProbeWidget>> widgets;
        ProbeWidget box("box", local);
        auto named = [&](const char* name) {
            // Looking up a new name leaves an empty slot, filled on first mention. A repeated add
            // thus uses the same probe, and x exists without ever being a child.
            auto& slot = widgets[name];
            if (slot == nullptr) {
                slot = std::make_unique<ProbeWidget>(name, local);
            }
            return slot.get();
        };
        for (const ZStep& step : test.steps) {
            ProbeWidget* const widget = named(step.name);
            switch (step.kind) {
                case K::add:
                    // The z-order has to be in place before the widget is added, since that is
                    // when its band is chosen.
                    widget->SetZOrder(step.z);
                    box.AddWidget(widget);
                    break;
                case K::front:
                    box.BringToFront(widget);
                    break;
                case K::back:
                    box.BringToBack(widget);
                    break;
                case K::behind:
                    box.MoveBehind(widget, named(step.reference));
                    break;
                case K::inFront:
                    box.MoveInFront(widget, named(step.reference));
                    break;
            }
        }
        EXPECT_EQ(order(box), test.expected);
        // Unlinks the children while both they and the box still exist; all of them are destroyed
        // at the end of the round.
        box.RemoveAllWidgets(false, false);
    }
}

TEST_F(WidgetTreeTest, MovedWidgetIsToldItsZOrderChanged) {
    ProbeWidget& a = child("a", Rect{});
    child("b", Rect{});
    manager.BringToFront(&a);
    manager.MoveBehind(&a, &a);  // a reference that is the widget itself moves nothing
    // Only the widget that was moved is told. Its sibling b ends up in another position too, but
    // hears nothing.
    EXPECT_EQ(callsNamed(log, {"ZOrderChanged"}), Names{"a.ZOrderChanged"});
}

// The changes in the table receive the fixture as a reference to this type. Protected members of
// the base cannot be reached through it from the test's own class, so the two helpers needed are
// made public here.
class WidgetTreeWalkTest : public WidgetTreeTest {
public:
    ProbeWidget& extra(const std::string& name) { return probe(name); }
    // Gives up ownership so that a test can delete the probe itself. An empty slot stays among the
    // probes, so dirtyProbes and cleanAll, which dereference each slot, must not be called
    // afterwards.
    ProbeWidget* owned(ProbeWidget& made) { return release(made); }
};

namespace {

struct WalkChange {
    const char* label;
    // Runs inside b's Update; the children of box are a, b, c, d.
    std::function<void(Lark::WidgetContainer& box, std::map<std::string, ProbeWidget*>& kids, WidgetTreeWalkTest& test)>
            change;
    // Names in the order they were updated, without the box itself.
    Names updated;
};

}  // namespace

TEST_F(WidgetTreeWalkTest, ChangesDuringAnUpdateWalkVisitEveryChildOnce) {
    // The walk has reached b when the change happens. Children still ahead are visited, an added
    // one included, and one already visited is not updated again even when moved to the front. A
    // child moved from ahead to behind b is passed over in this update, which gives a, b, d.
    const WalkChange changes[] = {
            {"b removes itself",
             [](auto& box, auto& kids, auto&) { box.RemoveWidget(kids["b"]); },
             {"a", "b", "c", "d"}},
            {"b removes the next child",
             [](auto& box, auto& kids, auto&) { box.RemoveWidget(kids["c"]); },
             {"a", "b", "d"}},
            {"b removes the previous child",
             [](auto& box, auto& kids, auto&) { box.RemoveWidget(kids["a"]); },
             {"a", "b", "c", "d"}},
            {"b moves itself to the back",
             [](auto& box, auto& kids, auto&) { box.BringToBack(kids["b"]); },
             {"a", "b", "c", "d"}},
            {"b moves itself to the front",
             [](auto& box, auto& kids, auto&) { box.BringToFront(kids["b"]); },
             {"a", "b", "c", "d"}},
            {"b moves a visited child to the front",
             [](auto& box, auto& kids, auto&) { box.BringToFront(kids["a"]); },
             {"a", "b", "c", "d"}},
            {"b moves the next child behind itself",
             [](auto& box, auto& kids, auto&) { box.MoveBehind(kids["c"], kids["b"]); },
             {"a", "b", "d"}},
            {"b adds a child",
             [](auto& box, auto&, auto& test) { box.AddWidget(&test.extra("e")); },
             {"a", "b", "c", "d", "e"}},
            {"b removes every child", [](auto& box, auto&, auto&) { box.RemoveAllWidgets(false, false); }, {"a", "b"}},
            {"b deletes the next child",
             [](auto&, auto& kids, auto& test) { delete test.owned(*kids["c"]); },
             {"a", "b", "d"}},
    };
    for (const WalkChange& change : changes) {
        SCOPED_TRACE(change.label);
        log.clear();
        ProbeWidget& box = child("box", Rect{0, 0, 100, 100});
        std::map<std::string, ProbeWidget*> kids;
        for (const char* name : {"a", "b", "c", "d"}) {
            kids[name] = &child(name, Rect{}, &box);
        }
        // The change is made once; a wrongly repeated update of b would then show in the log
        // without changing the tree again.
        bool changed = false;
        // The handler refers to variables of this round, while the probe lives until the fixture
        // ends. It must not run after the round.
        kids["b"]->onUpdate = [&] {
            if (!changed) {
                changed = true;
                change.change(box, kids, *this);
            }
        };
        // Starts from the manager, so the box is updated first and then walks its children.
        manager.UpdateWidgets();
        Names updated;
        for (const std::string& entry : callsNamed(log, {"Update"})) {
            if (entry != "box.Update") {
                // Keeps what stands before the dot: a.Update becomes a.
                updated.push_back(entry.substr(0, entry.find('.')));
            }
        }
        EXPECT_EQ(updated, change.updated);
        // Takes the box out of the manager, so the next round's update cannot reach this round's
        // handler.
        manager.RemoveAllWidgets(false, true);
    }
}

TEST_F(WidgetTreeTest, UpdateRunsOncePerManagerUpdateAndEveryWalkCarriesTheFraction) {
    ProbeWidget& a = child("a", Rect{});
    ProbeWidget& b = child("b", Rect{}, &a);
    log.clear();
    manager.UpdateWidgets();
    Lark::ModalFlags flags = manager.MakeModalFlags();
    // The second walk falls in the same manager update, so no widget is updated again.
    manager.UpdateTree(flags);  // walked twice in one update
    manager.UpdateWidgetsF(1.5f);
    manager.UpdateWidgets();
    EXPECT_EQ(log, (Names{"a.Update", "b.Update", "a.UpdateF(1.50)", "b.UpdateF(1.50)", "a.Update", "b.Update"}));
    // Only UpdateWidgets raises the count; neither the extra walk nor the one with a fraction
    // does. The widget's own count ends up equal to it.
    EXPECT_EQ(manager.GetUpdateCount(), 2u);
    EXPECT_EQ(b.GetUpdateCount(), 2u);
}

TEST_F(WidgetTreeTest, DrawAndNotifyWalksSurviveRemovals) {
    ProbeWidget& box = child("box", Rect{0, 0, 100, 100});
    ProbeWidget& a = child("a", Rect{}, &box);
    ProbeWidget& b = child("b", Rect{}, &box);
    ProbeWidget& c = child("c", Rect{}, &box);
    // Removes both the widget being drawn and the next one. The walk must skip b and still find c.
    a.onDraw = [&] {
        box.RemoveWidget(&a);
        box.RemoveWidget(&b);
    };
    Lark::Graphics g(nullptr);
    manager.DrawWidgets(&g);
    EXPECT_EQ(callsNamed(log, {"Draw"}), (Names{"box.Draw", "a.Draw", "c.Draw"}));
    log.clear();
    // After the draw only c is left in the box, so adding a and then b gives the order c, a, b.
    box.AddWidget(&a);
    c.onNotify = [&] {
        box.RemoveWidget(&c);
    };
    box.AddWidget(&b);
    // The first child removes itself when notified, and the two after it still have to hear the
    // call.
    manager.NotifyTree();
    EXPECT_EQ(callsNamed(log, {"OnNotify"}), (Names{"box.OnNotify", "c.OnNotify", "a.OnNotify", "b.OnNotify"}));
}

TEST_F(WidgetTreeTest, DirtyMarksSpreadAtTheRoot) {
    struct Case {
        const char* label;
        std::function<void(std::map<std::string, ProbeWidget*>&)> arrange;
        std::function<void(std::map<std::string, ProbeWidget*>&)> mark;
        NameSet dirty;
    };
    // The box overlaps over1 between 150 and 200, and over1 overlaps over2 between 240 and 250,
    // but the box does not reach over2. It gets dirty only by way of over1, so hiding over1 spares
    // it as well. Marks made from outside do not go down: inner stays clean when the floor is
    // marked.
    const Case cases[] = {
            {"an opaque widget drags the widgets in front that overlap it, in turn",
             nullptr,
             [](auto& w) { w["box"]->MarkDirty(); },
             {"box", "over1", "over2"}},
            {"a hidden widget in front is left alone",
             [](auto& w) { w["over1"]->SetVisible(false); },
             [](auto& w) { w["box"]->MarkDirty(); },
             {"box"}},
            {"an area inside an opaque widget goes no further back",
             nullptr,
             [](auto& w) { w["box"]->MarkAreaDirty(); },
             {"floor", "box", "over1", "over2"}},
            {"an area over a see-through floor reaches the cover behind it",
             [](auto& w) { w["floor"]->SetHasTransparencies(true); },
             [](auto& w) { w["box"]->MarkAreaDirty(); },
             {"deep", "floor", "box", "over1", "over2", "far"}},
            {"a widget with alpha marks its area",
             [](auto& w) { w["box"]->SetHasAlpha(true); },
             [](auto& w) { w["box"]->MarkDirty(); },
             {"floor", "box", "over1", "over2"}},
            {"a far widget touches nothing", nullptr, [](auto& w) { w["far"]->MarkDirty(); }, {"far"}},
            {"a child marks its top-level widget, which spreads",
             nullptr,
             [](auto& w) { w["inner"]->MarkDirty(); },
             {"inner", "floor", "box", "over1", "over2"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        std::map<std::string, ProbeWidget*> w;
        // Added from back to front. The deep one covers the whole screen and so overlaps far,
        // which is dragged along whenever the mark reaches back that far.
        w["deep"] = &child("deep", Rect{0, 0, 1024, 768});
        w["floor"] = &child("floor", Rect{0, 0, 400, 400});
        w["box"] = &child("box", Rect{100, 100, 100, 100});
        w["over1"] = &child("over1", Rect{150, 150, 100, 100});
        w["over2"] = &child("over2", Rect{240, 240, 50, 50});
        w["far"] = &child("far", Rect{600, 600, 50, 50});
        w["inner"] = &child("inner", Rect{10, 10, 20, 20}, w["floor"]);
        if (test.arrange) {
            test.arrange(w);
        }
        // Must follow the arranging, so that only the mark under test counts and not what building
        // and changing the widgets made dirty.
        cleanAll();
        test.mark(w);
        EXPECT_EQ(dirtyProbes(), test.dirty);
        EXPECT_TRUE(manager.IsDirty());
        manager.RemoveAllWidgets(false, true);
        // Without this, dirtyProbes would also report the probes of earlier rounds.
        probes.clear();
    }
}

TEST_F(WidgetTreeTest, MarkTreeDirtyReachesEveryDescendant) {
    ProbeWidget& a = child("a", Rect{0, 0, 10, 10});
    child("b", Rect{0, 0, 5, 5}, &a);
    child("c", Rect{500, 500, 5, 5});
    cleanAll();
    // Goes down the tree, whereas MarkDirty on a widget spreads to its top-level ancestor and the
    // widgets in front.
    manager.MarkTreeDirty();
    EXPECT_EQ(dirtyProbes(), (NameSet{"a", "b", "c"}));
}

TEST_F(WidgetTreeTest, DetachingASubtreeMakesTheManagerForgetAllOfIt) {
    ProbeWidget& panel = child("panel", Rect{50, 50, 200, 200});
    ProbeWidget& field = child("field", Rect{10, 10, 50, 20}, &panel);
    ProbeWidget& knob = child("knob", Rect{100, 100, 20, 20}, &panel);
    ProbeWidget& other = child("other", Rect{600, 600, 10, 10});
    // Empty modifiers take nothing from the widgets below a modal root, so the knob can still be
    // pressed once the other widget is the root.
    manager.PushModalRoot(&panel, FlagModifiers{});
    manager.SetFocus(&field);
    // This entry records the panel as the previous root and the field as the previous focus. Both
    // belong to the subtree removed below, so both links have to be cleared.
    manager.PushModalRoot(&other, FlagModifiers{});
    // The knob's corner is at (50+100, 50+100) = (150,150), so this point is (5,5) in it.
    manager.MouseMove(155, 155);
    manager.MouseDown(155, 155, 1);
    ASSERT_EQ(manager.GetLastDownWidget(), &knob);
    ASSERT_EQ(manager.GetOverWidget(), &knob);
    log.clear();

    manager.RemoveWidget(&panel);

    // Children first, in list order; each widget is told once; mouse-ups in the knob's own
    // coordinates.
    EXPECT_EQ(log, (Names{"field.LostFocus", "field.RemovedFromManager", "knob.MouseLeave", "knob.MouseUpAt(5,5)",
                          "knob.MouseUpButton(5,5,0,1)", "knob.RemovedFromManager", "panel.RemovedFromManager"}));
    EXPECT_EQ(manager.GetFocusWidget(), nullptr);
    EXPECT_EQ(manager.GetOverWidget(), nullptr);
    EXPECT_EQ(manager.GetLastDownWidget(), nullptr);
    EXPECT_EQ(manager.GetDownButtons(), 0);
    EXPECT_FALSE(knob.IsDown());
    // The entries themselves stay on the stack; only their pointers into the removed subtree are
    // cleared.
    ASSERT_EQ(manager.GetModalStack().size(), 2u);
    EXPECT_EQ(manager.GetModalStack()[1].previousBaseModal, nullptr);
    EXPECT_EQ(manager.GetModalStack()[1].previousFocus, nullptr);
    for (ProbeWidget* widget : {&panel, &field, &knob}) {
        EXPECT_EQ(widget->GetManager(), nullptr) << widget->name();
    }
    EXPECT_EQ(panel.GetParent(), nullptr);
    // Only the link between the manager and the panel is cut. The subtree stays whole and could be
    // added again.
    EXPECT_EQ(knob.GetParent(), &panel);
    EXPECT_EQ(order(manager), "other");
}

TEST_F(WidgetTreeTest, NestedWidgetIsToldOnceThatItLeftTheManager) {
    ProbeWidget& outer = child("outer", Rect{0, 0, 100, 100});
    ProbeWidget& middle = child("middle", Rect{0, 0, 50, 50}, &outer);
    child("leaf", Rect{0, 0, 10, 10}, &middle);
    manager.RemoveWidget(&outer);
    // Removal is told from the leaf up and adding from the top down, so a container is in the
    // manager whenever its children are.
    EXPECT_EQ(callsNamed(log, {"RemovedFromManager"}),
              (Names{"leaf.RemovedFromManager", "middle.RemovedFromManager", "outer.RemovedFromManager"}));
    log.clear();
    manager.AddWidget(&outer);
    EXPECT_EQ(callsNamed(log, {"AddedToManager"}),
              (Names{"outer.AddedToManager", "middle.AddedToManager", "leaf.AddedToManager"}));
}

TEST_F(WidgetTreeTest, DeletingAnAttachedWidgetUnlinksIt) {
    ProbeWidget& panel = child("panel", Rect{0, 0, 200, 200});
    ProbeWidget& knob = child("knob", Rect{10, 10, 20, 20}, &panel);
    ProbeWidget& loose = child("loose", Rect{300, 300, 20, 20}, &panel);
    manager.SetFocus(&knob);
    manager.MouseMove(15, 15);
    ASSERT_EQ(manager.GetOverWidget(), &knob);

    // Released first, so that the fixture does not delete it again. Deletion itself has to take
    // the probe out of the panel's list.
    delete release(loose);
    EXPECT_EQ(order(panel), "knob");

    // The panel does not own its child: the knob survives, loses its parent and manager, and must
    // no longer be the focus or the widget under the mouse.
    delete release(panel);
    EXPECT_EQ(order(manager), "");
    EXPECT_EQ(manager.GetFocusWidget(), nullptr);
    EXPECT_EQ(manager.GetOverWidget(), nullptr);
    EXPECT_EQ(knob.GetParent(), nullptr);
    EXPECT_EQ(knob.GetManager(), nullptr);
    knob.MarkDirty();  // no parent left to reach
    EXPECT_TRUE(knob.IsDirty());
}

TEST(WidgetManagerLifetime, DeletingTheManagerLeavesItsWidgetsDetached) {
    std::vector<std::string> log;
    RecordingApp app;
    // Declared before the manager, which ends with the inner block, so the widgets outlive it.
    ProbeWidget outer("outer", log, Rect{0, 0, 10, 10});
    ProbeWidget inner("inner", log, Rect{0, 0, 5, 5});
    {
        Lark::WidgetManager manager(&app);
        manager.AddWidget(&outer);
        outer.AddWidget(&inner);
    }
    EXPECT_EQ(outer.GetManager(), nullptr);
    EXPECT_EQ(outer.GetParent(), nullptr);
    EXPECT_EQ(inner.GetManager(), nullptr);
    // Only the links to the manager go; the widgets keep their own tree.
    EXPECT_EQ(inner.GetParent(), &outer);
    // The widgets are detached silently here, unlike with RemoveWidget, which calls each of them.
    EXPECT_EQ(callsNamed(log, {"RemovedFromManager"}), Names{});
}

TEST_F(WidgetTreeTest, FlagModifiersDecideWhatASubtreeReceives) {
    struct Case {
        const char* label;
        FlagModifiers modifiers;
        Names calls;
        bool dirtyAfterUpdate;
    };
    // The modifiers are set on the box alone, and the calls show that its child follows. The first
    // field adds flags, the second takes them away.
    const Case cases[] = {
            {"all by default", {}, {"box.Update", "kid.Update", "box.Draw", "kid.Draw"}, false},
            {"no drawing", {0, WidgetFlags::Draw}, {"box.Update", "kid.Update"}, false},
            {"no updates", {0, WidgetFlags::Update}, {"box.Draw", "kid.Draw"}, false},
            {"dirty at every update",
             {WidgetFlags::DirtyEveryUpdate, 0},
             {"box.Update", "kid.Update", "box.Draw", "kid.Draw"},
             true},
    };
    Lark::Graphics g(nullptr);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        ProbeWidget& box = child("box", Rect{0, 0, 50, 50});
        child("kid", Rect{0, 0, 10, 10}, &box);
        box.SetFlagModifiers(test.modifiers);
        // Gets the draw that is due for new widgets out of the way before the log is cleared.
        manager.DrawWidgets(&g);
        log.clear();
        manager.UpdateWidgets();
        EXPECT_EQ(box.IsDirty(), test.dirtyAfterUpdate);
        // Drawing happens only when something is dirty, so the mark makes sure that a missing Draw
        // comes from the modifiers.
        box.MarkDirty();
        manager.DrawWidgets(&g);
        EXPECT_EQ(callsNamed(log, {"Update", "Draw"}), test.calls);
        manager.RemoveAllWidgets(false, true);
        probes.clear();
    }
}

TEST_F(WidgetTreeTest, GeometryAndLookups) {
    ProbeWidget& a = child("a", Rect{10, 20, 30, 40});
    ProbeWidget& b = child("b", Rect{5, 6, 7, 8}, &a);
    ProbeWidget& c = child("c", Rect{40, 20, 10, 10});
    ProbeWidget& d = child("d", Rect{39, 59, 10, 10});
    EXPECT_EQ(b.GetAbsPos(), (Lark::Point{15, 26}));
    EXPECT_FALSE(a.Intersects(&c));  // touching edges
    // The first widget ends at x 40 and y 60, both excluded, so the two share just the pixel
    // (39,59).
    EXPECT_TRUE(a.Intersects(&d));
    EXPECT_TRUE(a.Contains(10, 20));
    // Right and lower edges are outside: 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_FALSE(a.Contains(40, 20));
    EXPECT_FALSE(a.Contains(10, 60));
    a.SetInsets(Lark::Insets{1, 2, 3, 4});
    // The insets are left, top, right and bottom: the corner moves to (10+1, 20+2), the size
    // shrinks to 30 - 1 - 3 = 26 by 40 - 2 - 4 = 34.
    EXPECT_EQ(a.GetInsetRect(), (Rect{11, 22, 26, 34}));
    EXPECT_TRUE(manager.HasWidget(&a));
    // Looks at direct children only; b is inside a.
    EXPECT_FALSE(manager.HasWidget(&b));
    // Depth first, a container before its children, children back to front.
    EXPECT_TRUE(manager.IsBelow(&a, &b));
    // The walk meets a, b, c, d in this order, and whichever of the two comes first is below.
    EXPECT_TRUE(manager.IsBelow(&b, &c));
    EXPECT_FALSE(manager.IsBelow(&c, &b));
    // With neither widget in the tree the answer is false; with only the first one there, as in
    // the next check, it is true.
    EXPECT_FALSE(manager.IsBelow(&probe("x"), &probe("y")));
    EXPECT_TRUE(manager.IsBelow(&d, &probe("z")));
}

TEST_F(WidgetTreeTest, DigitCountsColoursAndButtonCodes) {
    ProbeWidget& w = probe("w");
    const struct {
        int32_t value;
        int32_t digits;
    } digits[] = {{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {2147483647, 10}, {-5, 1}};
    for (const auto& row : digits) {
        EXPECT_EQ(w.GetDigitCount(row.value), row.digits) << row.value;
    }

    // The table is still empty, so the default is returned: opaque black, or the caller's own
    // colour from GetColorOr.
    EXPECT_EQ(w.GetColor(3), Color(0, 0, 0, 255));
    EXPECT_EQ(w.GetColorOr(3, Color(1, 2, 3, 4)), Color(1, 2, 3, 4));
    w.SetColor(5, Color(9, 8, 7, 6));
    // Setting entry 5 grows the table to six and fills the gap with opaque black.
    ASSERT_EQ(w.GetColors().size(), 6u);
    EXPECT_EQ(w.GetColors()[0], Color(0, 0, 0, 255));
    EXPECT_EQ(w.GetColors()[4], Color(0, 0, 0, 255));
    EXPECT_EQ(w.GetColor(5), Color(9, 8, 7, 6));
    EXPECT_EQ(w.GetColor(-1), Color(0, 0, 0, 255));
    const Lark::ColorRGB rgb[] = {{1, 2, 3}, {4, 5, 6}};
    // Replaces the whole table, so six entries become two, each with full alpha.
    w.SetColorsRGB(rgb);
    EXPECT_EQ(w.GetColors(), (std::vector<Color>{Color(1, 2, 3, 255), Color(4, 5, 6, 255)}));
    const Color rgba[] = {Color(1, 2, 3, 4)};
    w.SetColorsRGBA(rgba);
    EXPECT_EQ(w.GetColors(), (std::vector<Color>{Color(1, 2, 3, 4)}));

    // The sign of a code picks the button and its size the number of clicks: -2 is button 1
    // clicked twice. The code 3 stands apart, as button 2 clicked once.
    const struct {
        int32_t code;
        const char* down;
    } codes[] = {{1, "w.MouseDownButton(1,2,0,1)"},
                 {2, "w.MouseDownButton(1,2,0,2)"},
                 {-1, "w.MouseDownButton(1,2,1,1)"},
                 {-2, "w.MouseDownButton(1,2,1,2)"},
                 {3, "w.MouseDownButton(1,2,2,1)"}};
    for (const auto& row : codes) {
        log.clear();
        w.MouseDown(1, 2, row.code);
        w.MouseUp(1, 2, row.code);
        // The release is expected to carry the same numbers as the press, so its text is made from
        // the other one.
        std::string up = row.down;
        up.replace(up.find("Down"), 4, "Up");
        EXPECT_EQ(log, (Names{row.down, "w.MouseUpAt(1,2)", up}));
    }
}

TEST_F(WidgetTreeTest, TabMovesTheFocusToTheNeighbours) {
    ProbeWidget& a = child("a", Rect{});
    ProbeWidget& next = child("next", Rect{});
    ProbeWidget& previous = child("previous", Rect{});
    a.SetTabNeighbours(&previous, &next);
    manager.SetFocus(&a);
    manager.KeyDown(Widget::kKeyTab);
    EXPECT_EQ(manager.GetFocusWidget(), &next);
    manager.SetFocus(&a);
    // No release of the shift follows, so it counts as held and turns Tab towards the previous
    // neighbour.
    manager.KeyDown(Widget::kKeyRightShift);
    manager.KeyDown(Widget::kKeyTab);
    EXPECT_EQ(manager.GetFocusWidget(), &previous);
    manager.SetFocus(&next);  // no neighbours: Tab changes nothing
    manager.KeyDown(Widget::kKeyTab);
    EXPECT_EQ(manager.GetFocusWidget(), &next);
    EXPECT_TRUE(next.HasFocus());
    EXPECT_FALSE(a.HasFocus());
}

TEST_F(WidgetTreeTest, ShowingMovingAndEnablingRetestTheMouse) {
    ProbeWidget& back = child("back", Rect{0, 0, 100, 100});
    ProbeWidget& front = child("front", Rect{0, 0, 50, 50});
    front.SetHandCursor(true);
    // The only mouse move in the test. Each later change of the front widget has to repeat the hit
    // test at (10,10) by itself.
    manager.MouseMove(10, 10);
    EXPECT_EQ(manager.GetOverWidget(), &front);
    front.SetVisible(false);
    EXPECT_EQ(manager.GetOverWidget(), &back);
    front.SetVisible(true);
    EXPECT_EQ(manager.GetOverWidget(), &front);
    // The widget now starts at 60 and no longer covers the mouse.
    front.Move(60, 60);
    EXPECT_EQ(manager.GetOverWidget(), &back);
    front.Move(0, 0);
    front.SetDisabled(true);
    // Disabled, it still covers the back widget, so nothing at all is under the mouse.
    EXPECT_EQ(manager.GetOverWidget(), nullptr);
    front.SetDisabled(false);
    EXPECT_EQ(manager.GetOverWidget(), &front);
    EXPECT_EQ(callsNamed(log, {"MouseEnter", "MouseLeave"}),
              (Names{"front.MouseEnter", "front.MouseLeave", "back.MouseEnter", "back.MouseLeave", "front.MouseEnter",
                     "front.MouseLeave", "back.MouseEnter", "back.MouseLeave", "front.MouseEnter", "front.MouseLeave",
                     "front.MouseEnter"}));
    // The hand cursor is asked for on every entry and let go on every exit.
    EXPECT_EQ(app.cursors, (std::vector<int32_t>{1, 0, 1, 0, 1, 0, 1}));
}
