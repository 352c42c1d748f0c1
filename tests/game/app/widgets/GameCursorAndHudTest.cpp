/*
 * Checks the mouse cursor's pictures and fades, the progress circle and the info panels. The
 * fixture supplies small image files and starts the app on them, and the tests then read from the
 * recording graphics where and how strongly each picture was drawn. Cursor press timers and the
 * mouse position are globals, so the fixture resets them after each test. Time passes only through
 * the widget's Update calls.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "../GameImageFiles.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/app/rules/CCursorKind.h"
#include "game/app/widgets/CMouseWidget.h"
#include "game/app/widgets/GameHudDrawing.h"
#include "game/app/widgets/GameInfoPanel.h"
#include "game/app/widgets/GameProgressCircle.h"
#include "support/CallLog.h"
#include "support/RecordingGraphic.h"

namespace game_cursor_and_hud_test {

using Lark::CMouseWidget;
using Lark::Graphics;
using Lark::LarkImage;

namespace {

// Where a picture was drawn (left, top) and the alpha of its tint, 0 to 255.
struct Placement {
    float left;
    float top;
    int32_t alpha;
};

// Lists the picture's draws since the last call and empties its record, so calling it and ignoring
// the result discards earlier draws. A null picture counts as never drawn.
std::vector<Placement> Drawn(LarkImage* image) {
    std::vector<Placement> placements;
    if (image == nullptr) {
        return placements;
    }
    auto& recording = static_cast<RecordingGraphic&>(*image->GetGraphic());
    int32_t alpha = 255;
    for (const RecordedCall& call : recording.calls.calls()) {
        if (call.name == "setTint") {
            alpha = static_cast<int32_t>(call.number(3) * 255 + 0.5);
        } else if (call.name == "drawToQuad") {
            placements.push_back({static_cast<float>(call.number(8)), static_cast<float>(call.number(9)), alpha});
        }
    }
    recording.calls.clear();
    return placements;
}

class GameCursorAndHud : public ::testing::Test, protected GameImageFiles {
protected:
    GameCursorAndHud() {
        // The files must exist before Start, which loads the cursor pictures. The hammer
        // deliberately has no pressed picture and the ax has none at all; the panel caps are 10
        // and 6 wide around a middle of 4.
        Image("images/cursors/pointer.png", 8, 8);
        Image("images/cursors/pointer_down.png", 8, 8);
        Image("images/cursors/hammer.png", 10, 6);
        Image("images/hud/progress_full_2.png", 16, 16);
        Image("images/hud/info_panels/resources_dialog_01_left.png", 10, 20);
        Image("images/hud/info_panels/resources_dialog_01_middle.png", 4, 20);
        Image("images/hud/info_panels/resources_dialog_01_right.png", 6, 20);
        Start();
    }
    ~GameCursorAndHud() override {
        // The timers outlive the fixture, and a press left running would show up in the next test.
        Lark::gCursorPressTimers.clear();
        Lark::gMouseX = 0;
        Lark::gMouseY = 0;
    }

    void Updates(CMouseWidget& widget, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            widget.Update();
        }
    }

    Graphics g{nullptr};
};

TEST_F(GameCursorAndHud, InitGivesTheCursorKindsTheirPictures) {
    ASSERT_NE(app.GetCursorImage(CursorPointer), nullptr);
    EXPECT_EQ(app.GetCursorImage(CursorPointer)->GetWidth(), 8);
    EXPECT_NE(Lark::gDownCursorImages.at(CursorPointer), nullptr);
    EXPECT_EQ(Lark::gDownCursorImages.at(CursorHammer), nullptr);  // no placeholder either
    EXPECT_EQ(app.GetCursorImage(CursorAx), nullptr);
    EXPECT_EQ(app.GetCursor(), CursorPointer);
}

TEST_F(GameCursorAndHud, CursorKindsCrossFade) {
    CMouseWidget& widget = *app.EnsureMouseWidget();
    EXPECT_FALSE(widget.IsMouseVisible());
    // Alpha moves by about 0.03 an update, so 17 updates make about half a fade and 34 a full one,
    // where the value is held at exactly 1.
    Updates(widget, 34);
    EXPECT_EQ(widget.GetAlpha(CursorPointer), 1.0f);
    app.SetCursor(CursorHammer);
    Updates(widget, 17);
    EXPECT_NEAR(widget.GetAlpha(CursorPointer), 0.5f, 0.02f);
    EXPECT_NEAR(widget.GetAlpha(CursorHammer), 0.5f, 0.02f);

    // Halfway both are drawn centred on the mouse at half strength.
    Lark::gMouseX = 100;
    Lark::gMouseY = 50;
    LarkImage* const pointer = app.GetCursorImage(CursorPointer);
    LarkImage* const hammer = app.GetCursorImage(CursorHammer);
    // Discards draws made before the overlay, so that the counts below cover one DrawOverlay.
    Drawn(pointer);
    Drawn(hammer);
    widget.DrawOverlay(&g);
    const std::vector<Placement> pointerDraws = Drawn(pointer);
    const std::vector<Placement> hammerDraws = Drawn(hammer);
    ASSERT_EQ(pointerDraws.size(), 1u);
    ASSERT_EQ(hammerDraws.size(), 1u);
    // Half of each picture's size is taken off the mouse position: 100 - 8 / 2 = 96 and 50 - 8 / 2
    // = 46, and for the 10 by 6 hammer 95 and 47.
    EXPECT_EQ(pointerDraws[0].left, 96);
    EXPECT_EQ(pointerDraws[0].top, 46);
    EXPECT_EQ(hammerDraws[0].left, 95);
    EXPECT_EQ(hammerDraws[0].top, 47);
    // The tolerance matches the 0.02 allowed for the alpha above, about 5 of 255, plus rounding.
    EXPECT_NEAR(pointerDraws[0].alpha, 127, 6);

    Updates(widget, 17);
    EXPECT_EQ(widget.GetAlpha(CursorPointer), 0.0f);
    EXPECT_EQ(widget.GetAlpha(CursorHammer), 1.0f);

    // With custom cursors off every picture fades away.
    app.EnableCustomCursors(false);
    Updates(widget, 34);
    EXPECT_EQ(widget.GetAlpha(CursorHammer), 0.0f);
}

TEST_F(GameCursorAndHud, APressShowsThePressedPictureForATenthOfASecond) {
    CMouseWidget& widget = *app.EnsureMouseWidget();
    LarkImage* const pressed = Lark::gDownCursorImages.at(CursorPointer);
    app.MouseDownHook(0, 0, 1);
    // Ten updates of 0.01 seconds still show the pressed picture; the eleventh brings the normal
    // one back.
    Updates(widget, 10);
    EXPECT_EQ(widget.GetCursorImage(CursorPointer), pressed);
    Updates(widget, 1);
    EXPECT_EQ(widget.GetCursorImage(CursorPointer), app.GetCursorImage(CursorPointer));

    // A kind without pictures takes the press and shows nothing.
    app.SetCursor(15);
    app.MouseDownHook(0, 0, 1);
    EXPECT_GT(Lark::gCursorPressTimers.at(15), 0.0f);
    EXPECT_EQ(widget.GetCursorImage(15), nullptr);
}

TEST_F(GameCursorAndHud, TheProgressCircleShowsTheNearestSweep) {
    // The start leaves the images to the first circle drawn.
    EXPECT_TRUE(Lark::gProgressCircleImages.empty());
    Lark::DrawProgressCircle(&g, 20, 30, 0.0f, nullptr);
    // Thirty steps of 12 degrees plus the empty circle.
    ASSERT_EQ(Lark::gProgressCircleImages.size(), 31u);
    // Reading also clears the first draw, which the loop below would otherwise count for image 0.
    EXPECT_EQ(Drawn(Lark::gProgressCircleImages[0].get()).size(), 1u);
    struct Case {
        float fraction;
        size_t image;
    };
    // The image is the fraction times 30, rounded: 0.49 gives 14.7 and so 15. Fractions outside 0
    // to 1 are held to the first or last image.
    for (const Case c : {Case{1.0f, 30}, Case{0.0f, 0}, Case{0.49f, 15}, Case{2.0f, 30}, Case{-1.0f, 0}}) {
        Lark::DrawProgressCircle(&g, 20, 30, c.fraction, nullptr);
        // Every image is read in each case, both to show that no other was drawn and to leave all
        // records empty for the next.
        for (size_t i = 0; i < Lark::gProgressCircleImages.size(); ++i) {
            const std::vector<Placement> draws = Drawn(Lark::gProgressCircleImages[i].get());
            EXPECT_EQ(draws.size(), i == c.image ? 1u : 0u) << c.fraction << " " << i;
        }
    }
    // The sweep of image 15 covers 180 degrees clockwise from 12 o'clock: the right half.
    const uint32_t* const pixels = Lark::gProgressCircleImages[15]->GetBits();
    ASSERT_NE(pixels, nullptr);
    // Row 8 of a picture 16 pixels wide, at column 12 and then column 3. The top byte is the
    // alpha, opaque in the swept half and 0 in the other.
    EXPECT_EQ(pixels[8 * 16 + 12] >> 24, 0xFFu);
    EXPECT_EQ(pixels[8 * 16 + 3] >> 24, 0u);
}

TEST_F(GameCursorAndHud, InfoPanelsTileTheirMiddleBetweenTheCaps) {
    struct Case {
        int32_t size;
        int32_t width;
        int32_t drawnWidth;
        size_t tiles;
    };
    // (width - 16) / 4 + 1 tiles, the quotient cut toward zero.
    for (const Case c :
         {Case{1, 40, 44, 7}, Case{1, 15, 20, 1}, Case{1, 16, 20, 1}, Case{0, 40, 40, 0}, Case{5, 40, 40, 0}}) {
        // For width 40 there are 24 / 4 + 1 = 7 tiles, and 10 + 7 * 4 + 6 = 44 is returned, more
        // than was asked for. Width 15 leaves -1, whose quotient is 0, so one tile remains. Sizes
        // 0 and 5 draw no middle and return the width unchanged.
        EXPECT_EQ(Lark::DrawInfoPanel(&g, c.size, 100.7f, 50, c.width), c.drawnWidth) << c.size << " " << c.width;
        LarkImage* const middle = app.GetImage("images/hud/info_panels/resources_dialog_01_middle", false).image;
        const std::vector<Placement> draws = Drawn(middle);
        ASSERT_EQ(draws.size(), c.tiles) << c.width;
        if (!draws.empty()) {
            // The position 100.7 is cut to 100 before the left cap's 10 is added; rounding would
            // give 111.
            EXPECT_EQ(draws[0].left, 110);
            EXPECT_EQ(draws.back().left, 110 + 4 * static_cast<float>(c.tiles - 1));
        }
    }
    EXPECT_EQ(Lark::GetInfoPanelHeight(1), 26);
}

}  // namespace

}  // namespace game_cursor_and_hud_test
