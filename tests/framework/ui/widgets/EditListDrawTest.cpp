/*
 * Draws an edit box, lists and a scrollbar on the recording back end and works out from the
 * recorded calls which colour ends up at chosen points. Widgets are driven directly, without a
 * manager, so focus and mouse presses are given by calling their methods. Points are taken in
 * pairs on both sides of an edge, which pins caret and selection bounds to the pixel. The uniform
 * font's fixed sizes make those bounds simple sums.
 */
#include <gtest/gtest.h>

#include "engine/core/KEngineText.h"
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/EditWidget.h"
#include "framework/ui/widgets/ListWidget.h"
#include "framework/ui/widgets/ScrollbarWidget.h"
#include "support/CallLog.h"
#include "support/DescribedFontFiles.h"
#include "support/DrawnColour.h"
#include "support/FileRegistryScope.h"
#include "support/RecordingApp.h"
#include "support/TempFolder.h"
#include "support/TextStateScope.h"

namespace edit_list_draw_test {

using Lark::Color;

namespace {

// An unusual colour, so a point that nothing was drawn over cannot be mistaken for the white of a
// widget.
const Color kBackground(1, 2, 3);
const Color kRed(255, 0, 0);
const Color kWhite(255, 255, 255);

// Widgets drawn on the recording back end in the uniform font (10 pixels a character, 16 high).
class EditListDrawTest : public ::testing::Test {
protected:
    EditListDrawTest() {
        KEngineText::setBitmapFontEncoding(KEngineText::kEncodingUtf16);
        // The font is opened only after the encoding has been set; a failure here is recorded but
        // does not stop the test.
        EXPECT_TRUE(UniformFont::openRecorded(font, folder));
    }

    TextStateScope textState;
    TempFolder folder;
    FileRegistryScope files{folder.path().string()};
    RecordingApp app;
    Lark::LarkFont font;
    Lark::Graphics g{nullptr};
};

}  // namespace

TEST_F(EditListDrawTest, CaretAndSelectionBackground) {
    Lark::EditWidget box(1, nullptr);
    box.SetFont(&font);
    box.Resize(0, 0, 100, 20);
    // Colour 3 paints both the caret and the selection background, so red marks either one in the
    // checks below.
    box.SetColor(3, kRed);
    box.SetText(u"abcde", true);
    box.GotFocus();

    // No selection: the 2-pixel caret 4 pixels right of the caret's text position.
    box.SetSelection(2, -1);
    {
        CallTrace trace;
        box.Draw(&g);
        EXPECT_EQ(drawnColourAt(trace.log, 23, 10, kBackground), kWhite);
        // The caret stands before the third character: 2 * 10 + 4 = 24, so it covers x 24 and 25.
        EXPECT_EQ(drawnColourAt(trace.log, 24, 10, kBackground), kRed);
        EXPECT_EQ(drawnColourAt(trace.log, 25, 10, kBackground), kRed);
        EXPECT_EQ(drawnColourAt(trace.log, 26, 10, kBackground), kWhite);
    }
    // A selection from 0 to the caret at 2, with the caret at its right end.
    box.SetSelection(2, 0);
    {
        CallTrace trace;
        box.Draw(&g);
        EXPECT_EQ(drawnColourAt(trace.log, 3, 10, kBackground), kWhite);
        EXPECT_EQ(drawnColourAt(trace.log, 4, 10, kBackground), kRed);
        // The selection starts at 0 + 4 and the red runs on through the caret's second pixel, 20 +
        // 4 + 1 = 25.
        EXPECT_EQ(drawnColourAt(trace.log, 25, 10, kBackground), kRed);
        EXPECT_EQ(drawnColourAt(trace.log, 26, 10, kBackground), kWhite);
    }
    // Without the focus no caret is drawn.
    box.LostFocus();
    box.SetSelection(2, -1);
    CallTrace trace;
    box.Draw(&g);
    EXPECT_EQ(drawnColourAt(trace.log, 24, 10, kBackground), kWhite);
}

TEST_F(EditListDrawTest, ListSelectionBackgroundAndEmptyFont) {
    Lark::ListWidget list(1, &font, nullptr);
    list.Resize(0, 0, 100, 88);
    list.SetColor(4, kRed);
    for (int32_t i = 0; i < 3; ++i) {
        list.AddLine(u"line", false);
    }
    list.SetSelect(1);
    {
        CallTrace trace;
        list.Draw(&g);
        // Line 1 spans y 20 to 35.
        EXPECT_EQ(drawnColourAt(trace.log, 50, 19, kBackground), kWhite);
        EXPECT_EQ(drawnColourAt(trace.log, 50, 20, kBackground), kRed);
        EXPECT_EQ(drawnColourAt(trace.log, 50, 35, kBackground), kRed);
        EXPECT_EQ(drawnColourAt(trace.log, 50, 36, kBackground), kWhite);
    }
    // Without a font only the background and the outline.
    Lark::ListWidget bare(2, nullptr, nullptr);
    bare.Resize(0, 0, 100, 88);
    bare.AddLine(u"line", false);
    bare.SetSelect(0);
    CallTrace trace;
    bare.Draw(&g);
    EXPECT_EQ(drawnColourAt(trace.log, 50, 10, kBackground), kWhite);
}

TEST_F(EditListDrawTest, ScrollbarTrackWhilePaging) {
    Lark::ScrollbarWidget bar(1, nullptr);
    bar.ResizeScrollbar(0, 0, 20, 140);
    bar.SetMaxValue(100);
    bar.SetPageSize(10);
    bar.SetValue(50);                    // thumb at y 70..79
    bar.MouseDownButton(10, 130, 0, 1);  // pages once: the thumb moves to y 80..89
    // The press at y 130 is still beyond the moved thumb, so the bar stays in its paging mode,
    // which the colours below depend on.
    ASSERT_EQ(bar.GetPagingMode(), 2);
    CallTrace trace;
    bar.Draw(&g);
    EXPECT_EQ(drawnColourAt(trace.log, 10, 50, kBackground), Color(232, 232, 232));
    EXPECT_EQ(drawnColourAt(trace.log, 10, 85, kBackground), Color(212, 212, 212));
    // While paging, the stretch of track between the thumb and the pressed end is dark; the part
    // above the thumb keeps its usual light grey.
    EXPECT_EQ(drawnColourAt(trace.log, 10, 110, kBackground), Color(48, 48, 48));
}

}  // namespace edit_list_draw_test
