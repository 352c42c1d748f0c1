#pragma once

#include <cstdint>

#include "platform/d3d/D3DValues.h"
#include "platform/window/WindowTypes.h"

namespace platform::d3d {

// How a drawing replaced every pixel of an area of a surface with texels of one texture level
// straight (a picture laid at whole pixels, untinted, copied or blended opaque): the level, the
// state of its pixels then, where its texels fell and the area. Laying the same level, unchanged
// since, the same way onto the surface, unchanged since, writes the very pixels it holds.
struct AreaCopy {
    uint64_t source = 0;  // the level's serial; 0 for none
    uint64_t sourceStamp = 0;
    double columnsFirst = 0;
    double columnsStep = 0;
    double rowsFirst = 0;
    double rowsStep = 0;
    TextureAddress addressU = TextureAddress::wrap;
    TextureAddress addressV = TextureAddress::wrap;
    bool linear = false;
    // Blended over the target (each texel opaque), or copied.
    bool blended = false;
    Rect area;

    bool operator==(const AreaCopy&) const = default;
};

}  // namespace platform::d3d
