/*
 * Checks how a KText face measures, places, clips and draws text from a table of glyph records, by
 * comparing exact numbers with the calls a recording batch stores. The fixture selects a renderer
 * under recording makers, gives the face a table and two pages, then empties the log. Tests
 * measure or draw and read the log through drawn(), which clears it for the next step. One switch
 * governs the geometry: until setBitmapFontEncoding is called, the records' pages and offsets are
 * ignored. The last test leaves the fixture out and follows the shared batch through a window's
 * destruction.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KEngineText.h"
#include "engine/core/KText.h"
#include "engine/core/text/GlyphBatch.h"
#include "engine/render/KEngineRender.h"
#include "support/RecordingBatch.h"
#include "support/RecordingGraphic.h"
#include "support/RecordingMakers.h"
#include "support/RendererMakersScope.h"
#include "support/ScriptedGameWindow.h"
#include "support/ScriptedWindowSource.h"
#include "support/TextStateScope.h"

namespace {

// Corners are inclusive, so the width is x2 - x1 + 1: B from 10 to 17 is 8 wide and is drawn from
// the source range 10 to 18. The bitmap is 16 rows high, while the line height is 20.
KTextGlyph glyph(int32_t codePoint, int16_t x1, int16_t x2, int16_t advance, int32_t page = 0, int32_t xOffset = 0,
                 int32_t yOffset = 0) {
    KTextGlyph record;
    record.codePoint = codePoint;
    record.x1 = x1;
    record.y1 = 0;
    record.x2 = x2;
    record.y2 = 15;
    record.advance = advance;
    record.height = 20;
    record.page = page;
    record.xOffset = xOffset;
    record.yOffset = yOffset;
    return record;
}

// A: 10 x 16 on page 1, advance 12, offsets (5, 3); B: 8 x 16 on page 0, advance 9; blank: 4 x 16,
// advance 6; digits and minus on page 0; a second A that never wins; C and D on pages that do not
// exist.
std::vector<KTextGlyph> makeTable() {
    std::vector<KTextGlyph> table = {
            glyph('A', 0, 9, 12, 1, 5, 3), glyph('B', 10, 17, 9),     glyph(' ', 20, 23, 6), glyph('A', 30, 31, 50),
            glyph('C', 40, 45, 7, 8),      glyph('D', 50, 55, 7, -3), glyph('-', 60, 63, 5),
    };
    // Digits start 10 apart, so the source x tells which one was drawn: 7 starts at 70 + 7 * 10 =
    // 140.
    for (int32_t digit = 0; digit < 10; ++digit) {
        table.push_back(
                glyph('0' + digit, static_cast<int16_t>(70 + digit * 10), static_cast<int16_t>(77 + digit * 10), 8));
    }
    // setGlyphTable takes a pointer without a length, so a default record has to close the table.
    table.push_back(KTextGlyph());
    return table;
}

// Members are built in declaration order and destroyed in reverse: the text state and makers are
// in place before the face, and the face goes before the table and pages it was given by address.
class KTextTest : public testing::Test {
protected:
    KTextTest() {
        // The renderer type comes first because setting a page makes the shared batch through the
        // makers installed for that type.
        KEngineRender::restoreRendererType(1);
        face.setGlyphTable(table.data());
        face.setPage(0, &page0);
        face.setPage(1, &page1);
        // Setting the first page logged reserveQuads and createBuffer; clearing them keeps them
        // out of drawn().
        batch().calls.clear();
    }

    // peek() is null while no batch has been made; the constructor has set a page by the time a
    // test calls this.
    RecordingBatch& batch() { return *static_cast<RecordingBatch*>(GlyphBatch::peek()); }

    // The batch's calls after it was made, pages by name.
    std::vector<std::string> drawn() {
        std::vector<std::string> calls;
        for (const RecordedCall& call : batch().calls.calls()) {
            if (call.name == "begin") {
                // Any page other than page0 is written as page1, so a test that draws from a third
                // page needs its own check.
                calls.push_back(call.pointer(0) == &page0 ? "begin(page0)" : "begin(page1)");
            } else {
                calls.push_back(call.text());
            }
        }
        batch().calls.clear();
        return calls;
    }

    TextStateScope textState;
    RendererMakersScope makers{recordingRendererMakers()};
    RecordingGraphic page0;
    RecordingGraphic page1;
    std::vector<KTextGlyph> table = makeTable();
    KText face;
};

using Calls = std::vector<std::string>;

struct CursorCall {
    int32_t step;
    float x1;
    float y1;
    float x2;
    float y2;
};

// The cast is unchecked, so userData has to point to a std::vector<CursorCall>. Entries are
// appended, which keeps the order of the steps.
void recordCursor(KTextFace*, void* userData, int32_t step, float x1, float y1, float x2, float y2) {
    static_cast<std::vector<CursorCall>*>(userData)->push_back({step, x1, y1, x2, y2});
}

}  // namespace

TEST_F(KTextTest, FirstPageMakesTheSharedBatchOf200Quads) {
    // The fixture has already made a batch, so a nested scope is needed to start again from none.
    TextStateScope fresh;
    KText other;
    EXPECT_EQ(GlyphBatch::peek(), nullptr);
    other.setPage(0, &page0);
    ASSERT_NE(GlyphBatch::peek(), nullptr);
    EXPECT_EQ(batch().calls.names(), (std::vector<std::string>{"reserveQuads", "createBuffer"}));
    EXPECT_EQ(batch().calls.calls()[0].number(0), 200);
}

// Leaving setBitmapFontEncoding out is not the same as calling it with 0: A, whose record says
// page 1 and offsets (5, 3), is drawn from page 0 at y 50, and BA measures 9 + 12 = 21.
TEST_F(KTextTest, WithoutExtendedGlyphsEveryGlyphIsOnPageZeroWithoutOffsets) {
    EXPECT_EQ(face.getEncoding(), 0);
    EXPECT_EQ(face.getHeight(), 20);
    EXPECT_FLOAT_EQ(face.getStringWidth("BA", 0, 1), 9 + 12);
    EXPECT_FLOAT_EQ(face.getCharOffset('A'), 0);
    EXPECT_TRUE(face.hasCharacter('C')) << "the page is not read";
    face.drawString("AB", 100, 50, 0);
    EXPECT_EQ(drawn(), (Calls{"begin(page0)", "addBlendedScaled(0, 0, 10, 16, 100, 50, 1, 1, 0, 0)",
                              "addBlendedScaled(10, 0, 18, 16, 112, 50, 1, 1, 0, 0)", "flush()"}));
}

TEST_F(KTextTest, MeasuresTheOffsetOnlyAfterTheFirstCharacter) {
    // Setting the encoding, even to 0, brings pages and offsets into use. A is 12 wide alone, but
    // BA is 9 + 5 + 12 = 26.
    KEngineText::setBitmapFontEncoding(0);
    EXPECT_FLOAT_EQ(face.getStringWidth("A", 0, 1), 12);
    EXPECT_FLOAT_EQ(face.getStringWidth("BA", 0, 1), 9 + 5 + 12);
    // Spacing follows each character, the last included, and the scale multiplies the whole sum:
    // (9 + 1 + 5 + 12 + 1) * 2 = 56.
    EXPECT_FLOAT_EQ(face.getStringWidth("BA", 1, 2), (10 + 5 + 13) * 2.0f);
    EXPECT_FLOAT_EQ(face.getStringWidth("BxA", 0, 1), 9 + 5 + 12) << "no glyph, no width; the index still counts";
    // The 2 limits the measure to the first two characters, so BAB counts as BA.
    EXPECT_FLOAT_EQ(face.getSubstringWidth("BAB", 2, 0, 1), 9 + 5 + 12);
    // A single character is not treated as the first of a string, so its offset is included: 12 +
    // 1 + 5 = 18.
    EXPECT_FLOAT_EQ(face.getCharWidth('A', 1), 12 + 1 + 5);
    EXPECT_FLOAT_EQ(face.getCharWidth('x', 1), 0);
    EXPECT_FLOAT_EQ(face.getCharWidth(0, 1), 0);
    EXPECT_FLOAT_EQ(face.getCharOffset('A'), 5);
    // Page spacing widens the advance of glyphs on that page: A becomes 12 + 2 = 14, and two of
    // them with one offset make 33.
    face.setPageSpacing(1, 2);
    EXPECT_FLOAT_EQ(face.getStringWidth("AA", 0, 1), 14 + 5 + 14);
}

// C's record names page 8 and D's page -3, so with pages in use neither has a glyph and CDB is as
// wide as B.
TEST_F(KTextTest, GlyphsOnPagesOutsideZeroToSevenDoNotExist) {
    KEngineText::setBitmapFontEncoding(0);
    EXPECT_FALSE(face.hasCharacter('C'));
    EXPECT_FALSE(face.hasCharacter('D'));
    EXPECT_FLOAT_EQ(face.getStringWidth("CDB", 0, 1), 9);
    // The setters have to ignore such page numbers too: B on page 0 keeps its width of 9 despite
    // the two spacings of 100.
    face.setPage(8, &page1);
    face.setPage(-1, &page1);
    face.setPageSpacing(-3, 100);
    face.setPageSpacing(8, 100);
    EXPECT_FLOAT_EQ(face.getStringWidth("B", 0, 1), 9);
    face.drawString("CD", 0, 0, 0);
    EXPECT_EQ(drawn(), Calls{});
}

TEST_F(KTextTest, TheFirstRecordOfACodePointWins) {
    // The second A has an advance of 50. The encoding is not set here, so the offset of 5 stays
    // out of the 12.
    EXPECT_FLOAT_EQ(face.getCharWidth('A', 0), 12);
}

// A page change ends a run: flush, then begin with the next page. The pen keeps its fraction and
// only the drawn position is rounded, so rounding does not add up: B is drawn at 112, but the
// blank is reached from 112.4.
TEST_F(KTextTest, DrawsEachPageRunAndSnapsThePen) {
    KEngineText::setBitmapFontEncoding(0);
    face.setAlpha(0.5f);
    face.setSpaceExtraWidth(4);
    face.drawString(std::string_view("AB A"), 100, 50, 0.4f);
    // A at 100; B at 112.4 -> 112; the blank at 121.8 -> 122; A at 121.8 + 6.4 + 4 (extra) + 5
    // (offset) = 137.2 -> 137.
    EXPECT_EQ(drawn(), (Calls{"begin(page1)", "addBlendedScaled(0, 0, 10, 16, 100, 53, 1, 0.5, 0, 0)", "flush()",
                              "begin(page0)", "addBlendedScaled(10, 0, 18, 16, 112, 50, 1, 0.5, 0, 0)",
                              "addBlendedScaled(20, 0, 24, 16, 122, 50, 1, 0.5, 0, 0)", "flush()", "begin(page1)",
                              "addBlendedScaled(0, 0, 10, 16, 137, 53, 1, 0.5, 0, 0)", "flush()"}));
}

TEST_F(KTextTest, FloatFormsZoomGlyphsAboutTheirCorner) {
    KEngineText::setBitmapFontEncoding(0);
    // At zoom 2 advances and offsets double: A lands at 10.25 + 9 * 2 + 5 * 2 = 38.25 and 20 + 3 *
    // 2 = 26. The last two numbers are minus half the glyph's size, -4 and -8 for 8 x 16.
    face.drawStringF(std::string_view("BA"), 10.25f, 20, 0, 2);
    EXPECT_EQ(drawn(), (Calls{"begin(page0)", "addBlendedScaled(10, 0, 18, 16, 10.25, 20, 2, 1, -4, -8)", "flush()",
                              "begin(page1)", "addBlendedScaled(0, 0, 10, 16, 38.25, 26, 2, 1, -5, -8)", "flush()"}));
}

TEST_F(KTextTest, RightAlignedAndCentredForms) {
    KEngineText::setBitmapFontEncoding(0);
    // Characters are placed from the right edge leftwards, so the last is drawn first: B at 200 -
    // 9 = 191, A at 191 - 12 = 179. A opens the string and gets no x offset, but its y offset of 3
    // applies.
    face.drawStringRightAligned("AB", 200, 0, 0);
    EXPECT_EQ(drawn(), (Calls{"begin(page0)", "addBlendedScaled(10, 0, 18, 16, 191, 0, 1, 1, 0, 0)", "flush()",
                              "begin(page1)", "addBlendedScaled(0, 0, 10, 16, 179, 3, 1, 1, 0, 0)", "flush()"}));
    // This float form still lands on a whole pixel: 200.5 - 9 = 191.5 is drawn at 191.
    face.drawStringRightAlignedF("B", 200.5f, 0, 0);
    EXPECT_EQ(drawn(), (Calls{"begin(page0)", "addBlendedScaled(10, 0, 18, 16, 191, 0, 1, 1, 0, 0)", "flush()"}));
    face.drawStringCentered("B", 0, 100, 10, 0);
    EXPECT_EQ(drawn(), (Calls{"begin(page0)", "addBlendedScaled(10, 0, 18, 16, 45, 10, 1, 1, 0, 0)", "flush()"}))
            << "(100 - 9) / 2, truncated";
    face.drawStringCenteredF("B", 0, 100, 10, 0);
    EXPECT_EQ(drawn(), (Calls{"begin(page0)", "addBlendedScaled(10, 0, 18, 16, 45.5, 10, 1, 1, -4, -8)", "flush()"}));
}

TEST_F(KTextTest, NumbersAreDrawnAs8BitDigitsInEveryEncoding) {
    // Digits are found although strings are UTF-16 here, because the number's own text is read a
    // byte at a time. The minus advances 5 and the 1 advances 8, which puts the digits at 5 and
    // 13.
    KEngineText::setBitmapFontEncoding(KEngineText::kEncodingUtf16);
    face.drawNumber(-12, 0, 0, 0);
    EXPECT_EQ(drawn(), (Calls{"begin(page0)", "addBlendedScaled(60, 0, 64, 16, 0, 0, 1, 1, 0, 0)",
                              "addBlendedScaled(80, 0, 88, 16, 5, 0, 1, 1, 0, 0)",
                              "addBlendedScaled(90, 0, 98, 16, 13, 0, 1, 1, 0, 0)", "flush()"}));
    // drawn() emptied the log, so the five quads below come from these five calls, in order.
    face.drawNumberRightAligned(7, 100, 0, 0);
    face.drawNumberCentered(7, 0, 100, 0, 0);
    face.drawNumberF(7, 0, 0, 0, 1);
    face.drawNumberRightAlignedF(7, 100, 0, 0);
    face.drawNumberCenteredF(7, 0, 100, 0, 0);
    const std::vector<RecordedCall> quads = batch().calls.named("addBlendedScaled");
    ASSERT_EQ(quads.size(), 5u);
    for (const RecordedCall& quad : quads) {
        EXPECT_EQ(quad.number(0), 140) << "the glyph of 7";
    }
    // Right-aligned, 7 starts at 100 - 8 = 92; centred, at (100 - 8) / 2 = 46.
    EXPECT_EQ(quads[0].number(4), 92);
    EXPECT_EQ(quads[1].number(4), 46);
}

TEST_F(KTextTest, TintAndBlendModeReachEveryPage) {
    face.setTint(0.5f, 0.25f, 1, 0.75f);
    face.setBlendMode(2);
    for (const RecordingGraphic* page : {&page0, &page1}) {
        ASSERT_NE(page->calls.last("setTint"), nullptr);
        EXPECT_EQ(page->calls.last("setTint")->text(), "setTint(0.5, 0.25, 1, 0.75)");
        EXPECT_EQ(page->calls.last("setBlendMode")->text(), "setBlendMode(2)");
    }
    // A page set after the tint and blend mode must receive both at once, or its glyphs would
    // differ from the rest of the face. setColor has replaced the tint, while blend mode 2 is
    // still the one set above.
    RecordingGraphic later;
    face.setColor(1, 0, 0, 1);
    face.setPage(3, &later);
    EXPECT_EQ(later.calls.texts(), (std::vector<std::string>{"setTint(1, 0, 0, 1)", "setBlendMode(2)"}));
}

TEST_F(KTextTest, InRectClipsGlyphsToTheBox) {
    // B at 5 (cut 5 on the left by the box at 10), blank at 14, B at 20; the box ends at 24.
    face.drawStringInRect("B BB", 10, 100, 24, 110, -5, 2, 0, -1, nullptr, nullptr, 0);
    // The text starts at 100 + 2 = 102 and the box ends at 110, which leaves 8 of the 16 rows.
    EXPECT_EQ(drawn(), (Calls{"begin(page0)", "addBlendedScaled(15, 0, 18, 8, 10, 102, 1, 1, 0, 0)",
                              "addBlendedScaled(20, 0, 24, 8, 14, 102, 1, 1, 0, 0)",
                              "addBlendedScaled(10, 0, 14, 8, 20, 102, 1, 1, 0, 0)", "flush()"}))
            << "cut at the right and bottom too; the last B starts past the box";

    face.drawStringInRect("BB", 0, 10, 100, 5, 0, 0, 0, -1, nullptr, nullptr, 0);
    EXPECT_EQ(drawn(), Calls{}) << "a bottom above the top is a box of no height";

    // The glyph's top is at 10 - 4 = 6, so 4 rows are lost and the source starts at row 4; the box
    // is 10 high, so it ends at row 14.
    face.drawStringInRectF("B", 0, 10, 100, 20, 0.25f, -4, 0, -1, nullptr, nullptr, 0);
    EXPECT_EQ(drawn(), (Calls{"begin(page0)", "addBlendedScaled(10, 4, 18, 14, 0.25, 10, 1, 1, 0, 0)", "flush()"}))
            << "the top cut as well; no snapping";
}

TEST_F(KTextTest, TheCursorGetsACellAroundItsCharacter) {
    std::vector<CursorCall> cursor;
    // Index 2 is the end of BB: the cell starts at 3 + 9 + 9 = 21 and spans the face height, 4 to
    // 24. It takes the blank's bitmap width of 4, not its advance of 6.
    face.drawStringInRect("BB", 0, 0, 100, 50, 3, 4, 0, 2, recordCursor, &cursor, 0);
    ASSERT_EQ(cursor.size(), 3u) << "after the last character";
    for (int32_t step = 0; step < 3; ++step) {
        EXPECT_EQ(cursor[static_cast<size_t>(step)].step, step);
        EXPECT_FLOAT_EQ(cursor[static_cast<size_t>(step)].x1, 21);
        EXPECT_FLOAT_EQ(cursor[static_cast<size_t>(step)].x2, 25) << "the blank's width";
        EXPECT_FLOAT_EQ(cursor[static_cast<size_t>(step)].y1, 4);
        EXPECT_FLOAT_EQ(cursor[static_cast<size_t>(step)].y2, 24);
    }
    // Both glyphs fall in the first of three begin and flush pairs; the other two hold no quad.
    EXPECT_EQ(drawn(), (Calls{"begin(page0)", "addBlendedScaled(10, 0, 18, 16, 3, 4, 1, 1, 0, 0)",
                              "addBlendedScaled(10, 0, 18, 16, 12, 4, 1, 1, 0, 0)", "flush()", "begin(page0)",
                              "flush()", "begin(page0)", "flush()"}));

    cursor.clear();
    face.drawStringInRect("BB", 0, 0, 100, 50, 0, 0, 0, 3, recordCursor, &cursor, 0);
    EXPECT_TRUE(cursor.empty()) << "beyond the text";

    // On a character, the cell takes that character's own bitmap width: B from 0 to 8.
    face.drawStringInRect("BB", 0, 0, 100, 50, 0, 0, 0, 0, recordCursor, &cursor, 0);
    ASSERT_EQ(cursor.size(), 3u);
    EXPECT_FLOAT_EQ(cursor[0].x1, 0);
    EXPECT_FLOAT_EQ(cursor[0].x2, 8);
}

TEST_F(KTextTest, PositionsAndIndexes) {
    KEngineText::setBitmapFontEncoding(0);
    int32_t x1 = 0;
    int32_t x2 = 0;
    // The cell starts behind the offset, at 26, and is one advance wide, so it ends at 38.
    EXPECT_TRUE(face.getCharPosition("BA", 10, 100, 2, 0, 1, x1, x2, 0));
    EXPECT_EQ(x1, 10 + 2 + 9 + 5);
    EXPECT_EQ(x2, x1 + 12);
    EXPECT_TRUE(face.getCharPosition("BA", 10, 100, 2, 0, 2, x1, x2, 0)) << "after the last character";
    EXPECT_EQ(x1, 10 + 2 + 9 + 5 + 12);
    EXPECT_EQ(x2, x1 + 6);
    // An index past the end returns false yet still writes both outputs, with the box's left edge.
    EXPECT_FALSE(face.getCharPosition("BA", 10, 100, 2, 0, 3, x1, x2, 0));
    EXPECT_EQ(x1, 10);
    EXPECT_EQ(x2, 10);
    float left = 0;
    float right = 0;
    // Spacing moves the next character but is not part of its cell: left is 10.5 + 9 + 1 = 20.5,
    // right 20.5 + 9 = 29.5.
    EXPECT_TRUE(face.getCharPositionF("BB", 10.5f, 100, 0, 1, 1, left, right, 0));
    EXPECT_FLOAT_EQ(left, 20.5f);
    EXPECT_FLOAT_EQ(right, 29.5f);

    // Cells include their left edge and exclude their right, so x 19 belongs to the second B.
    // Clamping turns a miss into the nearer end: 5 gives 0 and 40 gives 2.
    struct Case {
        int32_t x;
        bool clamp;
        int32_t index;
    };
    // "BB" from 10: B [10, 19), B [19, 28), the end's blank [28, 34).
    const Case cases[] = {{5, true, 0},   {5, false, -1}, {10, false, 0}, {19, false, 1},
                          {30, false, 2}, {40, true, 2},  {40, false, -1}};
    for (const Case& test : cases) {
        EXPECT_EQ(face.getCharIndexAtPoint("BB", 10, 100, 0, 0, test.x, test.clamp, 0), test.index)
                << test.x << (test.clamp ? " clamped" : "");
    }
    EXPECT_EQ(face.getCharIndexAtPointF("BB", 10, 100, 0, 0, 18.5f, false, 0), 0);
}

TEST_F(KTextTest, MultilineOperationsUseTheFaceHeightAndLineSpacing) {
    face.setLineSpacing(4);
    // BB is 18 wide and "BB BB" 42, so a width of 30 holds one word a line. Line spacing goes
    // between lines, not after the last: 3 * 20 + 2 * 4 = 68. A last argument of -1 takes the face
    // height; 12 replaces it.
    EXPECT_EQ(face.getMultilineStringHeight("BB BB BB", 0, 30, 10, 0, 0, -1), 3 * 20 + 2 * 4);
    EXPECT_EQ(face.getMultilineStringHeight("BB BB BB", 0, 30, 10, 0, 0, 12), 3 * 12 + 2 * 4);
    EXPECT_EQ(face.getMultilineStringWidth("BB BB BB", 0, 30, 10, 0, 0, -1), 18);
    face.drawMultilineString("BB BB", 0, 30, 10, 1, 0, -1);
    const std::vector<RecordedCall> quads = batch().calls.named("addBlendedScaled");
    // The blank at the break is not drawn, so two lines of BB make four quads.
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].number(4), 12) << "right-aligned at 30";
    EXPECT_EQ(quads[2].number(5), 34);
    batch().calls.clear();

    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    // Indexes count the blank at the break, so 4 is the second B of the second line, one advance
    // of 9 in.
    EXPECT_TRUE(face.getMultilineCharPosition("BB BB", 0, 10, 30, 100, 0, 0, 0, 0, 4, x1, y1, x2, y2, -1));
    EXPECT_EQ(x1, 9);
    EXPECT_EQ(y1, 24);
    EXPECT_EQ(y2, 44);
    EXPECT_EQ(face.getMultilineCharIndexAtPoint("BB BB", 0, 10, 30, 100, 0, 0, 0, 0, 10, 30, -1), 4);

    std::vector<CursorCall> cursor;
    // Index 5 is the end of the text: behind two advances, at 18, on the line that starts at 10 +
    // 20 + 4 = 34.
    face.drawMultilineStringWithCursor("BB BB", 0, 10, 30, 100, 0, 0, 0, 0, 5, recordCursor, &cursor, -1);
    ASSERT_EQ(cursor.size(), 3u);
    EXPECT_FLOAT_EQ(cursor[0].x1, 18);
    EXPECT_FLOAT_EQ(cursor[0].y1, 34);
}

// A glyph offset of 2e9 drives pen positions past the 32-bit range: integer answers stop at its
// ends instead of wrapping (converting such a float is undefined).
TEST_F(KTextTest, PositionsBeyondTheIntegerRangeStopAtItsEnds) {
    KEngineText::setBitmapFontEncoding(0);
    // One offset of 2,000,000,000 still fits in 32 bits, two do not. The first W of a string gets
    // none, so it takes three characters to pass the limit.
    std::vector<KTextGlyph> far = {glyph('W', 0, 9, 10, 0, 2000000000), glyph(' ', 20, 23, 6), KTextGlyph()};
    face.setGlyphTable(far.data());
    constexpr int32_t kMost = INT32_MAX;
    constexpr int32_t kLeast = INT32_MIN;

    int32_t x1 = 0;
    int32_t x2 = 0;
    EXPECT_TRUE(face.getCharPosition("WWW", 0, 100, 0, 0, 2, x1, x2, 0));
    EXPECT_EQ(x1, kMost);
    EXPECT_EQ(x2, kMost);
    EXPECT_EQ(face.getMultilineStringWidth("WWW", 0, 100, 0, 0, 0, -1), kMost);
    EXPECT_EQ(face.getMultilineStringWidth("WWW", 0, 100, 0, 0, 1e30f, -1), kMost) << "a huge spacing";
    EXPECT_EQ(face.getMultilineStringHeight("W", 0, 100, 0, 0, 0, 3e9f), kMost);
    // A top of -2,000,000,000 must not pull the answer back into range: the height is that of the
    // text alone, not its lower edge.
    EXPECT_EQ(face.getMultilineStringHeight("W", 0, 100, -2000000000, 0, 0, 3e9f), kMost);
    int32_t y1 = 0;
    int32_t y2 = 0;
    EXPECT_TRUE(face.getMultilineCharPosition("WWW", -2000000000, 0, 2000000000, 100, 0, kMost, kMost, 0, 2, x1, y1, x2,
                                              y2, 3e9f));
    EXPECT_EQ(x1, kMost);
    EXPECT_EQ(y2, kMost);
    EXPECT_EQ(face.getMultilineCharIndexAtPoint("WWW", 0, 0, 100, 100, 2, kMost, kLeast, 0, 5, 5, -1), -1);

    // Right-aligned and centred lines start far to the left of the box.
    face.drawMultilineString("WWW", 0, 100, 0, 1, 0, -1);
    face.drawMultilineString("WWW", 0, 100, 0, 2, 0, -1);
    face.drawStringCentered("WWW", 0, 100, 0, 0);
    // Quads take float positions, which are not held to the integer range: the right-aligned line
    // starts near 100 - 4,000,000,030 and the centred ones at about half that.
    const std::vector<RecordedCall> quads = batch().calls.named("addBlendedScaled");
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_LT(quads[0].number(4), -2e9);
    EXPECT_LT(quads[3].number(4), -1e9);
    EXPECT_LT(quads[6].number(4), -1e9);
    std::vector<CursorCall> cursor;
    // No expectation follows; the call only has to get through extreme boxes and offsets.
    face.drawMultilineStringWithCursor("WWW", kLeast, kLeast, kMost, kMost, 1, kMost, kMost, 0, 0, recordCursor,
                                       &cursor, 3e9f);
}

TEST_F(KTextTest, AFaceWithoutATableHasNoGlyphs) {
    face.setGlyphTable(nullptr);
    EXPECT_EQ(face.getHeight(), 0);
    EXPECT_FLOAT_EQ(face.getStringWidth("BB", 0, 1), 0);
    EXPECT_FALSE(face.hasCharacter('B'));
    face.drawString("BB", 0, 0, 0);
    face.drawMultilineString("BB", 0, 100, 0, 0, 0, -1);
    EXPECT_EQ(face.getMultilineStringHeight("BB", 0, 100, 0, 0, 0, -1), 0);
    EXPECT_EQ(face.getMultilineCharIndexAtPoint("BB", 0, 0, 100, 100, 0, 0, 0, 0, 1, 1, -1), -1);
    int32_t out = 7;
    EXPECT_FALSE(face.getMultilineCharPosition("BB", 0, 0, 100, 100, 0, 0, 0, 0, 0, out, out, out, out, -1));
    // This failed lookup leaves its outputs untouched, so the return value has to be checked
    // before they are used.
    EXPECT_EQ(out, 7);
    EXPECT_EQ(drawn(), Calls{});
}

TEST(KTextWindow, DestroyingTheWindowDeletesTheSharedBatch) {
    TextStateScope textState;
    ScriptedWindowSource source;
    RendererMakersScope makers{recordingRendererMakers()};
    KEngineRender::restoreRendererType(1);
    RecordingGraphic page;
    KText face;
    {
        // The window has its own block so that it is destroyed while the face and page still
        // exist.
        ScriptedGameWindow window;
        ASSERT_TRUE(window.openGameWindow(320, 200, -1, true, "Window", 0));
        face.setPage(0, &page);
        ASSERT_NE(GlyphBatch::peek(), nullptr);
        // The count shows that a batch was made, so the empty list after the block means it was
        // deleted.
        EXPECT_EQ(RecordingBatch::live().size(), 1u);
    }
    EXPECT_EQ(GlyphBatch::peek(), nullptr);
    EXPECT_TRUE(RecordingBatch::live().empty());
}
