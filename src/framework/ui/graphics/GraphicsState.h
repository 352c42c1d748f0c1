#pragma once

#include <cstdint>
#include <deque>

#include "engine/render/KMatrix.h"
#include "framework/core/Color.h"
#include "framework/ui/graphics/Rect.h"

namespace Lark {

class LarkFont;
class LarkImage;

// Everything a drawing call reads from its drawing context; the context's state stack saves and
// restores it whole.
struct GraphicsState {
    // The image drawn into; null is the window.
    LarkImage* destination = nullptr;
    // The image whose picture receives primitive drawing: the destination, or an empty
    // placeholder when drawing to the window.
    LarkImage* target = nullptr;
    // Added to every position given to a drawing call.
    float translateX = 0;
    float translateY = 0;
    // In target pixels, the translation already applied.
    Rect clipRect;
    // Colour of primitives and text, and the tint of images while tintImages is on.
    Color color;
    LarkFont* font = nullptr;
    // 0 normal alpha blending, 1 additive.
    int32_t drawMode = 0;
    bool tintImages = false;
    bool colorMarkup = false;
    // Images are sampled linearly unless the image asks for point filtering.
    bool linearFiltering = true;
    // World matrices, the most recent last; the last one is loaded before every drawing call.
    std::deque<KMatrix> transforms;
};

}  // namespace Lark
