/*
 * Tests tooltip layouts, which gather lines of text, numbers, icons and gaps, measure them and
 * draw them centred in a frame of image pieces, and the function that places a tooltip on the
 * screen. The fixture writes images of known sizes, starts the application, then makes the font
 * and fetches the images, so that widths and coordinates can be worked out by hand. Drawing is
 * checked in two places: glyphs come from the test font, image places from the recorder. The
 * placement test is plain arithmetic and runs without the fixture.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/LarkImage.h"
#include "game/app/GameImageFiles.h"
#include "game/app/widgets/GameInfoPanel.h"
#include "game/world/CTooltipLayout.h"
#include "game/world/TooltipDrawing.h"
#include "support/MonoImageFont.h"

namespace {

// Texts in a font whose characters are all 10 pixels wide; icons and frame pieces of known sizes.
class TooltipLayoutTest : public testing::Test, protected GameImageFiles {
protected:
    // The pictures are written before Start, while the font and the image lookups follow it
    // because both need the started application.
    TooltipLayoutTest() {
        WritePanelPieces([this](const std::string& path, int32_t w, int32_t h) { Image(path, w, h); });
        Image("images/test/wide_icon.png", 15, 11);
        Image("images/test/tall_icon.png", 6, 20);
        Start();
        mono = std::make_unique<MonoImageFont>(&app);
        wideIcon = app.GetImage("images/test/wide_icon", false).image;
        tallIcon = app.GetImage("images/test/tall_icon", false).image;
        left = app.GetImage("images/hud/info_panels/resources_dialog_03_left", false).image;
    }
    // This body runs before the members and the base classes are destroyed, so the panel images
    // are forgotten while the fixture's application still exists.
    ~TooltipLayoutTest() override { Lark::ForgetInfoPanelImages(); }

    // Reading also takes the glyphs out: the drawing test draws twice and finds 8 each time, not
    // 16 at the second.
    std::vector<MonoImageFont::Glyph> Glyphs() { return mono->drawn(); }

    // Made once the application has started.
    std::unique_ptr<MonoImageFont> mono;
    Lark::LarkImage* wideIcon = nullptr;
    Lark::LarkImage* tallIcon = nullptr;
    Lark::LarkImage* left = nullptr;
    ImagePlaceRecorder g;
};

TEST_F(TooltipLayoutTest, LinesMeasureTheirTextsNumbersIconsAndGaps) {
    ASSERT_NE(wideIcon, nullptr);
    CTooltipLayout layout(mono->get());
    // A new layout already holds one empty line, so the three NewLine calls below lead to 4 lines.
    EXPECT_EQ(layout.LineCount(), 1u);
    EXPECT_EQ(layout.Width(), 0);
    layout.AddText(u"Pine");
    layout.NewLine();
    layout.AddText(u"ab");
    layout.AddIcon(wideIcon);
    // A number is measured by its characters: 30 takes 20 pixels, and so does -7, as the minus
    // sign counts.
    layout.AddNumber(30);
    layout.AddGap(10);
    // A null icon is accepted and adds no width, which leaves this line at 65.
    layout.AddIcon(nullptr);
    layout.NewLine();
    layout.AddNumber(-7);
    layout.AddIcon(tallIcon);
    layout.NewLine();
    struct Row {
        size_t line;
        int32_t width;
    };
    for (const Row row : {Row{0, 40}, Row{1, 20 + 15 + 20 + 10}, Row{2, 20 + 6}, Row{3, 0}, Row{4, 0}}) {
        EXPECT_EQ(layout.LineWidth(row.line), row.width) << row.line;
    }
    EXPECT_EQ(layout.LineCount(), 4u);
    EXPECT_EQ(layout.Width(), 65);

    // Without a font only icons and gaps take room, and nothing is written.
    CTooltipLayout fontless(nullptr);
    fontless.AddText(u"Pine");
    fontless.AddIcon(wideIcon);
    fontless.AddGap(10);
    // 15 for the icon and 10 for the gap; the four letters add nothing.
    EXPECT_EQ(fontless.Width(), 25);
    fontless.Draw(&g, 100, 100, 2);
    EXPECT_TRUE(Glyphs().empty());
}

TEST_F(TooltipLayoutTest, EachLineIsCentredInTheDrawnFrameWithIconsRaisedAboveItsBaseline) {
    ASSERT_NE(left, nullptr);
    CTooltipLayout layout(mono->get());
    layout.AddText(u"name");  // 40
    layout.NewLine();
    layout.AddText(u"ab");  // 20
    layout.AddIcon(wideIcon);
    layout.AddNumber(7);
    layout.AddGap(10);
    layout.AddText(u"c");  // 20 + 15 + 10 + 10 + 10 = 65
    layout.NewLine();
    layout.AddIcon(tallIcon);  // 6
    struct Case {
        float x;
        float y;
        // The frame and line starts: the frame for 65 + 20 = 85 is 14 + 8 x 8 + 12 = 90 wide;
        // c/2 = 45 and the halves 40/2 = 20, 65/2 = 32, 6/2 = 3.
        int32_t frameX;
        int32_t frameY;
        int32_t nameX;
        int32_t secondX;
        int32_t tallX;
    };
    // For the first case, the name starts at 100 + 45 - 20 = 125, the second line at 100 + 45 - 32
    // = 113 and the tall icon at 100 + 45 - 3 = 142.
    for (const Case c : {Case{100.7f, 50.6f, 100, 50, 125, 113, 142},
                         // Truncated toward zero, as a producer's panel may start left of the screen.
                         Case{-20.5f, 3.9f, -20, 3, 5, -7, 22}}) {
        // Unlike the font's glyphs, the recorded places are emptied by hand, so that the counts of
        // one below cover a single draw.
        g.placed.clear();
        EXPECT_EQ(layout.Draw(&g, c.x, c.y, 3), 90);
        const std::vector<ImagePlaceRecorder::Placed> frame = g.Of(left);
        ASSERT_EQ(frame.size(), 1u);
        EXPECT_EQ(frame[0].x, c.frameX);
        EXPECT_EQ(frame[0].y, c.frameY);

        const std::vector<MonoImageFont::Glyph> glyphs = Glyphs();
        ASSERT_EQ(glyphs.size(), 8u);
        const std::u16string text = u"nameab7c";
        // Baselines 18 and 36 below the frame's top.
        const int32_t nameBaseline = c.frameY + 18;
        const int32_t secondBaseline = c.frameY + 36;
        // Offsets from the start of the glyph's own line. In the second line the icon fills 20 to
        // 35, so the 7 stands at 35, and the gap fills 45 to 55, so the c stands at 55.
        const float expectedX[] = {0, 10, 20, 30, 0, 10, 35, 55};
        for (size_t index = 0; index < glyphs.size(); ++index) {
            const bool first = index < 4;
            EXPECT_EQ(glyphs[index].character, text[index]);
            EXPECT_EQ(glyphs[index].x, static_cast<float>(first ? c.nameX : c.secondX) + expectedX[index]) << index;
            EXPECT_EQ(glyphs[index].baseline, static_cast<float>(first ? nameBaseline : secondBaseline)) << index;
        }
        const std::vector<ImagePlaceRecorder::Placed> wide = g.Of(wideIcon);
        ASSERT_EQ(wide.size(), 1u);
        EXPECT_EQ(wide[0].x, c.secondX + 20);
        // Its top 6 and half its height (11/2 = 5) above the baseline.
        EXPECT_EQ(wide[0].y, secondBaseline - 6 - 5);
        const std::vector<ImagePlaceRecorder::Placed> tall = g.Of(tallIcon);
        ASSERT_EQ(tall.size(), 1u);
        EXPECT_EQ(tall[0].x, c.tallX);
        // The third baseline is 3 x 18 = 54 below the frame's top; less 6 and half of the icon's
        // 20, the icon starts 38 below it.
        EXPECT_EQ(tall[0].y, c.frameY + 54 - 6 - 10);
    }
}

TEST_F(TooltipLayoutTest, TheFrameGrowsWithTheWidestLine) {
    struct Case {
        std::u16string text;
        // 14 + ((widest + 20 - 26) / 8 + 1) x 8 + 12, the first line being 20 wide.
        int32_t frame;
    };
    // For the empty text the first line is the widest: (20 + 20 - 26) / 8 is 1 in whole numbers,
    // and 14 + 2 x 8 + 12 = 42. Nine letters give 84 / 8 = 10, so 14 + 11 x 8 + 12 = 114.
    for (const Case& c : {Case{u"", 42}, Case{u"abc", 58}, Case{u"abcdefgh", 106}, Case{u"abcdefghi", 114}}) {
        CTooltipLayout layout(mono->get());
        layout.AddText(u"ab");
        layout.NewLine();
        layout.AddText(c.text);
        EXPECT_EQ(layout.Draw(&g, 0, 0, 1), c.frame) << c.text.size();
        // Throws away the glyphs of this draw, which are not checked here.
        Glyphs();
    }
}

// Before the edges are applied, the left is the anchor's x - width/2 - 15, so 500 - 50 - 15 = 435,
// and the top is the marker's y - h/2, so 300 - 22 = 278. The object takes over when both marker
// coordinates are 0, and then the top is its y - 100.
TEST(TooltipPosition, TheMarkerOrTheObjectPlacesThePanelAndTheEdgesKeepItOnScreen) {
    struct Row {
        const char* what;
        float markerX;
        float markerY;
        float objectX;
        float objectY;
        int32_t width;
        int32_t size;
        // With Building edges a left below 5 becomes 5, and at size 2 a top below 22 + 10 = 32
        // becomes 32, as 18 does.
        CFloatPoint building;
        // With Producer edges the left may leave the screen, as -25 does, and a top below 10
        // becomes 10. Under both rules a panel reaching past 1000 is moved to end at 985: 915 +
        // 100 = 1015, so its left becomes 885.
        CFloatPoint producer;
    };
    // Size 2 is 44 high (h/2 = 22), size 3 is 62 high (h/2 = 31).
    const Row rows[] = {
            {"marker", 500, 300, 0, 0, 100, 2, {435, 278}, {435, 278}},
            {"odd width halved toward zero", 500, 300, 0, 0, 101, 2, {435, 278}, {435, 278}},
            {"taller panel", 500, 300, 0, 0, 100, 3, {435, 269}, {435, 269}},
            {"no marker: 100 above the object", 0, 0, 500, 300, 100, 2, {435, 200}, {435, 200}},
            {"a marker on the left edge still counts", 0, 300, 500, 300, 100, 2, {5, 278}, {-65, 278}},
            {"left edge", 40, 300, 0, 0, 100, 2, {5, 278}, {-25, 278}},
            {"just inside the left edge", 70, 300, 0, 0, 100, 2, {5, 278}, {5, 278}},
            {"right edge at 1000 stays", 965, 300, 0, 0, 100, 2, {900, 278}, {900, 278}},
            {"past 1000", 980, 300, 0, 0, 100, 2, {885, 278}, {885, 278}},
            {"wider than the screen", 500, 300, 0, 0, 1200, 2, {-215, 278}, {-215, 278}},
            {"top, centre below h/2 + 10", 500, 40, 0, 0, 100, 2, {435, 32}, {435, 18}},
            {"top above 10", 500, 25, 0, 0, 100, 2, {435, 32}, {435, 10}},
            {"top at 10", 500, 32, 0, 0, 100, 2, {435, 32}, {435, 10}},
            {"centre at h/2 + 10", 500, 54, 0, 0, 100, 2, {435, 32}, {435, 32}},
            {"no marker near the top", 0, 0, 500, 105, 100, 2, {435, 32}, {435, 10}},
    };
    // The 1200 wide row pins the order for Building: left edge first, then right. The other order
    // would leave 5 instead of 985 - 1200 = -215.
    for (const Row& row : rows) {
        const CFloatPoint building = GetTooltipPosition(row.markerX, row.markerY, row.objectX, row.objectY, row.width,
                                                        row.size, TooltipEdges::Building);
        const CFloatPoint producer = GetTooltipPosition(row.markerX, row.markerY, row.objectX, row.objectY, row.width,
                                                        row.size, TooltipEdges::Producer);
        EXPECT_EQ(building.x, row.building.x) << row.what;
        EXPECT_EQ(building.y, row.building.y) << row.what;
        EXPECT_EQ(producer.x, row.producer.x) << row.what;
        EXPECT_EQ(producer.y, row.producer.y) << row.what;
    }
}

}  // namespace
