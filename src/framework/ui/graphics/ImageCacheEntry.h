#pragma once

#include <cstdint>
#include <memory>

#include "framework/ui/graphics/LarkImage.h"

namespace Lark {

// One image of the shared cache and the number of references to it. The cache deletes the image
// when it purges the entry; a reference that outlives that purge sees no image.
struct ImageCacheEntry {
    std::unique_ptr<LarkImage> image;
    int32_t referenceCount = 0;
};

}  // namespace Lark
