// The building's progress indicator and worker slots.
#include <algorithm>

#include "framework/core/Color.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/app/widgets/GameProgressCircle.h"
#include "game/world/CBuilding.h"
#include "game/world/CLevelContext.h"
#include "game/world/QueueMarkerImage.h"

// Asks the board about each remembered serial and changes nothing here; Update drops the collected
// ones from the list. An empty list gives false, so the indicator is drawn.
bool CBuilding::HasUncollectedProducts() const {
    return std::any_of(waitingProducts.begin(), waitingProducts.end(),
                       [this](uint32_t serial) { return board->IsSpawnedResourceWaiting(serial); });
}

void CBuilding::DrawProgressBar(Lark::Graphics* g) {
    switch (state) {
        case CBuildingState::Building:
        case CBuildingState::Repairing:
        case CBuildingState::Upgrading:
            DrawProgressIndicator(g, GetProgress(), false);
            return;
        case CBuildingState::Working:
        case CBuildingState::Delivering:
            // Products lying uncollected hold the cycle, and its indicator goes.
            if (!HasUncollectedProducts()) {
                DrawProgressIndicator(g, GetProgress(), false);
            }
            return;
        default:
            // The work has ended: a full indicator fades out.
            if (progressAlpha != 0) {
                DrawProgressIndicator(g, 1.0f, true);
            }
            return;
    }
}

// While work runs, the icon in use is copied at each draw. The closing fade (done) draws that
// copy, so it keeps the picture last seen even if progressIcon has been changed since.
void CBuilding::DrawProgressIndicator(Lark::Graphics* g, float fraction, bool done) {
    // Finished buildings with workers inside, and those making a concentrate, show their cycle as
    // a bar on the production tooltip instead.
    if ((settings.workerPlacedInside && IsBuilt()) || !settings.resourceConcentrateName.empty()) {
        return;
    }
    if (!done) {
        progressIconCopy = progressIcon;
    }
    g->SetDrawMode(Lark::Graphics::DrawModeNormal);
    const bool faded = progressAlpha < 1;
    g->SetTintImages(faded);
    if (faded) {
        g->SetColor(Lark::Color(255, 255, 255, static_cast<int32_t>(progressAlpha * 255)));
    }
    Lark::DrawProgressCircle(g, progressPosX, progressPosY, fraction, (done ? progressIconCopy : progressIcon).image);
    g->SetTintImages(false);
}

void CBuilding::DrawWorkerSlots(Lark::Graphics* g) {
    if (!enabled) {
        return;
    }
    int32_t slots = 0;
    // A long build shows a slot for each builder it can use. The range test below relies on the
    // order of CBuildingState: Idle, Working and Delivering are neighbours, and WaitingForInputs
    // lies outside.
    if (settings.longTimeBuildingProcces && state == CBuildingState::Building) {
        slots = settings.workersToBuildCount;
    } else if (settings.workerPlacedInside && !depleted && state >= CBuildingState::Idle &&
               state <= CBuildingState::Delivering) {
        slots = GetMaxWorkers();
    }
    if (slots < 1) {
        return;
    }
    const int32_t busy = board->CountBusyPersonsAt(this);
    const float step = static_cast<float>(UntrimmedWidth(workerInsideImage));
    const float y = workerIconY + workersIconShiftY;
    for (int32_t slot = 0; slot < slots; ++slot) {
        // Slots run to the right, one image width apart: with a width of 20 they stand at 0, 20
        // and 40 from the first. The busy ones come first, so one worker of two fills the left
        // slot.
        const float x = static_cast<float>(slot) * step + workerIconX + workersIconShiftX;
        DrawCentredImage(g, slot < busy ? workerInsideImage : workerEmptyImage, x, y);
    }
}
