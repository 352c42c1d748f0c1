// The building's hover panels: build or repair cost, production (and its concentrate variant),
// upgrade, exhausted and shortage, each on the shared line layout and faded by its alpha.
#include <array>
#include <string>

#include "framework/ui/graphics/Graphics.h"
#include "game/app/CGameApp.h"
#include "game/app/widgets/GameHudDrawing.h"
#include "game/world/CBuilding.h"
#include "game/world/CTooltipLayout.h"
#include "game/world/ResourceIconChoice.h"

namespace {

// Panel sizes in text lines. The same number goes to the placement, the drawing and the panel
// height, so it has to agree with the lines added to the layout.
constexpr int32_t kOneLine = 1;
constexpr int32_t kTwoLines = 2;
constexpr int32_t kThreeLines = 3;
constexpr int32_t kFourLines = 4;
// Between an amount and what follows it.
constexpr int32_t kBuildingTooltipsAmountGap = 10;

// Texts of the table: the repair line, "Workers:", "Gives:", the shortage and blocked-way lines,
// the remaining production, the trade line, the exhausted line and the upgrade title.
constexpr int32_t kRepairText = 101;
constexpr int32_t kWorkersText = 102;
constexpr int32_t kYieldText = 103;
constexpr int32_t kBuildingTooltipsShortageText = 105;
constexpr int32_t kRemainingText = 112;
constexpr int32_t kTradeText = 113;
constexpr int32_t kExhaustedText = 115;
constexpr int32_t kUpgradeText = 117;
constexpr int32_t kWayBlockedText = 125;

// Without an application object the text is empty, and the panel is still laid out and drawn.
std::u16string TooltipText(int32_t id) {
    return Lark::gGameApp != nullptr ? Lark::gGameApp->GetText(id) : std::u16string();
}

}  // namespace

CFloatPoint CBuilding::GetTooltipPosition(int32_t width, int32_t size) const {
    // The leading colons are needed: inside the class the member of the same name hides the free
    // function.
    return ::GetTooltipPosition(infoPanelX, infoPanelY, posX, posY, width, size, TooltipEdges::Building);
}

// The result can be null when the name matches none of the four resources, so callers test it or
// supply a fallback.
const Lark::CImageInfo* CBuilding::CostIcon(const std::string& resource) const {
    return ChooseResourceIcon(resource, coalCostImage, foodCostImage, goldCostImage, woodCostImage);
}

namespace {

Lark::LarkImage* ImageOf(const Lark::CImageInfo* icon) {
    return icon != nullptr ? icon->image : nullptr;
}

}  // namespace

// Takes the amounts as coal, food, gold, wood, which is also the order shown. The board's calls,
// such as TakeResources and CanAfford, take gold, food, wood, coal, so arguments must not be
// copied from one to the other.
void CBuilding::AddCosts(CTooltipLayout& layout, int32_t coal, int32_t food, int32_t gold, int32_t wood) const {
    const std::array<std::pair<const Lark::CImageInfo*, int32_t>, 4> amounts = {
            {{&coalCostImage, coal}, {&foodCostImage, food}, {&goldCostImage, gold}, {&woodCostImage, wood}}};
    for (const auto& [icon, amount] : amounts) {
        // Amounts below 1 take no room. That is how a resource drops out of a long build's panel
        // once it is paid off.
        if (amount >= 1) {
            layout.AddIcon(icon->image);
            layout.AddNumber(amount);
            layout.AddGap(kBuildingTooltipsAmountGap);
        }
    }
}

// Measures the layout before placing it, since the place depends on the width. The optional at
// receives that place and the result is the drawn width; the work bar needs both to sit on the
// panel's edge.
int32_t CBuilding::DrawPanel(Lark::Graphics* g, const CTooltipLayout& layout, int32_t size, float alpha,
                             CFloatPoint* at) const {
    const CFloatPoint place = GetTooltipPosition(layout.Width(), size);
    if (at != nullptr) {
        *at = place;
    }
    return layout.DrawFaded(g, place.x, place.y, size, alpha);
}

void CBuilding::DrawBuildCostTooltip(Lark::Graphics* g) {
    if (buildCostTipAlpha <= 0) {
        return;
    }
    // Every other state is treated as a repair, with the repair costs and, where one is given, the
    // broken name.
    const bool unbuilt = state == CBuildingState::NotBuilt || state == CBuildingState::Building;
    CTooltipLayout layout(panelFont);
    layout.AddText(!unbuilt && !settings.brokenDrawName.empty() ? settings.brokenDrawName : settings.drawName);
    layout.NewLine();
    if (!unbuilt) {
        layout.AddText(TooltipText(kRepairText));
        AddCosts(layout, settings.coalRepairCost, settings.foodRepairCost, settings.goldRepairCost,
                 settings.woodRepairCost);
    } else if (settings.longTimeBuildingProcces) {
        // What is still owed: the line shrinks as the units are paid.
        layout.AddText(settings.buildActionString);
        AddCosts(layout, owedCoal, owedFood, owedGold, owedWood);
    } else {
        layout.AddText(settings.buildActionString);
        AddCosts(layout, settings.coalBuildCost, settings.foodBuildCost, settings.goldBuildCost,
                 settings.woodBuildCost);
    }
    // The number of workers closes the second line in all three cases; the gap left by AddCosts
    // keeps it apart from the last amount.
    layout.AddIcon(workerCostImage.image);
    layout.AddNumber(settings.workersToBuildCount);
    DrawPanel(g, layout, kTwoLines, buildCostTipAlpha, nullptr);
}

// The order of the tests matters. A pump is caught before its limited supply is looked at, so it
// stays at two lines. The depleted test keeps the fourth line once the supply counter has reached
// 0, so the panel does not shrink at that moment.
int32_t CBuilding::ProductionPanelSize() const {
    if (baseType == "gold_dust" || baseType == "hidden_goldmine") {
        return kOneLine;
    }
    if (isLuggage || isPump) {
        return kTwoLines;
    }
    if (settings.spawnResourceCountBeforeEmpty > 0 || depleted) {
        return kFourLines;
    }
    return kThreeLines;
}

void CBuilding::DrawProductionTooltip(Lark::Graphics* g) {
    if (!settings.resourceConcentrateName.empty()) {
        DrawConcentrateTooltip(g);
        return;
    }
    if (productionTipAlpha <= 0) {
        return;
    }
    // The size decides which lines are added, and they build on one another: 1 is the name alone,
    // 2 adds the workers, 3 the yield and 4 what remains.
    const int32_t size = ProductionPanelSize();
    CTooltipLayout layout(panelFont);
    layout.AddText(settings.drawName);
    if (size >= kTwoLines) {
        layout.NewLine();
        layout.AddText(TooltipText(kWorkersText));
        layout.AddIcon(workerCostImage.image);
        layout.AddNumber(1);
    }
    // A trader yields what it sells; anything else its resource, wood for a name of none.
    const Lark::CImageInfo* product = CostIcon(settings.resourceName);
    if (baseType == "indian_hut") {
        product = &foodCostImage;
    } else if (baseType == "sawmill_money") {
        product = &woodCostImage;
    } else if (product == nullptr) {
        product = &woodCostImage;
    }
    if (size >= kThreeLines) {
        layout.NewLine();
        // A trader's line shows gold, the trade text and the product, without an amount; other
        // buildings show what one cycle gives.
        if (IsTrader()) {
            layout.AddIcon(goldCostImage.image);
            layout.AddText(TooltipText(kTradeText));
            layout.AddIcon(product->image);
        } else {
            layout.AddText(TooltipText(kYieldText));
            layout.AddIcon(product->image);
            layout.AddNumber(settings.resourceCount);
        }
    }
    if (size >= kFourLines) {
        layout.NewLine();
        layout.AddText(TooltipText(kRemainingText));
        layout.AddIcon(product->image);
        layout.AddNumber(GetRemainingProduction());
    }
    // Only buildings with their workers inside get the bar here; the others show progress with the
    // circle drawn by DrawProgressIndicator.
    DrawPanelWithWorkBar(g, layout, size, settings.workerPlacedInside);
}

// The panel for a building that turns one or two resources into a concentrate. The inputs stand on
// the second line and the result on the third.
void CBuilding::DrawConcentrateTooltip(Lark::Graphics* g) {
    if (productionTipAlpha <= 0) {
        return;
    }
    CTooltipLayout layout(panelFont);
    layout.AddText(settings.drawName);
    layout.NewLine();
    layout.AddText(TooltipText(kWorkersText));
    layout.AddIcon(ImageOf(CostIcon(settings.resourceName)));
    layout.AddNumber(settings.resourceCount);
    // The second input is optional: a name without an icon leaves out its gap, icon and amount
    // together.
    if (const Lark::CImageInfo* const second = CostIcon(settings.resourceName2)) {
        layout.AddGap(kBuildingTooltipsAmountGap);
        layout.AddIcon(second->image);
        layout.AddNumber(settings.resourceCount2);
    }
    layout.NewLine();
    layout.AddText(TooltipText(kYieldText));
    const Lark::CImageInfo* const concentrate = CostIcon(settings.resourceConcentrateName);
    // An unknown concentrate name falls back to the wood icon, as the ordinary production panel
    // does.
    layout.AddIcon(concentrate != nullptr ? concentrate->image : woodCostImage.image);
    layout.AddNumber(settings.resourceConcentrateCount);
    DrawPanelWithWorkBar(g, layout, kThreeLines, true);
}

// Draws the panel first, because the bar is placed from the position and width that the drawing
// returns.
void CBuilding::DrawPanelWithWorkBar(Lark::Graphics* g, const CTooltipLayout& layout, int32_t size, bool showsBar) {
    CFloatPoint at;
    const int32_t drawn = DrawPanel(g, layout, size, productionTipAlpha, &at);
    // Outside these two states no production cycle is running, so there is no progress to show.
    if (!showsBar || (state != CBuildingState::Working && state != CBuildingState::Delivering)) {
        return;
    }
    // The cycle's bar sits centred on the panel's bottom edge, faded with it.
    g->PushState();
    g->SetTintImages(true);
    g->SetColor(Lark::Color(255, 255, 255, static_cast<int32_t>(productionTipAlpha * 255)));
    // The width is halved in whole pixels: a panel 201 wide puts the bar 100 from its left edge.
    Lark::DrawProgressBar(g, at.x + static_cast<float>(drawn / 2),
                          at.y + static_cast<float>(Lark::GetInfoPanelHeight(size)), progressBackImage.image,
                          progressImage.image, GetProgress());
    // Restores the tint and colour set for the bar, so they do not carry over to whatever is drawn
    // next.
    g->PopState();
}

// Both the costs and the single worker stand on the second line, after the workers label.
void CBuilding::DrawUpgradeTooltip(Lark::Graphics* g) {
    if (upgradeTipAlpha <= 0) {
        return;
    }
    CTooltipLayout layout(panelFont);
    layout.AddText(TooltipText(kUpgradeText) + settings.drawName);
    layout.NewLine();
    layout.AddText(TooltipText(kWorkersText));
    AddCosts(layout, settings.coalUpgradeCost, settings.foodUpgradeCost, settings.goldUpgradeCost,
             settings.woodUpgradeCost);
    layout.AddIcon(workerImage.image);
    layout.AddNumber(1);
    DrawPanel(g, layout, kTwoLines, upgradeTipAlpha, nullptr);
}

void CBuilding::DrawNameTooltip(Lark::Graphics* g) {
    if (nameTipAlpha <= 0) {
        return;
    }
    CTooltipLayout layout(panelFont);
    layout.AddText(settings.drawName);
    layout.NewLine();
    layout.AddText(TooltipText(kExhaustedText));
    DrawPanel(g, layout, kTwoLines, nameTipAlpha, nullptr);
}

void CBuilding::DrawMissingResourcesTooltip(Lark::Graphics* g) {
    if (shortageAlpha <= 0) {
        return;
    }
    CTooltipLayout layout(panelFont);
    // The broken name is used just while the building is in the Broken state and has such a name;
    // otherwise the ordinary one is shown.
    const bool broken = state == CBuildingState::Broken && !settings.brokenDrawName.empty();
    layout.AddText(broken ? settings.brokenDrawName : settings.drawName);
    layout.NewLine();
    // An unreachable building's panel tells of the blocked way.
    layout.AddText(TooltipText(reachable ? kBuildingTooltipsShortageText : kWayBlockedText));
    // missingTexts run gold, food, wood, coal, workers; the panel lists coal, food, gold, wood.
    const std::array<std::pair<const std::u16string*, const Lark::CImageInfo*>, 5> missing = {
            {{&missingTexts[3], &coalCostImage},
             {&missingTexts[1], &foodCostImage},
             {&missingTexts[0], &goldCostImage},
             {&missingTexts[2], &woodCostImage},
             {&missingTexts[4], &workerCostImage}}};
    // An empty text means that nothing of that kind is lacking, so its icon is skipped too. The
    // array holds pointers to the member strings, which therefore must not change during this
    // loop.
    for (const auto& [text, icon] : missing) {
        if (!text->empty()) {
            layout.AddIcon(icon->image);
            layout.AddText(*text);
            layout.AddGap(kBuildingTooltipsAmountGap);
        }
    }
    DrawPanel(g, layout, kTwoLines, shortageAlpha, nullptr);
}
