// What the cheat view shows of a producer: its sort key and its layout's rectangle.
#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/world/CResourceProducer.h"

void CResourceProducer::DrawSortPosMarker(Lark::Graphics* g) const {
    const int32_t y = Lark::TruncateToInt(sortY);
    g->DrawLine(Lark::TruncateToInt(posX - 3), y, Lark::TruncateToInt(posX + 3), y);
}

void CResourceProducer::DrawLayoutBounds(Lark::Graphics* g) const {
    g->FillRectR(GetLayoutBounds());
}
