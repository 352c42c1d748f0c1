/*
 * Draws objects into a recording context and checks what it received: source rectangle, position,
 * alpha, blend mode and filtering. A test builds an object with ObjectWithPicture, sets its
 * fields, calls Draw and reads g.calls. The calls pile up over successive draws, so a test either
 * clears the list or looks at back() for the latest one.
 */
#include <gtest/gtest.h>

#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/scenes/SceneObjectFixture.h"
#include "support/TempFolder.h"
#include "support/WorkingFolderScope.h"

using Lark::CDrawableObject;
using Lark::Rect;

namespace {

using CDrawableObjectDrawTest = SceneObjectTest;

TEST_F(CDrawableObjectDrawTest, CelSourceRectanglesWalkTheGridOfTheAtlasRectangle) {
    const auto object = ObjectWithPicture(256, 128, 4, 2);
    // The grid divides this rectangle and not the whole picture: 128 / 4 columns and 64 / 2 rows
    // give cels of 32 x 32.
    object->mainImage.sourceRect = {16, 8, 128, 64};
    struct Case {
        float cel;
        Rect source;
    };
    // The cel number is cut to a whole one and counted row by row. 5.7 becomes 5, which is column
    // 1 of row 1, so the source starts at 16 + 32 = 48 and 8 + 32 = 40.
    for (const Case& c : {Case{0, {16, 8, 32, 32}}, Case{5.7f, {48, 40, 32, 32}}, Case{7, {112, 40, 32, 32}}}) {
        object->currentCel = c.cel;
        g.calls.clear();
        ASSERT_TRUE(object->Draw(&g, 1, nullptr, 1));
        ASSERT_EQ(g.calls.size(), 1u);
        EXPECT_EQ(g.calls[0].source, c.source) << c.cel;
    }
    // A grid without columns is drawn whole rather than divided by zero.
    object->mainImage.columns = 0;
    g.calls.clear();
    object->Draw(&g, 1, nullptr, 1);
    EXPECT_EQ(g.calls[0].source, (Rect{16, 8, 128, 64}));
}

TEST_F(CDrawableObjectDrawTest, StillImagesSnapToWholePixelsUnfiltered) {
    const auto object = ObjectWithPicture(20, 20);
    object->SetPosition(10.7f, 5.2f);
    object->Draw(&g, 1, nullptr, 1);
    EXPECT_FLOAT_EQ(g.calls.back().x, 10);
    EXPECT_FLOAT_EQ(g.calls.back().y, 5);
    EXPECT_FALSE(g.calls.back().filtering);

    object->SetSmoothPosition(true);
    object->Draw(&g, 1, nullptr, 1);
    EXPECT_FLOAT_EQ(g.calls.back().x, 10.7f);
    EXPECT_TRUE(g.calls.back().filtering);

    object->SetSmoothPosition(false);
    // A turned picture is filtered even with smooth positioning off.
    object->SetAngle(30);
    object->Draw(&g, 1, nullptr, 1);
    EXPECT_TRUE(g.calls.back().filtering);
}

TEST_F(CDrawableObjectDrawTest, SceneScaleSpreadsTheSceneAboutTheScreenCentre) {
    const auto object = ObjectWithPicture(20, 20);
    // 612 lies 100 to the right of the centre of a 1024 wide screen. A scale of 2 doubles that
    // distance, hence the 100 added to x below.
    object->SetPosition(612, 384);
    object->Draw(&g, 1, nullptr, 1);
    const float unscaled = g.calls.back().x;
    Lark::gSceneScale = {2, 2};
    object->Draw(&g, 1, nullptr, 1);
    EXPECT_FLOAT_EQ(g.calls.back().x, unscaled + 100);
    EXPECT_TRUE(g.calls.back().filtering);
    object->scalesWithScene = false;
    object->Draw(&g, 1, nullptr, 1);
    EXPECT_FLOAT_EQ(g.calls.back().x, unscaled);
}

TEST_F(CDrawableObjectDrawTest, HighlightAndCrossFadeAlphas) {
    const auto object = ObjectWithPicture(20, 20);
    object->highlight = 100;
    // The highlight is a second, additive draw of the same picture. The factor 0.5 applies to
    // both: 255 becomes 127 after cutting the fraction, 100 becomes 50.
    object->Draw(&g, 1, nullptr, 0.5f);
    ASSERT_EQ(g.calls.size(), 2u);
    EXPECT_EQ(g.calls[0].alpha, 127);
    EXPECT_EQ(g.calls[0].mode, 0);
    EXPECT_EQ(g.calls[1].alpha, 50);
    EXPECT_EQ(g.calls[1].mode, 1);
    EXPECT_EQ(g.calls[1].image, object->mainImage.image);

    g.calls.clear();
    object->highlight = 0;
    object->previousImage.image = Picture(20, 20);
    object->previousImage.sourceRect = {0, 0, 20, 20};
    // The two pictures share the full alpha: the old one gets 102 and the new one 255 - 102 = 153.
    object->crossFadeAlpha = 102;
    object->Draw(&g, 1, nullptr, 1);
    ASSERT_EQ(g.calls.size(), 2u);
    EXPECT_EQ(g.calls[0].alpha, 153);
    EXPECT_EQ(g.calls[1].image, object->previousImage.image);
    EXPECT_EQ(g.calls[1].alpha, 102);
}

TEST_F(CDrawableObjectDrawTest, LayerShowDelayAndHiddenObjectsDrawNothing) {
    const auto object = ObjectWithPicture(20, 20);
    object->SetRenderQueue(3);
    EXPECT_FALSE(object->Draw(&g, 2, nullptr, 1));
    // DrawDirect takes no layer, so the object in layer 3 is drawn.
    EXPECT_TRUE(object->DrawDirect(&g, nullptr));
    object->SetShowDelay(0.5f);
    EXPECT_FALSE(object->Draw(&g, 3, nullptr, 1));
    int updates = 0;
    // The delay runs down in Update, not in Draw: 0.5 s at 0.01 s an update makes about 50
    // updates.
    while (!object->Draw(&g, 3, nullptr, 1)) {
        object->Update(false);
        ++updates;
    }
    EXPECT_NEAR(updates, 50, 1);
    object->HideAfter(0);
    g.calls.clear();
    EXPECT_FALSE(object->Draw(&g, 3, nullptr, 1));
    EXPECT_TRUE(g.calls.empty());
}

TEST_F(CDrawableObjectDrawTest, ScrollingTextureIsDrawnInWrappedPiecesOverlappingByAPixel) {
    const auto object = ObjectWithPicture(100, 40);
    object->SetPosition(50, 20);
    // The centre at 50 puts the left edge of the 100 wide picture at 0. The first piece is 25
    // wide, so the second starts at 25 - 1 = 24 and its first triangle is call 2.
    object->scrollU = 0.25f;
    EXPECT_TRUE(object->Draw(&g, 1, nullptr, 1));
    // Two pieces of two triangles: the source's last quarter at the left edge, then the rest from
    // one pixel before the quarter mark.
    ASSERT_EQ(g.calls.size(), 4u);
    EXPECT_FLOAT_EQ(g.calls[0].x, 0);
    EXPECT_FLOAT_EQ(g.calls[2].x, 24);
    EXPECT_TRUE(g.calls[0].filtering);
}

TEST_F(CDrawableObjectDrawTest, MeshIsDrawnWithTheAnimationsAlphaAndTheContextsTranslation) {
    TempFolder program;
    const WorkingFolderScope working(program.path());
    program.write("flag.anm", "0\n15\n0 0 0 1 1 0.5\n1\n0 0\n1 0\n0 1\n0 0\n0.1 0\n0 0.1\n");
    const auto object = ObjectWithPicture(20, 20);
    object->SetAnimation("flag.anm", true, true);
    g.TranslateF(5, 0);
    EXPECT_TRUE(object->Draw(&g, 1, nullptr, 1));
    ASSERT_EQ(g.calls.size(), 1u);
    EXPECT_EQ(g.calls[0].what, "mesh");
    EXPECT_EQ(g.calls[0].count, 1);
    EXPECT_EQ(g.calls[0].alpha, 127);
    // The third corner of the file, first vertex: (0, 0.1) of the screen, moved by the translation.
    EXPECT_FLOAT_EQ(g.calls[0].x, 5);
    // 0.1 of the screen height of 768; the translation of (5, 0) leaves y alone.
    EXPECT_FLOAT_EQ(g.calls[0].y, 76.8f);
    // The offset is taken off again after the draw.
    EXPECT_FLOAT_EQ(object->GetAnimation()->GetMeshOffset().x, 0);
}

}  // namespace
