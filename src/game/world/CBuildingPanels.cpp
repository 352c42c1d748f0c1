// The building's progress indicator and worker slots.
#include "game/world/CBuilding.h"

void CBuilding::DrawProgressBar(Lark::Graphics* /*g*/) {
}

void CBuilding::DrawWorkerSlots(Lark::Graphics* /*g*/) {
}
