/*
 * Checks the game's button, edit box and list by what they draw. Pictures go to recording graphics
 * and labels to a font that records its glyphs, and each test draws a widget and then reads those
 * records. Reading empties the record, so a test drains old draws before the one it wants to
 * measure. The mouse position is global state, which the fixture parks away from the widgets and
 * puts back afterwards.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "BlankPicture.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/app/CGameApp.h"
#include "game/app/widgets/CMyButton.h"
#include "game/app/widgets/CMyEditWidget.h"
#include "game/app/widgets/CMyListWidget.h"
#include "support/CallLog.h"
#include "support/DrawnColour.h"
#include "support/MonoImageFont.h"
#include "support/RecordingApp.h"
#include "support/RecordingGraphic.h"

using Lark::Color;
using Lark::Graphics;
using Lark::LarkImage;

namespace {

// A button whose over and down states a test sets directly.
class HeldButton : public Lark::CMyButton {
public:
    HeldButton() : CMyButton(1, nullptr) {}

    // Writes the two flags directly, with no mouse event. An Update can change them again from the
    // mouse position, so tests that need a held state draw without updating in between.
    void Hold(bool over, bool down) {
        isOver = over;
        isDown = down;
    }
};

// A picture drawn: where (left, top) and with which tint alpha (0..255) and blend mode.
struct PictureDraw {
    float left;
    float top;
    int32_t alpha;
    int32_t blendMode;
};

class GameControlsTest : public ::testing::Test {
protected:
    // Several widgets cover the point 0, 0, where the globals normally rest. At -1000 an Update
    // can't find the mouse over them by accident.
    GameControlsTest() {
        Lark::gMouseX = -1000;
        Lark::gMouseY = -1000;
    }
    ~GameControlsTest() override {
        Lark::gMouseX = 0;
        Lark::gMouseY = 0;
    }

    // Replays the picture's recorded calls. Tint and blend mode are states that hold until set
    // again, so each draw gets the last values seen before it; with none set it gets alpha 255 and
    // mode -1. The cast needs a recording engine picture, as BlankPicture makes under a
    // RecordingApp.
    static std::vector<PictureDraw> Draws(LarkImage& image) {
        auto& recording = static_cast<RecordingGraphic&>(*image.GetGraphic());
        std::vector<PictureDraw> draws;
        int32_t alpha = 255;
        int32_t blendMode = -1;
        for (const RecordedCall& call : recording.calls.calls()) {
            if (call.name == "setTint") {
                alpha = static_cast<int32_t>(std::lround(call.number(3) * 255));
            } else if (call.name == "setBlendMode") {
                blendMode = static_cast<int32_t>(call.number(0));
            } else if (call.name == "drawToQuad") {
                draws.push_back(
                        {static_cast<float>(call.number(8)), static_cast<float>(call.number(9)), alpha, blendMode});
            }
        }
        // Emptied so that the next call reports only later draws.
        recording.calls.clear();
        return draws;
    }

    // Declared before the font, which takes its address: members are built in this order and
    // destroyed in reverse.
    RecordingApp app;
    MonoImageFont mono{&app};
    Graphics g{nullptr};
};

TEST_F(GameControlsTest, TheLabelSinksWhileHeldOverTheButton) {
    HeldButton button;
    button.SetGameFont(mono.get());
    button.SetLabel(u"ok");
    button.Resize(0, 0, 100, 40);
    auto normal = BlankPicture(100, 40);
    button.SetButtonImage(normal.get());
    struct Case {
        bool over;
        bool down;
        float x;
        float baseline;
    };
    // Centred: x = (100 - 20) / 2; baseline (16 + 40 - 16 / 6 - 1) / 2 = 26.
    for (const Case c :
         {Case{false, false, 40, 26}, Case{true, false, 40, 26}, Case{true, true, 41, 27}, Case{false, true, 41, 26}}) {
        button.Hold(c.over, c.down);
        button.Draw(&g);
        const std::vector<MonoImageFont::Glyph> glyphs = mono.drawn();
        ASSERT_EQ(glyphs.size(), 2u);
        // The x shift follows the down flag alone, while the baseline drops only if the button is
        // both over and down. Hence a button held with the mouse dragged off it gives 41 and 26.
        EXPECT_EQ(glyphs[0].x, c.x) << c.over << c.down;
        EXPECT_EQ(glyphs[0].baseline, c.baseline) << c.over << c.down;
    }
    // The first shift applies while the mouse is merely over the button, the second while it is
    // also pressed.
    button.SetLabelShifts(2, 5);
    button.Hold(true, false);
    EXPECT_EQ(button.GetLabelShift(), 2);
    button.Hold(true, true);
    EXPECT_EQ(button.GetLabelShift(), 5);

    // Without a game font the pictures are drawn and no label.
    Draws(*normal);
    button.SetGameFont(nullptr);
    button.Hold(false, false);
    button.Draw(&g);
    EXPECT_EQ(Draws(*normal).size(), 1u);
    EXPECT_TRUE(mono.drawn().empty());
}

TEST_F(GameControlsTest, TheAlphaFactorFadesPicturesAndLabelButNotThePressedLabel) {
    HeldButton button;
    button.SetGameFont(mono.get());
    button.SetLabel(u"ok");
    button.Resize(0, 0, 100, 40);
    auto normal = BlankPicture(100, 40);
    auto down = BlankPicture(100, 40);
    button.SetButtonImage(normal.get());
    button.SetDownImage(down.get());
    button.SetColor(0, Color(255, 255, 255, 200));
    button.SetAlphaFactor(0.5f);

    button.Draw(&g);
    ASSERT_EQ(Draws(*normal).size(), 1u);
    for (const MonoImageFont::Glyph& glyph : mono.drawn()) {
        // The colour's own alpha times the factor: 200 * 0.5 = 100.
        EXPECT_EQ(glyph.color.alpha, 100);
    }
    button.Draw(&g);
    // 255 * 0.5 = 127.5 is cut to 127 before it becomes a tint; rounding would give 128.
    EXPECT_EQ(Draws(*normal).front().alpha, 127);
    // Drops the faded glyphs of the second draw, which would otherwise be read together with those
    // of the pressed button and fail the check below.
    mono.drawn();

    button.Hold(true, true);
    button.Draw(&g);
    EXPECT_EQ(Draws(*down).size(), 1u);
    for (const MonoImageFont::Glyph& glyph : mono.drawn()) {
        // Fully opaque: the pressed label takes neither the factor 0.5 nor the alpha 200 set for
        // colour 0.
        EXPECT_EQ(glyph.color, Color(255, 255, 255, 255));
    }
}

TEST_F(GameControlsTest, ThePulseGlowsTheGivenNumberOfTimes) {
    HeldButton button;
    button.Resize(0, 0, 100, 40);
    auto normal = BlankPicture(100, 40);
    button.SetButtonImage(normal.get());
    button.StartPulse(2, 3.0f, 3.0f);
    int32_t peaks = 0;
    int32_t updatesAtTop = 0;
    float previous = 0;
    // At 0.01 seconds an update, 400 updates are 4 seconds, long enough for both glows to end and
    // for a third one to be noticed.
    for (int32_t update = 0; update < 400; ++update) {
        button.Update();
        const float value = button.GetPulseValue();
        if (value == 1.0f) {
            // Counts a peak only on the update that reaches the top, not for each update spent
            // there. The exact comparison needs the pulse to be held at 1.0 rather than run past
            // it.
            peaks += previous < 1.0f ? 1 : 0;
            ++updatesAtTop;
        }
        if (update == 10) {
            // The glow: the normal state again, added, at the pulse's share of its alpha.
            Draws(*normal);
            button.Draw(&g);
            const std::vector<PictureDraw> draws = Draws(*normal);
            ASSERT_EQ(draws.size(), 2u);
            // The glow uses mode 1 unless the picture itself was drawn with it, and then mode 0,
            // so the two draws always differ in mode.
            EXPECT_EQ(draws[1].blendMode, draws[0].blendMode == 1 ? 0 : 1);
            EXPECT_EQ(draws[1].alpha, static_cast<int32_t>(255 * value));
        }
        previous = value;
    }
    EXPECT_EQ(peaks, 2);
    // 0.2 seconds at the top, each time.
    EXPECT_NEAR(updatesAtTop, 2 * 20, 2);
    EXPECT_EQ(button.GetPulseValue(), 0.0f);
}

TEST_F(GameControlsTest, SkippedButtonsAreDrawnOnlyByTheirOwner) {
    HeldButton button;
    button.Resize(30, 50, 100, 40);
    auto normal = BlankPicture(100, 40);
    button.SetButtonImage(normal.get());
    button.SetSkipInTree(true);
    button.Draw(&g);
    EXPECT_TRUE(Draws(*normal).empty());
    // Draws despite the skip flag and moves the graphics to the button's position by itself: g
    // starts untranslated, yet the picture lands at 30, 50. The translation is undone afterwards.
    button.DrawAtOwnPosition(&g);
    const std::vector<PictureDraw> draws = Draws(*normal);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].left, 30);
    EXPECT_EQ(draws[0].top, 50);
    EXPECT_TRUE(button.IsSkippedInTree());
    EXPECT_EQ(g.translateX, 0);
}

TEST_F(GameControlsTest, MouseVisibilityResetsTheOverStateAndHoverTime) {
    HeldButton button;
    button.Resize(30, 50, 100, 40);
    // Inside the button, which spans 30 to 130 across and 50 to 90 down. The over state can thus
    // be lost only through the mouse visibility.
    Lark::gMouseX = 40;
    Lark::gMouseY = 60;
    button.Hold(true, true);
    button.SetMouseVisible(false);
    button.Update();
    EXPECT_FALSE(button.IsOver());
    EXPECT_FALSE(button.IsDown());
    button.SetMouseVisible(true);
    button.Update();
    EXPECT_TRUE(button.IsOver());
    button.Update();
    // Three updates have run by now, and the time stands at three steps of 0.01 seconds.
    EXPECT_NEAR(button.GetHoverTime(), 0.03f, 1e-6f);
    // Left of the button's edge at 30, so one update is enough to clear the time.
    Lark::gMouseX = 0;
    button.Update();
    EXPECT_EQ(button.GetHoverTime(), 0.0f);
}

TEST_F(GameControlsTest, TheEditBoxDrawsItsCaretOnlyWithTheFocus) {
    const Color background(1, 2, 3);
    const Color red(255, 0, 0);
    Lark::CMyEditWidget box(1, nullptr);
    box.SetGameFont(mono.get());
    box.Resize(0, 0, 100, 20);
    // Colour 3 fills both the caret and the selection, so red pixels reveal either of them.
    box.SetColor(3, red);
    box.SetText(u"abcde", true);
    box.SetSelection(2, -1);
    {
        // Without the focus: no caret, no fill at all.
        CallTrace trace;
        box.Draw(&g);
        EXPECT_EQ(drawnColourAt(trace.log, 24, 10, background), background);
    }
    // A single Draw writes the whole text twice.
    EXPECT_EQ(mono.drawnText(), u"abcdeabcde");
    box.GotFocus();
    box.Update();
    ASSERT_TRUE(box.IsCaretVisible());
    {
        CallTrace trace;
        box.Draw(&g);
        EXPECT_EQ(drawnColourAt(trace.log, 23, 10, background), background);
        // The caret stands after two characters of 10 behind an inset of 4, so at x = 24, and is
        // two pixels wide.
        EXPECT_EQ(drawnColourAt(trace.log, 24, 10, background), red);
        EXPECT_EQ(drawnColourAt(trace.log, 25, 10, background), red);
        EXPECT_EQ(drawnColourAt(trace.log, 26, 10, background), background);
    }
    // The selection from 0 to 2.
    box.SetSelection(2, 0);
    {
        CallTrace trace;
        box.Draw(&g);
        // Two selected characters fill x = 4 to 23. Pixel 24 keeps the background, so no caret is
        // drawn beside a selection.
        EXPECT_EQ(drawnColourAt(trace.log, 4, 10, background), red);
        EXPECT_EQ(drawnColourAt(trace.log, 23, 10, background), red);
        EXPECT_EQ(drawnColourAt(trace.log, 24, 10, background), background);
    }
    EXPECT_EQ(box.GetStringWidth(u"abc"), 30);
    box.SetGameFont(nullptr);
    EXPECT_EQ(box.GetStringWidth(u"abc"), 0);
    // Drawing without a font has to return normally, though the box still holds its text and the
    // focus.
    box.Draw(&g);
}

TEST_F(GameControlsTest, TheListDrawsItsSelectionPictureCentredBelowTheLineTop) {
    Lark::CMyListWidget list(1, mono.get(), nullptr);
    list.Resize(0, 0, 100, 88);
    for (int32_t i = 0; i < 3; ++i) {
        list.AddLine(u"line", false);
    }
    EXPECT_EQ(list.GetLineHeight(), 20);
    auto selection = BlankPicture(60, 10);
    list.SetSelectionImage(selection.get());
    list.SetSelect(1);
    list.Draw(&g);
    const std::vector<PictureDraw> draws = Draws(*selection);
    ASSERT_EQ(draws.size(), 1u);
    // Line 1's top: 4 + 20; the picture 5 below it, centred.
    EXPECT_EQ(draws[0].left, 20);
    EXPECT_EQ(draws[0].top, 29);
    const std::vector<MonoImageFont::Glyph> glyphs = mono.drawn();
    ASSERT_EQ(glyphs.size(), 12u);
    EXPECT_EQ(glyphs[4].baseline, 4 + 20 + 16);
    EXPECT_EQ(glyphs[4].x, 4);

    // Without a font a line has no height, and adding, resizing and drawing all have to cope with
    // that zero.
    Lark::CMyListWidget fontless(2, nullptr, nullptr);
    fontless.AddLine(u"line", false);
    fontless.Resize(0, 0, 100, 88);
    EXPECT_EQ(fontless.GetLineHeight(), 0);
    fontless.Draw(&g);
}

}  // namespace
