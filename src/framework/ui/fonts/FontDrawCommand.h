#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/KEngineLock.h"
#include "framework/core/Color.h"
#include "framework/ui/graphics/Rect.h"

namespace Lark {

class LarkImage;

// One glyph queued by an image font's drawing call.
struct FontDrawCommand {
    // Null draws nothing.
    LarkImage* image = nullptr;
    // The glyph's top-left corner.
    float x = 0;
    float y = 0;
    Rect source;
    // -1 keeps the drawing context's mode.
    int32_t drawMode = -1;
    // Each channel 0-255.
    Color color;
    // The next command of the same draw order; null at the end.
    FontDrawCommand* next = nullptr;
};

// The process-wide queue of image-font drawing: a pool of commands and one list per draw order
// (bucket b holds order b - 128), valid only inside one drawing call, which holds gFontDrawLock
// from the first command queued to the last one drawn. Drawing thus allocates nothing and orders
// the glyphs of a whole text by one pass over the buckets.
inline constexpr size_t kFontDrawPoolSize = 4096;
inline constexpr size_t kFontDrawBucketCount = 256;
inline constexpr int32_t kFontDrawOrderBias = 128;

extern std::array<FontDrawCommand, kFontDrawPoolSize> gFontDrawPool;
extern std::array<FontDrawCommand*, kFontDrawBucketCount> gFontDrawBucketHeads;
extern std::array<FontDrawCommand*, kFontDrawBucketCount> gFontDrawBucketTails;
extern KEngineLock::Section gFontDrawLock;

}  // namespace Lark
