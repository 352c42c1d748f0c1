/*
 * Exercises ButtonWidget from two sides: what it draws in each state and what it tells its
 * listener. The drawing tests set the held and hovered flags directly, draw on a recording back
 * end and work out pixel colours and label position from the recorded calls. The input tests send
 * mouse events and updates through a WidgetManager, which drives the same flags, the listener
 * calls and the fading of the over image. The fixture owns the pictures, font and listener that
 * the buttons point to, so these outlive each button.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KEngineText.h"
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/ButtonListener.h"
#include "framework/ui/widgets/ButtonWidget.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "support/CallLog.h"
#include "support/DescribedFontFiles.h"
#include "support/DrawnColour.h"
#include "support/FileRegistryScope.h"
#include "support/RecordingApp.h"
#include "support/RecordingGraphic.h"
#include "support/TempFolder.h"
#include "support/TextStateScope.h"

namespace button_widget_test {

using Lark::ButtonWidget;
using Lark::Color;
using Lark::Rect;

namespace {

using Names = std::vector<std::string>;

// Size of each button, and also of one state's section in the strip.
constexpr int32_t kWidth = 40;
constexpr int32_t kHeight = 20;

const Color kRed(255, 0, 0);
const Color kGreen(0, 255, 0);
const Color kBlue(0, 0, 255);
const Color kGrey(90, 90, 90);
// The colour expected wherever the button has drawn nothing; no state picture uses it.
const Color kBackground(1, 2, 3);
const Color kLabel(10, 10, 10);
const Color kLabelOver(200, 200, 200);

// Packs a colour into an opaque pixel with red in the lowest byte, so pure red becomes 0xFF0000FF
// and pure blue 0xFFFF0000.
uint32_t word(const Color& colour) {
    return static_cast<uint32_t>(colour.red) | static_cast<uint32_t>(colour.green) << 8 |
           static_cast<uint32_t>(colour.blue) << 16 | 0xFF000000u;
}

// A button whose held and hovered flags the test sets directly.
class StateButton : public ButtonWidget {
public:
    using ButtonWidget::ButtonWidget;
    // Reaches combinations without mouse events, such as held while the pointer is elsewhere.
    void SetState(bool down, bool over) {
        isDown = down;
        isOver = over;
    }
};

// Every call a button makes to its listener.
class ListenerLog : public Lark::ButtonListener {
public:
    Names calls;
    void ButtonPressClicks(int32_t id, int32_t clickCount) override {
        calls.push_back("PressClicks " + std::to_string(id) + " " + std::to_string(clickCount));
        // The base version passes the press on to ButtonPress, so one press logs both lines.
        // Without this call the Press entries would be missing.
        ButtonListener::ButtonPressClicks(id, clickCount);
    }
    void ButtonPress(int32_t id) override { calls.push_back("Press " + std::to_string(id)); }
    void ButtonClicked(int32_t id) override { calls.push_back("Clicked " + std::to_string(id)); }
    void ButtonHeldTick(int32_t id) override { calls.push_back("HeldTick " + std::to_string(id)); }
    void ButtonMouseEnter(int32_t id) override { calls.push_back("Enter " + std::to_string(id)); }
    void ButtonMouseLeave(int32_t id) override { calls.push_back("Leave " + std::to_string(id)); }
    void ButtonMouseMove(int32_t id, int32_t x, int32_t y) override {
        calls.push_back("Move " + std::to_string(id) + " " + std::to_string(x) + "," + std::to_string(y));
    }
};

// Buttons drawn on the recording back end, with solid per-state pictures (normal red, over
// green, down blue, disabled grey) and a 160 x 20 strip of the same four colours for the state
// rectangles; labels in the uniform font (10 pixels a character, ascent 12).
class ButtonWidgetTest : public ::testing::Test {
protected:
    ButtonWidgetTest() {
        KEngineText::setBitmapFontEncoding(KEngineText::kEncodingUtf16);
        // A fatal assertion cannot be used in a constructor, so a failure to open the font is
        // reported but does not stop the setup.
        EXPECT_TRUE(UniformFont::openRecorded(font, folder));
        static_cast<RecordingGraphic&>(*g.target->GetGraphic()).calls.setLabel("target");
        // This order fixes the meaning of the indexes in states, and of the sections of the strip
        // from left to right.
        const Color colours[] = {kRed, kGreen, kBlue, kGrey};
        const char* const labels[] = {"normal", "over", "down", "disabled"};
        for (size_t i = 0; i < 4; ++i) {
            states[i] = solid(colours[i], kWidth, labels[i]);
        }
        std::vector<uint32_t> pixels(4 * kWidth * kHeight);
        for (size_t i = 0; i < pixels.size(); ++i) {
            // The remainder is the column within a row of 160, and dividing by 40 picks the
            // colour. Pixel 250 is column 90, so it takes colour 2, blue.
            pixels[i] = word(colours[(i % (4 * kWidth)) / kWidth]);
        }
        strip.SetBits(pixels.data(), 4 * kWidth, kHeight);
        static_cast<RecordingGraphic&>(*strip.GetGraphic()).calls.setLabel("strip");
    }

    std::unique_ptr<Lark::LarkImage> solid(const Color& colour, int32_t width, const std::string& label) {
        auto image = std::make_unique<Lark::LarkImage>();
        const std::vector<uint32_t> pixels(static_cast<size_t>(width * kHeight), word(colour));
        image->SetBits(pixels.data(), width, kHeight);
        static_cast<RecordingGraphic&>(*image->GetGraphic()).calls.setLabel(label);
        return image;
    }

    // Makes a fresh button with id 5, the number seen in the listener log. Colour 0 is for the
    // idle label and colour 1 for the hovered one.
    std::unique_ptr<StateButton> button() {
        auto made = std::make_unique<StateButton>(5, &listener);
        made->Resize(0, 0, kWidth, kHeight);
        made->SetFont(&font);
        made->SetLabel(u"Hi");
        made->SetColor(0, kLabel);
        made->SetColor(1, kLabelOver);
        return made;
    }

    // The colour of the first glyph drawn and where its cell's top-left corner went.
    struct Label {
        Color colour;
        float x = -1;
        float y = -1;
    };
    // Walks the calls in order, remembering the latest tint until the first glyph is added, so the
    // result is the tint in force for that glyph. If no glyph was drawn, x and y stay -1.
    Label label(const CallTrace& trace) const {
        Label found;
        for (const RecordedCall& call : trace.log.calls()) {
            if (call.name == "page.setTint") {
                // Tints are recorded as fractions of 1. Rounding is needed because 10 / 255 * 255
                // may come back slightly below 10, and truncation would then give 9.
                found.colour = Color(static_cast<int32_t>(std::lround(call.number(0) * 255)),
                                     static_cast<int32_t>(std::lround(call.number(1) * 255)),
                                     static_cast<int32_t>(std::lround(call.number(2) * 255)));
            } else if (call.name == "batch.addBlendedScaled") {
                found.x = static_cast<float>(call.number(4));
                found.y = static_cast<float>(call.number(5));
                return found;
            }
        }
        return found;
    }

    TextStateScope textState;
    // Stands before the registry scope, which is built from its path and is destroyed first.
    TempFolder folder;
    FileRegistryScope files{folder.path().string()};
    RecordingApp app;
    Lark::LarkFont font;
    Lark::Graphics g{nullptr};
    // Owned here; buttons receive only raw pointers to these.
    std::unique_ptr<Lark::LarkImage> states[4];
    Lark::LarkImage strip;
    ListenerLog listener;
};

// Which pictures a case gives its button: none, one for each state, sections of one strip, or an
// incomplete set that shows the fallbacks.
enum class Look { plain, images, rects, normalOnly, normalAndOver };

struct CascadeCase {
    const char* label;
    Look look;
    bool down;
    bool over;
    bool disabled;
    bool inverted;
    double overAlpha;
    Color centre;
    Color corner;  // pixel (1, 1)
    Color labelColour;
    // Pixels the label moves both right and down when the button looks pressed.
    int32_t labelShift;
};

}  // namespace

// A button looks pressed when being held and hovered together differs from its inverted flag, and
// it is not disabled. So an inverted button looks pressed while idle and released while held. A
// missing down picture falls back to the over picture, then to the normal one, but the label still
// shifts.
TEST_F(ButtonWidgetTest, StateCascadeAgainstTheColourDrawn) {
    const Color face(212, 212, 212);
    const Color shadow(132, 132, 132);
    // Half strength green over red: an alpha of 0.5 becomes 127 of 255, leaving 128 of the red.
    const Color faded(128, 127, 0);
    const CascadeCase cases[] = {
            {"plain idle", Look::plain, false, false, false, false, 0, face, face, kLabel, 0},
            {"plain hovered", Look::plain, false, true, false, false, 0, face, face, kLabelOver, 0},
            {"plain pressed", Look::plain, true, true, false, false, 0, face, shadow, kLabelOver, 1},
            {"plain held off the button", Look::plain, true, false, false, false, 0, face, face, kLabel, 0},
            {"plain inverted looks pressed while idle", Look::plain, false, false, false, true, 0, face, shadow, kLabel,
             1},
            {"plain inverted held looks idle", Look::plain, true, true, false, true, 0, face, face, kLabelOver, 0},
            {"plain disabled cannot look pressed", Look::plain, true, true, true, false, 0, face, face, kLabelOver, 0},
            {"images idle", Look::images, false, false, false, false, 0, kRed, kRed, kLabel, 0},
            {"images hovered", Look::images, false, true, false, false, 0, kGreen, kGreen, kLabelOver, 0},
            {"images held off the button", Look::images, true, false, false, false, 0, kGreen, kGreen, kLabel, 0},
            {"images pressed", Look::images, true, true, false, false, 0, kBlue, kBlue, kLabelOver, 1},
            {"images disabled", Look::images, false, true, true, false, 0, kGrey, kGrey, kLabelOver, 0},
            {"images fading", Look::images, false, false, false, false, 0.5, faded, faded, kLabel, 0},
            {"images fully faded in", Look::images, false, true, false, false, 1, kGreen, kGreen, kLabelOver, 0},
            {"images inverted idle", Look::images, false, false, false, true, 0, kBlue, kBlue, kLabelOver, 1},
            {"images inverted held", Look::images, true, true, false, true, 0, kGreen, kGreen, kLabelOver, 0},
            {"pressed without a down image shows the over image shifted", Look::normalAndOver, true, true, false, false,
             0, kGreen, kGreen, kLabelOver, 1},
            {"pressed with only a normal image shows it shifted", Look::normalOnly, true, true, false, false, 0, kRed,
             kRed, kLabelOver, 1},
            {"disabled without a disabled image looks idle", Look::normalOnly, false, false, true, false, 0, kRed, kRed,
             kLabel, 0},
            {"rectangles idle", Look::rects, false, false, false, false, 0, kRed, kRed, kLabel, 0},
            {"rectangles hovered", Look::rects, false, true, false, false, 0, kGreen, kGreen, kLabelOver, 0},
            {"rectangles pressed", Look::rects, true, true, false, false, 0, kBlue, kBlue, kLabelOver, 1},
            {"rectangles disabled", Look::rects, false, false, true, false, 0, kGrey, kGrey, kLabel, 0},
    };
    for (const CascadeCase& test : cases) {
        SCOPED_TRACE(test.label);
        auto b = button();
        // The looks are nested, so each case adds its own pictures and falls through to the
        // smaller set.
        switch (test.look) {
            case Look::plain:
                break;
            case Look::images:
                b->SetDisabledImage(states[3].get());
                b->SetDownImage(states[2].get());
                [[fallthrough]];
            case Look::normalAndOver:
                b->SetOverImage(states[1].get());
                [[fallthrough]];
            case Look::normalOnly:
                b->SetButtonImage(states[0].get());
                break;
            case Look::rects:
                b->SetButtonImage(&strip);
                b->SetNormalRect(Rect{0, 0, kWidth, kHeight});
                b->SetOverRect(Rect{kWidth, 0, kWidth, kHeight});
                b->SetDownRect(Rect{2 * kWidth, 0, kWidth, kHeight});
                b->SetDisabledRect(Rect{3 * kWidth, 0, kWidth, kHeight});
                break;
        }
        b->SetDisabled(test.disabled);
        b->SetInverted(test.inverted);
        b->SetState(test.down, test.over);
        b->SetOverAlpha(test.overAlpha);
        CallTrace trace;
        b->Draw(&g);
        EXPECT_EQ(drawnColourAt(trace.log, kWidth / 2, kHeight / 2, kBackground), test.centre);
        // For a plain button this pixel tells the two bevels apart: shadow when it looks pressed,
        // face otherwise. The centre has the face colour either way.
        EXPECT_EQ(drawnColourAt(trace.log, 1, 1, kBackground), test.corner);
        // "Hi" is 20 wide: centred at x 10; y is half the height less half the ascent (12).
        const Label drawn = label(trace);
        EXPECT_EQ(drawn.colour, test.labelColour);
        EXPECT_EQ(drawn.x, 10.0f + test.labelShift);
        EXPECT_EQ(drawn.y, 4.0f + test.labelShift);
    }
}

TEST_F(ButtonWidgetTest, PlainBevelAndHiddenParts) {
    auto b = button();
    {
        CallTrace trace;
        b->Draw(&g);
        EXPECT_EQ(drawnColourAt(trace.log, 0, 0, kBackground), Color(255, 255, 255));     // light edge
        // The last column is black and the one before it is the shadow colour, so the dark side of
        // the bevel is two pixels wide.
        EXPECT_EQ(drawnColourAt(trace.log, kWidth - 1, 5, kBackground), Color(0, 0, 0));  // dark edge
        EXPECT_EQ(drawnColourAt(trace.log, kWidth - 2, 5, kBackground), Color(132, 132, 132));
    }
    {
        b->SetFrameHidden(true);
        CallTrace trace;
        b->Draw(&g);
        // With the frame hidden and no picture set, the centre keeps the background colour.
        EXPECT_EQ(drawnColourAt(trace.log, kWidth / 2, kHeight / 2, kBackground), kBackground);
        EXPECT_EQ(label(trace).colour, kLabel);  // the label alone
    }
    {
        b->SetHidden(true);
        CallTrace trace;
        b->Draw(&g);
        // A hidden button returns without a single recorded call, not even for its label.
        EXPECT_EQ(trace.log.calls().size(), 0u);
    }
}

TEST_F(ButtonWidgetTest, LabelJustification) {
    auto b = button();
    const struct {
        int32_t justification;
        // The label is 20 wide in a button of 40: 0 centres it at 10, 1 puts it against the right
        // edge at 20, and 2 against the left. The unlisted value -1 also ends up at the left.
        float x;
    } rows[] = {{0, 10}, {1, 20}, {2, 0}, {-1, 0}};
    for (const auto& row : rows) {
        b->SetLabelJustification(row.justification);
        CallTrace trace;
        b->Draw(&g);
        EXPECT_EQ(label(trace).x, row.x) << row.justification;
    }
}

TEST_F(ButtonWidgetTest, PressingAndReleasingThroughTheManager) {
    Lark::WidgetManager manager(&app);
    manager.Resize(Rect{0, 0, 1024, 768}, Rect{0, 0, 1024, 768});
    auto b = button();
    // Away from the origin, so the log shows whether positions are made relative to the button:
    // 110, 105 must arrive as 10, 5.
    b->Move(100, 100);
    manager.AddWidget(b.get());

    // Pressed, dragged off and released away: a press but no click.
    manager.MouseMove(110, 105);
    manager.MouseDown(110, 105, 1);
    // Leaving while held reports Leave at once. The release outside then adds nothing to the log.
    manager.MouseMove(300, 300);
    manager.MouseUp(300, 300, 1);
    EXPECT_EQ(listener.calls, (Names{"Enter 5", "Move 5 10,5", "PressClicks 5 1", "Press 5", "Leave 5"}));

    // A double click reports its count; a release over the button is a click.
    listener.calls.clear();
    manager.MouseMove(110, 105);
    manager.MouseDown(110, 105, 2);
    manager.MouseUp(110, 105, 1);
    EXPECT_EQ(listener.calls, (Names{"Enter 5", "Move 5 10,5", "PressClicks 5 2", "Press 5", "Clicked 5"}));

    // Held ticks on every update while held over it; dragging off stops them, coming back resumes.
    listener.calls.clear();
    // The pointer is still over the button from the previous step, so no Enter comes before this
    // press.
    manager.MouseDown(110, 105, 1);
    manager.UpdateWidgets();
    manager.UpdateWidgets();
    manager.MouseMove(300, 300);
    manager.UpdateWidgets();
    // Coming back while still held logs Enter but no Move, and the next update ticks again.
    manager.MouseMove(111, 106);
    manager.UpdateWidgets();
    manager.MouseUp(111, 106, 1);
    EXPECT_EQ(listener.calls, (Names{"PressClicks 5 1", "Press 5", "HeldTick 5", "HeldTick 5", "Leave 5", "Enter 5",
                                     "HeldTick 5", "Clicked 5"}));

    // A disabled button hears nothing.
    listener.calls.clear();
    // The button is disabled under the pointer, so its hover ends with one Leave. The press,
    // update and release after it add no calls.
    b->SetDisabled(true);
    manager.MouseMove(112, 106);
    manager.MouseDown(112, 106, 1);
    manager.UpdateWidgets();
    manager.MouseUp(112, 106, 1);
    EXPECT_EQ(listener.calls, (Names{"Leave 5"}));
    // The manager works with a raw pointer, and the button, declared later, is destroyed first. It
    // must be taken out before that happens.
    manager.RemoveWidget(b.get());
}

TEST_F(ButtonWidgetTest, OverImageFadesInAndOut) {
    Lark::WidgetManager manager(&app);
    manager.Resize(Rect{0, 0, 1024, 768}, Rect{0, 0, 1024, 768});
    auto b = button();
    b->SetButtonImage(states[0].get());
    b->SetOverImage(states[1].get());
    // The first value is the fade-out step and the second the fade-in step, both applied once per
    // update.
    b->SetFadeSteps(0, 0.1);
    manager.AddWidget(b.get());
    manager.MouseMove(5, 5);
    std::vector<int32_t> hundredths;
    for (int32_t i = 0; i < 10; ++i) {
        manager.UpdateWidgets();
        // Rounded to hundredths because repeated additions of 0.1 are not exact in binary.
        hundredths.push_back(static_cast<int32_t>(std::lround(b->GetOverAlpha() * 100)));
    }
    EXPECT_EQ(hundredths, (std::vector<int32_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    // Adding 0.1 ten times in double gives a value just below 1, so the exact comparison matters
    // here.
    EXPECT_EQ(b->GetOverAlpha(), 1);  // full strength after ten updates, not a rounding error short of it
    manager.MouseMove(500, 500);
    EXPECT_EQ(b->GetOverAlpha(), 0);  // a fade-out step of 0 drops it at once

    // With a fade-out step the over image starts from full strength on leaving.
    b->SetFadeSteps(0.25, 0);
    // Entering and leaving with no update between them: the fade-in step is 0, so full strength is
    // not reached by steps.
    manager.MouseMove(5, 5);
    manager.MouseMove(500, 500);
    EXPECT_EQ(b->GetOverAlpha(), 1);
    manager.UpdateWidgets();
    // 0.25 is exact in binary, so no rounding is needed to compare.
    EXPECT_EQ(b->GetOverAlpha(), 0.75);
    // Three updates take 0.75 down to 0; the other two check that it stays there.
    for (int32_t i = 0; i < 5; ++i) {
        manager.UpdateWidgets();
    }
    EXPECT_EQ(b->GetOverAlpha(), 0);
    manager.RemoveWidget(b.get());
}

TEST_F(ButtonWidgetTest, OverAlphaStaysBetweenZeroAndOne) {
    Lark::WidgetManager manager(&app);
    auto b = button();
    manager.AddWidget(b.get());
    // A negative fade-out step makes the alpha grow while the pointer is elsewhere: 0.5, then 0.9,
    // then 1.3 held back to 1.
    b->SetFadeSteps(-0.4, 0);
    b->SetOverAlpha(0.5);
    for (int32_t i = 0; i < 3; ++i) {
        manager.UpdateWidgets();
        EXPECT_LE(b->GetOverAlpha(), 1.0);
        EXPECT_GE(b->GetOverAlpha(), 0.0);
    }
    EXPECT_EQ(b->GetOverAlpha(), 1);
    b->SetOverAlpha(3);
    EXPECT_EQ(b->GetOverAlpha(), 1);
    b->SetOverAlpha(-2);
    EXPECT_EQ(b->GetOverAlpha(), 0);
    // NaN fails every ordered comparison, so a plain range check could let it through; the alpha
    // must read 0 afterwards.
    b->SetOverAlpha(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(b->GetOverAlpha(), 0);
    manager.RemoveWidget(b.get());
}

TEST_F(ButtonWidgetTest, DefaultFontIsTheSharedArialAtTwelve) {
    // Built without a listener and without the fixture's font, so only the defaults are seen.
    Lark::ButtonWidget plain(1, nullptr);
    ASSERT_NE(plain.GetFont(), nullptr);
    EXPECT_EQ(plain.GetFont()->GetSize(), 12);
    Lark::ButtonWidget second(2, nullptr);
    // The same pointer, not merely an equal font: both buttons use one shared object.
    EXPECT_EQ(second.GetFont(), plain.GetFont());
    EXPECT_TRUE(plain.HasAlpha());
    EXPECT_EQ(plain.GetColors().size(), 6u);
    // Colour 5 is the face colour that the plain cases of the state table expect.
    EXPECT_EQ(plain.GetColor(5), Color(212, 212, 212));
}

}  // namespace button_widget_test
