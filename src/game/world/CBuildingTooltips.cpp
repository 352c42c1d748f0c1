// The building's hover panels.
#include "game/world/CBuilding.h"

void CBuilding::DrawBuildCostTooltip(Lark::Graphics* /*g*/) {
}

void CBuilding::DrawProductionTooltip(Lark::Graphics* /*g*/) {
}

void CBuilding::DrawUpgradeTooltip(Lark::Graphics* /*g*/) {
}

void CBuilding::DrawMissingResourcesTooltip(Lark::Graphics* /*g*/) {
}

void CBuilding::DrawNameTooltip(Lark::Graphics* /*g*/) {
}
