// The producer's hover panels.
#include <string>

#include "game/app/CGameApp.h"
#include "game/world/CResourceProducer.h"
#include "game/world/CTooltipLayout.h"
#include "game/world/ResourceIconChoice.h"

namespace {

// The sizes match the lines built below: the production panel has three lines, and the panel shown
// when no worker is free has two. Adding a line means raising the size as well.
constexpr int32_t kProductionSize = 3;
constexpr int32_t kNoWorkerSize = 2;
// "Workers:", "Gives:" and the warning that no worker is free.
constexpr int32_t kResourceProducerTooltipsWorkersText = 102;
constexpr int32_t kResourceProducerTooltipsYieldText = 103;
constexpr int32_t kNoWorkerText = 105;

// Without an app the text is empty, so the panel is still laid out from the name, icons and
// numbers.
std::u16string ProducerTooltipText(int32_t id) {
    return Lark::gGameApp != nullptr ? Lark::gGameApp->GetText(id) : std::u16string();
}

}  // namespace

const Lark::CImageInfo* CResourceProducer::YieldCostIcon() const {
    return ChooseResourceIcon(settings->resourceName, coalCostImage, foodCostImage, goldCostImage, woodCostImage);
}

// Builds the two lines that both panels share and leaves the layout on the second, so a caller
// that adds more must call NewLine first.
CTooltipLayout CResourceProducer::NameAndWorkerLines(int32_t textId) const {
    CTooltipLayout layout(panelFont);
    layout.AddText(displayName);
    layout.NewLine();
    layout.AddText(ProducerTooltipText(textId));
    layout.AddIcon(workerImage.image);
    layout.AddNumber(1);
    return layout;
}

// The same size goes into placing and drawing, because the position depends on the panel height
// for that size.
void CResourceProducer::DrawPanel(Lark::Graphics* g, const CTooltipLayout& layout, int32_t size, float alpha) const {
    const CFloatPoint at =
            GetTooltipPosition(infoPanelX, infoPanelY, posX, posY, layout.Width(), size, TooltipEdges::Producer);
    layout.DrawFaded(g, at.x, at.y, size, alpha);
}

void CResourceProducer::DrawProductionTooltip(Lark::Graphics* g) {
    if (productionTipAlpha <= 0) {
        return;
    }
    CTooltipLayout layout = NameAndWorkerLines(kResourceProducerTooltipsWorkersText);
    layout.NewLine();
    layout.AddText(ProducerTooltipText(kResourceProducerTooltipsYieldText));
    // Without an icon for the resource the third line keeps only its label, with no amount.
    if (const Lark::CImageInfo* const icon = YieldCostIcon()) {
        layout.AddIcon(icon->image);
        layout.AddNumber(GetUseYield());
    }
    DrawPanel(g, layout, kProductionSize, productionTipAlpha);
}

void CResourceProducer::DrawNameTooltip(Lark::Graphics* g) {
    if (noWorkerTipAlpha <= 0) {
        return;
    }
    DrawPanel(g, NameAndWorkerLines(kNoWorkerText), kNoWorkerSize, noWorkerTipAlpha);
}
