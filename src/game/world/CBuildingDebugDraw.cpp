// What the cheat view shows of a building: its sort key and its layout's rectangle.
#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/world/CBuilding.h"

void CBuilding::DrawSortPosMarker(Lark::Graphics* g) {
    g->FillRect(Lark::TruncateToInt(posX - 5), Lark::TruncateToInt(GetSortY() - 2), 4, 10);
}

void CBuilding::DrawLayoutBounds(Lark::Graphics* g) const {
    g->FillRectR(GetLayoutBounds());
}
