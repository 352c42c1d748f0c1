// The producer's hover panels.
#include "game/world/CResourceProducer.h"

void CResourceProducer::DrawProductionTooltip(Lark::Graphics* /*g*/) {
}

void CResourceProducer::DrawNameTooltip(Lark::Graphics* /*g*/) {
}
