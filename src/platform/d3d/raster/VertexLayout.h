#pragma once

#include <cstdint>
#include <optional>

namespace platform::d3d {

// Where the fields of a vertex lie for a vertex format (D3DValues.h, fvf): byte offsets, -1 for a
// field the format does not have.
struct VertexLayout {
    bool transformed = false;  // the position is already on the screen (x, y, z, 1/w)
    int32_t normal = -1;
    int32_t diffuse = -1;
    int32_t texCoordSets = 0;
    int32_t texCoords = -1;  // first set; the others follow, 8 bytes each
    uint32_t size = 0;       // bytes of one vertex

    // The layout of a format, or none when the device does not take it: exactly one position
    // kind, only the bits it knows, at most 8 texture-coordinate sets.
    static std::optional<VertexLayout> of(uint32_t fvf);
};

}  // namespace platform::d3d
