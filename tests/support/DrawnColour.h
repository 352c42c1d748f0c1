#pragma once

#include <cstdint>

#include "framework/core/Color.h"

class CallLog;

// The colour that recorded drawing leaves at one pixel of the target: the calls of a CallTrace
// replayed, in order, at the pixel's centre over the background, combined as alpha blending
// combines them. A filled rectangle (drawRect) of any recording picture gives its colour; an
// image quad (drawToQuad, its sides along the axes) samples the picture's pixels, as
// createFromPixels handed them over, under the tint last set on that picture, and so does a
// coloured triangle of a batch (addPerspectiveTriangleColored, the colour of its first vertex) or quad (addToQuad) on
// the picture the batch last began with. Pictures are told apart by their log labels, so each
// sampled picture needs a label of its own. Lines and the glyphs of text are left out.
Lark::Color drawnColourAt(const CallLog& trace, int32_t x, int32_t y, const Lark::Color& background);
