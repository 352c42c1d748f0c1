/*
 * Checks that a StandInImage forwards picture state to the shared picture behind it while keeping
 * the name of the picture it replaces. The drawing calls on Graphics pass the image to a static
 * hook, which records that name in a list the cases compare. A draw that would show nothing must
 * stay unheard. Since the hook is shared by all Graphics objects, the fixture installs its own and
 * puts the earlier one back at the end.
 */
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/ImageUtilities.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/graphics/StandInImage.h"
#include "support/CallLog.h"
#include "support/RecordingApp.h"
#include "support/RecordingGraphic.h"

using Lark::Color;
using Lark::Graphics;
using Lark::LarkImage;
using Lark::Rect;
using Lark::StandInImage;
using Lark::TriVertex;

namespace {

// Stand-ins for two missing pictures that show one shared 8 x 4 picture, which keeps its pixels,
// with the names the drawing contexts' stand-in hook hears.
class StandInImageTest : public ::testing::Test {
protected:
    StandInImageTest() {
        shared.SetPurgeBits(false);
        shared.Create(8, 4);
        shared.Clear();
        // Index 5 is column 5 of the first row in a picture 8 wide. This one marked pixel later
        // proves that a copy took the pixels over.
        shared.GetBits()[5] = 0xFF112233u;
        // Two rows split the height of 4 into cels of 8 x 2, so cel 1 starts at y 2.
        shared.SetRows(2);
        shared.GetGraphic();
        previousHook =
                Graphics::SetStandInHook([this](const LarkImage& image) { heard.push_back(image.StandsInFor()); });
    }

    // The installed hook captures this fixture, so it must be gone before the fixture is.
    // Restoring also works after a test has replaced the hook itself.
    ~StandInImageTest() override { Graphics::SetStandInHook(std::move(previousHook)); }

    // The quads the shared picture's engine picture has drawn since the last call.
    size_t SharedQuads() {
        // The cast holds only while the running app hands out recording graphics.
        auto& graphic = static_cast<RecordingGraphic&>(*shared.GetGraphic());
        const size_t count = graphic.calls.named("drawToQuad").size();
        graphic.calls.clear();
        return count;
    }

    RecordingApp app;
    Graphics g{nullptr};
    LarkImage shared;
    StandInImage tree{shared, "images/gone_tree"};
    StandInImage panel{shared, "images/gone_panel"};
    std::vector<std::string> heard;
    Graphics::StandInHook previousHook;
};

TEST_F(StandInImageTest, AStandInIsTheSharedPictureInAllButItsName) {
    EXPECT_EQ(tree.StandsInFor(), "images/gone_tree");
    EXPECT_EQ(shared.StandsInFor(), "");
    EXPECT_EQ(&tree.GetContents(), &shared);
    EXPECT_EQ(tree.GetGraphic(), shared.GetGraphic());
    EXPECT_EQ(tree.GetWidth(), 8);
    EXPECT_EQ(tree.GetCelRectByIndex(1), (Rect{0, 2, 8, 2}));
    ASSERT_EQ(tree.GetBits(), shared.GetBits());
    // A change through the stand-in is the shared picture's.
    tree.SetCols(2);
    EXPECT_EQ(panel.GetCelWidth(), 4);

    // A copy has pixels of its own, the shared picture's, and stands in for the same name.
    const std::unique_ptr<LarkImage> copy = Lark::CopyImage(&tree);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->StandsInFor(), "images/gone_tree");
    EXPECT_EQ(&copy->GetContents(), copy.get());
    EXPECT_EQ(copy->GetWidth(), 8);
    EXPECT_EQ(copy->GetCols(), 2);
    ASSERT_NE(copy->GetBits(), nullptr);
    EXPECT_NE(copy->GetBits(), shared.GetBits());
    EXPECT_EQ(copy->GetBits()[5], 0xFF112233u);
}

TEST_F(StandInImageTest, EveryDrawThatShowsSomethingOfAStandInIsHeard) {
    const std::unique_ptr<LarkImage> copy = Lark::CopyImage(&panel);
    const TriVertex seen[1][3] = {{{0, 0, 0, 0, 0xFFFFFFFFu}, {8, 0, 1, 0, 0xFFFFFFFFu}, {0, 4, 0, 1, 0xFFFFFFFFu}}};
    // The same triangle as above, but the top byte of each vertex colour, its alpha, is 0.
    const TriVertex unseen[1][3] = {{{0, 0, 0, 0, 0x00FFFFFFu}, {8, 0, 1, 0, 0x00FFFFFFu}, {0, 4, 0, 1, 0x00FFFFFFu}}};
    // Runs a draw with image tinting on and turns it off again. The colour stays set on the
    // context, but without tinting it must not silence the next case, such as the plain triangle
    // drawn right after an alpha of 0.
    const auto tinted = [this](int32_t alpha, const std::function<void()>& draw) {
        g.SetTintImages(true);
        g.SetColor(Color(255, 255, 255, alpha));
        draw();
        g.SetTintImages(false);
    };
    const struct {
        const char* draw;
        std::function<void()> run;
        // The names heard; empty when nothing is.
        std::vector<std::string> heard;
    } cases[] = {
            {"a stand-in at its place", [&] { g.DrawImage(&tree, 3, 4); }, {"images/gone_tree"}},
            {"a stand-in stretched", [&] { g.DrawImageStretched(&panel, 0, 0, 30, 30); }, {"images/gone_panel"}},
            {"a cel of a stand-in", [&] { g.DrawImageFrame(&tree, 0, 0, 0, 1); }, {"images/gone_tree"}},
            {"faintly tinted", [&] { tinted(1, [&] { g.DrawImage(&tree, 0, 0); }); }, {"images/gone_tree"}},
            {"tinted wholly transparent", [&] { tinted(0, [&] { g.DrawImage(&tree, 0, 0); }); }, {}},
            {"one triangle",
             [&] { g.DrawTriangleTex(&tree, seen[0][0], seen[0][1], seen[0][2]); },
             {"images/gone_tree"}},
            {"one triangle, tinted wholly transparent",
             [&] { tinted(0, [&] { g.DrawTriangleTex(&tree, seen[0][0], seen[0][1], seen[0][2]); }); },
             {}},
            {"triangles", [&] { g.DrawTrianglesTex(&panel, seen, 1); }, {"images/gone_panel"}},
            {"triangles all of alpha 0", [&] { g.DrawTrianglesTex(&panel, unseen, 1); }, {}},
            {"a nine-slice frame",
             [&] {
                 g.DrawNineSliceImageFull(Rect{0, 0, 40, 40}, &tree);
             },
             {"images/gone_tree"}},
            {"a copy of a stand-in", [&] { g.DrawImage(copy.get(), 0, 0); }, {"images/gone_panel"}},
            {"cut to nothing",
             [&] {
                 // The source starts at x 8, the right edge of the 8 wide picture, so clipping
                 // leaves no pixel to draw.
                 g.DrawImageSrc(&tree, 0, 0, Rect{8, 0, 4, 4});
             },
             {}},
            {"the shared picture itself", [&] { g.DrawImage(&shared, 0, 0); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        // Each case starts with an empty list, so names from an earlier draw cannot make it pass
        // or fail.
        heard.clear();
        c.run();
        EXPECT_EQ(heard, c.heard);
    }
    // The stand-ins' quads are the shared picture's.
    SharedQuads();
    g.DrawImage(&tree, 0, 0);
    g.DrawImage(&panel, 0, 0);
    EXPECT_EQ(SharedQuads(), 2u);

    // Without a hook nothing is told.
    Graphics::SetStandInHook({});
    // The two draws before this left their names in the list, so it is emptied before checking for
    // silence.
    heard.clear();
    g.DrawImage(&tree, 0, 0);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
