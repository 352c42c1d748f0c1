/*
 * Checks how textured triangles and nine-slice images turn into batch calls and picture tints.
 * Both receivers are recording doubles, so a test draws through Graphics and then compares logged
 * calls as text, by name or by argument position. The fixture empties both logs once the image has
 * its picture, which leaves the calls the test itself causes. The picture's sliced flag selects
 * between coloured perspective triangles and quads, so tests that depend on one route set it
 * before drawing.
 */
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "support/CallLog.h"
#include "support/RecordingApp.h"
#include "support/RecordingBatch.h"
#include "support/RecordingGraphic.h"

using Lark::Graphics;
using Lark::LarkImage;
using Lark::Rect;
using Lark::TriVertex;

namespace {

// Members are built in declaration order, so app exists before g and image and is destroyed after
// them. The cast in picture() is unchecked: it holds only while GetGraphic returns a
// RecordingGraphic.
class GraphicsTrianglesTest : public ::testing::Test {
protected:
    GraphicsTrianglesTest() : image(std::make_unique<LarkImage>()) {
        image->Create(30, 30);
        image->Clear();
        // picture() itself calls GetGraphic, so the calls of that first fetch are logged before
        // the log is emptied here.
        picture().calls.clear();
        batch().calls.clear();
    }

    RecordingGraphic& picture() { return static_cast<RecordingGraphic&>(*image->GetGraphic()); }
    static RecordingBatch& batch() { return *RecordingBatch::live().back(); }

    RecordingApp app;
    Graphics g{nullptr};
    std::unique_ptr<LarkImage> image;
};

}  // namespace

TEST_F(GraphicsTrianglesTest, OneTriangleTakesVertexColoursButNotTheirAlpha) {
    g.TranslateF(100, 100);  // not added to triangle positions
    const TriVertex a{1, 2, 0, 0, 0x00FF0000u};
    const TriVertex b{11, 2, 1, 0, 0x0000FF00u};
    const TriVertex c{1, 12, 0, 0.5f, 0x00000033u};
    g.DrawTriangleTex(image.get(), a, b, c);
    // The first six numbers are the three source points, texture coordinates times the 30 x 30
    // size: 0.5 becomes 15. Seven numbers per vertex follow: x, y, 0, 1, red, green, blue. For c
    // the blue is 0x33, and 51 / 255 = 0.2. All three alphas are 0, yet this single-triangle call
    // still draws, at full tint alpha.
    EXPECT_EQ(batch().calls.texts(),
              (std::vector<std::string>{"begin(ptr)",
                                        "addPerspectiveTriangleColored(0, 0, 30, 0, 0, 15, 1, 2, 0, 1, 1, 0, 0, 11, "
                                        "2, 0, 1, 0, 1, 0, 1, 12, 0, 1, 0, 0, 0.2)",
                                        "flush()"}));
    // The text form shows any pointer as "ptr", so the identity of the picture needs its own
    // check.
    EXPECT_EQ(batch().calls.last("begin")->pointer(0), image->GetGraphic());
    EXPECT_EQ(picture().calls.texts(),
              (std::vector<std::string>{"setTint(1, 1, 1, 1)", "setBlendMode(1)", "setFiltering(true)"}));
}

TEST_F(GraphicsTrianglesTest, ManyTrianglesSkipTheInvisibleAndTakeTheFirstAlpha) {
    picture().sliced = false;
    // A triangle is dropped only when all three vertices have alpha 0. In the last one a single
    // vertex with alpha 1 is enough to keep it.
    const TriVertex triangles[3][3] = {
            {{0, 0, 0, 0, 0x00FFFFFFu}, {1, 0, 0, 0, 0x00FFFFFFu}, {0, 1, 0, 0, 0x00FFFFFFu}},  // alpha 0: skipped
            {{0, 0, 0, 0, 0x80FF0000u}, {1, 0, 1, 0, 0xFF00FF00u}, {0, 1, 0, 1, 0xFF0000FFu}},
            {{0, 0, 0, 0, 0x00000000u}, {1, 0, 0, 0, 0x01000000u}, {0, 1, 0, 0, 0x00000000u}},  // one visible
    };
    g.DrawTrianglesTex(image.get(), triangles, 3);
    EXPECT_EQ(batch().calls.names(), (std::vector<std::string>{"begin", "addPerspectiveTriangleColored",
                                                               "addPerspectiveTriangleColored", "flush"}));
    // One tint comes before the two that belong to the drawn triangles, hence three in all and the
    // indices 1 and 2 below.
    EXPECT_EQ(picture().calls.names({"setTint"}), (std::vector<std::string>{"setTint", "setTint", "setTint"}));
    const std::vector<RecordedCall> tints = picture().calls.named("setTint");
    // The first vertex decides: 0x80 is 128, and 128 / 255 = 0.5019608, although the other two
    // vertices are opaque.
    EXPECT_EQ(tints[1].text(), "setTint(1, 1, 1, 0.5019608)");
    EXPECT_EQ(tints[2].text(), "setTint(1, 1, 1, 0)");
}

TEST_F(GraphicsTrianglesTest, SlicedPicturesTakeTrianglesAsQuads) {
    picture().sliced = true;
    const TriVertex triangles[1][3] = {
            {{0, 0, 0, 0, 0xFF336699u}, {10, 0, 1, 0, 0xFF000000u}, {0, 10, 0, 1, 0xFF000000u}}};
    g.DrawTrianglesTex(image.get(), triangles, 1);
    // A quad needs four corners, so the third vertex is given twice, both in the source points (0,
    // 30) and in the positions (0, 10).
    EXPECT_EQ(batch().calls.texts()[1], "addToQuad(0, 0, 30, 0, 0, 30, 0, 30, 0, 0, 10, 0, 0, 10, 0, 10)");
    // Quads carry no vertex colours here, so the first vertex's colour goes into the tint: 0x33,
    // 0x66 and 0x99 over 255 are 0.2, 0.4 and 0.6.
    EXPECT_EQ(picture().calls.named("setTint").back().text(), "setTint(0.2, 0.4, 0.6, 1)");
}

TEST_F(GraphicsTrianglesTest, NineSliceKeepsCornersAndStretchesTheRest) {
    picture().sliced = false;
    g.TranslateF(5, 7);
    g.DrawNineSliceImage(Rect{0, 0, 30, 30}, Rect{0, 0, 100, 40}, image.get());
    const std::vector<RecordedCall> added = batch().calls.named("addPerspectiveTriangleColored");
    // Three by three cells, each made of two triangles.
    ASSERT_EQ(added.size(), 18u);
    std::set<float> xs;
    std::set<float> ys;
    std::set<float> sourceXs;
    for (const RecordedCall& triangle : added) {
        for (size_t vertex = 0; vertex < 3; ++vertex) {
            // Source pairs fill arguments 0 to 5 and the seven-number vertex blocks start at 6, so
            // vertex 2 has its x at 20 and its y at 21. The sets collapse shared edges to one
            // value each.
            sourceXs.insert(static_cast<float>(triangle.number(vertex * 2)));
            xs.insert(static_cast<float>(triangle.number(6 + vertex * 7)));
            ys.insert(static_cast<float>(triangle.number(7 + vertex * 7)));
            EXPECT_EQ(triangle.number(10 + vertex * 7), 1);  // white: tinting is off
        }
    }
    // Corners 10 x 10, edges 80 x 10 and 10 x 20, centre 80 x 20; moved by the translation.
    EXPECT_EQ(xs, (std::set<float>{5, 15, 95, 105}));
    EXPECT_EQ(ys, (std::set<float>{7, 17, 37, 47}));
    EXPECT_EQ(sourceXs, (std::set<float>{0, 10, 20, 30}));
    // The first cell: top-left, top-right, bottom-left, then bottom-left, top-right, bottom-right.
    EXPECT_EQ(added[0].number(6), 5);
    EXPECT_EQ(added[0].number(13), 15);
    EXPECT_EQ(added[0].number(21), 17);
    EXPECT_EQ(added[1].number(6), 5);
    EXPECT_EQ(added[1].number(7), 17);
    EXPECT_EQ(added[1].number(20), 15);
}

TEST_F(GraphicsTrianglesTest, NineSliceTakesTheColourWhenTinting) {
    picture().sliced = false;
    g.SetTintImages(true);
    g.SetColor(Lark::Color(255, 0, 0, 0));
    g.DrawNineSliceImageFull(Rect{0, 0, 60, 60}, image.get());
    EXPECT_EQ(batch().calls.count("addPerspectiveTriangleColored"), 0);  // alpha 0: every triangle skipped
    g.SetColor(Lark::Color(255, 0, 0, 255));
    g.DrawNineSliceImageFull(Rect{0, 0, 60, 60}, image.get());
    // The log was not emptied between the two draws. The transparent one added no triangles, so
    // all 18 come from the opaque one.
    const std::vector<RecordedCall> added = batch().calls.named("addPerspectiveTriangleColored");
    ASSERT_EQ(added.size(), 18u);
    EXPECT_EQ(added[0].number(10), 1);
    EXPECT_EQ(added[0].number(11), 0);
}

// Each call has one unusable argument: no image, an image without pixels, an infinite position, a
// source of zero width, or a null array with a count of 4.
TEST_F(GraphicsTrianglesTest, UnusableInputDrawsNothing) {
    const TriVertex a{0, 0, 0, 0, 0xFFFFFFFFu};
    const TriVertex far{std::numeric_limits<float>::infinity(), 0, 0, 0, 0xFFFFFFFFu};
    auto empty = std::make_unique<LarkImage>();
    g.DrawTriangleTex(nullptr, a, a, a);
    g.DrawTriangleTex(empty.get(), a, a, a);
    g.DrawTriangleTex(image.get(), a, far, a);
    g.DrawNineSliceImage(Rect{0, 0, 0, 30}, Rect{0, 0, 10, 10}, image.get());
    g.DrawNineSliceImageFull(Rect{0, 0, 10, 10}, empty.get());
    g.DrawTrianglesTex(image.get(), nullptr, 4);
    EXPECT_EQ(batch().calls.count("addPerspectiveTriangleColored"), 0);
    EXPECT_EQ(batch().calls.count("addToQuad"), 0);
}
