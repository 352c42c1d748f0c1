/*
 * Draws the loading screen over small pictures of known size and checks where their quads land,
 * with and without a tip, and when the prompt shows. A test starts preloading, draws, then asks
 * the application for a picture by name and reads the quads recorded on it. Reading empties that
 * picture's record, so what one draw left must be read or thrown away before the next draw is
 * checked.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardProbes.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/app/CGameApp.h"
#include "game/app/rules/CLoadScreenTip.h"
#include "game/scenes/CScreenFader.h"
#include "support/PngFixture.h"
#include "support/RecordingGraphic.h"

namespace {

std::string Png(uint32_t width, uint32_t height) {
    PngFixture png{width, height};
    // Four samples a pixel, widened to size_t first so that the product is not taken in 32 bits.
    png.samples.assign(static_cast<size_t>(width) * height * 4, 0xFF);
    const std::vector<uint8_t> bytes = png.encode();
    return std::string(bytes.begin(), bytes.end());
}

// The loading screen of a started game, its pictures in the program folder.
class LoadingScreenTest : public StartedGameTest {
protected:
    LoadingScreenTest() {
        program.write("images/load_screen/load_screen.png", Png(32, 24));
        program.write("images/load_screen/load_screen_for_tip.png", Png(30, 20));
        program.write("images/load_screen/progress_left.png", Png(10, 8));
        program.write("images/load_screen/progress_center.png", Png(4, 8));
        program.write("images/load_screen/progress_right.png", Png(6, 8));
        program.write("images/tips/bear.png", Png(40, 20));
        board.Resize(0, 0, 1024, 768);
        // The fader is shared by the whole process, so its alpha is set here and not inherited
        // from an earlier test.
        Lark::CScreenFader::Get().SetAlpha(0);
    }

    // Where each picture's quads landed: left, top, right, bottom.
    static std::vector<std::vector<float>> Quads(const Lark::CImageInfo& info) {
        std::vector<std::vector<float>> quads;
        auto& picture = static_cast<RecordingGraphic&>(*info.image->GetGraphic());
        for (const RecordedCall& call : picture.calls.named("drawToQuad")) {
            // Numbers 8 and 9 of a recorded call are the quad's left top corner, 12 and 13 the
            // opposite one.
            quads.push_back({static_cast<float>(call.number(8)), static_cast<float>(call.number(9)),
                             static_cast<float>(call.number(12)), static_cast<float>(call.number(13))});
        }
        // Without this the next reading would return the quads of earlier draws as well.
        picture.calls.clear();
        return quads;
    }

    Lark::CImageInfo Image(const std::string& name) { return app.GetImage(name, false); }

    // Loaded pictures take the sizes of their files.
    RecordingGraphic::RealSizes realSizes;
    Lark::Graphics g{nullptr};
    // Declared before the board, which is built from it: members are constructed in the order of
    // declaration.
    std::vector<std::string> log;
    ProbeBoard board{log};
};

TEST_F(LoadingScreenTest, TheBarGrowsWithTheNamesLoaded) {
    std::set<std::string> names;
    for (int32_t i = 0; i < 25; ++i) {
        names.insert("anims/none_" + std::to_string(10 + i) + ".anm");
    }
    // Set only around the start of preloading: the set is a local, and the updates below run with
    // the global already null.
    Lark::gPreloadNames = &names;
    board.StartPreloading(nullptr);
    Lark::gPreloadNames = nullptr;
    board.DrawLoadingScreen(&g);
    EXPECT_EQ(Quads(Image("images/load_screen/load_screen")), (std::vector<std::vector<float>>{{0, 0, 32, 24}}));
    // Nothing loaded: a bar of width 0 is both caps side by side.
    EXPECT_EQ(Quads(Image("images/load_screen/progress_center")), (std::vector<std::vector<float>>{}));
    // The left cap is 10 wide from 119, so the right one starts at 129 and, 6 wide, ends at 135.
    EXPECT_EQ(Quads(Image("images/load_screen/progress_right")),
              (std::vector<std::vector<float>>{{129, 731, 135, 739}}));
    // Throws away the left cap's quad of the first draw, or the check after the second would find
    // two.
    Quads(Image("images/load_screen/progress_left"));

    board.UpdateLoading(true);
    board.UpdateLoading(true);
    ASSERT_EQ(board.loadedCount, 20);
    board.DrawLoadingScreen(&g);
    // 20 / 25 of 784 is 627; less the caps, 611, taken down to 610.
    EXPECT_EQ(Quads(Image("images/load_screen/progress_center")),
              (std::vector<std::vector<float>>{{129, 731, 739, 739}}));
    EXPECT_EQ(Quads(Image("images/load_screen/progress_left")),
              (std::vector<std::vector<float>>{{119, 731, 129, 739}}));
    EXPECT_EQ(Quads(Image("images/load_screen/load_screen_for_tip")), (std::vector<std::vector<float>>{}));
}

TEST_F(LoadingScreenTest, ATipShowsItsPictureAndThePromptBlinksOnlyWhileWaiting) {
    const Lark::CLoadScreenTip tip{u"Bears like honey", 7, -1, -1, "images/tips/bear"};
    board.StartPreloading(&tip);
    board.DrawLoadingScreen(&g);
    EXPECT_EQ(Quads(Image("images/load_screen/load_screen_for_tip")),
              (std::vector<std::vector<float>>{{0, 0, 30, 20}}));
    EXPECT_EQ(Quads(Image("images/load_screen/load_screen")), (std::vector<std::vector<float>>{}));
    // Centred, its middle 70 pixels above the board's.
    EXPECT_EQ(Quads(Image("images/tips/bear")), (std::vector<std::vector<float>>{{492, 304, 532, 324}}));

    struct Case {
        float promptTime;
        bool shown;
    };
    // alpha = clamp(|1.5 sin(1.5 t)| - 0.5, 0, 1)
    const Case cases[] = {{0, false}, {0.2f, false}, {1.0f, true}, {2.094f, false}, {3.1f, true}};
    for (const Case& c : cases) {
        board.promptTime = c.promptTime;
        const Lark::Color before = g.GetColor();
        board.DrawLoadingScreen(&g);
        const bool promptColour = g.GetColor().red == 255 && g.GetColor().green == 255 && g.GetColor().blue == 15;
        EXPECT_EQ(promptColour, c.shown) << c.promptTime;
        // Puts the colour back, so a prompt colour left by one case cannot be taken for the next
        // case's.
        g.SetColor(before);
    }
}

}  // namespace
