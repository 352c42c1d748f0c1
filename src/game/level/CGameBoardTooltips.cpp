// The level's tooltips: the hover panels of its world objects, and the cost panels, shortage
// panels and labels over the HUD's buttons.

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/core/Color.h"
#include "framework/core/Truncate.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/app/widgets/CMyButton.h"
#include "game/app/widgets/GameInfoPanel.h"
#include "game/level/CGameBoard.h"
#include "game/level/LevelHudDrawing.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"
#include "game/world/CResourceProducer.h"

namespace Lark {

namespace {

// GameText numbers of the words that open the cost line and the product line.
constexpr int32_t kCostLineText = 102;
constexpr int32_t kProductLineText = 103;
// Panel lines: the first baseline below the panel's top, and the step to the next.
constexpr int32_t kFirstLine = 18;
// With the first line at 18, the baselines of a three-line panel lie 18, 36 and 54 below its top.
constexpr int32_t kLineStep = 18;
// An icon's top lies this far above the line's baseline, plus half its height.
constexpr int32_t kGameBoardTooltipsIconRaise = 6;
// Follows each amount, the last one of a line too, so it is part of the line's width.
constexpr int32_t kGameBoardTooltipsAmountGap = 10;
// Command tooltips are raised by this much per line and keep left of kCommandRightLimit; moved,
// they end kCommandRightMargin before the screen's right edge.
constexpr int32_t kCommandRaisePerLine = 15;
// Compared with the right end of the content, before the panel is moved.
constexpr int32_t kCommandRightLimit = 1000;
constexpr int32_t kCommandRightMargin = 30;
constexpr int32_t kShortageRaise = 30;
constexpr int32_t kShortageRightMargin = 20;
constexpr int32_t kScreenWidth = 1024;
// Room the panel's frame takes beside its content.
constexpr int32_t kPanelPadding = 20;
constexpr int32_t kLabelRaise = 28;

// One line of a panel: texts and icons side by side, with gaps.
class PanelLine {
public:
    // The font is not owned. With a null font Draw leaves out the texts but still draws the icons.
    explicit PanelLine(ImageFont* font) : font(font) {}

    void AddText(const std::u16string& text) { pieces.push_back({nullptr, text, 0}); }
    // Keeps the pointer, so the image has to outlive the line. The lines here live for one pass of
    // a drawing loop and point at images held elsewhere.
    void AddIcon(const CImageInfo* icon) { pieces.push_back({icon, {}, 0}); }
    // The icon, the amount and a gap; nothing for an empty amount.
    void AddAmount(const CImageInfo& icon, const std::u16string& amount) {
        if (!amount.empty()) {
            pieces.push_back({&icon, {}, 0});
            pieces.push_back({nullptr, amount, kGameBoardTooltipsAmountGap});
        }
    }

    // Adds up the pieces with their gaps: a 20 wide icon and a 15 wide amount make 45. Callers
    // centre the line by this width, so it must agree with the steps Draw takes.
    int32_t Width() const {
        int32_t width = 0;
        for (const Piece& piece : pieces) {
            width += PieceWidth(piece);
        }
        return width;
    }

    // The x is the line's left edge. An icon's middle lies 6 above the baseline: with baseline 36
    // and a height of 20 its top is at 36 - 10 - 6 = 20.
    void Draw(Graphics* g, int32_t x, int32_t baseline) const {
        int32_t pen = x;
        for (const Piece& piece : pieces) {
            if (piece.icon != nullptr) {
                DrawHudImage(
                        g, *piece.icon, static_cast<float>(pen),
                        static_cast<float>(baseline - HudImageHeight(*piece.icon) / 2 - kGameBoardTooltipsIconRaise));
            } else if (font != nullptr) {
                font->DrawStringG(g, pen, baseline, piece.text);
            }
            // Moves on even when a text was not drawn for lack of a font, by the same measure that
            // Width uses.
            pen += PieceWidth(piece);
        }
    }

private:
    // Either an icon or a text: a null icon marks a text piece.
    struct Piece {
        const CImageInfo* icon;
        std::u16string text;
        int32_t gapAfter;
    };

    int32_t PieceWidth(const Piece& piece) const {
        const int32_t own = piece.icon != nullptr ? HudImageWidth(*piece.icon) : TextWidth(font, piece.text);
        return own + piece.gapAfter;
    }

    ImageFont* font;
    std::vector<Piece> pieces;
};

// Relies on the order of CActionKind: the food and wood purchases have to stay together, from
// ActionBuyFood1 to ActionBuyWood3. A kind put between them would count as a trade and show the
// main person in its cost.
bool IsTradeKind(CActionKind kind) {
    return kind >= ActionBuyFood1 && kind <= ActionBuyWood3;
}

// The panels over the buttons: white at the alpha, tinted, unfiltered.
void PreparePanelDrawing(Graphics* g, float alpha) {
    // These settings stay on the graphics object after the call. The three drawing methods that
    // use them switch the tint off again after their loops.
    g->SetDrawMode(Graphics::DrawModeNormal);
    g->SetTintImages(true);
    g->SetLinearFiltering(false);
    // The alpha is a share of 1: 0.5 gives 127.5, cut to 127.
    g->SetColor(Color(255, 255, 255, TruncateToInt(alpha * 255)));
}

// Centres by the width the panel was really drawn with. At left 100, with a panel of 200 and a
// text of 80, the text starts at 100 + 100 - 40 = 160.
void DrawCentred(Graphics* g, ImageFont* font, const std::u16string& text, int32_t left, int32_t drawnWidth,
                 int32_t baseline) {
    if (font != nullptr) {
        font->DrawStringG(g, left + drawnWidth / 2 - TextWidth(font, text) / 2, baseline, text);
    }
}

}  // namespace

// Later calls paint over earlier ones, so the panels of persons lie above those of producers, and
// these above those of buildings.
void CGameBoard::DrawWorldTooltips(Graphics* g) {
    for (CBuilding* const building : buildingOrder) {
        building->DrawBuildCostTooltip(g);
        building->DrawProductionTooltip(g);
        building->DrawUpgradeTooltip(g);
        building->DrawMissingResourcesTooltip(g);
        building->DrawNameTooltip(g);
    }
    for (const std::unique_ptr<CResourceProducer>& producer : producerOrder) {
        producer->DrawProductionTooltip(g);
        producer->DrawNameTooltip(g);
    }
    for (const std::unique_ptr<CPerson>& person : persons) {
        person->DrawRequirementPanel(g);
        person->DrawShortagePanel(g);
    }
}

// The three sizes of a trade share one title. A button without a command gives an empty title. The
// switch has no default, so a compiler can warn when a new kind is missing here.
std::u16string CGameBoard::GetCommandButtonTitle(const CMyButton* button) const {
    switch (GetCommandButtonKind(button)) {
        case ActionAddWorker:
            return GameText(106);
        case ActionRemoveWorker:
            return GameText(107);
        case ActionUpgrade:
            return GameText(110);
        case ActionBuyFood1:
        case ActionBuyFood2:
        case ActionBuyFood3:
            return GameText(108);
        case ActionBuyWood1:
        case ActionBuyWood2:
        case ActionBuyWood3:
            return GameText(109);
        case ActionBuyWorker:
            return GameText(111);
        case ActionNone:
            break;
    }
    return {};
}

// Measures first and draws afterwards: the lines are built to find the widest, that width places
// the panel, and then the texts go on top of it. The panel has the title, the cost and, if there
// is one, the product.
void CGameBoard::DrawCommandTooltips(Graphics* g) {
    for (const auto& [button, label] : buttonCostTexts) {
        // Fully faded labels stay in the map and are just passed over.
        if (label.alpha <= 0 || button == nullptr) {
            continue;
        }
        PreparePanelDrawing(g, label.alpha);
        const CActionKind kind = GetCommandButtonKind(button);
        PanelLine cost(hintFont);
        cost.AddText(GameText(kCostLineText));
        cost.AddAmount(goldCostImage, label.goldText);
        cost.AddAmount(woodCostImage, label.woodText);
        cost.AddAmount(foodCostImage, label.foodText);
        cost.AddAmount(coalCostImage, label.coalText);
        // A worker's or the main person's time is part of the price, shown as one more amount:
        // trades take the main person, adding a worker takes a worker.
        if (IsTradeKind(kind)) {
            cost.AddAmount(mainPersonIconImage, u"1");
        } else if (kind == ActionAddWorker) {
            cost.AddAmount(workerIconImage, u"1");
        }
        PanelLine product(hintFont);
        if (label.productIcon != nullptr) {
            product.AddText(GameText(kProductLineText));
            product.AddIcon(label.productIcon);
            product.AddText(label.productText);
        }
        // Removing a worker shows its title alone, even if a product icon is set; otherwise the
        // product decides between two lines and three.
        const int32_t lines = kind == ActionRemoveWorker ? 1 : label.productIcon == nullptr ? 2 : 3;
        const std::u16string title = GetCommandButtonTitle(button);
        int32_t x = button->GetX() + button->GetWidth();
        // More lines lift the panel higher: three lines put its top 45 above the button's top.
        const int32_t y = button->GetY() - kCommandRaisePerLine * lines;
        const int32_t width = std::max({TextWidth(hintFont, title), cost.Width(), product.Width()});
        // Content 150 wide at x 900 would end at 1050, beyond the limit of 1000, so it moves to
        // 1024 - 150 - 30 = 844 and ends at 994.
        if (x + width > kCommandRightLimit) {
            x = kScreenWidth - width - kCommandRightMargin;
        }
        // The result is used as the panel's real width; centring by the requested width could put
        // the texts off the middle.
        const int32_t drawn =
                DrawInfoPanel(g, lines, static_cast<float>(x), static_cast<float>(y), width + kPanelPadding);
        DrawCentred(g, hintFont, title, x, drawn, y + kFirstLine);
        if (kind == ActionRemoveWorker) {
            continue;
        }
        cost.Draw(g, x + drawn / 2 - cost.Width() / 2, y + kFirstLine + kLineStep);
        if (label.productIcon != nullptr) {
            product.Draw(g, x + drawn / 2 - product.Width() / 2, y + kFirstLine + 2 * kLineStep);
        }
    }
    // Stands after the loop so that the early continues can't leave the tint on.
    g->SetTintImages(false);
}

// Tells over a button what its command lacks: the button's title on the first line, the missing
// amounts on the second.
void CGameBoard::DrawShortagePanels(Graphics* g) {
    for (const CShortagePanel& panel : shortagePanels) {
        if (panel.button == nullptr) {
            continue;
        }
        PreparePanelDrawing(g, panel.alpha);
        const std::u16string buttonTitle = GetCommandButtonTitle(panel.button);
        const int32_t ownTitleWidth = TextWidth(hintFont, panel.title);
        // The stored width stands for the amounts, and only the panel's own title is measured
        // here. If it doesn't match the amounts added below, the second line is off centre and the
        // panel's size is wrong.
        const int32_t content = std::max(TextWidth(hintFont, buttonTitle), ownTitleWidth + panel.width);
        int32_t x = panel.button->GetX() + panel.button->GetWidth();
        const int32_t y = panel.button->GetY() - kShortageRaise;
        // Content 200 wide at x 850 needs 1070 with its margin, more than the screen's 1024, so it
        // moves to 1024 - 20 - 200 = 804.
        if (kScreenWidth < x + content + kShortageRightMargin) {
            x = kScreenWidth - kShortageRightMargin - content;
        }
        const int32_t drawn =
                DrawInfoPanel(g, 2, static_cast<float>(x), static_cast<float>(y), content + kPanelPadding);
        DrawCentred(g, hintFont, buttonTitle, x, drawn, y + kFirstLine);
        PanelLine missing(hintFont);
        missing.AddText(panel.title);
        // Resources that are not short have an empty text and take no room in the line.
        missing.AddAmount(goldCostImage, panel.goldText);
        missing.AddAmount(woodCostImage, panel.woodText);
        missing.AddAmount(foodCostImage, panel.foodText);
        missing.AddAmount(coalCostImage, panel.coalText);
        missing.AddAmount(workerIconImage, panel.workerText);
        // Centred by the same sum that sized the panel, not by the line's own Width.
        missing.Draw(g, x + drawn / 2 - (ownTitleWidth + panel.width) / 2, y + kFirstLine + kLineStep);
    }
    g->SetTintImages(false);
}

// One-line labels centred over their buttons. Unlike the other two panels they are not moved at
// the screen's right edge.
void CGameBoard::DrawButtonLabels(Graphics* g) {
    for (const auto& [button, label] : buttonLabels) {
        if (label.alpha <= 0 || button == nullptr) {
            continue;
        }
        PreparePanelDrawing(g, label.alpha);
        const int32_t textWidth = TextWidth(hintFont, label.text);
        // Takes off half the text and half the padding, so the whole frame is centred: a button at
        // 100, 60 wide, with a text of 40 gives 100 + 30 - 20 - 10 = 100 for a frame of 60.
        const int32_t x = button->GetX() + button->GetWidth() / 2 - textWidth / 2 - kPanelPadding / 2;
        const int32_t y = button->GetY() - kLabelRaise;
        const int32_t drawn =
                DrawInfoPanel(g, 1, static_cast<float>(x), static_cast<float>(y), textWidth + kPanelPadding);
        DrawCentred(g, hintFont, label.text, x, drawn, y + kFirstLine);
    }
    g->SetTintImages(false);
}

}  // namespace Lark
