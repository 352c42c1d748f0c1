/*
 * Sends mouse events to a checkbox and to sliders, then checks their state and the exact text of
 * the notices that a logging listener collects. The first two tests go through a 1024 x 768 widget
 * manager, so finding the widget under the mouse and routing drags are part of what is checked;
 * the last one calls its sliders directly. Widgets are locals that die before the fixture's
 * manager, so a test that adds one takes it out again at its end.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/Checkbox.h"
#include "framework/ui/widgets/CheckboxListener.h"
#include "framework/ui/widgets/Slider.h"
#include "framework/ui/widgets/SliderListener.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "support/RecordingApp.h"

namespace {

class ToggleLog : public Lark::CheckboxListener, public Lark::SliderListener {
public:
    std::vector<std::string> calls;
    void CheckboxToggled(int32_t id, bool isChecked) override {
        calls.push_back("Toggled " + std::to_string(id) + " " + (isChecked ? "on" : "off"));
    }
    void SliderValueChanged(int32_t id, double value) override {
        // std::to_string prints a double with six decimals, so 0.75 is logged as "0.750000" and
        // the expected strings have to use that form.
        calls.push_back("Slider " + std::to_string(id) + " " + std::to_string(value));
    }
};

class CheckboxSliderTest : public ::testing::Test {
protected:
    CheckboxSliderTest() { manager.Resize(Lark::Rect{0, 0, 1024, 768}, Lark::Rect{0, 0, 1024, 768}); }

    void click(int32_t x, int32_t y, int32_t code) {
        manager.MouseMove(x, y);
        manager.MouseDown(x, y, code);
        // Code 2 makes the press a double click, and its release is sent as 1; other codes are
        // released as they were pressed.
        manager.MouseUp(x, y, code == 2 ? 1 : code);
    }

    RecordingApp app;
    // Declared after app, whose address it takes, so that app is built first and destroyed later.
    Lark::WidgetManager manager{&app};
    ToggleLog log;
};

}  // namespace

TEST_F(CheckboxSliderTest, CheckboxTogglesOnEveryPressButTheSecondOfADoubleClick) {
    Lark::Checkbox box(nullptr, nullptr, 3, &log);
    box.Resize(10, 10, 20, 20);
    manager.AddWidget(&box);
    EXPECT_TRUE(box.HasHandCursor());
    click(15, 15, 1);
    click(15, 15, 2);  // a double click: its first press was the click before
    click(15, 15, -1);
    click(15, 15, 3);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Toggled 3 on", "Toggled 3 off", "Toggled 3 on"}));
    EXPECT_TRUE(box.IsChecked());
    box.SetChecked(false, false);
    // Just one of these two calls may reach the listener: the log grows from three entries to
    // four.
    box.SetChecked(false, true);
    EXPECT_EQ(log.calls.back(), "Toggled 3 off");
    EXPECT_EQ(log.calls.size(), 4u);
    manager.RemoveWidget(&box);
}

TEST_F(CheckboxSliderTest, SliderTrackClickDragAndRelease) {
    // A 200-pixel slider with a 20-pixel thumb: 180 pixels of travel.
    Lark::LarkImage thumb;
    const std::vector<uint32_t> pixels(20 * 10, 0xFFFFFFFFu);
    thumb.SetBits(pixels.data(), 20, 10);
    Lark::Slider slider(nullptr, &thumb, 4, &log);
    slider.Resize(0, 100, 200, 10);
    manager.AddWidget(&slider);

    // A press on the track sets the value at once; the listener hears of it on the release.
    manager.MouseMove(150, 105);
    manager.MouseDown(150, 105, 1);
    // A track press divides by the full width, 150 / 200 = 0.75, whereas a drag divides by the 180
    // pixels of travel.
    EXPECT_EQ(slider.GetValue(), 0.75);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_FALSE(slider.IsDragging());
    manager.MouseUp(150, 105, 1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Slider 4 0.750000"}));

    // The thumb now starts at 135: grabbed 5 pixels in, dragged past both ends.
    log.calls.clear();
    manager.MouseDown(140, 105, 1);
    EXPECT_TRUE(slider.IsDragging());
    EXPECT_EQ(app.cursors.back(), 2);
    manager.MouseMove(50, 105);  // (45 / 180)
    manager.MouseMove(50, 106);  // unchanged: not told
    manager.MouseMove(-300, 105);
    manager.MouseMove(-200, 105);
    manager.MouseMove(900, 105);
    // The release reports the value once more, hence the second 1.000000. The move to -200 stayed
    // clamped at 0 and added nothing.
    manager.MouseUp(900, 105, 1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Slider 4 0.250000", "Slider 4 0.000000", "Slider 4 1.000000",
                                                   "Slider 4 1.000000"}));
    EXPECT_EQ(app.cursors.back(), 0);
    manager.RemoveWidget(&slider);
}

TEST_F(CheckboxSliderTest, ASliderWithoutRoomToMoveKeepsItsValue) {
    Lark::LarkImage thumb;
    const std::vector<uint32_t> pixels(40 * 10, 0xFFFFFFFFu);
    thumb.SetBits(pixels.data(), 40, 10);
    Lark::Slider slider(nullptr, &thumb, 4, &log);
    slider.Resize(0, 0, 40, 10);
    slider.SetValue(0.5);
    // Thumb and slider are both 40 wide, so the travel is 40 - 40 = 0 and the drag has nothing to
    // divide by. The press at x 10 lands on the thumb.
    slider.MouseDown(10, 5, 1);
    ASSERT_TRUE(slider.IsDragging());
    slider.MouseDrag(30, 5);
    EXPECT_EQ(slider.GetValue(), 0.5);
    // No length at all: a press on the track has nothing to divide by.
    Lark::Slider empty(nullptr, nullptr, 5, &log);
    empty.SetValue(0.25);
    empty.MouseDown(0, 0, 1);
    EXPECT_EQ(empty.GetValue(), 0.25);
    // Values outside 0 to 1 are clamped to the nearer end.
    empty.SetValue(-3);
    EXPECT_EQ(empty.GetValue(), 0);
    empty.SetValue(7);
    EXPECT_EQ(empty.GetValue(), 1);
}
