#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/EditEventDriver.h"
#include "fixtures/FixedAdvanceFont.h"
#include "framework/ui/widgets/EditListener.h"
#include "framework/ui/widgets/EditWidget.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "support/FakeDesktop.h"
#include "support/RecordingApp.h"
#include "support/ShownText.h"

using Lark::EditWidget;

namespace {

using Names = std::vector<std::string>;

constexpr int32_t kBoxX = 100;
constexpr int32_t kBoxY = 100;

// Records what the box asks and tells; each veto can be switched on.
class RecordingEditListener : public Lark::EditListener {
public:
    Names calls;
    int32_t refusedKey = -1;
    char16_t refusedChar = 0;
    std::u16string refusedText = u"\uffff";

    void EditTextChanged(int32_t id, const std::u16string& text) override {
        calls.push_back("Changed " + std::to_string(id) + " " + shownText(text));
    }
    bool AllowKey(int32_t /*id*/, int32_t key) override {
        calls.push_back("AllowKey " + std::to_string(key));
        return key != refusedKey;
    }
    bool AllowChar(int32_t /*id*/, char16_t character) override { return character != refusedChar; }
    bool AllowText(int32_t /*id*/, const std::u16string& text) override { return text != refusedText; }
};

// An edit box of 200 x 20 at (100, 100) in a widget manager, measured by a font of 10 pixels a
// character, with an in-memory clipboard.
class EditWidgetTest : public ::testing::Test {
protected:
    EditWidgetTest() {
        manager.Resize(Lark::Rect{0, 0, 1024, 768}, Lark::Rect{0, 0, 1024, 768});
        renew();
    }

    // A new box with the font, in the manager and focused.
    void renew() {
        owned = std::make_unique<EditWidget>(7, &listener);
        box = owned.get();
        box->SetFont(&font);
        box->Resize(kBoxX, kBoxY, 200, 20);
        manager.AddWidget(box);
        manager.SetFocus(box);
    }

    // Runs a script of blank-separated steps through the manager: "type:TEXT" types each
    // character, "shift+"/"shift-" and "ctrl+"/"ctrl-" hold and release a modifier, "left",
    // "right", "home", "end", "bs", "del", "ret" press a key, "key:N" presses engine key N,
    // "^c", "^x", "^v", "^z" send the control characters.
    void run(const std::string& script) {
        std::istringstream steps(script);
        std::string step;
        while (steps >> step) {
            if (step.rfind("type:", 0) == 0) {
                for (const char c : step.substr(5)) {
                    manager.KeyChar(c == '~' ? u' ' : static_cast<char16_t>(c));
                }
            } else if (step.rfind("key:", 0) == 0) {
                press(std::stoi(step.substr(4)));
            } else if (step == "shift+" || step == "shift-") {
                step.back() == '+' ? manager.KeyDown(5) : manager.KeyUp(5);
            } else if (step == "ctrl+" || step == "ctrl-") {
                step.back() == '+' ? manager.KeyDown(8) : manager.KeyUp(8);
            } else if (step[0] == '^') {
                manager.KeyChar(static_cast<char16_t>(step[1] - 'a' + 1));
            } else {
                const std::pair<const char*, int32_t> keys[] = {{"left", 0}, {"right", 3}, {"home", 94}, {"end", 93},
                                                                {"bs", 22},  {"del", 95},  {"ret", 7}};
                bool found = false;
                for (const auto& [name, code] : keys) {
                    if (step == name) {
                        press(code);
                        found = true;
                    }
                }
                ASSERT_TRUE(found) << step;
            }
        }
    }
    void press(int32_t key) {
        manager.KeyDown(key);
        manager.KeyUp(key);
    }
    void focus() { manager.SetFocus(box); }
    std::string state() const {
        return shownText(box->GetText()) + " " + std::to_string(box->GetCursor()) + " " +
               std::to_string(box->GetHilite());
    }

    FakeClipboard clipboard;
    RecordingApp app;
    Lark::WidgetManager manager{&app};
    FixedAdvanceFont font;
    RecordingEditListener listener;
    std::unique_ptr<EditWidget> owned;
    EditWidget* box = nullptr;
};

struct ScriptCase {
    const char* label;
    const char16_t* text;  // given with SetText
    int32_t cursor;
    int32_t hilite;
    const char* script;
    const char* expected;  // "text cursor hilite"
};

}  // namespace

TEST_F(EditWidgetTest, EditsTable) {
    const ScriptCase cases[] = {
            {"typing", u"", 0, -1, "type:abc", "abc 3 -1"},
            {"one undo takes a run of typing back", u"", 0, -1, "type:abc ^z", " 0 -1"},
            {"a second undo redoes", u"", 0, -1, "type:abc ^z ^z", "abc 3 -1"},
            {"back-spaces continue the typing's undo step", u"", 0, -1, "type:abc bs bs ^z", " 0 -1"},
            {"deletes form one undo step", u"abcd", 1, -1, "del del ^z", "abcd 1 -1"},
            {"Shift+Right three times selects three", u"abcdef", 0, -1, "shift+ right right right shift-",
             "abcdef 3 0"},
            {"Left collapses a selection to its start", u"abcdef", 0, -1, "shift+ right right right shift- left",
             "abcdef 0 -1"},
            {"Right collapses a selection to its end", u"abcdef", 4, 1, "right", "abcdef 4 -1"},
            {"Shift+Home selects to the start", u"abc", 3, -1, "shift+ home", "abc 0 3"},
            {"Control+Left from the end", u"abcde fghij", 11, -1, "ctrl+ left", "abcde~fghij 6 -1"},
            {"Control+Left twice", u"abcde fghij", 11, -1, "ctrl+ left left", "abcde~fghij 0 -1"},
            {"Control+Right from the start", u"abcde fghij", 0, -1, "ctrl+ right", "abcde~fghij 6 -1"},
            {"Control+Right from before the blank", u"abcde fghij", 5, -1, "ctrl+ right", "abcde~fghij 11 -1"},
            {"typing replaces the selection, the letter key first", u"hello", 5, 0, "key:32 type:x", "x 1 -1"},
            {"Backspace removes the selection", u"hello", 4, 1, "bs", "ho 1 -1"},
            {"Backspace at 0 changes nothing", u"abc", 0, -1, "bs", "abc 0 -1"},
            {"Delete at the end changes nothing", u"abc", 3, -1, "del", "abc 3 -1"},
            {"End and Home", u"abc", 1, -1, "end", "abc 3 -1"},
            {"cut takes the selection out", u"hello world", 11, 6, "^x", "hello~ 6 -1"},
            {"paste puts it back twice", u"hello world", 11, 6, "^x ^v ^v", "hello~worldworld 16 -1"},
            {"copy keeps the selection", u"hello", 1, 4, "^c", "hello 1 4"},
            {"undo after a cut", u"hello world", 11, 6, "^x ^z", "hello~world 11 6"},
            {"a key that edits nothing keeps the selection", u"abc", 3, 0, "key:1", "abc 3 0"},
            {"control characters are not typed", u"ab", 2, -1, "^a ^b", "ab 2 -1"},
    };
    for (const ScriptCase& test : cases) {
        SCOPED_TRACE(test.label);
        renew();
        box->SetText(test.text, true);
        box->SetSelection(test.cursor, test.hilite);
        run(test.script);
        // Blanks are shown as '~' so that the state splits on blanks.
        std::string shown = state();
        std::replace(shown.begin(), shown.begin() + static_cast<ptrdiff_t>(box->GetText().size()), ' ', '~');
        EXPECT_EQ(shown, test.expected);
        run("ctrl- shift-");
    }
}

TEST_F(EditWidgetTest, ClipboardCopyCutAndPaste) {
    box->SetText(u"hello world", true);
    box->SetSelection(5, 0);
    run("^c");
    EXPECT_EQ(clipboard.contents, std::optional<std::string>("hello"));

    // A paste stops at the first line break; characters the font cannot show or the listener
    // refuses are left out.
    clipboard.contents =
            "ab\x01"
            "9c\ndef";
    font.widths[u'\x01'] = 0;
    listener.refusedChar = u'9';
    box->SetText(u"", true);
    run("^v");
    EXPECT_EQ(state(), "abc 3 -1");

    // With a password character the clipboard gets what is shown.
    box->SetPasswordChar(u'*');
    box->SetText(u"secret", true);
    run("^c");
    EXPECT_EQ(clipboard.contents, std::optional<std::string>("******"));
    run("^x");
    EXPECT_EQ(state(), " 0 -1");
}

TEST_F(EditWidgetTest, PasteWithoutAFontTakesEveryCharacterAboveTheControlRange) {
    box->SetFont(nullptr);
    clipboard.contents =
            "a\tb\x1f"
            "c\xe9";
    listener.refusedChar = u'c';
    run("^v");
    EXPECT_EQ(box->GetText(), u"ab\u00e9");
}

TEST_F(EditWidgetTest, CharacterAndPixelLimits) {
    // Nine digits pasted into a box of five characters: the first five, the caret after them.
    box->SetMaxChars(5);
    clipboard.contents = "123456789";
    run("^v");
    EXPECT_EQ(state(), "12345 5 -1");
    run("type:6");
    EXPECT_EQ(state(), "12345 5 -1");

    // 35 pixels hold three characters of 10.
    box->SetMaxChars(-1);
    box->SetMaxPixels(35);
    box->SetText(u"", true);
    run("type:abcdef");
    EXPECT_EQ(state(), "abc 3 -1");

    // A long paste is cut to the limit too.
    clipboard.contents = std::string(5000, 'x');
    box->SetText(u"", true);
    run("^v");
    EXPECT_EQ(state(), "xxx 3 -1");

    // Width-check fonts: the first measures 25 a character against the box's 35 pixels, the
    // second 5 a character against its own 12 pixels.
    FixedAdvanceFont wide(25);
    FixedAdvanceFont narrow(5);
    box->SetFont(&font, &wide);
    box->AddWidthCheckFont(&narrow, 12);
    box->SetText(u"", true);
    run("type:abc");
    EXPECT_EQ(state(), "a 1 -1");
    box->SetMaxPixels(-1);
    box->SetText(u"", true);
    run("type:abcd");
    EXPECT_EQ(state(), "ab 2 -1");
}

TEST_F(EditWidgetTest, ACharacterLimitNeverLeavesTheSelectionPastTheText) {
    box->SetText(u"abcdefgh", true);
    box->SetSelection(8, 8);
    box->SetMaxChars(3);
    run("shift+ home shift-");
    EXPECT_EQ(state(), "abc 0 3");
    run("^c");
    EXPECT_EQ(clipboard.contents, std::optional<std::string>("abc"));
}

TEST_F(EditWidgetTest, ListenerVetoes) {
    // A refused text puts the text, caret and selection back exactly.
    box->SetText(u"abcd", true);
    box->SetSelection(3, 1);
    listener.refusedText = u"ad";
    run("bs");
    EXPECT_EQ(state(), "abcd 3 1");
    listener.refusedText = u"\uffff";

    // A refused key is not processed; a refused character is not typed.
    listener.refusedKey = 22;
    box->SetSelection(4, -1);
    run("bs");
    EXPECT_EQ(state(), "abcd 4 -1");
    listener.refusedChar = u'z';
    run("type:zy");
    EXPECT_EQ(state(), "abcdy 5 -1");

    // Return is told to the listener.
    listener.calls.clear();
    run("ret");
    EXPECT_EQ(listener.calls, (Names{"AllowKey 7", "Changed 7 abcdy"}));

    // Key 70 (numeric pad 9) reaches neither the listener nor the editing, but Tab moves on.
    Lark::EditWidget next(8, nullptr);
    manager.AddWidget(&next);
    box->SetTabNeighbours(nullptr, &next);
    focus();
    listener.calls.clear();
    press(70);
    EXPECT_TRUE(listener.calls.empty());
    press(23);
    EXPECT_EQ(listener.calls, (Names{"AllowKey 23"}));
    EXPECT_EQ(manager.GetFocusWidget(), &next);
    manager.RemoveWidget(&next);
}

TEST_F(EditWidgetTest, MouseSelection) {
    box->SetText(u"abcde fghij", true);
    // A point selects after every character whose middle, 5 pixels on, is at or left of it.
    EXPECT_EQ(box->GetCharIndexAt(9, 0), 0);
    EXPECT_EQ(box->GetCharIndexAt(10, 0), 1);
    EXPECT_EQ(box->GetCharIndexAt(500, 0), 11);

    // A double click on the third letter of the second word selects the word.
    manager.MouseMove(kBoxX + 85, kBoxY + 10);
    manager.MouseDown(kBoxX + 85, kBoxY + 10, 1);
    manager.MouseUp(kBoxX + 85, kBoxY + 10, 1);
    EXPECT_EQ(state(), "abcde fghij 8 -1");
    EXPECT_EQ(manager.GetFocusWidget(), box);
    manager.MouseDown(kBoxX + 85, kBoxY + 10, 2);
    EXPECT_EQ(state(), "abcde fghij 11 6");
    manager.MouseUp(kBoxX + 85, kBoxY + 10, 1);
    EXPECT_EQ(state(), "abcde fghij 11 6");

    // A drag selects from the press to the mouse.
    manager.MouseDown(kBoxX + 25, kBoxY + 10, 1);
    manager.MouseMove(kBoxX + 55, kBoxY + 10);
    manager.MouseUp(kBoxX + 55, kBoxY + 10, 1);
    EXPECT_EQ(state(), "abcde fghij 5 2");

    // A click without a move leaves no selection.
    manager.MouseDown(kBoxX + 25, kBoxY + 10, 1);
    manager.MouseUp(kBoxX + 25, kBoxY + 10, 1);
    EXPECT_EQ(state(), "abcde fghij 2 -1");
}

TEST_F(EditWidgetTest, CaretBlinksOnlyWhileFocused) {
    manager.SetFocus(nullptr);
    for (int32_t update = 0; update < 100; ++update) {
        manager.UpdateWidgets();
    }
    EXPECT_FALSE(box->IsCaretVisible());
    focus();
    EXPECT_TRUE(box->IsCaretVisible());
    std::vector<int32_t> flips;
    for (int32_t update = 1; update <= 123; ++update) {
        const bool before = box->IsCaretVisible();
        manager.UpdateWidgets();
        if (box->IsCaretVisible() != before) {
            flips.push_back(update);
        }
    }
    EXPECT_EQ(flips, (std::vector<int32_t>{41, 82, 123}));
    // Moving the caret shows it at once and restarts the period.
    ASSERT_FALSE(box->IsCaretVisible());
    run("type:a");
    EXPECT_TRUE(box->IsCaretVisible());
    manager.SetFocus(nullptr);
    EXPECT_FALSE(box->IsCaretVisible());
}

TEST_F(EditWidgetTest, ScrollingKeepsTheCaretInView) {
    // 200 wide: the caret stays 8 pixels from the right edge.
    focus();
    run("type:abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(box->GetFirstVisible(), 6);  // 250 - 60 < 192
    run("home");
    EXPECT_EQ(box->GetFirstVisible(), 0);
    box->SetText(std::u16string(40, u'x'), false);
    EXPECT_EQ(box->GetFirstVisible(), 30);  // big steps of 10
    EXPECT_EQ(box->ScrollToCursor(false), 400);
    // A text narrower than the box is shown from its start.
    box->SetText(u"short", false);
    EXPECT_EQ(box->GetFirstVisible(), 0);
}

TEST_F(EditWidgetTest, ABoxNarrowerThanACharacterStopsScrolling) {
    // 9 pixels leave 1 for the text: no first character can bring the caret in view, so scrolling
    // stops at the last character instead of going round for ever.
    box->Resize(kBoxX, kBoxY, 9, 20);
    box->SetText(u"ab", false);
    EXPECT_EQ(box->GetFirstVisible(), 1);
    run("end type:c");
    EXPECT_EQ(box->GetFirstVisible(), 2);
}

TEST_F(EditWidgetTest, ScrollingFarMeasuresTheTextAFewTimesNotOncePerCharacterPassed) {
    // Counts the characters the box has measured.
    class CountingFont : public FixedAdvanceFont {
    public:
        int64_t measured = 0;
        int32_t StringWidth(const std::u16string& text) override {
            measured += static_cast<int64_t>(text.size());
            return FixedAdvanceFont::StringWidth(text);
        }
    };
    constexpr int32_t kLength = 4000;
    // Each way leaves the caret at the end of one word of kLength characters, 10 pixels each, in a
    // box 200 wide; the caret is in view from the first visible character 3981 on (40000 - 39810
    // < 192), and big steps of 10 from 0 reach it at 3990.
    struct Case {
        const char* label;
        bool doubleClick;
        bool bigSteps;
        int32_t firstVisible;
    };
    const Case cases[] = {
            {"a double click on the word", true, false, 3981},
            {"the caret set at the end, small steps", false, false, 3981},
            {"the caret set at the end, big steps", false, true, 3990},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CountingFont counting;
        box->SetFont(&counting);
        box->SetText(std::u16string(kLength, u'w'), true);
        counting.measured = 0;
        if (c.doubleClick) {
            manager.MouseMove(kBoxX + 25, kBoxY + 10);
            manager.MouseDown(kBoxX + 25, kBoxY + 10, 2);
            manager.MouseUp(kBoxX + 25, kBoxY + 10, 1);
        } else {
            box->SetSelection(kLength, -1);
            box->ScrollToCursor(c.bigSteps);
        }
        EXPECT_EQ(box->GetCursor(), kLength);
        EXPECT_EQ(box->GetFirstVisible(), c.firstVisible);
        // Halving over the 4000 places measures two prefixes a little over a dozen times.
        EXPECT_LE(counting.measured, int64_t{40} * kLength);
    }
}

TEST_F(EditWidgetTest, NumericWheel) {
    box->SetText(u"1.5", true);
    manager.MouseMove(kBoxX + 5, kBoxY + 5);
    manager.MouseWheel(2);
    EXPECT_EQ(box->GetText(), u"1.5");  // off by default
    box->SetNumericWheel(true);
    manager.MouseWheel(2);
    EXPECT_EQ(box->GetText(), u"3.500");
    manager.MouseWheel(-5);
    EXPECT_EQ(box->GetText(), u"-1.500");
    box->SetText(u"not a number", true);
    manager.MouseWheel(1);
    EXPECT_EQ(box->GetText(), u"1.000");
    EXPECT_LE(box->GetCursor(), 5);
}

TEST(EditWidgetEvents, RandomSequencesKeepEveryIndexInsideTheText) {
    std::mt19937 random(20240519);
    for (int32_t run = 0; run < 200; ++run) {
        std::vector<uint8_t> bytes(400);
        for (uint8_t& byte : bytes) {
            byte = static_cast<uint8_t>(random());
        }
        ASSERT_EQ(runEditEvents(bytes), "") << "run " << run;
    }
}
