/*
 * Places a button, raises the alpha of a label or shortage panel, calls the matching draw method
 * and works out from text and icon widths where each piece must have landed. SetUp hides the
 * labels and removes the shortage panels, so a test sees just the panel it brings up itself. The
 * panel's drawn width is taken from its left and right pieces, and the centred lines are then
 * measured from that width and not from the narrower one asked for. Reading the draws uses them
 * up, which lets the loops draw case after case without clearing.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/LarkFormat.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/app/CGameApp.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameBoard.h"
#include "game/level/LevelHudFixture.h"
#include "game/world/CBuilding.h"
#include "support/ShownText.h"

// The panels over the level's HUD buttons on the demo's first level: the command tooltips, the
// shortage panels and the buttons' hover labels, with the fixed font's 10-pixel advances.
namespace {

using Quads = std::vector<LevelHud::Quad>;
constexpr int32_t kAdvance = MonoImageFont::kAdvance;

// Holds the arithmetic the tests share: widths of texts and icons, the panel's pieces and the
// centring of a line.
class LevelHudTooltips : public LevelHud {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // board being there.
        ASSERT_TRUE(Open(1));
        for (auto& [button, label] : board->buttonCostTexts) {
            label.alpha = 0;
        }
        board->shortagePanels.clear();
        ForgetDrawn();
    }

    // The info panel of a size: the draws of its left and right pieces.
    struct Panel {
        Quads left;
        Quads right;
    };
    // The size is the number of lines the panel holds, 1 to 3 here, and picks the pictures: 3
    // gives names beginning with resources_dialog_03_. The draws are taken out of the record, so
    // the result has to be kept if it is needed twice.
    Panel DrawnPanel(int32_t size) {
        const std::string name = Lark::Format("images/hud/info_panels/resources_dialog_0%i_", size);
        return {Drawn(app.GetImage(name + "left", true).image), Drawn(app.GetImage(name + "right", true).image)};
    }
    // What the demo's panel pieces (caps 12, middle 16 pixels) draw for the width asked for: the
    // middle tiled past it.
    static int32_t PanelWidthFor(int32_t asked) { return 24 + 16 * ((asked - 24) / 16 + 1); }
    static int32_t Width(const Lark::CImageInfo& icon) { return icon.image->GetWidth(); }
    static int32_t Height(const Lark::CImageInfo& icon) { return icon.image->GetHeight(); }
    // One advance for each UTF-16 unit: a title of five characters is 50 pixels wide.
    int32_t TextWidth(int32_t id) const { return static_cast<int32_t>(app.GetText(id).size()) * kAdvance; }
    // Whether the text of the table was drawn centred in a panel drawn from x, that many pixels
    // wide, on the baseline.
    bool ShowsCentred(const std::vector<DrawnText>& texts, int32_t id, int32_t x, int32_t drawn, float baseline) const {
        // With a panel drawn 104 wide from x and a text of 50, the pen starts at x + 52 - 25 = x +
        // 27. The position must match exactly; a pixel off finds no text and gives false.
        const DrawnText* const text = TextAt(texts, static_cast<float>(x + drawn / 2 - TextWidth(id) / 2), baseline);
        return text != nullptr && text->text == app.GetText(id);
    }
};

TEST_F(LevelHudTooltips, EachCommandButtonHasTheTitleOfItsKind) {
    // Pointers to members let one table name the buttons before a board is at hand. The three food
    // buttons share title 108 and the three wood buttons title 109, while the menu and skip
    // buttons have none.
    const struct {
        std::unique_ptr<Lark::CMyButton> Lark::CGameBoard::*button;
        // 0: no title.
        int32_t text;
    } cases[] = {
            {&Lark::CGameBoard::addWorkerButton, 106}, {&Lark::CGameBoard::removeWorkerButton, 107},
            {&Lark::CGameBoard::spareButton, 110},     {&Lark::CGameBoard::buyFoodButton, 108},
            {&Lark::CGameBoard::buyFood2Button, 108},  {&Lark::CGameBoard::buyFood3Button, 108},
            {&Lark::CGameBoard::buyWoodButton, 109},   {&Lark::CGameBoard::buyWood2Button, 109},
            {&Lark::CGameBoard::buyWood3Button, 109},  {&Lark::CGameBoard::buyWorkerButton, 111},
            {&Lark::CGameBoard::toMenuButton, 0},      {&Lark::CGameBoard::skipDialogButton, 0},
    };
    for (const auto& c : cases) {
        const Lark::CMyButton* const button = ((*board).*c.button).get();
        ASSERT_NE(button, nullptr);
        const std::u16string expected = c.text != 0 ? app.GetText(c.text) : std::u16string();
        // An empty entry in the text table would equal an empty title and hide a missing one, so
        // the expected text itself is checked first.
        EXPECT_FALSE(c.text != 0 && expected.empty()) << c.text;
        EXPECT_EQ(shownText(board->GetCommandButtonTitle(button)), shownText(expected)) << c.text;
    }
    EXPECT_EQ(board->GetCommandButtonTitle(nullptr), u"");
}

// The panel stands at the button's right edge while it ends at 1000 or before; past that it is
// moved to end at 1024 - 30 = 994. The two limits differ, so the panel jumps: ending at exactly
// 1000 it stays, and one pixel further it goes back to 994.
TEST_F(LevelHudTooltips, ACommandTooltipNearTheRightEdgeEndsThirtyPixelsBeforeIt) {
    Lark::CMyButton* const button = board->buyWorkerButton.get();
    CButtonCostLabel& label = board->buttonCostTexts[button];
    // Gold and food have amounts while wood and coal are empty, so the cost line consists of two
    // entries and leaves no gap for the others.
    label.goldText = u"10";
    label.foodText = u"10";
    label.woodText.clear();
    label.coalText.clear();
    label.productIcon = &board->workerIconImage;
    label.productText = u"1";
    // Needs: (gold) 10 _ (food) 10 _   and   Gives: (worker) 1
    const int32_t costWidth = TextWidth(102) + Width(board->goldCostImage) + 2 * kAdvance + 10 +
                              Width(board->foodCostImage) + 2 * kAdvance + 10;
    const int32_t productWidth = TextWidth(103) + Width(board->workerIconImage) + kAdvance;
    // The widest of the three lines decides: title, cost or product.
    const int32_t width = std::max({TextWidth(111), costWidth, productWidth});
    // The cases at 560 expect an unmoved panel, which holds only if it ends before the limit.
    // Should longer texts break that, the test stops here and not at a puzzling position.
    ASSERT_LT(560 + button->GetWidth() + width, 1000) << "the panel fits beside the button at its place";
    const struct {
        int32_t buttonX;
        float alpha;
        int32_t panelX;
    } cases[] = {
            {560, 1, 560 + button->GetWidth()},
            {560, 0.5f, 560 + button->GetWidth()},
            {950, 1, 1024 - width - 30},
            {1000 - width - button->GetWidth(), 1, 1000 - width},
            {1001 - width - button->GetWidth(), 1, 1024 - width - 30},
    };
    for (const auto& c : cases) {
        button->Resize(c.buttonX, 685, button->GetWidth(), button->GetHeight());
        label.alpha = c.alpha;
        board->DrawCommandTooltips(&g);
        const Panel panel = DrawnPanel(3);
        ASSERT_EQ(panel.left.size(), 1u) << c.buttonX;
        ASSERT_EQ(panel.right.size(), 1u) << c.buttonX;
        const float left = panel.left[0].left;
        EXPECT_EQ(left, static_cast<float>(c.panelX)) << c.buttonX;
        EXPECT_EQ(panel.left[0].top, 685 - 45) << "raised by 15 a line";
        EXPECT_EQ(panel.left[0].alpha, static_cast<int32_t>(c.alpha * 255)) << c.buttonX;
        // The middle is tiled in whole pieces and always goes past the width asked for: 100 gives
        // 24 + 16 * (76 / 16 + 1) = 104, and 88, which would fit exactly at four tiles, also gets
        // five and becomes 104.
        const auto drawn = static_cast<int32_t>(panel.right[0].right - left);
        // The frame is asked for the content and 20 pixels beside it.
        EXPECT_EQ(drawn, PanelWidthFor(width + 20)) << c.buttonX;
        const auto x = static_cast<int32_t>(left);
        const std::vector<DrawnText> texts = Texts();
        // Three lines raise the panel to 685 - 45 = 640. The first baseline lies 18 below that, at
        // 658, and the others follow 18 apart, at 676 and 694.
        EXPECT_TRUE(ShowsCentred(texts, 111, x, drawn, 658)) << c.buttonX;
        const int32_t costX = x + drawn / 2 - costWidth / 2;
        const DrawnText* const cost = TextAt(texts, static_cast<float>(costX), 676);
        ASSERT_NE(cost, nullptr) << c.buttonX;
        EXPECT_EQ(cost->text, app.GetText(102));
        const Quads gold = Drawn(board->goldCostImage);
        ASSERT_EQ(gold.size(), 1u);
        // The icon follows the caption directly, and the amount follows the icon directly; only
        // the amount has a gap after it. The icon is raised by half its height and 6 more pixels
        // from the baseline, so its middle lies above it.
        EXPECT_EQ(gold[0].left, static_cast<float>(costX + TextWidth(102)));
        EXPECT_EQ(gold[0].top, static_cast<float>(676 - Height(board->goldCostImage) / 2 - 6));
        const DrawnText* const amount =
                TextAt(texts, static_cast<float>(costX + TextWidth(102) + Width(board->goldCostImage)), 676);
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->text, u"10");
        const DrawnText* const product = TextAt(texts, static_cast<float>(x + drawn / 2 - productWidth / 2), 694);
        ASSERT_NE(product, nullptr) << c.buttonX;
        EXPECT_EQ(product->text, app.GetText(103));
        EXPECT_EQ(Drawn(board->workerIconImage).size(), 1u);
    }
}

TEST_F(LevelHudTooltips, TheRemoveWorkerTooltipHasOnlyItsTitle) {
    Lark::CMyButton* const button = board->removeWorkerButton.get();
    CButtonCostLabel& label = board->buttonCostTexts[button];
    label.alpha = 1;
    // A cost is set on purpose: this button's tooltip must ignore it and stay a one-line panel,
    // raised by just 15, with a single text and no gold icon.
    label.goldText = u"5";
    board->DrawCommandTooltips(&g);
    const Panel panel = DrawnPanel(1);
    ASSERT_EQ(panel.left.size(), 1u);
    EXPECT_EQ(panel.left[0].left, static_cast<float>(button->GetX() + button->GetWidth()));
    EXPECT_EQ(panel.left[0].top, static_cast<float>(button->GetY() - 15));
    const std::vector<DrawnText> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, app.GetText(107));
    EXPECT_EQ(texts[0].baseline, static_cast<float>(button->GetY() - 15 + 18));
    EXPECT_TRUE(Drawn(board->goldCostImage).empty());
}

// A shortage panel must end at 1024 - 20 = 1004 at the latest. It slides along with the button
// until then and stops there without a jump: ending at exactly 1004 it is still beside the button,
// and one pixel further it keeps the same place.
TEST_F(LevelHudTooltips, AShortagePanelNearTheRightEdgeEndsTwentyPixelsBeforeIt) {
    Lark::CMyButton* const button = board->buyWorkerButton.get();
    // With nothing in stock the whole price is short, 10 gold and 10 food, which gives the panel
    // two amounts to lay out.
    board->gold = 0;
    board->food = 0;
    board->ShowCommandShortage(board->mainBuilding, button);
    ASSERT_EQ(board->shortagePanels.size(), 1u);
    CShortagePanel& shortage = board->shortagePanels.front();
    // Sets the panel fully visible at once instead of running frames for a fade.
    shortage.alpha = 1;
    ASSERT_EQ(shortage.goldText, u"10");
    ASSERT_EQ(shortage.foodText, u"10");
    // The panel's own line is its title followed by the icons, amounts and gaps that the width
    // field stands for. The wider of this line and the command's title decides the panel's width.
    const int32_t ownWidth = static_cast<int32_t>(shortage.title.size()) * kAdvance + shortage.width;
    const int32_t content = std::max(TextWidth(111), ownWidth);
    const struct {
        int32_t buttonX;
        int32_t panelX;
    } cases[] = {
            {560, 560 + button->GetWidth()},
            {1004 - content - button->GetWidth(), 1004 - content},
            {1005 - content - button->GetWidth(), 1004 - content},
            {960, 1004 - content},
    };
    for (const auto& c : cases) {
        button->Resize(c.buttonX, 685, button->GetWidth(), button->GetHeight());
        board->DrawShortagePanels(&g);
        const Panel panel = DrawnPanel(2);
        ASSERT_EQ(panel.left.size(), 1u) << c.buttonX;
        EXPECT_EQ(panel.left[0].left, static_cast<float>(c.panelX)) << c.buttonX;
        // Two lines of 15 raise it from 685 to 655, which puts the baselines at 655 + 18 = 673 and
        // 691.
        EXPECT_EQ(panel.left[0].top, 655);
        ASSERT_EQ(panel.right.size(), 1u);
        const auto x = static_cast<int32_t>(panel.left[0].left);
        const auto drawn = static_cast<int32_t>(panel.right[0].right) - x;
        EXPECT_EQ(drawn, PanelWidthFor(content + 20)) << c.buttonX;
        const std::vector<DrawnText> texts = Texts();
        EXPECT_TRUE(ShowsCentred(texts, 111, x, drawn, 673)) << c.buttonX;
        const int32_t lineX = x + drawn / 2 - ownWidth / 2;
        const DrawnText* const own = TextAt(texts, static_cast<float>(lineX), 691);
        ASSERT_NE(own, nullptr) << c.buttonX;
        EXPECT_EQ(own->text, shortage.title);
        // Gold, then food, each icon, amount and gap.
        const int32_t goldX = lineX + static_cast<int32_t>(shortage.title.size()) * kAdvance;
        const int32_t foodX = goldX + Width(board->goldCostImage) + 2 * kAdvance + 10;
        EXPECT_EQ(
                Corners(Drawn(board->goldCostImage)),
                (std::vector<std::pair<float, float>>{
                        {static_cast<float>(goldX), static_cast<float>(691 - Height(board->goldCostImage) / 2 - 6)}}));
        EXPECT_EQ(
                Corners(Drawn(board->foodCostImage)),
                (std::vector<std::pair<float, float>>{
                        {static_cast<float>(foodX), static_cast<float>(691 - Height(board->foodCostImage) / 2 - 6)}}));
        // Adds up the line piece by piece from what was drawn, to prove the width field assumed in
        // ownWidth, including the gap after the last amount.
        EXPECT_EQ(foodX + Width(board->foodCostImage) + 2 * kAdvance + 10 - lineX, ownWidth)
                << "the panel's width field covers the amounts";
    }
}

TEST_F(LevelHudTooltips, AButtonLabelIsCentredAboveItsButtonWhileItsAlphaIsAboveNothing) {
    Lark::CMyButton* const button = board->spareButton.get();
    button->Resize(100, 41, 64, 64);
    // Looking the button up makes an entry if it has none, and the reference lets the test change
    // that entry between the two draws.
    Lark::CGameBoard::ButtonLabel& label = board->buttonLabels[button];
    label.text = u"Run";
    label.alpha = 0;
    board->DrawButtonLabels(&g);
    // At an alpha of exactly 0 neither frame nor text is drawn, rather than both being drawn fully
    // transparent.
    EXPECT_TRUE(DrawnPanel(1).left.empty());
    EXPECT_TRUE(Texts().empty());

    label.alpha = 1;
    board->DrawButtonLabels(&g);
    // 100 + 64 / 2 - 30 / 2 - 10, 28 above the button.
    const Panel panel = DrawnPanel(1);
    ASSERT_EQ(panel.left.size(), 1u);
    EXPECT_EQ(panel.left[0].left, 107);
    EXPECT_EQ(panel.left[0].top, 13);
    ASSERT_EQ(panel.right.size(), 1u);
    const auto drawn = static_cast<int32_t>(panel.right[0].right) - 107;
    const std::vector<DrawnText> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"Run");
    // The text is centred on the frame as drawn, so the expected pen position comes from the
    // measured width: half of it, less 15 for the 30 pixels of the word.
    EXPECT_EQ(texts[0].x, static_cast<float>(107 + drawn / 2 - 15));
    EXPECT_EQ(texts[0].baseline, 31);
    // Ends the use of the reference above, which is no longer valid once its entry is gone.
    board->buttonLabels.erase(button);
}

}  // namespace
