/*
 * Checks how a scroll bar turns its maximum, page and value into a thumb, and how presses, holds
 * and drags turn back into values. The fixture places one vertical bar in a manager; tests set the
 * range, send mouse events in screen coordinates and call UpdateWidgets to let held buttons
 * repeat. A listener keeps the reported values, so tests can also tell whether a change was
 * announced and how often. Bar coordinates are screen coordinates less 10.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/widgets/ScrollListener.h"
#include "framework/ui/widgets/ScrollbarWidget.h"
#include "framework/ui/widgets/ScrollbuttonWidget.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "support/RecordingApp.h"

using Lark::ScrollbarWidget;

namespace {

// Keeps repeated values too, so the number of reports can be checked as well as their content.
class ValueLog : public Lark::ScrollListener {
public:
    std::vector<double> values;
    void ScrollPositionChanged(int32_t /*id*/, double value) override { values.push_back(value); }
};

// A vertical bar of 20 x 140 at (10, 10): buttons of 20, a track of 100 from y 20 to 120.
class ScrollbarWidgetTest : public ::testing::Test {
protected:
    ScrollbarWidgetTest() {
        manager.Resize(Lark::Rect{0, 0, 1024, 768}, Lark::Rect{0, 0, 1024, 768});
        bar.ResizeScrollbar(10, 10, 20, 140);
        manager.AddWidget(&bar);
    }
    // The bar is a member declared after the manager and is destroyed before it, so it is taken
    // out first.
    ~ScrollbarWidgetTest() override { manager.RemoveWidget(&bar); }

    void updates(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            manager.UpdateWidgets();
        }
    }

    RecordingApp app;
    Lark::WidgetManager manager{&app};
    ValueLog log;
    ScrollbarWidget bar{4, &log};
};

// One row of the table: three inputs, then the state expected from them. Thumb positions are in
// bar coordinates, where 20 is the start of the track.
struct GeometryCase {
    double maximum;
    double page;
    double valueIn;
    double valueOut;
    bool atBottom;
    bool enabled;
    int32_t thumbSize;
    int32_t thumbPosition;
};

}  // namespace

TEST_F(ScrollbarWidgetTest, GeometryTable) {
    // The thumb is track * page / maximum, at least 8 when there is something to scroll: 100 * 4 /
    // 10 = 40. The remaining 60 pixels are spread over the 10 - 4 = 6 values, so value 3 lies 30
    // pixels down. Values are clamped to 0..6, and 5 already counts as the bottom.
    const GeometryCase cases[] = {
            {10, 4, 3, 3, false, true, 40, 20 + 30},  {10, 4, 5, 5, true, true, 40, 20 + 50},
            {10, 4, 9, 6, true, true, 40, 20 + 60},   {10, 4, -2, 0, false, true, 40, 20},
            {10, 10, 3, 0, true, false, 100, 20},     {100, 1, 0, 0, false, true, 8, 20},
            {100, 1, 99, 99, true, true, 8, 20 + 92}, {0, 0, 0, 0, true, false, 8, 20},
            {4, 10, 2, 0, true, false, 0, 20},
    };
    for (const GeometryCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.maximum << " " << test.page << " " << test.valueIn);
        // The rows share one bar, so the maximum and the page come first: the value is clamped
        // against them, and the previous row's limits would give a wrong result.
        bar.SetMaxValue(test.maximum);
        bar.SetPageSize(test.page);
        bar.SetValue(test.valueIn);
        EXPECT_EQ(bar.GetValue(), test.valueOut);
        EXPECT_EQ(bar.AtBottom(), test.atBottom);
        EXPECT_EQ(!bar.IsDisabled(), test.enabled);
        EXPECT_EQ(!bar.GetUpButton()->IsDisabled(), test.enabled);
        EXPECT_EQ(!bar.GetDownButton()->IsDisabled(), test.enabled);
        EXPECT_EQ(bar.GetThumbSize(), test.thumbSize);
        EXPECT_EQ(bar.GetThumbPosition(), test.thumbPosition);
    }
}

TEST_F(ScrollbarWidgetTest, NothingToScrollHidesAndResetsTheValue) {
    bar.SetHideWhenUnneeded(true);
    // A new bar has a maximum of 0 and so nothing to scroll, which hides it at once.
    EXPECT_FALSE(bar.IsVisible());
    bar.SetMaxValue(10);
    bar.SetPageSize(4);
    EXPECT_TRUE(bar.IsVisible());
    EXPECT_TRUE(bar.GetDownButton()->IsVisible());
    bar.SetValue(5);
    log.values.clear();
    // A page as large as the maximum leaves no range, so the value drops from 5 to 0. The larger
    // page below finds it at 0 already and reports nothing.
    bar.SetPageSize(10);
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_FALSE(bar.GetUpButton()->IsVisible());
    EXPECT_EQ(log.values, (std::vector<double>{0}));  // told once, as the value changed
    bar.SetPageSize(12);
    EXPECT_EQ(log.values, (std::vector<double>{0}));
    EXPECT_EQ(bar.GetThumbPosition(), 20);
}

TEST_F(ScrollbarWidgetTest, SetValueTellsEvenWhenUnchanged) {
    bar.SetMaxValue(10);
    bar.SetPageSize(4);
    log.values.clear();
    bar.SetValue(2);
    bar.SetValue(2);
    EXPECT_EQ(log.values, (std::vector<double>{2, 2}));
    // The bottom is the maximum less the page, 10 - 4 = 6.
    bar.GoToBottom();
    EXPECT_EQ(bar.GetValue(), 6);
}

TEST_F(ScrollbarWidgetTest, TrackPagingRepeatsUntilTheThumbReachesTheMouse) {
    bar.SetMaxValue(100);
    bar.SetPageSize(10);  // thumb of 10 pixels over 90 values: value v at y 20 + v
    // Held at y 130 (bar y 120 - 10... the last track pixel is bar y 119, screen 129).
    manager.MouseMove(15, 129);
    manager.MouseDown(15, 129, 1);
    EXPECT_EQ(bar.GetValue(), 10);
    EXPECT_EQ(bar.GetPagingMode(), 2);
    // Numbers of the updates at which the value moved, counted from 1 after the press.
    std::vector<int32_t> pagedAt;
    double last = bar.GetValue();
    for (int32_t update = 1; update <= 80; ++update) {
        manager.UpdateWidgets();
        if (bar.GetValue() != last) {
            pagedAt.push_back(update);
            last = bar.GetValue();
        }
    }
    // Pages at the press, after 25 updates, then every 5, until the thumb covers y 119.
    EXPECT_EQ(pagedAt, (std::vector<int32_t>{25, 30, 35, 40, 45, 50, 55, 60}));
    // The press gave 10 and the eight repeats add 10 each. The thumb then covers bar y 110 to 119,
    // which includes the mouse, so paging ends although the button is still down.
    EXPECT_EQ(bar.GetValue(), 90);
    EXPECT_EQ(bar.GetPagingMode(), 0);
    manager.MouseUp(15, 129, 1);
}

TEST_F(ScrollbarWidgetTest, HeldArrowStepsAtThePressAfter25UpdatesAndThenEveryUpdate) {
    bar.SetMaxValue(100);
    bar.SetPageSize(10);
    log.values.clear();
    // Screen y 145 is bar y 135, inside the button.
    manager.MouseMove(15, 145);  // the down button, bar y 120..139
    manager.MouseDown(15, 145, 1);
    EXPECT_EQ(bar.GetValue(), 1);
    std::vector<int32_t> steppedAt;
    double last = bar.GetValue();
    for (int32_t update = 1; update <= 28; ++update) {
        manager.UpdateWidgets();
        if (bar.GetValue() != last) {
            steppedAt.push_back(update);
            last = bar.GetValue();
        }
    }
    EXPECT_EQ(steppedAt, (std::vector<int32_t>{25, 26, 27, 28}));
    manager.MouseUp(15, 145, 1);
    manager.MouseMove(15, 15);
    manager.MouseDown(15, 15, 1);
    // The press and four repeats had brought the value to 5; the up button takes one off at its
    // press.
    EXPECT_EQ(bar.GetValue(), 4);
    manager.MouseUp(15, 15, 1);
}

TEST_F(ScrollbarWidgetTest, DraggingTheThumb) {
    bar.SetMaxValue(100);
    bar.SetPageSize(10);
    bar.SetValue(0);
    manager.MouseMove(15, 35);  // the thumb, bar y 20..29
    manager.MouseDown(15, 35, 1);
    EXPECT_TRUE(bar.IsThumbDragging());
    // The drag counts from where the thumb was grabbed: 65 - 35 = 30 pixels, at one value per
    // pixel. The thumb's top does not jump to the mouse, which would give 35.
    manager.MouseMove(15, 65);
    EXPECT_EQ(bar.GetValue(), 30);
    // Far below the bar the drag still goes on, held at the last value, 100 - 10 = 90.
    manager.MouseMove(15, 500);
    EXPECT_EQ(bar.GetValue(), 90);
    manager.MouseUp(15, 500, 1);
    EXPECT_FALSE(bar.IsThumbDragging());
}

TEST_F(ScrollbarWidgetTest, AThumbFillingTheTrackIgnoresTheDrag) {
    // A page just below the maximum: the thumb is the whole track and can go nowhere.
    bar.SetMaxValue(100);
    // The range is 0.01 wide but the thumb, 99.99 pixels, rounds to the full 100. That leaves no
    // pixels of travel to divide the mouse movement by, so the value must stay put.
    bar.SetPageSize(99.99);
    ASSERT_EQ(bar.GetThumbSize(), 100);
    manager.MouseMove(15, 60);
    manager.MouseDown(15, 60, 1);
    manager.MouseMove(15, 80);
    EXPECT_EQ(bar.GetValue(), 0);
    manager.MouseUp(15, 80, 1);
}

TEST_F(ScrollbarWidgetTest, ABarShorterThanItsButtonsHasNoTrack) {
    bar.ResizeScrollbar(10, 10, 20, 30);
    // Two buttons of 20 need 40 of the 30 pixels, and the track stops at 0 instead of going to
    // -10. With no track, a thumb position cannot be turned into a value.
    EXPECT_EQ(bar.GetTrackSize(), 0);
    bar.SetMaxValue(10);
    bar.SetPageSize(4);
    bar.SetThumbPosition(50);
    EXPECT_EQ(bar.GetValue(), 0);
    bar.SetHorizontal(true);
    bar.ResizeScrollbar(10, 10, 100, 20);
    // Lying down, the bar's height of 20 sets the button size: 100 - 2 * 20 = 60 for the track,
    // and the last button starts at 100 - 20 = 80.
    EXPECT_EQ(bar.GetTrackSize(), 60);
    EXPECT_EQ(bar.GetDownButton()->GetX(), 80);
    EXPECT_TRUE(bar.GetDownButton()->IsHorizontal());
}

TEST_F(ScrollbarWidgetTest, ADisabledBarIgnoresPressesOnItsTrack) {
    // No range has been set, and that alone disables the bar.
    ASSERT_TRUE(bar.IsDisabled());
    manager.MouseMove(15, 100);
    manager.MouseDown(15, 100, 1);
    manager.UpdateWidgets();
    manager.MouseUp(15, 100, 1);
    EXPECT_EQ(bar.GetPagingMode(), 0);
    EXPECT_TRUE(log.values.empty());
    // Called directly it does nothing either.
    bar.MouseDownButton(5, 100, 0, 1);
    EXPECT_TRUE(log.values.empty());
}
