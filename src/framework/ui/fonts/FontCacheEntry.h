#pragma once

#include <cstdint>
#include <memory>

#include "framework/ui/fonts/LarkFont.h"

namespace Lark {

// One font of the shared cache and the number of references to it. The cache deletes the font
// when it purges the entry; a reference that outlives that purge sees no font.
struct FontCacheEntry {
    std::unique_ptr<LarkFont> font;
    int32_t referenceCount = 0;
};

}  // namespace Lark
