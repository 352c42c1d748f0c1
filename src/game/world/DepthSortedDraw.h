#pragma once

#include <vector>

#include "game/app/maths/CDrawableDummy.h"

// The depth-sorted pass of the level and town boards: what stands lower on the screen is drawn
// over what stands higher.

// Orders the drawables by their sort keys, smaller first, as CompareSortY orders two of them. Each
// key is read once, so a drawable whose key changes while it is read still has one place; equal
// keys keep the order they were gathered in, which keeps frames reproducible. A key that is not a
// number sorts last.
void SortByDepth(std::vector<CDrawableDummy*>& drawables);
// Sorts the drawables, then draws each in that order.
void DrawDepthSorted(Lark::Graphics* g, std::vector<CDrawableDummy*>& drawables);
