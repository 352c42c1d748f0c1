/*
 * Draws lines, outlines, fills and polygons through a Graphics context and compares the calls that
 * reach the target's recording graphic, written out as text. The fixture starts in opaque red with
 * an empty log; drawn() returns the calls of the given names in the order they were made and then
 * empties the log, so each check sees just what came after the previous one. In the texts a
 * drawLine names both end pixels, while a drawRect names its right and bottom edges one past the
 * last pixel; the colour follows as four fractions.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "support/CallLog.h"
#include "support/RecordingApp.h"
#include "support/RecordingGraphic.h"

using Lark::Color;
using Lark::Graphics;
using Lark::Point;
using Lark::Rect;

namespace {

class GraphicsPrimitivesTest : public ::testing::Test {
protected:
    GraphicsPrimitivesTest() {
        g.SetColor(Color(255, 0, 0, 255));
        // Setting up the context may already have logged calls; the tests count from here.
        target().calls.clear();
    }

    // Follows g.target without a check, so it must not be called once a test has set the target to
    // null. The cast is unchecked as well.
    RecordingGraphic& target() { return static_cast<RecordingGraphic&>(*g.target->GetGraphic()); }

    // The target's calls of those names, as text.
    std::vector<std::string> drawn(std::initializer_list<std::string_view> names) {
        std::vector<std::string> texts;
        for (const RecordedCall& call : target().calls.calls()) {
            for (const std::string_view name : names) {
                if (call.name == name) {
                    texts.push_back(call.text());
                }
            }
        }
        // Calls of other names are thrown away too, so names that are to be compared with each
        // other must be asked for together.
        target().calls.clear();
        return texts;
    }

    std::vector<std::string> lines() { return drawn({"drawLine"}); }

    // Declared before the context, so it is built first and destroyed last.
    RecordingApp app{200, 100};
    Graphics g{nullptr};
};

using Texts = std::vector<std::string>;

}  // namespace

TEST_F(GraphicsPrimitivesTest, RectangleOutlineIsOnePixelLargerThanItsFill) {
    // Lines cover both end pixels: the four sides go round the outline once, each stopping short
    // of the next side's corner. The cut hands each line on with its ends ordered left to right,
    // then top to bottom.
    g.DrawRect(0, 0, 10, 5);
    // Each side sets the filtering again before its line, hence four pairs.
    EXPECT_EQ(drawn({"drawLine", "setFiltering"}),
              (Texts{"setFiltering(false)", "drawLine(0, 0, 9, 0, 1, 0, 0, 1)", "setFiltering(false)",
                     "drawLine(10, 0, 10, 4, 1, 0, 0, 1)", "setFiltering(false)", "drawLine(1, 5, 10, 5, 1, 0, 0, 1)",
                     "setFiltering(false)", "drawLine(0, 1, 0, 5, 1, 0, 0, 1)"}));
    g.FillRect(0, 0, 10, 5);
    EXPECT_EQ(drawn({"drawRect"}), (Texts{"drawRect(0, 0, 10, 5, 1, 0, 0, 1)"}));
    // The top side runs from 1 to 3; the corner at 1 + 3 = 4 belongs to the right side.
    g.DrawRectR(Rect{1, 2, 3, 4});
    EXPECT_EQ(lines().front(), "drawLine(1, 2, 3, 2, 1, 0, 0, 1)");
    // Sizes of 0 and below: a line, and the same outline from the other corner.
    g.DrawRect(3, 3, 4, 0);
    // Height 0 collapses the outline to one line of width + 1 = 5 pixels, columns 3 to 7, rather
    // than two lines on top of each other.
    EXPECT_EQ(lines(), (Texts{"drawLine(3, 3, 7, 3, 1, 0, 0, 1)"}));
    g.DrawRect(3, 3, 0, 0);
    EXPECT_EQ(lines(), (Texts{"drawLine(3, 3, 3, 3, 1, 0, 0, 1)"}));
    // The walk starts at (10, 5), so the bottom side comes first; the four lines are those of
    // DrawRect(0, 0, 10, 5) in another order.
    g.DrawRect(10, 5, -10, -5);
    EXPECT_EQ(lines(), (Texts{"drawLine(1, 5, 10, 5, 1, 0, 0, 1)", "drawLine(0, 1, 0, 5, 1, 0, 0, 1)",
                              "drawLine(0, 0, 9, 0, 1, 0, 0, 1)", "drawLine(10, 0, 10, 4, 1, 0, 0, 1)"}));
}

TEST_F(GraphicsPrimitivesTest, LinesAreCutToTheClip) {
    // The last column and row inside are 99. On the slanted case from (120, 40) to (40, 120) x + y
    // stays 160, so the cut at column 99 falls on row 61.
    g.SetClipRect(0, 0, 100, 100);
    const struct {
        int32_t x1, y1, x2, y2;
        const char* expected;  // "" for nothing drawn
    } cases[] = {
            {-5, 5, 5, 5, "drawLine(0, 5, 5, 5, 1, 0, 0, 1)"},
            {-20, 5, -1, 50, ""},
            {100, 5, 150, 50, ""},
            {5, -5, 50, -1, ""},
            {50, -10, 50, 200, "drawLine(50, 0, 50, 99, 1, 0, 0, 1)"},
            {-10, -10, 110, 110, "drawLine(0, 0, 99, 99, 1, 0, 0, 1)"},
            {120, 40, 40, 120, "drawLine(99, 61, 61, 99, 1, 0, 0, 1)"},
            {10, 150, 10, 120, ""},
            {0, 0, 0, 0, "drawLine(0, 0, 0, 0, 1, 0, 0, 1)"},
    };
    for (const auto& each : cases) {
        // Names the case in a failure message, as all of them share the same check.
        SCOPED_TRACE(::testing::Message() << each.x1 << "," << each.y1 << " - " << each.x2 << "," << each.y2);
        g.DrawLine(each.x1, each.y1, each.x2, each.y2);
        const Texts drawnLines = lines();
        EXPECT_EQ(drawnLines, std::string(each.expected).empty() ? Texts{} : Texts{each.expected});
    }
    // The translation moves both ends before the cut.
    g.TranslateF(-10.5f, 0);
    // The ends move to -5.5 and 9.5. The left one is cut to 0, and the right one keeps its
    // fraction, unlike the edges of a filled rectangle.
    g.DrawLine(5, 5, 20, 5);
    EXPECT_EQ(lines(), (Texts{"drawLine(0, 5, 9.5, 5, 1, 0, 0, 1)"}));
}

TEST_F(GraphicsPrimitivesTest, FilledRectanglesTakeTheTruncatedTranslationAndTheClip) {
    // Truncation goes towards zero: 2.9 becomes 2 and -1.5 becomes -1. Rows 0 to 5 thus move to -1
    // to 4, and the part above the target is cut off; rounding down would have ended at 3.
    g.TranslateF(2.9f, -1.5f);
    g.FillRect(0, 0, 10, 5);
    EXPECT_EQ(drawn({"drawRect"}), (Texts{"drawRect(2, 0, 12, 4, 1, 0, 0, 1)"}));
    g.SetClipRect(0, 0, 8, 100);  // the clip is moved by the translation too: columns 2-9
    // The translation moves the columns to -18 and 82, and the clip leaves 2 to 10, the right edge
    // being exclusive.
    g.FillRectR(Rect{-20, 0, 100, 5});
    EXPECT_EQ(drawn({"drawRect"}), (Texts{"drawRect(2, 0, 10, 4, 1, 0, 0, 1)"}));
    g.FillRect(50, 0, 10, 5);  // outside the clip
    // A negative width fills nothing, whereas DrawRect still outlines negative sizes.
    g.FillRect(0, 0, -3, 5);
    EXPECT_EQ(drawn({"drawRect"}), Texts{});
}

TEST_F(GraphicsPrimitivesTest, ClearRectIsOpaqueBlackAndKeepsTheColour) {
    // An alpha other than 255 shows that clearing ignores the current colour's alpha, and the last
    // check that it leaves the colour in place.
    g.SetColor(Color(10, 20, 30, 40));
    g.ClearRect(1, 2, 3, 4);
    g.ClearRectR(Rect{0, 0, 1, 1});
    EXPECT_EQ(drawn({"drawRect"}), (Texts{"drawRect(1, 2, 4, 6, 0, 0, 0, 1)", "drawRect(0, 0, 1, 1, 0, 0, 0, 1)"}));
    EXPECT_EQ(g.GetColor(), Color(10, 20, 30, 40));
}

TEST_F(GraphicsPrimitivesTest, NothingIsDrawnInATransparentColourOrWithoutATarget) {
    g.SetColor(Color(255, 255, 255, 0));
    const Point triangle[] = {{0, 0}, {10, 0}, {0, 10}};
    g.DrawLine(0, 0, 10, 10);
    g.DrawRect(0, 0, 10, 10);
    g.FillRect(0, 0, 10, 10);
    g.FillPolygon(triangle, 3);
    // Looks at the whole log rather than at chosen names: a transparent colour must not even cause
    // a state call on the target.
    EXPECT_TRUE(target().calls.calls().empty());
    g.SetColor(Color(255, 255, 255, 255));
    g.ClearRect(0, 0, 10, 10);  // opaque black whatever the colour
    EXPECT_EQ(drawn({"drawRect"}).size(), 1u);
    // There is nothing left to record on, and target() would follow the null pointer, so these
    // calls merely have to return.
    g.target = nullptr;
    g.DrawLine(0, 0, 10, 10);
    g.FillRect(0, 0, 10, 10);
    g.FillPolygon(triangle, 3);
}

TEST_F(GraphicsPrimitivesTest, ComponentsReachTheEngineAsFractions) {
    // Dividing by 255 gives 51 / 255 = 0.2 and 102 / 255 = 0.4; alpha is converted like the other
    // components.
    g.SetColor(Color(255, 51, 0, 102));
    g.FillRect(0, 0, 1, 1);
    EXPECT_EQ(drawn({"drawRect"}), (Texts{"drawRect(0, 0, 1, 1, 1, 0.2, 0, 0.4)"}));
}

TEST_F(GraphicsPrimitivesTest, TheWindowIsPreparedBeforeEachPrimitive) {
    CallTrace trace;
    // Made while tracing, yet a single window.setClipRect is expected, after the matrix: setting
    // the clip on the context must not reach the window until something is drawn.
    g.SetClipRect(1, 2, 30, 40);
    g.DrawLine(1, 2, 3, 4);
    EXPECT_EQ(trace.log.names({"window.setWorldMatrix", "window.setClipRect", "graphic.drawLine"}),
              (std::vector<std::string>{"window.setWorldMatrix", "window.setClipRect", "graphic.drawLine"}));
}

TEST_F(GraphicsPrimitivesTest, PolygonSpansAreDrawnAsLinesInTargetPixels) {
    // Each span is a line from its first pixel to its last.
    g.TranslateF(5, 5);
    g.SetTintImages(true);
    g.SetLinearFiltering(false);
    g.SetDrawMode(Graphics::DrawModeAdditive);
    const Point triangle[] = {{0, 0}, {10, 0}, {0, 10}};
    g.FillPolygon(triangle, 3);
    const Texts calls = drawn({"setTint", "setBlendMode", "setFiltering", "drawLine"});
    // Three state calls once for the whole polygon, then one line for each of its 10 rows.
    ASSERT_EQ(calls.size(), 13u);
    EXPECT_EQ(calls[0], "setTint(1, 0, 0, 1)");
    EXPECT_EQ(calls[1], "setBlendMode(0)");
    EXPECT_EQ(calls[2], "setFiltering(false)");
    // Row k of the triangle covers columns 0 to 9 - k, which the translation by 5 turns into 5 to
    // 14 - k. The last row is a single pixel, a line from 5 to 5.
    for (int32_t k = 0; k < 10; ++k) {
        const std::string row = std::to_string(5 + k);
        EXPECT_EQ(calls[static_cast<size_t>(3 + k)],
                  "drawLine(5, " + row + ", " + std::to_string(14 - k) + ", " + row + ", 1, 0, 0, 1)");
    }
    g.SetTintImages(false);
    g.SetLinearFiltering(true);
    g.SetDrawMode(Graphics::DrawModeNormal);
    // The same polygon with the opposite settings: without tinting the tint is white, although the
    // lines themselves still carry the colour.
    g.FillPolygon(triangle, 3);
    const Texts plain = drawn({"setTint", "setBlendMode", "setFiltering"});
    EXPECT_EQ(plain, (Texts{"setTint(1, 1, 1, 1)", "setBlendMode(1)", "setFiltering(true)"}));
}

TEST_F(GraphicsPrimitivesTest, PolygonSpansAreCutToTheClip) {
    g.SetClipRect(0, 0, 8, 3);
    // Reaches past the clip on all four sides, so both the rows and the ends of each span have to
    // be cut.
    const Point square[] = {{-5, -5}, {20, -5}, {20, 20}, {-5, 20}};
    g.FillPolygon(square, 4);
    // Each span covers columns 0-7, the clip's last column included.
    EXPECT_EQ(lines(), (Texts{"drawLine(0, 0, 7, 0, 1, 0, 0, 1)", "drawLine(0, 1, 7, 1, 1, 0, 0, 1)",
                              "drawLine(0, 2, 7, 2, 1, 0, 0, 1)"}));
}

TEST(GraphicsPolygon, MoreThan8192SpansAreFilledWhole) {
    // Has its own screen, since the fixture's 200 x 100 would cut the comb and leave too few
    // spans.
    RecordingApp screen{1024, 768};
    Graphics wide(nullptr);
    wide.SetColor(Color(0, 0, 255, 255));
    // A comb of 12 teeth 2 pixels wide, 760 rows high, joined by a back 8 rows high: 12 x 760 + 8
    // = 9128 spans.
    std::vector<Point> comb = {{0, 768}};
    for (int32_t tooth = 0; tooth < 12; ++tooth) {
        const int32_t x = tooth * 10;
        comb.insert(comb.end(), {{x, 0}, {x + 2, 0}, {x + 2, 760}});
        // The last tooth has no neighbour to be joined to; its right side runs straight on down to
        // (112, 768).
        if (tooth < 11) {
            comb.push_back({x + 10, 760});
        }
    }
    comb.push_back({112, 768});
    auto& picture = static_cast<RecordingGraphic&>(*wide.target->GetGraphic());
    // Leaves just the fill in the log, so that the setTint calls can be counted.
    picture.calls.clear();
    wide.FillPolygon(comb.data(), static_cast<int32_t>(comb.size()));
    const std::vector<RecordedCall> drawnLines = picture.calls.named("drawLine");
    ASSERT_EQ(drawnLines.size(), 9128u);
    // The bottom row of the back is one span across all teeth, from column 0 to 110 + 2 - 1 = 111.
    EXPECT_EQ(drawnLines.back().text(), "drawLine(0, 767, 111, 767, 0, 0, 1, 1)");
    // 9128 spans make one full chunk of 8192 and a second of 936, and the state is set again for
    // the second.
    EXPECT_EQ(picture.calls.count("setTint"), 2) << "once per chunk of 8192 spans";
}
