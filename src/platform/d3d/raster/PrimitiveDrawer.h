#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/d3d/DeviceState.h"
#include "platform/d3d/raster/ScreenVertex.h"
#include "platform/d3d/raster/VertexProcessor.h"

namespace platform::d3d {

class PixelPipeline;

// Turns a draw call's vertices into primitives and hands them to the rasterisers: triangles of
// lists, strips (every second one's corners swapped so that all keep the strip's winding) and fans,
// lines of lists and strips, and points. Transformed primitives are clipped to the view volume.
// Two triangles that make a rectangle along the pixel axes (a draw of two, or a pair in a list)
// go to the pixel pipeline's fast path.
class PrimitiveDrawer {
public:
    // The vertex count the call needs, or 0 when the count of primitives is 0 or too large.
    static uint64_t vertexCount(PrimitiveType type, uint32_t primitiveCount);
    static bool isKnownType(PrimitiveType type);

    void draw(const DeviceState& state, const VertexLayout& layout, PrimitiveType type, uint32_t primitiveCount,
              const uint8_t* vertices, uint32_t stride, PixelPipeline& pipeline);

private:
    void prepareVertices(const uint8_t* vertices, uint32_t stride, uint32_t count);
    std::array<uint32_t, 3> triangleCorners(PrimitiveType type, uint32_t index) const;
    void drawTriangle(const std::array<uint32_t, 3>& corners, Cull cull, PixelPipeline& pipeline);
    void drawLine(uint32_t from, uint32_t to, bool lastPixel, PixelPipeline& pipeline);
    // The two triangles (their corners) as one rectangle, when they make one; false, with nothing
    // drawn, when they do not.
    bool drawQuad(const std::array<uint32_t, 3>& first, const std::array<uint32_t, 3>& second, Cull cull,
                  PixelPipeline& pipeline);
    // Whether the triangle lies inside the view volume with no area: the rasteriser draws nothing.
    bool coversNothing(const std::array<uint32_t, 3>& corners) const;
    // A list of triangles taken two by two (a batch's quads): each pair that makes a rectangle
    // along the pixel axes takes the fast path, the others are drawn triangle by triangle.
    void drawListInQuads(uint32_t primitiveCount, Cull cull, PixelPipeline& pipeline);

    VertexProcessor processor;
    std::vector<ClipVertex> clipped;
    std::vector<uint8_t> outcodes;
    std::vector<ScreenVertex> screen;
};

}  // namespace platform::d3d
