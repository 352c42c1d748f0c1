/*
 * Draws the panels over a bear and a wolf into a recording graphics object and checks which
 * pictures land where and at what alpha. The fixture writes small pictures of known size, a test
 * sets the person's position and alpha fields and calls one draw method, and the recorder is then
 * searched for a picture by its pointer. Expected places are worked out from text widths measured
 * with the person's own font, so they follow whatever font is loaded. The info panel and progress
 * circle pictures are shared state outside the person, so the fixture drops them again when a test
 * ends.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/app/rules/CPersonSettings.h"
#include "game/app/widgets/GameInfoPanel.h"
#include "game/app/widgets/GameProgressCircle.h"
#include "game/persons/PersonFixture.h"

// What is drawn over a wolf or a bear: the panel of what it takes to deal with it, the panel of
// the food a bear still lacks, and the progress of an encounter.
namespace {

// Records the pictures drawn, where, and the colour's alpha at the time.
class PanelGraphics : public Lark::Graphics {
public:
    // The overrides below do not call the base, which is built on nullptr here. A draw method that
    // is not overridden would still go to the base and leave no entry in calls.
    PanelGraphics() : Graphics(nullptr) {}

    struct Drawn {
        Lark::LarkImage* image;
        int32_t x;
        int32_t y;
        int32_t alpha;
        bool tinted;
    };
    void DrawImage(Lark::LarkImage* image, int32_t x, int32_t y) override { Record(image, x, y); }
    void DrawImageSrc(Lark::LarkImage* image, int32_t x, int32_t y, const Lark::Rect& /*src*/) override {
        Record(image, x, y);
    }
    // The position is cut toward zero, so 12.9 is recorded as 12. The transform is not kept, so a
    // test cannot see a scale or rotation through this recorder.
    void DrawImageTransformFull(Lark::LarkImage* image, Lark::Transform* /*transform*/, float x, float y) override {
        Record(image, static_cast<int32_t>(x), static_cast<int32_t>(y));
    }
    // The draws of the picture, in order.
    std::vector<Drawn> Of(const Lark::LarkImage* image) const {
        std::vector<Drawn> found;
        for (const Drawn& drawn : calls) {
            if (drawn.image == image) {
                found.push_back(drawn);
            }
        }
        return found;
    }

    std::vector<Drawn> calls;

private:
    void Record(Lark::LarkImage* image, int32_t x, int32_t y) {
        // The alpha and the tint flag are read at the moment of the draw, because the code under
        // test can change the colour again before its next picture.
        calls.push_back({image, x, y, GetColor().alpha, GetTintImages()});
    }
};

// These sizes are used both to write the frame pictures and to work out the expected places, so
// the two stay in step when one is changed.
constexpr int32_t kPanelHeight = 44;
constexpr int32_t kCapWidth = 10;
constexpr int32_t kMiddleWidth = 4;

class PersonPanels : public PersonTest {
protected:
    PersonPanels() {
        // Panel pictures left by an earlier test would have other pointers than the ones Picture
        // returns, so they are forgotten before this test writes its own.
        Lark::ForgetInfoPanelImages();
        Image("images/buildings/main_person_icon.png", 12, 10);
        Image("images/buildings/food_cost.png", 14, 8);
        for (const char* piece : {"left", "right"}) {
            Image(std::string("images/hud/info_panels/resources_dialog_02_") + piece + ".png", kCapWidth, kPanelHeight);
        }
        Image("images/hud/info_panels/resources_dialog_02_middle.png", kMiddleWidth, kPanelHeight);
        Image("images/hud/progress_full_hourglass.png", 20, 20);
        Image("images/hud/progress_full_2.png", 16, 16);
        // The two kinds keep their standing frames in different folders: a bear's lie one level
        // deeper, in stay_down.
        Frames("bear", "stay/stay_down/stay_down_", 1);
        Frames("wolf", "stay/stay_", 1);
    }
    ~PersonPanels() override {
        Lark::ForgetInfoPanelImages();
        Lark::FreeProgressCircleImages();
    }

    std::unique_ptr<CPerson> Bear(float x, float y, int32_t feedCost) {
        std::unique_ptr<CPerson> bear = Make("bear");
        bear->x = x;
        bear->y = y;
        bear->feedCost = feedCost;
        return bear;
    }
    // The width the panel's font gives the text; none without the font.
    static int32_t Width(CPerson& person, const std::u16string& text) {
        // With no font each text counts as 0 wide, and the expected places shrink to picture
        // widths and gaps alone. The tests then still hold.
        return person.panelFont != nullptr ? person.panelFont->StringWidth(text) : 0;
    }
    // The width the panel frame takes for a content width (the caps and whole middle pieces).
    static int32_t FrameWidth(int32_t content) {
        // The integer division plus one makes the middle 1 to 4 pixels wider than the content. A
        // content of 46 gives 46 / 4 + 1 = 12 middle pieces, so 48 + 20 = 68 in all; a content of
        // 48 gives 13 pieces and 72.
        return 2 * kCapWidth + ((content + 20 - 2 * kCapWidth) / kMiddleWidth + 1) * kMiddleWidth;
    }
    // The name has no extension here, though the file was written with one. The result must be the
    // same image object the panel draws, as Of compares pointers.
    Lark::LarkImage* Picture(const char* name) { return app.GetImage(name, false).image; }
};

TEST_F(PersonPanels, TheBearsRequirementPanelShowsTheHeroAndTheFoodUnderItsName) {
    struct Row {
        float x;
        bool keptInside;
    };
    // The same bear is drawn once with room on both sides and once at x 1000, where the panel is
    // placed from the right edge instead of from the bear.
    for (const Row row : {Row{500, false}, Row{1000, true}}) {
        SCOPED_TRACE(row.x);
        const std::unique_ptr<CPerson> bear = Bear(row.x, 300, 20);
        bear->requirementPanelAlpha = 0.5f;
        PanelGraphics g;
        bear->DrawRequirementPanel(&g);
        const int32_t name = Width(*bear, bear->settings->drawName);
        // Text 129, the hero, "1", the food and the cost, with the two gaps.
        const int32_t line = Width(*bear, app.GetText(129)) + 12 + Width(*bear, u"1") + 14 + Width(*bear, u"20") + 20;
        // The wider of the two text lines sets the panel's content width, while the second line is
        // centred on its own width.
        const int32_t content = std::max(name, line);
        // Without a font the line is 12 + 14 + 20 = 46 wide. The bear at 500 then has its panel at
        // 500 - 23 - 15 = 462, and the bear at 1000 has it at 1000 - 46 - 15 = 939.
        const int32_t left = row.keptInside ? 1000 - content - 15 : static_cast<int32_t>(row.x) - line / 2 - 15;
        const std::vector<PanelGraphics::Drawn> frame =
                g.Of(Picture("images/hud/info_panels/resources_dialog_02_left"));
        ASSERT_EQ(frame.size(), 1u);
        EXPECT_EQ(frame[0].x, left);
        EXPECT_EQ(frame[0].y, 200) << "100 above the person";
        // Half of 255 is 127.5, and the fraction is dropped.
        EXPECT_EQ(frame[0].alpha, 127);
        EXPECT_TRUE(frame[0].tinted);
        // The second line starts half its width left of the frame's middle. With the frame at 462,
        // 68 wide, and a line of 46, that is 462 + 34 - 23 = 473.
        const int32_t pen = left + FrameWidth(content) / 2 - line / 2;
        const std::vector<PanelGraphics::Drawn> hero = g.Of(Picture("images/buildings/main_person_icon"));
        ASSERT_EQ(hero.size(), 1u);
        const int32_t heroX = pen + Width(*bear, app.GetText(129));
        EXPECT_EQ(hero[0].x, heroX);
        // Icons are centred 6 above the second baseline, 36 below the top.
        EXPECT_EQ(hero[0].y, 200 + 36 - 6 - 5);
        const std::vector<PanelGraphics::Drawn> food = g.Of(Picture("images/buildings/food_cost"));
        ASSERT_EQ(food.size(), 1u);
        // The food follows the hero's 12 pixels, the "1" and the first gap of 10; the second gap
        // comes after the food, before the cost.
        EXPECT_EQ(food[0].x, heroX + 12 + Width(*bear, u"1") + 10);
        EXPECT_EQ(food[0].y, 200 + 36 - 6 - 4);
    }
    // Hidden below alpha 0.
    const std::unique_ptr<CPerson> bear = Bear(500, 300, 20);
    bear->requirementPanelAlpha = -0.2f;
    PanelGraphics g;
    bear->DrawRequirementPanel(&g);
    EXPECT_TRUE(g.calls.empty());
}

TEST_F(PersonPanels, TheWolfsRequirementPanelShowsTheHeroOnly) {
    std::unique_ptr<CPerson> wolf = Make("wolf");
    wolf->x = 400;
    wolf->y = 300;
    wolf->requirementPanelAlpha = 1;
    PanelGraphics g;
    wolf->DrawRequirementPanel(&g);
    EXPECT_EQ(g.Of(Picture("images/buildings/main_person_icon")).size(), 1u);
    EXPECT_TRUE(g.Of(Picture("images/buildings/food_cost")).empty());
    // One picture and one gap of 10 remain, since a wolf has no food cost to show.
    const int32_t line = Width(*wolf, app.GetText(114)) + 12 + Width(*wolf, u"1") + 10;
    EXPECT_EQ(g.Of(Picture("images/hud/info_panels/resources_dialog_02_left"))[0].x, 400 - line / 2 - 15);
}

TEST_F(PersonPanels, TheShortagePanelShowsTheMissingFoodCentredOverTheBear) {
    const std::unique_ptr<CPerson> bear = Bear(600, 300, 25);
    bear->missingAmount = u"5";
    bear->shortagePanelAlpha = 1;
    PanelGraphics g;
    bear->DrawShortagePanel(&g);
    const int32_t line = Width(*bear, app.GetText(105)) + Width(*bear, u"5") + 14 + 10;
    const int32_t content = std::max(Width(*bear, bear->settings->drawName), line);
    // This panel is centred by its content width, not by its second line as the requirement panel
    // is. With a name 120 wide and a line of 80 the left side is 600 - 60 - 15 = 525, where
    // centring by the line would give 545.
    const int32_t left = 600 - content / 2 - 15;
    ASSERT_EQ(g.Of(Picture("images/hud/info_panels/resources_dialog_02_left")).size(), 1u);
    EXPECT_EQ(g.Of(Picture("images/hud/info_panels/resources_dialog_02_left"))[0].x, left);
    const std::vector<PanelGraphics::Drawn> food = g.Of(Picture("images/buildings/food_cost"));
    ASSERT_EQ(food.size(), 1u);
    EXPECT_EQ(food[0].x, left + FrameWidth(content) / 2 - line / 2 + Width(*bear, app.GetText(105)));
    EXPECT_EQ(food[0].alpha, 255);
}

TEST_F(PersonPanels, AnEncounterFillsTheProgressCircleAtTheHerosPanelPosition) {
    // Cut again from the picture this test wrote.
    Lark::FreeProgressCircleImages();
    Lark::BuildProgressCircleImages();
    ASSERT_EQ(Lark::gProgressCircleImages.size(), 31u);
    ASSERT_NE(Lark::gProgressCircleImages[15], nullptr);
    const std::unique_ptr<CPerson> bear = Bear(500, 300, 20);
    PanelGraphics none;
    bear->DrawProgressBar(&none);
    EXPECT_TRUE(none.calls.empty()) << "nothing while the progress is not shown";

    bear->state = CPerson::BeingHandled;
    bear->progressAlpha = 0.6f;
    // The position differs from the bear's own 500, 300, so the checks below show that the circle
    // is drawn at the stored panel position.
    bear->progressPanelX = 320;
    bear->progressPanelY = 240;
    // The 31 pictures run from index 0 to 30, so half the duration must pick number 15.
    bear->interactionTimer = bear->GetInteractionDuration() / 2;
    PanelGraphics g;
    bear->DrawProgressBar(&g);
    const std::vector<PanelGraphics::Drawn> back = g.Of(Picture("images/hud/progress_full_hourglass"));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].x, 320);
    EXPECT_EQ(back[0].y, 240);
    // 0.6 of 255 is 153.
    EXPECT_EQ(back[0].alpha, 153);
    EXPECT_TRUE(back[0].tinted);
    EXPECT_EQ(g.Of(Lark::gProgressCircleImages[15].get()).size(), 1u) << "half way";

    // Outside an encounter the circle stands full while it fades.
    bear->state = CPerson::Idle;
    PanelGraphics fading;
    bear->DrawProgressBar(&fading);
    // Index 30 is the last picture. It is chosen although interactionTimer still stands at half
    // the duration, so outside an encounter the timer has no say.
    EXPECT_EQ(fading.Of(Lark::gProgressCircleImages[30].get()).size(), 1u);
}

}  // namespace
