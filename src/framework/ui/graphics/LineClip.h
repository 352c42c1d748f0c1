#pragma once

#include "framework/ui/graphics/Rect.h"

namespace Lark {

// Cuts the line between two points to the clip rectangle's pixels, the columns clip.x to
// clip.x + clip.width - 1 and the rows clip.y to clip.y + clip.height - 1, moving each cut end
// along the line. False, with the points in any state, when nothing of the line is left.
bool ClipLine(float& x1, float& y1, float& x2, float& y2, const Rect& clip);

}  // namespace Lark
