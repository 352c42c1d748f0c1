/*
 * Draws small pictures through a Graphics context and compares the corners that reach the
 * picture's recording graphic with numbers worked out by hand. A draw is logged there as a
 * drawToQuad call; quads() turns the log into arrays and empties it, and expectQuad() demands a
 * single quad and compares it. Corners run top-left, top-right, bottom-right, bottom-left, first
 * in the source and then on the target. Because reading empties the log, an expectation covers
 * just the draws made since the previous one.
 */
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "support/CallLog.h"
#include "support/FakeWindow.h"
#include "support/RecordingApp.h"
#include "support/RecordingGraphic.h"

using Lark::Graphics;
using Lark::LarkImage;
using Lark::Rect;
using Lark::RectD;

namespace {

// The eight source and eight destination floats of one drawToQuad.
using Quad = std::array<float, 16>;

class GraphicsImagesTest : public ::testing::Test {
protected:
    GraphicsImagesTest() : image(picture(8, 4)) {}

    static std::unique_ptr<LarkImage> picture(int32_t width, int32_t height) {
        auto made = std::make_unique<LarkImage>();
        made->Create(width, height);
        made->Clear();
        // The result is dropped: this asks for the graphic once up front, so that a test's draw is
        // not the first to do so.
        made->GetGraphic();
        return made;
    }

    // The cast is unchecked, so it holds only while the image's graphic really is a
    // RecordingGraphic.
    static RecordingGraphic& recording(LarkImage& of) { return static_cast<RecordingGraphic&>(*of.GetGraphic()); }

    // The quads drawn with the image since the last call.
    std::vector<Quad> quads(LarkImage& of) {
        std::vector<Quad> drawn;
        for (const RecordedCall& call : recording(of).calls.named("drawToQuad")) {
            Quad quad{};
            for (size_t i = 0; i < quad.size(); ++i) {
                quad[i] = static_cast<float>(call.number(i));
            }
            drawn.push_back(quad);
        }
        // The whole log goes, not just the quads, so state calls such as setTint must be read
        // before this runs.
        recording(of).calls.clear();
        return drawn;
    }

    static void expectQuad(const std::vector<Quad>& drawn, const Quad& expected) {
        // drawn[0] below needs this check. A failed ASSERT leaves this helper but not the calling
        // test, which goes on with its next draw.
        ASSERT_EQ(drawn.size(), 1u);
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(drawn[0][i], expected[i], 1e-4f) << (i < 8 ? "source " : "destination ") << i % 8;
        }
    }

    // Members are built in this order and destroyed in reverse, so the app exists before the
    // context and the image and outlives both.
    RecordingApp app;
    Graphics g{nullptr};
    std::unique_ptr<LarkImage> image;
};

}  // namespace

TEST_F(GraphicsImagesTest, PlainImagesLandWithTheirTopLeftAtThePosition) {
    auto odd = picture(5, 4);
    // The expected 9.5 is 10 plus the whole-number half of 5, which is 2, minus the exact half
    // 2.5.
    g.DrawImage(odd.get(), 10, 10);
    // An odd width lands half a pixel left.
    expectQuad(quads(*odd), {0, 0, 5, 0, 5, 4, 0, 4, 9.5f, 10, 14.5f, 10, 14.5f, 14, 9.5f, 14});

    g.TranslateF(3.5f, -2);
    // Position and translation add up without rounding: 1.25 + 3.5 = 4.75 across and 0 - 2 = -2
    // down.
    g.DrawImageF(image.get(), 1.25f, 0);
    expectQuad(quads(*image), {0, 0, 8, 0, 8, 4, 0, 4, 4.75f, -2, 12.75f, -2, 12.75f, 2, 4.75f, 2});
    // Undoes the translation, so the next draw starts from the origin again.
    g.TranslateF(-3.5f, 2);

    g.DrawImageSrc(image.get(), 0, 0, Rect{2, 1, 4, 2});
    expectQuad(quads(*image), {2, 1, 6, 1, 6, 3, 2, 3, 0, 0, 4, 0, 4, 2, 0, 2});
}

TEST_F(GraphicsImagesTest, SourcesAreCutAtTheRightAndBottomOnly) {
    g.DrawImageSrc(image.get(), 0, 0, Rect{6, 2, 4, 4});
    // 2 x 2 remain, placed by the halves of the uncut source.
    expectQuad(quads(*image), {6, 2, 8, 2, 8, 4, 6, 4, 1, 1, 3, 1, 3, 3, 1, 3});
    // A source starting left of the picture keeps its negative edge and its full 4 x 4 size.
    g.DrawImageSrc(image.get(), 0, 0, Rect{-2, 0, 4, 4});
    expectQuad(quads(*image), {-2, 0, 2, 0, 2, 4, -2, 4, 0, 0, 4, 0, 4, 4, 0, 4});
    // The source starts at the picture's right edge, column 8, so nothing remains after the cut
    // and no quad is sent.
    g.DrawImageSrc(image.get(), 0, 0, Rect{8, 0, 4, 4});
    EXPECT_TRUE(quads(*image).empty());
}

TEST_F(GraphicsImagesTest, StretchedAndRectangleDraws) {
    auto square = picture(32, 32);
    g.DrawImageRect(square.get(), Rect{0, 0, 64, 32}, Rect{0, 0, 32, 32});
    expectQuad(quads(*square), {0, 0, 32, 0, 32, 32, 0, 32, 0, 0, 64, 0, 64, 32, 0, 32});
    g.DrawImageRect(square.get(), Rect{5, 6, 32, 32}, Rect{0, 0, 32, 32});
    expectQuad(quads(*square), {0, 0, 32, 0, 32, 32, 0, 32, 5, 6, 37, 6, 37, 38, 5, 38});
    // The last two numbers are a size, not a corner: 10 + 16 = 26 across and 20 + 2 = 22 down.
    g.DrawImageStretched(image.get(), 10, 20, 16, 2);
    expectQuad(quads(*image), {0, 0, 8, 0, 8, 4, 0, 4, 10, 20, 26, 20, 26, 22, 10, 22});
    g.DrawImageRectD(image.get(), RectD{0.5, 0.25, 4, 2}, RectD{0, 0, 8, 4});
    expectQuad(quads(*image), {0, 0, 8, 0, 8, 4, 0, 4, 0.5f, 0.25f, 4.5f, 0.25f, 4.5f, 2.25f, 0.5f, 2.25f});
}

TEST_F(GraphicsImagesTest, MirrorPutsTheLeftEdgeOnTheRight) {
    // The source corners keep their order; mirroring swaps the destination's left and right
    // instead, so the first corner lands at 10 + 8 = 18.
    g.DrawImageMirror(image.get(), Rect{10, 10, 8, 4}, Rect{0, 0, 8, 4}, true);
    expectQuad(quads(*image), {0, 0, 8, 0, 8, 4, 0, 4, 18, 10, 10, 10, 10, 14, 18, 14});
    g.DrawImageMirrorFull(image.get(), 0, 0, true);
    expectQuad(quads(*image), {0, 0, 8, 0, 8, 4, 0, 4, 8, 0, 0, 0, 0, 4, 8, 4});
    g.DrawImageMirrorAt(image.get(), 0, 0, Rect{0, 0, 4, 4}, true);  // stretched into the image's size
    expectQuad(quads(*image), {0, 0, 4, 0, 4, 4, 0, 4, 8, 0, 0, 0, 0, 4, 8, 4});
    g.DrawImageMirror(image.get(), Rect{10, 10, 8, 4}, Rect{0, 0, 8, 4}, false);
    expectQuad(quads(*image), {0, 0, 8, 0, 8, 4, 0, 4, 10, 10, 18, 10, 18, 14, 10, 14});
}

TEST_F(GraphicsImagesTest, TransformsPlaceTheSourceCentreAtThePosition) {
    Lark::Transform fresh;
    // An untouched transform puts the middle of the 8 x 4 source at (20, 20), so its top-left is
    // at 20 - 4 = 16 and 20 - 2 = 18.
    g.DrawImageTransformFull(image.get(), &fresh, 20, 20);
    expectQuad(quads(*image), {0, 0, 8, 0, 8, 4, 0, 4, 16, 18, 24, 18, 24, 22, 16, 22});
    Lark::Transform corner;
    // Moving by half the size cancels the centring, which leaves the top-left corner on the
    // position itself.
    corner.Translate(4, 2);
    g.DrawImageTransform(image.get(), &corner, Rect{0, 0, 8, 4}, 20, 20);
    expectQuad(quads(*image), {0, 0, 8, 0, 8, 4, 0, 4, 20, 20, 28, 20, 28, 24, 20, 24});
    // A null matrix draws like an untouched transform.
    g.DrawImageMatrixFull(image.get(), nullptr, 20, 20);
    expectQuad(quads(*image), {0, 0, 8, 0, 8, 4, 0, 4, 16, 18, 24, 18, 24, 22, 16, 22});
    Lark::Matrix3 doubled;
    // Scaling works about the source's centre: half of 8 x 4 is 4 x 2, doubled to 8 x 4, so the
    // quad reaches that far on each side of the origin.
    doubled.PreScale(2, 2);
    g.DrawImageMatrixSrc(image.get(), &doubled, Rect{0, 0, 8, 4}, 0, 0);
    expectQuad(quads(*image), {0, 0, 8, 0, 8, 4, 0, 4, -8, -4, 8, -4, 8, 4, -8, 4});
}

TEST_F(GraphicsImagesTest, RotationsAboutTheirCentre) {
    // With an angle of 0 the centre must cancel out, including one that lies below the picture,
    // such as 7.5 in a height of 4.
    for (const float centre : {0.0f, 3.0f, 7.5f}) {
        g.DrawImageRotatedF(image.get(), 10, 10, 0, centre, centre, nullptr);
        expectQuad(quads(*image), {0, 0, 8, 0, 8, 4, 0, 4, 10, 10, 18, 10, 18, 14, 10, 14});
    }
    // A quarter turn in place about the middle (4, 2): counter-clockwise on the screen.
    g.DrawImageRotatedCentered(image.get(), 0, 0, 90, nullptr);
    // Top-left lies at (-4, -2) from the middle. The turn takes (x, y) to (y, -x), giving (-2, 4),
    // and adding the middle back gives (2, 6).
    expectQuad(quads(*image), {0, 0, 8, 0, 8, 4, 0, 4, 2, 6, 2, -2, 6, -2, 6, 6});
    // About the top-left corner: the top edge swings up.
    g.DrawImageRotated(image.get(), 0, 0, 90, 0, 0, nullptr);
    expectQuad(quads(*image), {0, 0, 8, 0, 8, 4, 0, 4, 0, 0, 0, -8, 4, -8, 4, 0});
    const Rect cel{4, 0, 4, 4};
    // The centre comes from the cel, not from the whole image: half of 4 x 4 is (2, 2), so the
    // half turn sends the cel's top-left to (4, 4).
    g.DrawImageRotatedCenteredF(image.get(), 0, 0, 180, &cel);
    expectQuad(quads(*image), {4, 0, 8, 0, 8, 4, 4, 4, 4, 4, 0, 4, 0, 0, 4, 0});
}

TEST_F(GraphicsImagesTest, CelsOfGridsAndAnimations) {
    // Two columns split the 8 pixels into cels 4 wide, so column 1 starts at x = 4.
    image->SetCols(2);
    g.DrawImageFrame(image.get(), 1, 1, 1, 0);
    expectQuad(quads(*image), {4, 0, 8, 0, 8, 4, 4, 4, 1, 1, 5, 1, 5, 5, 1, 5});
    g.DrawImageFrameRect(image.get(), Rect{0, 0, 8, 8}, 1, 0);
    expectQuad(quads(*image), {4, 0, 8, 0, 8, 4, 4, 4, 0, 0, 8, 0, 8, 8, 0, 8});
    Lark::AnimInfo info;
    info.frameDelay = 10;
    info.Compute(2, 0, 0);
    image->SetAnimInfo(info);
    // With a delay of 10 per frame, time 15 falls in the second frame, which is the cel at x = 4.
    g.DrawImageAnim(image.get(), 0, 0, 15);
    expectQuad(quads(*image), {4, 0, 8, 0, 8, 4, 4, 4, 0, 0, 4, 0, 4, 4, 0, 4});
}

// The tint is white unless tinting is on, when it is the colour divided by 255 (51 becomes 0.2).
// Draw mode 1 gives blend mode 0, and the unknown mode 7 is treated like 0. Filtering needs linear
// filtering on and the image's point filter off. The second case also shows that a colour with
// alpha 0 still draws an image.
TEST_F(GraphicsImagesTest, PreparationOfEveryQuad) {
    struct Case {
        bool tint;
        Lark::Color color;
        int32_t drawMode;
        bool linear;
        bool pointFilter;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
            {false,
             {255, 128, 0, 64},
             0,
             true,
             false,
             {"setTint(1, 1, 1, 1)", "setBlendMode(1)", "setFiltering(true)"}},
            {true, {255, 51, 0, 0}, 1, true, true, {"setTint(1, 0.2, 0, 0)", "setBlendMode(0)", "setFiltering(false)"}},
            {false, {}, 7, false, false, {"setTint(1, 1, 1, 1)", "setBlendMode(1)", "setFiltering(false)"}},
    };
    for (const Case& c : cases) {
        g.SetTintImages(c.tint);
        g.SetColor(c.color);
        g.SetDrawMode(c.drawMode);
        g.SetLinearFiltering(c.linear);
        image->SetPointFilter(c.pointFilter);
        // Drops what the setters or the previous case may have logged, so the four texts below
        // belong to this draw.
        recording(*image).calls.clear();
        g.DrawImage(image.get(), 0, 0);
        std::vector<std::string> texts = recording(*image).calls.texts();
        // Three state calls and the quad; back() and pop_back() below rely on the list not being
        // empty.
        ASSERT_EQ(texts.size(), 4u);
        EXPECT_EQ(texts.back().substr(0, 11), "drawToQuad(");
        texts.pop_back();
        EXPECT_EQ(texts, c.calls);
    }
}

TEST_F(GraphicsImagesTest, EveryQuadFollowsThePreparationOfTheWindow) {
    // Built before the draw so that it catches the calls of the window and of the graphic in one
    // common order.
    CallTrace trace;
    g.DrawImage(image.get(), 0, 0);
    EXPECT_EQ(trace.log.names({"window.setWorldMatrix", "window.setClipRect", "graphic.drawToQuad"}),
              (std::vector<std::string>{"window.setWorldMatrix", "window.setClipRect", "graphic.drawToQuad"}));
}

TEST_F(GraphicsImagesTest, UnusableInputDrawsNothing) {
    // Never given a size with Create, unlike the images from picture().
    auto empty = std::make_unique<LarkImage>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    g.DrawImage(nullptr, 0, 0);
    g.DrawImage(empty.get(), 0, 0);
    g.DrawImageF(image.get(), nan, 0);
    g.DrawImageF(image.get(), 0, infinity);
    g.DrawImageRect(image.get(), Rect{0, 0, 8, 4}, Rect{0, 0, 0, 4});
    g.DrawImageRect(image.get(), Rect{0, 0, -8, 4}, Rect{0, 0, 8, 4});
    g.DrawImageStretched(image.get(), 0, 0, 10, 0);
    g.DrawImageRectD(image.get(), RectD{0, 0, 8, 4}, RectD{0, 0, 0, 0});
    g.DrawImageMirror(image.get(), Rect{0, 0, -8, 4}, Rect{0, 0, 8, 4}, true);
    g.DrawImageRotatedF(image.get(), 0, 0, nan, 0, 0, nullptr);
    Lark::Matrix3 broken;
    // One infinite element is enough to make the whole matrix unusable.
    broken.m[0][0] = infinity;
    g.DrawImageMatrixFull(image.get(), &broken, 0, 0);
    g.DrawImageSrc(image.get(), 0, 0, Rect{0, 0, 8, -1});
    // The log was not read in between, so this one check covers every draw of the image above.
    EXPECT_TRUE(quads(*image).empty());
    EXPECT_EQ(recording(*empty).calls.count("drawToQuad"), 0);
}
