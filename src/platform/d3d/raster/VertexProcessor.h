#pragma once

#include <array>
#include <cstdint>

#include "platform/d3d/DeviceState.h"
#include "platform/d3d/raster/ScreenVertex.h"
#include "platform/d3d/raster/VertexLayout.h"

namespace platform::d3d {

// Reads vertices of a layout and brings them to the screen: positions through the world, view
// and projection transforms (row vectors, in double precision) and the viewport; the diffuse
// colour from the vertex (opaque white without one) or, with lighting on, from the material, the
// ambient light and the enabled lights; the texture coordinates each stage's texCoordIndex
// names (0 where the vertex has no such set).
class VertexProcessor {
public:
    void configure(const DeviceState& state, const VertexLayout& layout);

    const VertexLayout& getLayout() const { return layout; }
    // A vertex already on the screen (the transformed layouts).
    ScreenVertex readTransformed(const uint8_t* vertex) const;
    // A vertex to transform.
    ClipVertex transform(const uint8_t* vertex) const;
    // A transformed vertex inside the view volume, onto the viewport.
    ScreenVertex project(const ClipVertex& vertex) const;

private:
    using Matrix4 = std::array<double, 16>;

    void readTexCoords(const uint8_t* vertex, Varyings& out) const;
    void readDiffuse(const uint8_t* vertex, Varyings& out) const;
    void light(const uint8_t* vertex, const std::array<double, 3>& position, Varyings& out) const;

    VertexLayout layout;
    Matrix4 worldViewProjection{};
    Matrix4 world{};
    std::array<uint32_t, kTextureStages> texCoordSets{};
    double viewportX = 0;
    double viewportY = 0;
    double halfWidth = 0;
    double halfHeight = 0;
    double minZ = 0;
    double depthRange = 1;
    bool lighting = false;
    bool colorVertex = true;
    Material material;
    ColorValue ambient;
    std::array<const Light*, kMaxLights> lights{};
    int32_t lightCount = 0;
};

}  // namespace platform::d3d
