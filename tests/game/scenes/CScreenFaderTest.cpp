/*
 * Steps the shared screen fader by hand and reads its alpha, its state and the calls its black
 * picture records. Update moves the alpha, while Draw both paints the shade and ends a fade that
 * has reached its goal, so the tests call the two separately. The fader is a single shared object,
 * so it is destroyed around each fixture test to keep state from leaking.
 */
#include <gtest/gtest.h>

#include "framework/ui/graphics/Graphics.h"
#include "game/app/CGameApp.h"
#include "game/scenes/CScreenFader.h"
#include "support/CallLog.h"
#include "support/RecordingApp.h"
#include "support/RecordingGraphic.h"

using Lark::CScreenFader;
using Lark::Graphics;

namespace {

class CScreenFaderTest : public ::testing::Test {
protected:
    CScreenFaderTest() {
        CScreenFader::Destroy();
        fader = &CScreenFader::Get();
        // Must directly follow the Get that creates the fader: the newest live graphic is then
        // taken to be its picture.
        black = RecordingGraphic::live().back();
        black->calls.clear();
    }
    // Runs before the members go, so the fader is destroyed while app and g still exist.
    ~CScreenFaderTest() override { CScreenFader::Destroy(); }

    // Updates until the fader's alpha reaches the value; the number of updates it took.
    int32_t UpdatesUntil(float alpha) {
        int32_t updates = 0;
        // The exact comparison relies on fades stopping precisely on 0 or 255; the cap turns a
        // fade that never arrives into a count of 1000 instead of a hang.
        while (fader->GetAlpha() != alpha && updates < 1000) {
            fader->Update();
            ++updates;
        }
        return updates;
    }

    // The alpha of each quad drawn since the last call, 0..1, and where the quads landed.
    std::vector<float> DrawnAlphas() {
        std::vector<float> alphas;
        const std::vector<RecordedCall> tints = black->calls.named("setTint");
        for (const RecordedCall& quad : black->calls.named("drawToQuad")) {
            EXPECT_EQ(quad.number(8), 0);
            EXPECT_EQ(quad.number(9), 0);
            EXPECT_EQ(quad.number(12), 1024);
            EXPECT_EQ(quad.number(13), 768);
            // Pairs the nth quad with the nth tint, so each quad needs a tint of its own; at()
            // throws if there are fewer tints.
            alphas.push_back(static_cast<float>(tints.at(alphas.size()).number(3)));
        }
        black->calls.clear();
        return alphas;
    }

    RecordingApp app;
    Graphics g{nullptr};
    CScreenFader* fader = nullptr;
    RecordingGraphic* black = nullptr;
};

TEST_F(CScreenFaderTest, FadesTakeTheirNumberOfUpdatesAndEndOnlyWhenDrawn) {
    EXPECT_TRUE(fader->IsIdle());
    EXPECT_EQ(fader->GetAlpha(), 255);

    fader->StartFadeIn();
    // The alpha falls by 2 per update: 127 updates leave 1, and the 128th stops at 0.
    EXPECT_EQ(UpdatesUntil(0), 128);
    fader->Update();
    EXPECT_EQ(fader->GetAlpha(), 0);
    EXPECT_EQ(fader->GetState(), CScreenFader::FadingIn);
    fader->Draw(&g);
    EXPECT_TRUE(fader->IsIdle());
    // The Draw at alpha 0 ended the fade without painting a quad.
    EXPECT_TRUE(DrawnAlphas().empty());

    fader->StartFadeOut();
    // The alpha rises by 8 per update: 31 updates give 248, and the 32nd stops at 255.
    EXPECT_EQ(UpdatesUntil(255), 32);
    for (int32_t i = 0; i < 5; ++i) {
        fader->Update();
    }
    // Reaching black is not enough: the black screen must have been drawn.
    EXPECT_EQ(fader->GetState(), CScreenFader::FadingOut);
    fader->Draw(&g);
    EXPECT_TRUE(fader->IsIdle());
    EXPECT_EQ(DrawnAlphas(), std::vector<float>{1.0f});
}

TEST_F(CScreenFaderTest, AFadeInDuringAFadeOutJumpsToBlack) {
    fader->SetAlpha(0);
    fader->StartFadeOut();
    for (int32_t i = 0; i < 10; ++i) {
        fader->Update();
    }
    EXPECT_EQ(fader->GetAlpha(), 80);
    fader->StartFadeIn();
    EXPECT_EQ(fader->GetAlpha(), 255);
    fader->Update();
    EXPECT_EQ(fader->GetAlpha(), 253);
    fader->Draw(&g);
    EXPECT_EQ(fader->GetState(), CScreenFader::FadingIn);
    EXPECT_EQ(DrawnAlphas(), std::vector<float>{253.0f / 255.0f});
}

TEST_F(CScreenFaderTest, AFadeOutStartsFromTheCurrentAlpha) {
    fader->StartFadeIn();
    for (int32_t i = 0; i < 100; ++i) {
        fader->Update();
    }
    fader->StartFadeOut();
    // 100 updates of the fade-in leave 255 - 200 = 55, and the remaining 200 take 25 steps of 8.
    EXPECT_EQ(UpdatesUntil(255), 25);
}

TEST_F(CScreenFaderTest, ShadesAreClampedAndDrawnOverTheWholeScreen) {
    struct Case {
        float alpha;
        std::vector<float> drawn;
    };
    // Values above 255 draw as full black, and 0 or less draws no quad; 0.5 still draws one, with
    // a recorded alpha of 0.
    const Case cases[] = {{300, {1.0f}}, {0, {}}, {-20, {}}, {130, {130.0f / 255.0f}}, {0.5f, {0}}};
    // With a translation set, the corner checks in DrawnAlphas prove that the quad ignores it.
    g.TranslateF(40, 30);
    g.SetLinearFiltering(true);
    for (const Case& c : cases) {
        fader->DrawWithAlpha(&g, c.alpha);
        EXPECT_EQ(DrawnAlphas(), c.drawn) << c.alpha;
    }
    // The shade leaves the translation as it was and colourising off, whatever its own state.
    EXPECT_EQ(g.translateX, 40);
    EXPECT_EQ(g.translateY, 30);
    EXPECT_FALSE(g.GetTintImages());
    EXPECT_FALSE(g.GetLinearFiltering());
    EXPECT_TRUE(fader->IsIdle());
}

TEST_F(CScreenFaderTest, TheBlackPictureIsUploadedBeforeItsFirstQuad) {
    // A back end draws a picture only once it holds pixels: the quad must follow an upload.
    fader->DrawWithAlpha(&g, 38);
    // The fixture cleared the calls made at construction, so this upload belongs to the first
    // draw.
    EXPECT_EQ(black->calls.names({"createFromPixels", "drawToQuad"}),
              (std::vector<std::string>{"createFromPixels", "drawToQuad"}));
    const RecordedCall* const upload = black->calls.last("createFromPixels");
    ASSERT_NE(upload, nullptr);
    EXPECT_NE(upload->pointer(0), nullptr);
    EXPECT_EQ(upload->number(1), 2);
    EXPECT_EQ(upload->number(2), 2);
}

TEST_F(CScreenFaderTest, NothingIsDrawnAfterTheImageIsReleasedOrWithoutAContext) {
    fader->Draw(nullptr);
    fader->DrawWithAlpha(nullptr, 200);
    EXPECT_TRUE(DrawnAlphas().empty());
    fader->ReleaseImage();
    fader->Draw(&g);
    fader->DrawWithAlpha(&g, 200);
    // Searches the graphics still live instead of using black, which may not outlast ReleaseImage.
    for (RecordingGraphic* const graphic : RecordingGraphic::live()) {
        EXPECT_EQ(graphic->calls.count("drawToQuad"), 0);
    }
}

TEST_F(CScreenFaderTest, DestroyMakesAFreshFaderAtTheNextGet) {
    fader->SetAlpha(10);
    CScreenFader::Destroy();
    EXPECT_EQ(CScreenFader::Get().GetAlpha(), 255);
}

TEST(CScreenFaderInTheGame, TheApplicationStepsTheFaderAndDestroysItAtShutdown) {
    Lark::CGameApp app;
    CScreenFader::Get().SetAlpha(0);
    CScreenFader::Get().StartFadeOut();
    app.Update();
    app.Update();
    // Two steps of 8: each application update moves the fader once.
    EXPECT_EQ(CScreenFader::Get().GetAlpha(), 16);
    app.Shutdown();
    EXPECT_EQ(CScreenFader::Get().GetAlpha(), 255);
    // The Get above created a new fader after the shutdown, which would otherwise stay behind for
    // later tests.
    CScreenFader::Destroy();
}

}  // namespace
