/*
 * Checks the state a drawing context keeps (translation, clip rectangle, transform stack, render
 * target) and the window and picture calls that state turns into. The tests build a Graphics on
 * the screen (nullptr) or on an image, change it, and compare its fields or the calls logged by
 * the fake window and the recording pictures. Clip and pushed transforms reach the window when
 * PrepareDraw loads them, which also switches the render target. The image being rendered to is
 * global, Lark::gCurrentTargetImage, and outlasts the Graphics that made it current, so the
 * fixture ends it after the test.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/KEngineRender.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "support/CallLog.h"
#include "support/FakeWindow.h"
#include "support/RecordingApp.h"
#include "support/RecordingBatch.h"
#include "support/RecordingGraphic.h"

using Lark::Graphics;
using Lark::LarkImage;
using Lark::Rect;

namespace {

// A world matrix source for the transform stack: a translation by (x, y).
class Shift : public Graphics::TransformSource {
public:
    // The matrix is filled in BuildMatrix, not here. The tests never call that themselves, so they
    // rely on PushTransform building a source before it reads GetWorldMatrix.
    Shift(float x, float y) : x(x), y(y) {}
    void BuildMatrix() override {
        matrix.setIdentity();
        // Indices count from 1 and the translation lies in row 4, so points are row vectors. In
        // storage order x and y are elements 12 and 13, counted from 0.
        matrix.at(4, 1) = x;
        matrix.at(4, 2) = y;
    }
    const KMatrix& GetWorldMatrix() const override { return matrix; }

private:
    float x;
    float y;
    KMatrix matrix;
};

// A source that scales x by 2.
class Widen : public Graphics::TransformSource {
public:
    void BuildMatrix() override {
        matrix.setIdentity();
        matrix.at(1, 1) = 2;
    }
    const KMatrix& GetWorldMatrix() const override { return matrix; }

private:
    KMatrix matrix;
};

class GraphicsTest : public ::testing::Test {
protected:
    // This body runs before the members are destroyed, so the target is ended while app still
    // exists.
    ~GraphicsTest() override { Graphics::EndRenderTarget(); }

    // An image whose picture is a render target of that size.
    static std::unique_ptr<LarkImage> renderTarget(int32_t width, int32_t height) {
        auto image = std::make_unique<LarkImage>();
        image->Create(width, height);
        // The same flags are expected when the Graphics constructor makes a lost target again.
        recording(*image).createRenderTarget(width, height, true, false, false);
        return image;
    }

    static std::unique_ptr<LarkImage> picture(int32_t width, int32_t height) {
        auto image = std::make_unique<LarkImage>();
        image->Create(width, height);
        image->Clear();
        return image;
    }

    // The cast is unchecked: it holds only for pictures made by the recording back end, so app
    // must exist before the image does.
    static RecordingGraphic& recording(LarkImage& image) { return static_cast<RecordingGraphic&>(*image.GetGraphic()); }

    std::vector<float> matrixOf(const KMatrix& matrix) const {
        return std::vector<float>(matrix.m.begin(), matrix.m.end());
    }

    RecordingApp app;
};

}  // namespace

TEST_F(GraphicsTest, FreshStateAndClipOfTheScreen) {
    auto small = renderTarget(100, 50);
    for (LarkImage* destination : {static_cast<LarkImage*>(nullptr), small.get()}) {
        const Graphics g(destination);
        EXPECT_EQ(g.color, Lark::Color(0, 0, 0, 255));
        EXPECT_EQ(g.drawMode, Graphics::DrawModeNormal);
        EXPECT_TRUE(g.linearFiltering);
        EXPECT_FALSE(g.tintImages);
        EXPECT_FALSE(g.colorMarkup);
        EXPECT_EQ(g.font, nullptr);
        EXPECT_EQ(g.translateX, 0);
        EXPECT_EQ(g.translateY, 0);
        EXPECT_EQ(g.clipRect, (Rect{0, 0, 1024, 768}));  // the screen, whatever the destination
        EXPECT_EQ(g.destination, destination);
        EXPECT_EQ(g.OwnsTarget(), destination == nullptr);
    }
    Graphics screen(nullptr);
    EXPECT_NE(screen.target, nullptr);
    Graphics into(small.get());
    EXPECT_EQ(into.target, small.get());
    // The constructor left the clip at the screen's size; clearing it takes the target's size
    // instead, here 100 x 50.
    into.ClearClipRect();
    EXPECT_EQ(into.clipRect, (Rect{0, 0, 100, 50}));
    screen.SetClipRect(5, 5, 5, 5);
    screen.ClearClipRect();
    EXPECT_EQ(screen.clipRect, (Rect{0, 0, 1024, 768}));
}

TEST_F(GraphicsTest, ClipRectanglesTakeTheTruncatedTranslation) {
    Graphics g(nullptr);
    g.TranslateF(10.7f, 3.2f);
    g.SetClipRect(0, 0, 50, 40);
    EXPECT_EQ(g.clipRect, (Rect{10, 3, 50, 40}));
    // ClipRect intersects where SetClipRect replaces: the translated (30, 23) to (130, 123) meets
    // (10, 3) to (60, 43), leaving 30 x 20.
    g.ClipRect(20, 20, 100, 100);
    EXPECT_EQ(g.clipRect, (Rect{30, 23, 30, 20}));
    g.TranslateF(-21.0f, -4.0f);  // translation -10.3, -0.8: truncated toward zero
    // The offsets become -10 and 0, so the rectangle runs from (-5, 5) to (1995, 2005). The screen
    // cuts it to x 0 to 1024 and y 5 to 768, a height of 763.
    g.SetClipRectR(Rect{5, 5, 2000, 2000});
    EXPECT_EQ(g.clipRect, (Rect{0, 5, 1024, 763}));
    // Starts at x 1990, right of the screen: an empty intersection is the zero rectangle, not one
    // with a negative size.
    g.ClipRectR(Rect{2000, 0, 5, 5});
    EXPECT_EQ(g.clipRect, Rect{});
    // The translation itself keeps its fraction; only the clip rectangles truncate it: 10.7 - 21 +
    // 1 = -9.3.
    g.Translate(1, 1);
    EXPECT_FLOAT_EQ(g.translateX, -9.3f);
}

TEST_F(GraphicsTest, PopStateBringsBackEverything) {
    Graphics g(nullptr);
    Shift shift(5, 6);
    // Pushed before PushState, so the saved stack already holds one matrix, and PopState must
    // return to that one rather than to none.
    g.PushTransform(&shift);
    g.PushState();
    g.SetColor(Lark::Color(1, 2, 3, 4));
    g.TranslateF(7, 8);
    g.SetDrawMode(Graphics::DrawModeAdditive);
    g.SetTintImages(true);
    g.SetLinearFiltering(false);
    g.SetClipRect(1, 1, 1, 1);
    g.PushTransform(&shift);
    g.PopState();
    EXPECT_EQ(g.GetColor(), Lark::Color(0, 0, 0, 255));
    EXPECT_EQ(g.translateX, 0);
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_FALSE(g.GetTintImages());
    EXPECT_TRUE(g.GetLinearFiltering());
    EXPECT_EQ(g.clipRect, (Rect{0, 0, 1024, 768}));
    ASSERT_EQ(g.transforms.size(), 1u);
    EXPECT_EQ(g.transforms.back().at(4, 1), 5);
    g.PopState();  // nothing saved: nothing happens
    EXPECT_EQ(g.transforms.size(), 1u);
}

TEST_F(GraphicsTest, TransformStack) {
    Graphics g(nullptr);
    Shift a(10, 0);
    Widen b;
    g.PushTransform(&a);
    g.PushTransform(&b);
    // B x A: b applies first, then a: x -> 2x + 10.
    KMatrix expected;
    // The product goes into the first argument. The order shows in the translation: a x b would
    // give 2(x + 10), with 20 in row 4 instead of 10.
    b.GetWorldMatrix().multiply(expected, a.GetWorldMatrix());
    EXPECT_EQ(g.transforms.back(), expected);
    EXPECT_EQ(g.transforms.back().at(1, 1), 2);
    EXPECT_EQ(g.transforms.back().at(4, 1), 10);
    g.PopTransform();
    EXPECT_EQ(g.transforms.back(), a.GetWorldMatrix());
    g.PopTransform();
    // One pop more than there were pushes: an empty stack stays empty.
    g.PopTransform();
    EXPECT_TRUE(g.transforms.empty());

    g.SetTransform(&b);
    EXPECT_EQ(g.transforms.size(), 1u);
    // Emptied so that the single setWorldMatrix counted below is the one ClearTransforms sends at
    // once, without waiting for PrepareDraw.
    app.fakeWindow().calls.clear();
    g.ClearTransforms();
    EXPECT_TRUE(g.transforms.empty());
    KMatrix identity;
    identity.setIdentity();
    ASSERT_EQ(app.fakeWindow().calls.count("setWorldMatrix"), 1);
    EXPECT_EQ(app.fakeWindow().calls.last("setWorldMatrix")->floats(0), matrixOf(identity));
}

TEST_F(GraphicsTest, PrepareDrawLoadsMatrixAndScissor) {
    Graphics g(nullptr);
    g.SetClipRect(10, 20, 30, 40);
    Shift shift(3, 4);
    g.PushTransform(&shift);
    FakeWindow& window = app.fakeWindow();
    window.calls.clear();
    // The scissor is passed as edges, not as a size: 10 + 30 = 40 and 20 + 40 = 60.
    g.PrepareDraw();
    EXPECT_EQ(window.calls.texts(),
              (std::vector<std::string>{"setWorldMatrix([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 0, 1])",
                                        "setClipRect(true, 10, 20, 40, 60)"}));
    g.ClearTransforms();
    // ClearTransforms has just logged an identity matrix of its own; without this the check would
    // pass even if PrepareDraw loaded none.
    window.calls.clear();
    g.PrepareDraw();
    EXPECT_EQ(window.calls.texts()[0], "setWorldMatrix([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1])");

    app.dropWindow();
    g.PrepareDraw();  // without a window nothing reaches a window, and nothing breaks
}

TEST_F(GraphicsTest, RenderTargetSwitching) {
    auto first = renderTarget(64, 64);
    auto second = renderTarget(32, 32);
    RecordingGraphic& firstPicture = recording(*first);
    RecordingGraphic& secondPicture = recording(*second);
    CallTrace trace;
    Graphics intoFirst(first.get());
    Graphics copy(intoFirst);
    Graphics intoSecond(second.get());
    Graphics screen(nullptr);
    intoFirst.PrepareDraw();
    copy.PrepareDraw();  // same destination: no switch
    EXPECT_EQ(Lark::gCurrentTargetImage, first.get());
    // Ends the first target before beginning the second. The screen then only ends the second, and
    // its repeated PrepareDraw finds nothing to end, which makes four calls in all.
    intoSecond.PrepareDraw();
    screen.PrepareDraw();
    screen.PrepareDraw();
    EXPECT_EQ(Lark::gCurrentTargetImage, nullptr);
    EXPECT_EQ(trace.log.names({"graphic.beginRenderToTarget", "graphic.endRenderToTarget"}),
              (std::vector<std::string>{"graphic.beginRenderToTarget", "graphic.endRenderToTarget",
                                        "graphic.beginRenderToTarget", "graphic.endRenderToTarget"}));
    EXPECT_EQ(firstPicture.calls.count("beginRenderToTarget"), 1);
    EXPECT_EQ(firstPicture.calls.count("endRenderToTarget"), 1);
    EXPECT_EQ(secondPicture.calls.count("endRenderToTarget"), 1);

    // A lost target is begun again.
    intoFirst.PrepareDraw();
    firstPicture.renderTargetLost = true;
    intoFirst.PrepareDraw();
    // One begin from the first round, one on returning from the screen, one after the loss.
    EXPECT_EQ(firstPicture.calls.count("beginRenderToTarget"), 3);
    Graphics::EndRenderTarget();
    // One end from the first round and one from EndRenderTarget: the lost target was begun again
    // without being ended in between.
    EXPECT_EQ(firstPicture.calls.count("endRenderToTarget"), 2);
    EXPECT_EQ(Lark::gCurrentTargetImage, nullptr);
}

TEST_F(GraphicsTest, DeletingTheCurrentTargetEndsItFirst) {
    auto target = renderTarget(16, 16);
    {
        // The inner scope destroys the context but leaves its image current, so the deletion below
        // has a target to end.
        Graphics into(target.get());
        into.PrepareDraw();
    }
    ASSERT_EQ(Lark::gCurrentTargetImage, target.get());
    CallTrace trace;
    target.reset();
    EXPECT_EQ(trace.log.names(), (std::vector<std::string>{"graphic.endRenderToTarget"}));
    EXPECT_EQ(Lark::gCurrentTargetImage, nullptr);
    Graphics screen(nullptr);
    screen.PrepareDraw();  // touches nothing of the deleted image (AddressSanitizer watches)
}

TEST_F(GraphicsTest, LostTargetIsMadeAgainByTheConstructor) {
    auto target = renderTarget(40, 30);
    recording(*target).renderTargetLost = true;
    // Drops the createRenderTarget logged by the helper, so what remains comes from the
    // constructor alone; no PrepareDraw is needed.
    recording(*target).calls.clear();
    const Graphics g(target.get());
    EXPECT_EQ(recording(*target).calls.names({"createRenderTarget", "clearRenderTarget"}),
              (std::vector<std::string>{"createRenderTarget", "clearRenderTarget"}));
    EXPECT_EQ(recording(*target).calls.last("createRenderTarget")->text(),
              "createRenderTarget(40, 30, true, false, false)");
}

TEST_F(GraphicsTest, CopiesMakeTheirBatchOnlyWhenTheyDrawTriangles) {
    // Counts are taken relative to this, so batches that are already live do not matter.
    const size_t before = RecordingBatch::live().size();
    Graphics g(nullptr);
    ASSERT_EQ(RecordingBatch::live().size(), before + 1);
    EXPECT_EQ(RecordingBatch::live().back()->calls.texts(), (std::vector<std::string>{"createBuffer(500, 0)"}));
    {
        Graphics copy(g);
        EXPECT_EQ(copy.clipRect, g.clipRect);
        EXPECT_EQ(copy.target, g.target);
        // The copy shares the target without owning it, and has no batch yet.
        EXPECT_FALSE(copy.OwnsTarget());
        EXPECT_EQ(RecordingBatch::live().size(), before + 1);
        auto image = picture(4, 4);
        // Three equal corners enclose no area, yet the call still makes the copy's own batch,
        // which goes away with the copy.
        const Lark::TriVertex a{0, 0, 0, 0, 0xFFFFFFFFu};
        copy.DrawTriangleTex(image.get(), a, a, a);
        EXPECT_EQ(RecordingBatch::live().size(), before + 2);
    }
    EXPECT_EQ(RecordingBatch::live().size(), before + 1);
}
