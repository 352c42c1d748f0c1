/*
 * Pins down KEngineText::layoutMultiline by running its operations on a fake face whose characters
 * are 10 wide unless a test says otherwise, so positions can be worked out by hand. layoutOf fills
 * a MultilineLayout, a test adjusts the fields it needs, and one call performs the operation.
 * Results come back in three ways: as the return value, in fields of the layout such as index and
 * found, or as calls recorded by the face. The face also carries the extra width of blanks from
 * line to line, so the tests check that it ends at 0.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KEngineText.h"
#include "support/FixedWidthTextFace.h"

namespace {

// A layout of UTF-32 text on the fixed-width face: lines 20 high, 5 apart, the box from x1 to x2
// with its top at y 0.
KEngineText::MultilineLayout layoutOf(FixedWidthTextFace& face, const char32_t* text, float x1, float x2, int32_t style,
                                      int32_t operation) {
    // The layout keeps bare pointers to the face and the text, so both must outlive the
    // layoutMultiline call.
    KEngineText::MultilineLayout layout;
    layout.face = &face;
    layout.encoding = KEngineText::kEncodingUtf32;
    layout.text = text;
    layout.x1 = x1;
    layout.y1 = 0;
    layout.x2 = x2;
    layout.y2 = 1000;
    layout.style = style;
    layout.lineHeight = 20;
    layout.lineSpacing = 5;
    layout.operation = operation;
    return layout;
}

// "text@x,y" for every line drawn.
std::vector<std::string> drawnLines(const FixedWidthTextFace& face) {
    std::vector<std::string> lines;
    // Argument 0 is the text, 1 and 2 are x and y. The cast cuts off fractions, so an unrounded
    // 12.5 would show as 12.
    for (const RecordedCall& call : face.calls.named("drawString")) {
        lines.push_back(call.string(0) + "@" + std::to_string(static_cast<int>(call.number(1))) + "," +
                        std::to_string(static_cast<int>(call.number(2))));
    }
    return lines;
}

std::vector<std::string> drawLayout(const char32_t* text, float width, int32_t style,
                                    const std::map<uint32_t, float>& widths = {}) {
    // A fresh face for each call keeps recorded calls and extra width from leaking between cases.
    // Characters missing from widths keep the default width.
    FixedWidthTextFace face;
    face.widths = widths;
    KEngineText::MultilineLayout layout = layoutOf(face, text, 0, width, style, KEngineText::layoutDraw);
    KEngineText::layoutMultiline(layout);
    return drawnLines(face);
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(KEngineTextLayout, MeasuresLinesWithTheirSpacing) {
    struct Case {
        const char32_t* text;
        float bottom;
    };
    // Spacing lies between lines only: three lines take 3 * 20 + 2 * 5 = 70 below the top at 100.
    // Empty text still takes one line and ends at 120, and a trailing newline opens another, so
    // "a\n" ends at 100 + 20 + 5 + 20 = 145.
    const Case cases[] = {
            {U"one\ntwo\nthree", 100 + 3 * 20 + 2 * 5},
            {U"", 120},
            {U"a\n", 145},
            {U"a\n\nb", 100 + 3 * 20 + 2 * 5},
    };
    for (const Case& test : cases) {
        FixedWidthTextFace face;
        KEngineText::MultilineLayout layout = layoutOf(face, test.text, 0, 100, 0, KEngineText::layoutMeasure);
        layout.y1 = 100;
        EXPECT_FLOAT_EQ(KEngineText::layoutMultiline(layout), test.bottom) << FixedWidthTextFace::utf8(test.text);
        // The whole call list is compared, so a stray draw call would fail here too.
        EXPECT_EQ(face.calls.texts(), std::vector<std::string>{"setSpaceExtraWidth(0)"})
                << "measuring draws nothing and leaves no extra width behind";
    }
}

TEST(KEngineTextLayout, BreaksLinesByStyle) {
    struct Case {
        const char* name;
        const char32_t* text;
        float width;
        int32_t style;
        Lines lines;
    };
    // Rows are 25 apart, and a line may fill the box exactly: "hello world" is 110 wide in a box
    // of 110. Style 1 puts 50 wide text at 100 - 50 = 50, and style 2 puts 40 wide text at (100 -
    // 40) / 2 = 30, with 12.5 rounded up to 13. Style 4 cuts words after five characters in a box
    // of 50. After U+4E00 the break falls inside "cdefgh", although style 0 otherwise keeps words
    // whole.
    const Case cases[] = {
            {"breaks at the last blank that fits", U"hello world foo", 110, 0, {"hello world@0,0", "foo@0,25"}},
            {"trims blanks around the break", U"hello   world", 60, 0, {"hello@0,0", "world@0,25"}},
            {"right", U"ab cd", 100, 1, {"ab cd@50,0"}},
            {"centred", U"ab c", 100, 2, {"ab c@30,0"}},
            {"centred, half pixel upwards", U"ab", 45, 2, {"ab@13,0"}},
            {"a word wider than the box stays whole", U"abcdefghijkl mn", 50, 0, {"abcdefghijkl@0,0", "mn@0,25"}},
            {"after other words too", U"ab abcdefghijkl mn", 50, 0, {"ab@0,0", "abcdefghijkl@0,25", "mn@0,50"}},
            {"justified words break anywhere", U"abcdefghijkl mn", 50, 4, {"abcde@0,0", "fghij@0,25", "kl mn@0,50"}},
            {"a character from U+1000 on allows breaks anywhere after it",
             U"ab\u4E00cdefgh",
             40,
             0,
             {"ab\u4E00c@0,0", "defg@0,25", "h@0,50"}},
            {"style 5 keeps every blank", U"ab  cd", 30, 5, {"ab @0,0", " cd@0,25"}},
            {"paragraphs", U"ab\ncd", 100, 0, {"ab@0,0", "cd@0,25"}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(drawLayout(test.text, test.width, test.style), test.lines) << test.name;
    }
}

TEST(KEngineTextLayout, EveryLineTakesAtLeastOneCharacter) {
    // W alone is three times the usual width, so it does not fit the box of 25 even on a line of
    // its own.
    const std::map<uint32_t, float> wide = {{U'W', 30}};
    struct Case {
        const char* name;
        const char32_t* text;
        float width;
        int32_t style;
        Lines lines;
    };
    // A line that took nothing would leave the layout at the same character for ever, so one too
    // wide for the box is placed anyway. Where breaks are allowed only at blanks, the whole word
    // is taken, as "ab" in a box of width 0. The leading blank before the long word is used up by
    // the first line, which is drawn with empty text.
    const Case cases[] = {
            {"characters wider than the box", U"abc", 5, 4, {"a@0,0", "b@0,25", "c@0,50"}},
            {"a box of width 0", U"ab", 0, 5, {"a@0,0", "b@0,25"}},
            {"a box of width 0 without breaks anywhere", U"ab cd", 0, 0, {"ab@0,0", "cd@0,25"}},
            {"a wide character after breaks anywhere began",
             U"a\u4E00bWc",
             25,
             0,
             {"a\u4E00@0,0", "b@0,25", "W@0,50", "c@0,75"}},
            {"a leading blank before a long word", U" verylongword", 30, 0, {"@0,0", "verylongword@0,25"}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(drawLayout(test.text, test.width, test.style, wide), test.lines) << test.name;
    }
}

TEST(KEngineTextLayout, JustifiesEveryLineButAParagraphsLast) {
    FixedWidthTextFace blanks;
    KEngineText::MultilineLayout layout = layoutOf(blanks, U"aa bb cc dd\nee ff", 0, 60, 3, KEngineText::layoutDraw);
    KEngineText::layoutMultiline(layout);
    // "aa bb" is 50 wide in a box of 60, so its single blank gets the missing 10. "cc dd" and "ee
    // ff" each end a paragraph and stay unstretched. The width is set again before each line, and
    // the last call resets the face after the final one.
    EXPECT_EQ(blanks.calls.texts(), (std::vector<std::string>{
                                            "setSpaceExtraWidth(10)",
                                            "drawString(\"aa bb\", 0, 0, 0, 5)",
                                            "setSpaceExtraWidth(0)",
                                            "drawString(\"cc dd\", 0, 25, 0, 5)",
                                            "setSpaceExtraWidth(0)",
                                            "drawString(\"ee ff\", 0, 50, 0, 5)",
                                            "setSpaceExtraWidth(0)",
                                    }));

    FixedWidthTextFace characters;
    // Style 4 spreads the gap between characters instead of blanks, and passes it as argument 3 of
    // drawString. "abcd" leaves 45 - 40 = 5 for its three gaps, while "efg" ends the paragraph and
    // gets none.
    layout = layoutOf(characters, U"abcdefg", 0, 45, 4, KEngineText::layoutDraw);
    KEngineText::layoutMultiline(layout);
    const std::vector<RecordedCall> lines = characters.calls.named("drawString");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].string(0), "abcd");
    EXPECT_FLOAT_EQ(static_cast<float>(lines[0].number(3)), 5.0f / 3) << "the gap spread over 3 gaps";
    EXPECT_EQ(lines[1].string(0), "efg");
    EXPECT_EQ(lines[1].number(3), 0);
}

TEST(KEngineTextLayout, ControlCharactersCountInIndexesButAreNeverLaidOut) {
    FixedWidthTextFace face;
    const char32_t* const text = U"a\tb\rc\nd";
    KEngineText::MultilineLayout layout = layoutOf(face, text, 0, 100, 0, KEngineText::layoutDraw);
    KEngineText::layoutMultiline(layout);
    EXPECT_EQ(drawnLines(face), (Lines{"abc@0,0", "d@0,25"}));

    layout = layoutOf(face, text, 0, 100, 0, KEngineText::layoutCharAtPoint);
    // The point lies in the second row, which runs from 25 to 45. Of the six code points before d,
    // the tab and the carriage return are skipped in drawing and the newline ends the paragraph,
    // yet all three are counted.
    layout.pointX = 5;
    layout.pointY = 30;
    KEngineText::layoutMultiline(layout);
    EXPECT_EQ(layout.index, 6) << "d follows six code points";
}

TEST(KEngineTextLayout, KeepsTheFirst4094CharactersOfAParagraph) {
    // The box is wide enough for 4094 * 10 = 40940, so the text is shortened by the paragraph
    // limit and not by a line break.
    const std::u32string text = std::u32string(5000, U'a') + U"\nb";
    FixedWidthTextFace face;
    KEngineText::MultilineLayout layout = layoutOf(face, text.c_str(), 0, 1e6f, 0, KEngineText::layoutDraw);
    KEngineText::layoutMultiline(layout);
    EXPECT_EQ(drawnLines(face), (Lines{std::string(4094, 'a') + "@0,0", "b@0,25"}));

    layout = layoutOf(face, text.c_str(), 0, 1e6f, 0, KEngineText::layoutCharAtPoint);
    layout.pointX = 5;
    layout.pointY = 25;
    KEngineText::layoutMultiline(layout);
    // The newline is at index 5000, so b is 5001. A count of the kept characters alone would give
    // 4095.
    EXPECT_EQ(layout.index, 5001) << "the characters left out still count";
}

TEST(KEngineTextLayout, DrawsTheLinesThatMeetTheBoxWithTheCursor) {
    struct Step {
        int32_t step;
        float x1;
        float y1;
        float x2;
        float y2;
    };
    std::vector<Step> steps;
    // The lambda captures nothing, as a plain callback requires, so the list of steps travels
    // through userData.
    const KTextCursorCallback record = [](KTextFace*, void* userData, int32_t step, float x1, float y1, float x2,
                                          float y2) {
        static_cast<std::vector<Step>*>(userData)->push_back({step, x1, y1, x2, y2});
    };
    FixedWidthTextFace face;
    KEngineText::MultilineLayout layout = layoutOf(face, U"abc def\nghi", 10, 50, 0, KEngineText::layoutDrawInBox);
    // The box is 40 wide, so "abc def" breaks after "abc". The scroll of -25 moves the first row
    // to 25 to 45, wholly above the box, and it is skipped. The last row, 75 to 95, reaches past
    // the bottom at 90 but still meets the box and is drawn.
    layout.y1 = 50;
    layout.y2 = 90;
    layout.scrollX = 3;
    layout.scrollY = -25;
    // Index 7 is one past the last character of "abc def". As "def" starts at index 4, the line
    // receives cursor position 7 - 4 = 3; a line without the cursor receives -1.
    layout.index = 7;
    layout.callback = record;
    layout.userData = &steps;
    KEngineText::layoutMultiline(layout);
    // Rows at 25 (above the box), 50 and 75.
    EXPECT_EQ(face.calls.texts(), (std::vector<std::string>{
                                          "setSpaceExtraWidth(0)",
                                          "setSpaceExtraWidth(0)",
                                          "drawStringInRect(\"def\", 10, 50, 50, 90, 3, 0, 0, 3, 5)",
                                          "setSpaceExtraWidth(0)",
                                          "drawStringInRect(\"ghi\", 10, 50, 50, 90, 3, 25, 0, -1, 5)",
                                          "setSpaceExtraWidth(0)",
                                  }))
            << "the cursor after the paragraph's last character stands on its last line";
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].step, 0);
    EXPECT_EQ(steps[2].step, 2);
    // The left edge of the box, the scroll and three characters give 10 + 3 + 30 = 43.
    EXPECT_FLOAT_EQ(steps[0].x1, 43);
    EXPECT_FLOAT_EQ(steps[0].y1, 50);
}

TEST(KEngineTextLayout, ACursorCallbackMayLayOutTextAgain) {
    FixedWidthTextFace face;
    const KTextCursorCallback nested = [](KTextFace* face, void*, int32_t step, float, float, float, float) {
        // This runs in the middle of the outer layout and breaks other text into three lines on
        // the same face. Line data shared between calls would be overwritten, and the outer layout
        // would go on with wrong lines. The inner one only measures, so the drawn texts all belong
        // to the outer.
        if (step == 0) {
            KEngineText::MultilineLayout inner = layoutOf(*static_cast<FixedWidthTextFace*>(face), U"xyz uvw rst", 0,
                                                          30, 0, KEngineText::layoutMeasure);
            KEngineText::layoutMultiline(inner);
        }
    };
    KEngineText::MultilineLayout layout = layoutOf(face, U"abc def ghi", 0, 30, 0, KEngineText::layoutDrawInBox);
    layout.index = 0;
    layout.callback = nested;
    KEngineText::layoutMultiline(layout);
    std::vector<std::string> texts;
    for (const RecordedCall& call : face.calls.named("drawStringInRect")) {
        texts.push_back(call.string(0));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"abc", "def", "ghi"}));
}

TEST(KEngineTextLayout, FindsTheBoxOfACharacter) {
    struct Case {
        int32_t index;
        bool found;
        float x1;
        float y1;
    };
    // The box is 40 wide, so "def" starts the second line at index 4. Index 5 is one character
    // into it: x is 10 + 2 + 10 = 22, and y is the scroll of 5 plus one row of 25. The x values
    // include the box's left edge, while the y values are counted from its top. Index 7, the end
    // of the text, still has a place; 8 has none.
    const Case cases[] = {
            {0, true, 12, 5},  {5, true, 22, 30}, {3, false, 0, 0},  // the blank the break took
            {7, true, 42, 30}, {8, false, 0, 0},
    };
    for (const Case& test : cases) {
        FixedWidthTextFace face;
        KEngineText::MultilineLayout layout = layoutOf(face, U"abc def", 10, 50, 0, KEngineText::layoutCharPosition);
        layout.y1 = 50;
        layout.scrollX = 2;
        layout.scrollY = 5;
        layout.index = test.index;
        KEngineText::layoutMultiline(layout);
        EXPECT_EQ(layout.found, test.found) << test.index;
        // Without a match only the flag is checked, so callers have to look at found before using
        // the box.
        if (test.found) {
            EXPECT_FLOAT_EQ(layout.outX1, test.x1) << test.index;
            EXPECT_FLOAT_EQ(layout.outX2, test.x1 + 10) << test.index;
            EXPECT_FLOAT_EQ(layout.outY1, test.y1) << test.index;
            EXPECT_FLOAT_EQ(layout.outY2, test.y1 + 20) << test.index;
        }
    }
}

TEST(KEngineTextLayout, FindsTheCharacterAtAPointAndResetsTheExtraWidth) {
    struct Case {
        float x;
        float y;
        int32_t index;
    };
    // The first line is stretched, so its blank covers 20 to 40 and x 25 falls on it. The spacing
    // from 20 to 25 belongs to the line above it. In the second line, x 15 is one character past
    // its start, giving 6 + 1 = 7, and 11 is the length of the text.
    const Case cases[] = {
            {5, 5, 0},     {25, 19, 2}, {25, 22, 2},  // in the spacing below the first line
            {15, 26, 7},                              // second line "cc dd" starts at 6
            {500, 26, 11},                            // right of the line: clamped after its last character
            {5, 80, -1},                              // below every line
    };
    for (const Case& test : cases) {
        FixedWidthTextFace face;
        KEngineText::MultilineLayout layout = layoutOf(face, U"aa bb cc dd", 0, 60, 3, KEngineText::layoutCharAtPoint);
        layout.pointX = test.x;
        layout.pointY = test.y;
        KEngineText::layoutMultiline(layout);
        EXPECT_EQ(layout.index, test.index) << test.x << ", " << test.y;
        // A search can end on a stretched line, so the extra width of 10 has to be taken off the
        // face even when the answer is found early.
        EXPECT_EQ(face.calls.texts().back(), "setSpaceExtraWidth(0)");
        EXPECT_EQ(face.spaceExtraWidth, 0);
    }
}

TEST(KEngineTextLayout, MeasuresTheWidestLine) {
    struct Case {
        int32_t style;
        float widest;
    };
    // The widest line is "fghijk", a word that these four styles do not split, so the result of 60
    // exceeds the box width of 40. Style 3 does not stretch the measured width.
    for (const Case& test : {Case{0, 60}, Case{1, 60}, Case{2, 60}, Case{3, 60}}) {
        FixedWidthTextFace face;
        KEngineText::MultilineLayout layout =
                layoutOf(face, U"abc de\nfghijk", 0, 40, test.style, KEngineText::layoutWidest);
        EXPECT_FLOAT_EQ(KEngineText::layoutMultiline(layout), test.widest) << test.style;
    }
}

TEST(KEngineTextLayout, ReadsEveryEncoding) {
    // The literal is in two parts because a hex escape takes all hex digits that follow, and the c
    // would become part of it.
    const char* const utf8 =
            "ab \xE4\xB8\x80"
            "c";
    const char16_t* const utf16 = u"ab \u4E00c";
    // The character U+4E00 is three bytes in the first text and a single unit in the second. Both
    // must count it as one character 10 wide, so the second line is 20 and fits the box of 25;
    // measured byte by byte it would not.
    for (const auto& [encoding, text] : {std::pair<int32_t, const void*>{1, utf8}, {2, utf16}}) {
        FixedWidthTextFace face;
        KEngineText::MultilineLayout layout = layoutOf(face, nullptr, 0, 25, 0, KEngineText::layoutDraw);
        layout.encoding = encoding;
        layout.text = text;
        KEngineText::layoutMultiline(layout);
        EXPECT_EQ(drawnLines(face), (Lines{"ab@0,0", "\u4E00c@0,25"})) << encoding;
    }
}
