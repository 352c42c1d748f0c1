/*
 * Draws stretched bars and progress bars with blank pictures whose graphics record their calls,
 * then compares the recorded destination quads with worked-out corners. The fixture makes caps 10
 * and 6 wide and a middle 4 wide, hands them to the drawing functions, and reads each picture's
 * own log back through Drawn. Drawn empties that log as it reads, so the cases of one loop do not
 * see each other's quads. The panel heights need no pictures and are checked as a plain table.
 */
#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "BlankPicture.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/app/widgets/GameHudDrawing.h"
#include "support/CallLog.h"
#include "support/RecordingApp.h"
#include "support/RecordingGraphic.h"

namespace game_hud_drawing_test {

using Lark::Graphics;
using Lark::LarkImage;

namespace {

// Where a picture landed: the destination corners left, top, right, bottom of each quad.
using Placement = std::array<float, 4>;

class GameHudDrawingTest : public ::testing::Test {
protected:
    static std::vector<Placement> Drawn(LarkImage& image) {
        // The cast is unchecked, so the image's graphic has to be a RecordingGraphic.
        auto& recording = static_cast<RecordingGraphic&>(*image.GetGraphic());
        std::vector<Placement> placements;
        for (const RecordedCall& call : recording.calls.named("drawToQuad")) {
            placements.push_back({static_cast<float>(call.number(8)), static_cast<float>(call.number(9)),
                                  static_cast<float>(call.number(12)), static_cast<float>(call.number(13))});
        }
        recording.calls.clear();
        return placements;
    }

    // The source rectangle's right edge of each quad.
    static std::vector<float> SourceRights(LarkImage& image) {
        // The log is left in place here, so this has to run before Drawn, which would empty it.
        auto& recording = static_cast<RecordingGraphic&>(*image.GetGraphic());
        std::vector<float> rights;
        for (const RecordedCall& call : recording.calls.named("drawToQuad")) {
            rights.push_back(static_cast<float>(call.number(2)));
        }
        return rights;
    }

    // Declared first, so it exists before the pictures are made and is destroyed after them.
    RecordingApp app;
    Graphics g{nullptr};
    std::unique_ptr<LarkImage> left = BlankPicture(10, 20);
    std::unique_ptr<LarkImage> middle = BlankPicture(4, 20);
    std::unique_ptr<LarkImage> right = BlankPicture(6, 20);
};

// The start 100.7, 50.9 is cut to 100, 50. The middle fills what the caps leave: 100 - 10 - 6 =
// 84, so it runs from 110 to 194. The even variant lowers an odd stretch by one: width 101 leaves
// 85 and draws 84, width 17 leaves 1 and draws nothing.
TEST_F(GameHudDrawingTest, StretchedBarsPlaceCapsAroundTheMiddle) {
    struct Case {
        bool even;
        int32_t width;
        std::vector<Placement> middle;
        float rightAt;
    };
    const std::vector<Case> cases = {
            {false, 100, {{110, 50, 194, 70}}, 194},
            // An odd stretch covers exactly its width, and the right cap follows it.
            {false, 101, {{110, 50, 195, 70}}, 195},
            {true, 101, {{110, 50, 194, 70}}, 194},
            {true, 100, {{110, 50, 194, 70}}, 194},
            {false, 16, {}, 110},
            {true, 17, {}, 110},
            // A width short of the caps draws no middle; the right cap follows the left one.
            {false, 12, {}, 110},
            {true, 12, {}, 110},
    };
    for (const Case& c : cases) {
        g.SetLinearFiltering(true);
        (c.even ? Lark::DrawStretchedBarEven : Lark::DrawStretchedBar)(&g, 100.7f, 50.9f, c.width, left.get(),
                                                                       middle.get(), right.get());
        // Filtering was switched on before the call, so finding it off shows that the draw itself
        // turned it off.
        EXPECT_FALSE(g.GetLinearFiltering());
        EXPECT_EQ(Drawn(*left), (std::vector<Placement>{{100, 50, 110, 70}})) << c.width;
        EXPECT_EQ(Drawn(*middle), c.middle) << c.width << (c.even ? " even" : "");
        EXPECT_EQ(Drawn(*right), (std::vector<Placement>{{c.rightAt, 50, c.rightAt + 6, 70}})) << c.width;
    }
}

// The point 200, 100 is the centre of the back picture: 200 - 60 = 140 and 100 - 15 = 85. The bar
// starts at that same corner. 99 * 0.5 = 49.5 ends as the even 48, and the fraction is clamped, so
// 2 shows the full 100 and -1 shows nothing.
TEST_F(GameHudDrawingTest, ProgressBarsCutTheBarToAnEvenWidth) {
    const auto back = BlankPicture(120, 30);
    struct Case {
        int32_t barWidth;
        float fraction;
        float shown;
    };
    for (const Case& c : std::vector<Case>{{101, 0.5f, 50}, {99, 0.5f, 48}, {100, 2, 100}, {100, -1, 0}}) {
        const auto bar = BlankPicture(c.barWidth, 10);
        Lark::DrawProgressBar(&g, 200, 100, back.get(), bar.get(), c.fraction);
        EXPECT_EQ(Drawn(*back), (std::vector<Placement>{{140, 85, 260, 115}}));
        // An empty bar draws no quad at all, so there is no source edge to compare.
        if (c.shown == 0) {
            EXPECT_TRUE(Drawn(*bar).empty());
            continue;
        }
        EXPECT_EQ(SourceRights(*bar), std::vector<float>{c.shown}) << c.barWidth << " " << c.fraction;
        EXPECT_EQ(Drawn(*bar), (std::vector<Placement>{{140, 85, 140 + c.shown, 95}}));
    }
}

// Sizes 0 and 5 lie outside the table of 1 to 4 and get the same height as 4.
TEST(GameHudDrawing, InfoPanelHeights) {
    const std::vector<std::array<int32_t, 2>> cases = {{1, 26}, {2, 44}, {3, 62}, {4, 82}, {0, 82}, {5, 82}};
    for (const auto& [size, height] : cases) {
        EXPECT_EQ(Lark::GetInfoPanelHeight(size), height) << size;
    }
}

}  // namespace

}  // namespace game_hud_drawing_test
