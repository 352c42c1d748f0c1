// The level's HUD: the clock panel, the HUD bar with the resource counters, the selected object's
// header, the goal list, and the progress of a hire or a trade of the selected building.

#include <algorithm>
#include <cmath>

#include "framework/core/Color.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/Truncate.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/graphics/Transform.h"
#include "game/app/CGameApp.h"
#include "game/app/widgets/CMyButton.h"
#include "game/app/widgets/GameHudDrawing.h"
#include "game/level/CGameBoard.h"
#include "game/level/LevelHudDrawing.h"
#include "game/level/LevelHudLayout.h"
#include "game/world/CBuilding.h"

namespace Lark {

namespace {

using Layout = LevelHudLayout;

// Paints the level's status display from the board's fields. DrawHud runs its parts in a fixed
// order, clock, bar, counters, selection and goals, so that the bar lies under everything written
// on it; Draw calls the hire and trade progress afterwards. All parts share the colour and tint
// state of g, which stays as the last part left it, so a part that needs opaque pictures sets that
// state itself.
constexpr int32_t kHudBarBottom = 769;

constexpr int32_t kSelectionNameX = 405;
constexpr int32_t kSelectionNameY = 672;
constexpr float kSelectionIconX = 430;
constexpr float kSelectionIconY = 718;
constexpr int32_t kCuttingX = 383;
constexpr int32_t kCuttingY = 692;
constexpr int32_t kGoalsTitle = 49;
constexpr int32_t kGoalsTitleX = 25;
constexpr int32_t kGoalsTitleY = 672;

// Goal i has its baseline at kGoalTop + kGoalStep * i.
constexpr int32_t kGoalTop = 697;
constexpr int32_t kGoalStep = 20;
constexpr int32_t kCheckboxX = 5;
// Box tops lie 19 above the baseline, which puts the first box at y 678.
constexpr int32_t kCheckboxRaise = 19;
constexpr int32_t kGoalTextX = 37;
constexpr int32_t kStrikeX = 30;
constexpr int32_t kStrikeRaise = 5;

constexpr int32_t kHireIconX = 515;
constexpr int32_t kHireIconY = 690;
constexpr float kHireBarX = 730;
constexpr float kHireBarY = 725;
constexpr float kGameBoardHudHireSeconds = 5;
constexpr int32_t kTradeIconX = 505;
constexpr int32_t kTradeIconY = 683;
constexpr float kTradeBarX = 740;
constexpr float kTradeBarY = 725;

// Only even row counts above 1, so that the cut edge does not land between two pixels.
int32_t EvenRows(int32_t rows) {
    // 37 rows become 36, while 36, 1 and 0 stay as they are; the result is never larger than the
    // input, so a cut cannot reach outside its picture.
    return rows > 1 && rows % 2 != 0 ? rows - 1 : rows;
}

// Expects an alpha from 0 to 1. The product is cut and not rounded, so 0.5 gives 127 and only a
// full 1 gives 255.
Color White(float alpha) {
    return Color(255, 255, 255, TruncateToInt(alpha * 255));
}

// A missing font draws nothing, which lets callers pass the result of a font lookup without
// testing it.
void DrawText(Graphics* g, ImageFont* font, int32_t x, int32_t y, const std::u16string& text) {
    if (font != nullptr) {
        font->DrawStringG(g, x, y, text);
    }
}

}  // namespace

void CGameBoard::DrawHud(Graphics* g) {
    DrawWishPanels(g);
    DrawClockPanel(g);
    // The clock panel may leave its own alpha or the frost's behind; without this reset the bar
    // would be drawn half transparent with it.
    g->SetColor(White(1));
    g->SetTintImages(false);
    // Anchored by its lower edge: a picture 100 high starts at y 669.
    DrawHudImage(g, hudImage, 0, static_cast<float>(kHudBarBottom - HudImageHeight(hudImage)));
    // Level 0 is played without resource counters.
    if (levelNumber >= 1) {
        DrawResourceCounters(g);
    }
    DrawSelectionPanel(g);
    g->SetColor(White(1));
    DrawText(g, HudFontOf(headerFont, CGameApp::HudHeaderFont), kGoalsTitleX, kGoalsTitleY, GameText(kGoalsTitle));
    DrawGoalList(g);
}

void CGameBoard::DrawClockPanel(Graphics* g) {
    // The state holds for the rest of the HUD too, whether the clock shows or not.
    g->SetColor(White(timePanelAlpha));
    // Tinting is what applies the alpha to a picture, so it is switched on only when the panel is
    // not fully opaque.
    g->SetTintImages(timePanelAlpha != 1);
    g->SetDrawMode(Graphics::DrawModeNormal);
    g->SetLinearFiltering(false);
    if (timePanelAlpha <= 0) {
        return;
    }
    // The panel sits flush with the right edge of the board. In a width of 1024 a picture 120 wide
    // gives x0 = 904, and the other parts are placed from there.
    const int32_t x0 = GetWidth() - HudImageWidth(timePanelOverImage);
    DrawHudImage(g, timePanelBackImage, static_cast<float>(x0 + Layout::kClockBackX), Layout::kClockBackY);
    const int32_t height = HudImageHeight(timePanelImage);
    // The part of the bronze time already used, held at 1 once it has run out. A level without a
    // bronze time skips the division and shows no sand.
    const float elapsed = bronzeTime > 0 ? std::min(playTime / bronzeTime, 1.0f) : 1.0f;
    // With a height of 101 and a quarter of the time gone, 75.75 is floored to 75 and evened to 74
    // rows.
    const int32_t sand = EvenRows(static_cast<int32_t>(std::floor(static_cast<float>(height) * (1 - elapsed))));
    // Takes the lowest rows of the picture and moves them down by as many rows as were cut off, so
    // the sand sinks from the top while the rest stays in place.
    DrawHudImagePart(g, timePanelImage, Rect{0, height - sand, HudImageWidth(timePanelImage), sand},
                     static_cast<float>(x0 + Layout::kSandX), static_cast<float>(height - sand + Layout::kSandY));
    DrawHudImage(g, timePanelOverImage, static_cast<float>(x0 + Layout::kClockOverX), Layout::kClockOverY);
    if (bronzeTime > 0) {
        // Each mark stands at its share of the bronze time, measured downwards like the sand's
        // edge: a gold time of 120 against a bronze time of 240 lies at half the height. Bronze
        // itself needs no mark, as it is the bottom.
        for (const float medalTime : {goldTime, silverTime}) {
            const auto line = static_cast<int32_t>(std::floor(static_cast<float>(height) * medalTime / bronzeTime +
                                                              Layout::kClockTop + Layout::kStickDrop));
            // Half the stick's height is taken off to centre it on its line.
            DrawHudImage(g, timeStickImage, static_cast<float>(x0 + Layout::kStickX),
                         static_cast<float>(line - HudImageHeight(timeStickImage) / 2));
        }
    }
    if (frostLeft > 0 && frostAlpha > 0) {
        g->SetColor(White(frostAlpha));
        g->SetTintImages(frostAlpha != 1);
        const int32_t frostHeight = HudImageHeight(frostImage);
        const int32_t frost =
                EvenRows(static_cast<int32_t>(std::floor(static_cast<float>(frostHeight) * std::min(frostLeft, 1.0f))));
        DrawHudImagePart(g, frostImage, Rect{0, frostHeight - frost, HudImageWidth(frostImage), frost},
                         static_cast<float>(x0), static_cast<float>(frostHeight - frost + Layout::kClockTop));
    }
}

void CGameBoard::DrawResourceCounters(Graphics* g) {
    DrawHudImage(g, resourcesPanelImage, 0, 0);
    ImageFont* const font = HudFontOf(hudFont, CGameApp::HudFont);
    const struct {
        int32_t x;
        int32_t amount;
    } counters[] = {{Layout::kGoldX, gold}, {Layout::kWoodX, wood}, {Layout::kFoodX, food}, {Layout::kCoalX, coal}};
    for (const auto& counter : counters) {
        DrawText(g, font, counter.x, Layout::kCounterY, Format(u"%i", counter.amount));
    }
    // Shows the workers that are free, then all of them.
    DrawText(g, font, Layout::kWorkersX, Layout::kCounterY, Format(u"%i/%i", CountNotBusyWorkers(), CountWorkers()));
}

void CGameBoard::DrawSelectionPanel(Graphics* g) {
    // With nothing selected the cutting picture fills the place of the name, icon and info panel.
    if (selectedObject == nullptr) {
        DrawHudImage(g, cuttingHudImage, kCuttingX, kCuttingY);
        return;
    }
    DrawText(g, HudFontOf(headerFont, CGameApp::HudHeaderFont), kSelectionNameX, kSelectionNameY,
             selectedObject->displayName);
    if (selectedObject->hudIcon != nullptr) {
        Transform identity;
        g->DrawImageTransformFull(selectedObject->hudIcon, &identity, kSelectionIconX, kSelectionIconY);
    }
    selectedObject->DrawInfoPanel(g);
}

// Draws one row per goal from the alphas and lengths that UpdateGoalList advances; nothing is
// animated here.
void CGameBoard::DrawGoalList(Graphics* g) {
    ImageFont* const font = HudFontOf(hudFont, CGameApp::HudFont);
    g->SetTintImages(true);
    int32_t y = kGoalTop;
    for (const CLevelGoal& goal : goals) {
        const float boxY = static_cast<float>(y - kCheckboxRaise);
        // The two boxes cross-fade: at a checkAlpha of 0.25 the empty one is drawn at 0.75 and the
        // ticked one at 0.25. At 0 and 1 only one of them is drawn.
        if (goal.checkAlpha != 1) {
            g->SetColor(White(1 - goal.checkAlpha));
            DrawHudImage(g, checkboxOffImage, kCheckboxX, boxY);
        }
        if (goal.checkAlpha != 0) {
            g->SetColor(White(goal.checkAlpha));
            DrawHudImage(g, checkboxOnImage, kCheckboxX, boxY);
        }
        g->SetColor(White(1));
        DrawText(g, font, kGoalTextX, y, goal.shownText);
        if (goal.strikeAlpha > 0) {
            g->SetColor(White(goal.strikeAlpha));
            // A fully opaque strike line needs no tint; tinting is switched on again below because
            // the boxes of the next row depend on it.
            g->SetTintImages(goal.strikeAlpha != 1);
            DrawStretchedBar(g, kStrikeX, static_cast<float>(y - kStrikeRaise),
                             static_cast<int32_t>(std::floor(goal.strikeLength)), lineLeftImage.image,
                             lineMiddleImage.image, lineRightImage.image);
            g->SetTintImages(true);
        }
        y += kGoalStep;
    }
    // Leaves g opaque and untinted for whatever is drawn next.
    g->SetColor(White(1));
    g->SetTintImages(false);
}

void CGameBoard::DrawHireProgress(Graphics* g) {
    // The null test is needed beside the comparison: with neither a selection nor a main building,
    // the two null pointers would be equal.
    if (selectedObject == nullptr || selectedObject != mainBuilding || !hiring) {
        return;
    }
    g->SetColor(White(1));
    g->SetTintImages(false);
    DrawHudImage(g, buyWorkerIconImage, kHireIconX, kHireIconY);
    // A hireTime of 2 fills 0.4 of the bar; the clamp keeps it from running past either end.
    DrawProgressBar(g, kHireBarX, kHireBarY, buyWorkerProgressBackImage.image, buyWorkerProgressImage.image,
                    std::clamp(hireTime / kGameBoardHudHireSeconds, 0.0f, 1.0f));
}

void CGameBoard::DrawSawmillTradeProgress(Graphics* g) {
    DrawTradeProgress(g, "sawmill_money", ActionBuyWood1, ActionBuyWood3);
}

void CGameBoard::DrawIndianHutTradeProgress(Graphics* g) {
    DrawTradeProgress(g, "indian_hut", ActionBuyFood1, ActionBuyFood3);
}

// Shows the bar for a selected object of the given type whose current action lies from first to
// last. The comparison relies on the three buying actions of one kind standing next to each other
// in CActionKind.
void CGameBoard::DrawTradeProgress(Graphics* g, const char* typeName, CActionKind first, CActionKind last) {
    CInteractionObj* const object = selectedObject;
    if (object == nullptr || object->typeName != typeName || object->actionKind < first || object->actionKind > last) {
        return;
    }
    // Shown only while a person is heading for the object or an order for it is queued.
    if (CountPersonsTargeting(object, false) == 0 && !IsQueuedTarget(object)) {
        return;
    }
    // The icon is the picture of the command button that belongs to the running action, so it
    // tells which of the three offers was chosen.
    const CMyButton* const button = GetCommandButton(object->actionKind);
    g->SetColor(White(1));
    g->SetTintImages(false);
    if (button != nullptr && button->GetButtonImage() != nullptr) {
        g->DrawImage(button->GetButtonImage(), kTradeIconX, kTradeIconY);
    }
    DrawProgressBar(g, kTradeBarX, kTradeBarY, buyWorkerProgressBackImage.image, buyWorkerProgressImage.image,
                    object->GetProgress());
}

}  // namespace Lark
