/*
 * Exercises dialogs from construction to deletion: the buttons a mode creates, layout and height,
 * clicks, dragging, stacking order and drawing. A test gets its dialog from the fixture, which
 * keeps ownership in a list and lends out a raw pointer. Adding the dialog to the manager also
 * puts its buttons there as separate top-level widgets, which the simulated mouse then hits.
 * Closing a dialog only queues it in the application, so ownership has to pass from the list to
 * that queue before the queue is emptied. Drawing is judged from recorded calls rather than from
 * real pixels.
 */
#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KEngineText.h"
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/Dialog.h"
#include "framework/ui/widgets/DialogButton.h"
#include "framework/ui/widgets/DialogListener.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "support/CallLog.h"
#include "support/DescribedFontFiles.h"
#include "support/DrawnColour.h"
#include "support/FileRegistryScope.h"
#include "support/RecordingApp.h"
#include "support/RecordingGraphic.h"
#include "support/TempFolder.h"
#include "support/TextStateScope.h"

namespace dialog_test {

using Lark::Color;
using Lark::Dialog;
using Lark::DialogButton;
using Lark::Insets;
using Lark::Rect;

namespace {

using Names = std::vector<std::string>;

// Logs both notices with the dialog's id before the button's, so a test can check their order as
// well as their arguments.
class DialogLog : public Lark::DialogListener {
public:
    Names calls;
    void DialogButtonPress(int32_t dialogId, int32_t buttonId) override {
        calls.push_back("Press " + std::to_string(dialogId) + " " + std::to_string(buttonId));
    }
    void DialogButtonClicked(int32_t dialogId, int32_t buttonId) override {
        calls.push_back("Clicked " + std::to_string(dialogId) + " " + std::to_string(buttonId));
    }
};

// Packs a colour with red in the lowest byte and alpha in the highest, the layout handed to
// SetBits: opaque red becomes 0xFF0000FF. The casts come before the shifts so that an alpha above
// 127 is not shifted into the sign bit of an int.
uint32_t word(const Color& colour) {
    return static_cast<uint32_t>(colour.red) | static_cast<uint32_t>(colour.green) << 8 |
           static_cast<uint32_t>(colour.blue) << 16 | static_cast<uint32_t>(colour.alpha) << 24;
}

// Dialogs in a 1024 x 768 manager on the recording back end, their texts in the uniform font
// (every character 10 wide, ascent 12, height and line spacing 16, leading 1).
class DialogTest : public ::testing::Test {
protected:
    DialogTest() {
        KEngineText::setBitmapFontEncoding(KEngineText::kEncodingUtf16);
        // ASSERT macros return from the function and cannot be used in a constructor, so a font
        // that fails to open is recorded as a failure and the test body still runs.
        EXPECT_TRUE(UniformFont::openRecorded(font, folder));
        manager.Resize(Rect{0, 0, 1024, 768}, Rect{0, 0, 1024, 768});
    }
    ~DialogTest() override {
        // The order matters: widgets leave the manager first, settle() then gives up the dialogs
        // that are already queued, and only after that does the queue delete them. Emptying the
        // queue before settle() would leave pointers in the list to dialogs already deleted, and
        // they would be deleted a second time.
        manager.RemoveAllWidgets(false, false);
        settle();
        app.DeleteQueuedWidgets();
    }

    // A dialog with the uniform font for every text; the test owns it until a kill queues it.
    Dialog* dialog(int32_t mode, const std::u16string& header = u"", const std::u16string& lines = u"",
                   const std::u16string& footer = u"", Lark::LarkImage* buttonImage = nullptr) {
        auto made = std::make_unique<Dialog>(nullptr, buttonImage, 9, true, header, lines, footer, mode);
        made->SetHeaderFont(&font);
        made->SetLinesFont(&font);
        made->SetButtonFont(&font);
        // The list keeps the dialog alive for the whole test, and the caller only borrows the
        // pointer.
        owned.push_back(std::move(made));
        return owned.back().get();
    }

    // Hands the dialog to the application's queue if a kill queued it, so it is deleted once.
    void settle() {
        for (auto& made : owned) {
            for (Lark::Widget* const queued : app.queued()) {
                if (queued == made.get()) {
                    // The returned pointer can be dropped because the queue already holds it. The
                    // entry left behind is null and is erased below.
                    made.release();
                }
            }
        }
        owned.erase(std::remove(owned.begin(), owned.end(), nullptr), owned.end());
    }

    // The characters drawn in the uniform font, in order.
    static std::string text(const CallTrace& trace) {
        std::string drawn;
        for (const RecordedCall& call : trace.log.calls()) {
            // One such call is taken as one character. Its first two numbers let the uniform font
            // say which character it was, so the result follows drawing order, not position on the
            // screen.
            if (call.name == "batch.addBlendedScaled") {
                drawn += static_cast<char>(UniformFont::characterAt(static_cast<float>(call.number(0)),
                                                                    static_cast<float>(call.number(1))));
            }
        }
        return drawn;
    }

    // Moves to a point 5 pixels inside the widget, presses and releases the left button there.
    void click(const Lark::Widget& widget) {
        // The widget's own position serves as a screen position, which holds for dialog buttons
        // because they are children of the manager and not of the dialog.
        const int32_t x = widget.GetX() + 5;
        const int32_t y = widget.GetY() + 5;
        manager.MouseMove(x, y);
        manager.MouseDown(x, y, 1);
        manager.MouseUp(x, y, 1);
    }

    // "-" stands for a missing button, so a table row can tell that apart from a button with an
    // empty label.
    static std::u16string label(const DialogButton* button) { return button != nullptr ? button->GetLabel() : u"-"; }

    TextStateScope textState;
    TempFolder folder;
    FileRegistryScope files{folder.path().string()};
    RecordingApp app;
    Lark::LarkFont font;
    Lark::WidgetManager manager{&app};
    // Declared last and so destroyed first: dialogs still in the list go while the manager, the
    // font and the application exist.
    std::vector<std::unique_ptr<Dialog>> owned;
};

}  // namespace

TEST_F(DialogTest, ButtonModesMakeTheirButtons) {
    const struct {
        int32_t mode;
        std::u16string yes;
        std::u16string no;
        const char* drawn;
    } modes[] = {
            {1, u"YES", u"NO", "HeadFoot"}, {2, u"OK", u"CANCEL", "HeadFoot"},
            {3, u"Foot", u"-", "Head"},  // the footer is the button's label, not a line
            {-1, u"-", u"-", "HeadFoot"},   {0, u"-", u"-", "HeadFoot"},
            {4, u"-", u"-", "HeadFoot"},
    };
    Lark::Graphics g(nullptr);
    // The drawn text comes from the dialog alone. Its buttons are widgets of their own, so "YES"
    // and "NO" do not appear in it even for mode 1.
    for (const auto& row : modes) {
        SCOPED_TRACE(row.mode);
        Dialog* const made = dialog(row.mode, u"Head", u"", u"Foot");
        EXPECT_EQ(label(made->GetYesButton()), row.yes);
        EXPECT_EQ(label(made->GetNoButton()), row.no);
        if (made->GetYesButton() != nullptr) {
            EXPECT_EQ(made->GetYesButton()->GetId(), Dialog::kYesButtonId);
        }
        if (made->GetNoButton() != nullptr) {
            EXPECT_EQ(made->GetNoButton()->GetId(), Dialog::kNoButtonId);
        }
        made->Resize(0, 0, 400, 300);
        CallTrace trace;
        made->Draw(&g);
        EXPECT_EQ(text(trace), row.drawn);
        // INT_MAX is the result as long as no button has been reported.
        EXPECT_EQ(made->GetResult(), INT_MAX);
        EXPECT_TRUE(made->HasAlpha());
        EXPECT_TRUE(made->HasTransparencies());
        EXPECT_EQ(made->GetPriority(), 1);
    }
}

TEST_F(DialogTest, ButtonsAreLaidOutAlongTheBottom) {
    const struct {
        const char* label;
        int32_t mode;
        Insets background;
        int32_t sideMargin;
        Rect yes;
        Rect no;
    } layouts[] = {
            {"two buttons", 1, {}, 0, {124, 326, 172, 24}, {304, 326, 172, 24}},
            {"one button", 3, {}, 0, {124, 326, 352, 24}, {}},
            {"background insets and a side margin", 2, {4, 6, 8, 10}, 10, {138, 316, 156, 24}, {302, 316, 156, 24}},
    };
    // With 24-pixel insets and an 8-pixel gap, two buttons in a width of 400 get (400 - 48 - 8) /
    // 2 = 172 each, the second at 124 + 172 + 8 = 304; their top is 50 + 324 - 24 - 24 = 326. In
    // the last row the background takes 4 on the left, 8 on the right and 10 at the bottom, and
    // the margin 10 on both sides: (400 - 48 - 12 - 20 - 8) / 2 = 156, starting at 100 + 24 + 4 +
    // 10 = 138.
    for (const auto& row : layouts) {
        SCOPED_TRACE(row.label);
        Dialog* const made = dialog(row.mode, u"", u"", u"Go");
        made->SetBackgroundInsets(row.background);
        made->SetButtonSideMargin(row.sideMargin);
        made->Resize(100, 50, 400, 324);
        EXPECT_EQ(made->GetYesButton()->GetRect(), row.yes);
        if (made->GetNoButton() != nullptr) {
            EXPECT_EQ(made->GetNoButton()->GetRect(), row.no);
        }
    }
}

TEST_F(DialogTest, PreferredHeightAddsUpItsParts) {
    // Insets 24 each way: 48; the header adds its height (16) less its leading (1); the footer
    // its line spacing (16) after 8; the buttons 24 and 8 after 8; body lines their wrapped height
    // (the font's ascent, 12, below the last line's top) after the header spacing (10). "one two"
    // wraps to two lines at width 104, whose lines are 52 wide.
    const struct {
        const char* label;
        int32_t mode;
        std::u16string header;
        std::u16string lines;
        std::u16string footer;
        int32_t width;
        int32_t height;
    } rows[] = {
            {"nothing", -1, u"", u"", u"", 512, 48},
            {"header", -1, u"Title", u"", u"", 512, 63},
            {"footer", -1, u"", u"", u"Foot", 512, 64},
            {"a single button", 3, u"", u"", u"Foot", 512, 80},
            {"header, footer and buttons", 1, u"Title", u"", u"Foot", 512, 127},
            {"one line", -1, u"", u"one two", u"", 512, 60},
            {"two lines", -1, u"", u"one two", u"", 104, 76},
            {"header and a line", -1, u"Title", u"one two", u"", 512, 85},
    };
    // A gap of 8 is added only below something. Header, footer and buttons give 48 + 15 + (8 + 16)
    // + (8 + 24 + 8) = 127, but a single button alone gives 48 + 24 + 8 = 80, since in mode 3 the
    // footer is its label and adds no line.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(dialog(row.mode, row.header, row.lines, row.footer)->GetPreferredHeight(row.width), row.height);
    }
}

TEST_F(DialogTest, AddedWithoutASizeItTakesHalfTheScreenWidth) {
    Dialog* const made = dialog(1, u"Title", u"", u"Foot");
    manager.AddDialog(9, made);
    // Half of 1024 is 512, centred at x (1024 - 512) / 2 = 256. The height of 127 is the preferred
    // height for a header, a footer and two buttons.
    EXPECT_EQ(made->GetRect(), (Rect{256, 153, 512, 127}));
    // Its buttons are top-level widgets just in front of it, on the screen's coordinates.
    const auto& children = manager.GetChildren();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children.front(), made);
    // The layout rule again, on the screen: x 256 + 24 = 280, y 153 + 127 - 24 - 24 = 232, width
    // (512 - 48 - 8) / 2 = 228.
    EXPECT_EQ(made->GetYesButton()->GetRect(), (Rect{280, 232, 228, 24}));
    EXPECT_EQ(made->GetYesButton()->GetManager(), &manager);
    EXPECT_EQ(made->GetNoButton()->GetParent(), &manager);
}

TEST_F(DialogTest, WithoutAListenerAnyButtonClosesTheDialog) {
    Dialog* const made = dialog(1);
    made->Resize(100, 100, 400, 200);
    manager.AddDialog(9, made);
    click(*made->GetYesButton());
    EXPECT_EQ(manager.GetDialog(9), nullptr);
    EXPECT_EQ(manager.GetChildren().size(), 0u);
    EXPECT_EQ(manager.GetBaseModalWidget(), nullptr);
    // Only the dialog itself is queued. It has not been deleted yet, so its result can still be
    // read on the next line.
    EXPECT_EQ(app.queued(), (std::vector<Lark::Widget*>{made}));
    EXPECT_EQ(made->GetResult(), INT_MAX);
    // The dialog and its buttons go at the end of the pass, after the click has returned.
    settle();
    app.DeleteQueuedWidgets();
    EXPECT_TRUE(app.queued().empty());
}

TEST_F(DialogTest, AListenerTakesTheClicksAndTheDialogStaysOpen) {
    DialogLog listener;
    Dialog* const made = dialog(2);
    made->SetDialogListener(&listener);
    made->Resize(100, 100, 400, 200);
    manager.AddDialog(9, made);
    click(*made->GetNoButton());
    EXPECT_EQ(listener.calls, (Names{"Press 9 1001", "Clicked 9 1001"}));
    // With a listener set, the clicked button's id becomes the result, unlike the close without
    // one above.
    EXPECT_EQ(made->GetResult(), 1001);
    EXPECT_EQ(manager.GetDialog(9), made);

    // Another id reporting to the dialog closes it all the same.
    made->ButtonPress(77);
    made->ButtonClicked(77);
    EXPECT_EQ(listener.calls.size(), 2u);
    EXPECT_EQ(manager.GetDialog(9), nullptr);
    settle();
}

TEST_F(DialogTest, DraggingKeepsTheDialogNearTheScreen) {
    Dialog* const made = dialog(-1);
    made->Resize(200, 200, 300, 200);
    manager.AddDialog(9, made);
    manager.MouseMove(210, 210);
    manager.MouseDown(210, 210, 1);
    EXPECT_TRUE(made->IsDragging());
    manager.MouseMove(-500, 215);
    // The grab was 10 pixels in from the dialog's corner. Following the mouse would give x -510,
    // which is held at -8, while y simply follows to 215 - 10 = 205.
    EXPECT_EQ(made->GetRect(), (Rect{-8, 205, 300, 200}));
    manager.MouseMove(2000, 2000);
    // Both axes are held 8 pixels past the far edges: 1024 - 300 + 8 = 732 and 768 - 200 + 8 =
    // 576.
    EXPECT_EQ(made->GetRect(), (Rect{732, 576, 300, 200}));
    // The grab point was kept 8 pixels inside: the dialog follows it from there.
    manager.MouseMove(1000, 760);
    // The offset is now 1023 - 732 = 291 by 767 - 576 = 191, measured from the screen's last
    // pixel, so the dialog lands at 1000 - 291 = 709 and 760 - 191 = 569.
    EXPECT_EQ(made->GetRect(), (Rect{709, 569, 300, 200}));
    manager.MouseUp(1000, 760, 1);
    EXPECT_FALSE(made->IsDragging());
    // The cursor changes once when the drag starts and once when it ends, not on the moves
    // between.
    EXPECT_EQ(app.cursors, (std::vector<int32_t>{2, 0}));

    // A double click does not start a drag.
    app.cursors.clear();
    manager.MouseDown(1000, 700, 2);
    manager.MouseMove(900, 600);
    manager.MouseUp(900, 600, 1);
    EXPECT_EQ(made->GetRect(), (Rect{709, 569, 300, 200}));
    EXPECT_TRUE(app.cursors.empty());
}

TEST_F(DialogTest, ButtonLabelColoursFollowTheButtonImage) {
    Lark::LarkImage buttonImage;
    const std::vector<uint32_t> pixels(30 * 30, 0xFF0000FFu);
    buttonImage.SetBits(pixels.data(), 30, 30);
    Dialog* const plain = dialog(1);
    Dialog* const imaged = dialog(1, u"", u"", u"", &buttonImage);
    EXPECT_EQ(plain->GetYesButton()->GetColor(0), Color(0, 0, 0));
    EXPECT_EQ(plain->GetNoButton()->GetColor(1), Color(0, 0, 0));
    EXPECT_EQ(imaged->GetYesButton()->GetColor(0), Color(255, 255, 255));
    // The button image's height replaces the default of 24.
    EXPECT_EQ(imaged->GetButtonHeight(), 30);
    EXPECT_EQ(plain->GetButtonHeight(), 24);
    plain->SetColor(4, Color(1, 2, 3));
    // The dialog's colour 4 is passed on to its buttons as their colour 1, while the dialog's own
    // colour 1 keeps its default.
    EXPECT_EQ(plain->GetNoButton()->GetColor(1), Color(1, 2, 3));
    EXPECT_EQ(plain->GetColor(1), Color(255, 255, 0));
    EXPECT_TRUE(plain->GetYesButton()->HasHandCursor());
}

TEST_F(DialogTest, ButtonsStayJustInFrontOfTheDialog) {
    Dialog* const made = dialog(1);
    made->Resize(100, 100, 400, 200);
    Lark::Widget board;
    manager.AddWidget(&board);
    manager.AddDialog(9, made);
    Lark::Widget other;
    manager.AddWidget(&other);
    manager.BringToFront(made);
    // Copied into a vector so that places in the stacking order can be indexed. Raising the dialog
    // over `other` has to bring both buttons along; which of the two comes first is left open.
    std::vector<Lark::Widget*> order(manager.GetChildren().begin(), manager.GetChildren().end());
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], &board);
    EXPECT_EQ(order[1], &other);
    EXPECT_EQ(order[2], made);
    EXPECT_TRUE((order[3] == made->GetYesButton() && order[4] == made->GetNoButton()) ||
                (order[3] == made->GetNoButton() && order[4] == made->GetYesButton()));
    manager.RemoveWidget(&board);
    manager.RemoveWidget(&other);
}

TEST_F(DialogTest, ADialogDeletedWhileOpenLeavesNothingBehind) {
    Dialog* const made = dialog(1);
    made->Resize(100, 100, 400, 200);
    manager.AddDialog(9, made);
    // Destroys the dialog directly, without a kill or the queue, so its destruction alone has to
    // clear the manager's id lookup, children and modal widget.
    owned.clear();
    EXPECT_EQ(manager.GetDialog(9), nullptr);
    EXPECT_TRUE(manager.GetChildren().empty());
    EXPECT_EQ(manager.GetBaseModalWidget(), nullptr);
}

TEST_F(DialogTest, DefaultFontsAreTheSharedArial) {
    Dialog plain(nullptr, nullptr, 1, false, u"Title", u"Body", u"", -1);
    // No font was given, so measuring the header and body is what makes the dialog fetch its
    // defaults before they are checked.
    plain.GetPreferredHeight(300);
    ASSERT_NE(plain.GetHeaderFont(), nullptr);
    ASSERT_NE(plain.GetLinesFont(), nullptr);
    EXPECT_EQ(plain.GetHeaderFont()->GetSize(), 14);
    EXPECT_EQ(plain.GetLinesFont()->GetSize(), 12);
}

TEST_F(DialogTest, PlainBoxWithItsShadow) {
    Dialog* const made = dialog(-1);
    made->Resize(0, 0, 200, 100);
    Lark::Graphics g(nullptr);
    static_cast<RecordingGraphic&>(*g.target->GetGraphic()).calls.setLabel("target");
    CallTrace trace;
    made->Draw(&g);
    const Color background(0, 0, 200);
    // Half-transparent black over blue 200 leaves blue 100.
    const Color shadow(0, 0, 100, 255);
    EXPECT_EQ(drawnColourAt(trace.log, 50, 50, background), Color(80, 80, 80));
    EXPECT_EQ(drawnColourAt(trace.log, 194, 50, background), shadow);
    EXPECT_EQ(drawnColourAt(trace.log, 50, 94, background), shadow);
    // The shadow is shifted right and down, so beside the box's top right corner the background
    // still shows, as it does at the box's top left.
    EXPECT_EQ(drawnColourAt(trace.log, 194, 10, background), background);
    EXPECT_EQ(drawnColourAt(trace.log, 5, 5, background), background);
}

TEST_F(DialogTest, ComponentImagesAreDrawnAsNineSliceBoxes) {
    // A 30 x 30 image: the left half red, the right half green.
    std::vector<uint32_t> pixels(30 * 30);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // i % 30 is the column, so columns 0 to 14 are red and 15 to 29 green in all 30 rows.
        pixels[i] = word(i % 30 < 15 ? Color(255, 0, 0) : Color(0, 255, 0));
    }
    Lark::LarkImage image;
    image.SetBits(pixels.data(), 30, 30);
    static_cast<RecordingGraphic&>(*image.GetGraphic()).calls.setLabel("component");
    Lark::Graphics g(nullptr);
    const Color background(1, 2, 3);

    DialogButton button(&image, 1000, nullptr);
    button.SetFont(&font);
    button.SetLabel(u"Go");
    button.Resize(0, 0, 60, 30);
    {
        CallTrace trace;
        button.Draw(&g);
        EXPECT_EQ(drawnColourAt(trace.log, 0, 0, background), Color(255, 0, 0));
        EXPECT_EQ(drawnColourAt(trace.log, 59, 29, background), Color(0, 255, 0));
        // The label centred: "Go" is 20 wide and the font 16 high.
        const auto glyph = trace.log.named("batch.addBlendedScaled").front();
        // Numbers 4 and 5 are where the glyph is drawn: (60 - 20) / 2 = 20 across and (30 - 16) /
        // 2 = 7 down.
        EXPECT_EQ(glyph.number(4), 20);
        EXPECT_EQ(glyph.number(5), 7);
    }
    // The state rectangles: normal the red half, over and down the green one.
    button.SetNormalRect(Rect{0, 0, 15, 30});
    button.SetOverRect(Rect{15, 0, 15, 30});
    button.SetDownRect(Rect{15, 0, 15, 30});
    button.SetLabelOffset(3, -2);
    {
        CallTrace trace;
        button.Draw(&g);
        EXPECT_EQ(drawnColourAt(trace.log, 30, 15, background), Color(255, 0, 0));
        const auto glyph = trace.log.named("batch.addBlendedScaled").front();
        // The label offset (3, -2) moves the centred position from (20, 7) to (23, 5).
        EXPECT_EQ(glyph.number(4), 23);
        EXPECT_EQ(glyph.number(5), 5);
    }
    // Full over alpha shows the green over rectangle although no mouse has entered the button.
    button.SetOverAlpha(1);
    {
        CallTrace trace;
        button.Draw(&g);
        EXPECT_EQ(drawnColourAt(trace.log, 30, 15, background), Color(0, 255, 0));
    }
}

}  // namespace dialog_test
