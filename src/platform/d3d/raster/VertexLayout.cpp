/*
 * Adds up byte offsets in the fixed order position, normal, diffuse, texture coordinates, so each
 * field starts where the last one present ends.
 */
#include "platform/d3d/raster/VertexLayout.h"

#include "platform/d3d/D3DValues.h"

namespace platform::d3d {

std::optional<VertexLayout> VertexLayout::of(uint32_t format) {
    const uint32_t known = fvf::positionMask | fvf::normal | fvf::diffuse | fvf::texCountMask;
    const uint32_t position = format & fvf::positionMask;
    // An unknown bit could stand for a field that shifts every later offset, so such a format is
    // refused rather than misread.
    if ((format & ~known) != 0 || (position != fvf::xyz && position != fvf::xyzrhw)) {
        return std::nullopt;
    }
    VertexLayout layout;
    layout.transformed = position == fvf::xyzrhw;
    uint32_t offset = layout.transformed ? 16 : 12;
    if ((format & fvf::normal) != 0) {
        layout.normal = static_cast<int32_t>(offset);
        offset += 12;
    }
    if ((format & fvf::diffuse) != 0) {
        layout.diffuse = static_cast<int32_t>(offset);
        offset += 4;
    }
    layout.texCoordSets = static_cast<int32_t>((format & fvf::texCountMask) >> fvf::texCountShift);
    if (layout.texCoordSets > 8) {
        return std::nullopt;
    }
    if (layout.texCoordSets > 0) {
        layout.texCoords = static_cast<int32_t>(offset);
        offset += 8 * static_cast<uint32_t>(layout.texCoordSets);
    }
    // With xyz, normal, diffuse and two sets, the offsets are 12, 24 and 28, and the size is 44.
    layout.size = offset;
    return layout;
}

}  // namespace platform::d3d
