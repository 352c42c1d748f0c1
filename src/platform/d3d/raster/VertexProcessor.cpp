/*
 * Turns raw vertex bytes into clip-space or screen vertices with their colours and texture
 * coordinates. configure caches what the other methods need from the device state, so it must run
 * before them and again after that state or the layout changes. Layouts already on the screen go
 * through readTransformed alone; the others go through transform and, once w is known to be
 * usable, through project. Both paths fill the same varyings, so later stages need not know which
 * one a vertex took.
 */
#include "platform/d3d/raster/VertexProcessor.h"

#include <cmath>
#include <cstring>

namespace platform::d3d {

namespace {

using Matrix4 = std::array<double, 16>;

// Widening comes before the matrix products, so the combined matrix does not pick up float
// rounding at each multiplication.
Matrix4 widen(const Matrix& matrix) {
    Matrix4 out{};
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = matrix.m[i];
    }
    return out;
}

// Entries are stored row by row. With row vectors the left factor acts first, so swapping the
// arguments changes the transform.
Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 out{};
    for (size_t row = 0; row < 4; ++row) {
        for (size_t column = 0; column < 4; ++column) {
            double sum = 0;
            for (size_t k = 0; k < 4; ++k) {
                sum += a[row * 4 + k] * b[k * 4 + column];
            }
            out[row * 4 + column] = sum;
        }
    }
    return out;
}

// Copied with memcpy because a field may start at any byte address; reading through a cast pointer
// would need alignment and break aliasing rules.
float readFloat(const uint8_t* at) {
    float value;
    std::memcpy(&value, at, 4);
    return value;
}

uint32_t readWord(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

// The packed word holds alpha in the top byte, then red, green and blue: 0x80FF0000 becomes red 1,
// green 0, blue 0 and alpha 128/255, about 0.5.
ColorValue colorOf(Color color) {
    return ColorValue{static_cast<float>((color >> 16) & 0xFF) / 255.0f,
                      static_cast<float>((color >> 8) & 0xFF) / 255.0f, static_cast<float>(color & 0xFF) / 255.0f,
                      static_cast<float>(color >> 24) / 255.0f};
}

// A NaN fails the first comparison and comes out as 0, so it cannot reach the colour varyings
// through here.
double clampUnit(double value) {
    return value > 0 ? (value < 1 ? value : 1) : 0;
}

// A vector without length stays zero instead of being divided by 0. The negated test also catches
// a NaN length. A zero normal then gives a facing of 0, so it receives no diffuse light.
std::array<double, 3> normalized(double x, double y, double z) {
    const double length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0)) {
        return {0, 0, 0};
    }
    return {x / length, y / length, z / length};
}

}  // namespace

void VertexProcessor::configure(const DeviceState& state, const VertexLayout& vertexLayout) {
    layout = vertexLayout;
    world = widen(state.world);
    worldViewProjection = multiply(multiply(world, widen(state.view)), widen(state.projection));
    for (uint32_t s = 0; s < kTextureStages; ++s) {
        texCoordSets[s] = state.stages[s].get(TextureStageState::texCoordIndex);
    }
    const Viewport& viewport = state.viewport;
    viewportX = viewport.x;
    viewportY = viewport.y;
    // Half sizes are kept because project maps -1..1, a range two units wide, onto the viewport.
    halfWidth = viewport.width / 2.0;
    halfHeight = viewport.height / 2.0;
    minZ = viewport.minZ;
    depthRange = double{viewport.maxZ} - viewport.minZ;
    lighting = !layout.transformed && state.get(RenderState::lighting) == kTrue;
    colorVertex = state.get(RenderState::colorVertex) == kTrue;
    material = state.material;
    ambient = colorOf(state.get(RenderState::ambient));
    lightCount = 0;
    for (uint32_t i = 0; i < kMaxLights; ++i) {
        if (state.lightEnabled[i]) {
            // Enabled lights are packed to the front, so light() loops over lightCount entries
            // only. The pointers lead into the caller's state, which must stay alive and in place
            // while vertices are processed.
            lights[static_cast<size_t>(lightCount++)] = &state.lights[i];
        }
    }
}

void VertexProcessor::readTexCoords(const uint8_t* vertex, Varyings& out) const {
    for (uint32_t s = 0; s < kTextureStages; ++s) {
        const uint32_t set = texCoordSets[s];
        // The slot follows the stage while the address follows the set, so two stages naming set 0
        // each get their own copy. With texCoords at 28, set 1 is read from byte 36.
        const auto slot = static_cast<size_t>(kTexVarying) + 2 * s;
        if (static_cast<int32_t>(set) < layout.texCoordSets) {
            const uint8_t* const at = vertex + layout.texCoords + 8 * set;
            out[slot] = readFloat(at);
            out[slot + 1] = readFloat(at + 4);
        } else {
            out[slot] = 0;
            out[slot + 1] = 0;
        }
    }
}

void VertexProcessor::readDiffuse(const uint8_t* vertex, Varyings& out) const {
    const uint32_t color = layout.diffuse >= 0 ? readWord(vertex + layout.diffuse) : 0xFFFFFFFFu;
    // Channels stay in 0..255, the same range light() writes, so both colour sources can be used
    // alike.
    out[kColorVarying] = static_cast<float>((color >> 16) & 0xFF);
    out[kColorVarying + 1] = static_cast<float>((color >> 8) & 0xFF);
    out[kColorVarying + 2] = static_cast<float>(color & 0xFF);
    out[kColorVarying + 3] = static_cast<float>(color >> 24);
}

// Works in world space: it starts from emissive and global ambient light, adds each light's share
// unclamped, and scales the total to 0..255 at the end. The position passed in is the
// untransformed one, since the world matrix is applied here.
void VertexProcessor::light(const uint8_t* vertex, const std::array<double, 3>& position, Varyings& out) const {
    ColorValue diffuseMaterial = material.diffuse;
    if (colorVertex && layout.diffuse >= 0) {
        diffuseMaterial = colorOf(readWord(vertex + layout.diffuse));
    }
    std::array<double, 3> sum{material.emissive.r + double{ambient.r} * material.ambient.r,
                              material.emissive.g + double{ambient.g} * material.ambient.g,
                              material.emissive.b + double{ambient.b} * material.ambient.b};
    std::array<double, 3> normal{0, 0, 0};
    if (layout.normal >= 0) {
        const uint8_t* const at = vertex + layout.normal;
        const double nx = readFloat(at);
        const double ny = readFloat(at + 4);
        const double nz = readFloat(at + 8);
        // Only the upper 3 x 3 part of the world matrix is used, because a direction must not be
        // translated. Normalizing afterwards removes the length that a scaling matrix brings in.
        normal =
                normalized(nx * world[0] + ny * world[4] + nz * world[8], nx * world[1] + ny * world[5] + nz * world[9],
                           nx * world[2] + ny * world[6] + nz * world[10]);
    }
    const std::array<double, 3> worldPosition{
            position[0] * world[0] + position[1] * world[4] + position[2] * world[8] + world[12],
            position[0] * world[1] + position[1] * world[5] + position[2] * world[9] + world[13],
            position[0] * world[2] + position[1] * world[6] + position[2] * world[10] + world[14]};
    for (int32_t i = 0; i < lightCount; ++i) {
        const Light& light = *lights[static_cast<size_t>(i)];
        sum[0] += double{light.ambient.r} * material.ambient.r;
        sum[1] += double{light.ambient.g} * material.ambient.g;
        sum[2] += double{light.ambient.b} * material.ambient.b;
        std::array<double, 3> toLight{};
        double attenuation = 1;
        if (light.type == LightType::directional) {
            // The stored direction points away from the light, so it is negated to point from the
            // surface towards it.
            toLight = normalized(-light.direction.x, -light.direction.y, -light.direction.z);
        } else {
            const double dx = light.position.x - worldPosition[0];
            const double dy = light.position.y - worldPosition[1];
            const double dz = light.position.z - worldPosition[2];
            const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
            if (distance > light.range) {
                continue;
            }
            toLight = normalized(dx, dy, dz);
            // With attenuation0 1, attenuation1 0.5, attenuation2 0 and a distance of 2, the
            // divisor is 2 and the light arrives at half strength. A divisor of 0 or less leaves
            // it at full strength.
            const double divisor =
                    light.attenuation0 + light.attenuation1 * distance + light.attenuation2 * distance * distance;
            attenuation = divisor > 0 ? 1 / divisor : 1;
        }
        const double facing = normal[0] * toLight[0] + normal[1] * toLight[1] + normal[2] * toLight[2];
        // A light behind the surface has a negative cosine and would otherwise darken what the
        // other lights gave.
        if (facing > 0) {
            sum[0] += light.diffuse.r * diffuseMaterial.r * facing * attenuation;
            sum[1] += light.diffuse.g * diffuseMaterial.g * facing * attenuation;
            sum[2] += light.diffuse.b * diffuseMaterial.b * facing * attenuation;
        }
    }
    // Clamping waits until all lights are summed. Alpha comes from the diffuse material alone, so
    // lights never change the opacity.
    out[kColorVarying] = static_cast<float>(clampUnit(sum[0]) * 255);
    out[kColorVarying + 1] = static_cast<float>(clampUnit(sum[1]) * 255);
    out[kColorVarying + 2] = static_cast<float>(clampUnit(sum[2]) * 255);
    out[kColorVarying + 3] = static_cast<float>(clampUnit(diffuseMaterial.a) * 255);
}

ScreenVertex VertexProcessor::readTransformed(const uint8_t* vertex) const {
    ScreenVertex out;
    out.x = readFloat(vertex);
    out.y = readFloat(vertex + 4);
    out.z = readFloat(vertex + 8);
    out.rhw = readFloat(vertex + 12);
    readDiffuse(vertex, out.v);
    readTexCoords(vertex, out.v);
    return out;
}

// The position counts as a row vector with w 1. The result is not divided by w yet, so clipping
// can still be done where w is 0 or negative.
ClipVertex VertexProcessor::transform(const uint8_t* vertex) const {
    const std::array<double, 3> p{readFloat(vertex), readFloat(vertex + 4), readFloat(vertex + 8)};
    const Matrix4& m = worldViewProjection;
    ClipVertex out;
    out.x = p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12];
    out.y = p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13];
    out.z = p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + m[14];
    out.w = p[0] * m[3] + p[1] * m[7] + p[2] * m[11] + m[15];
    if (lighting) {
        light(vertex, p, out.v);
    } else {
        readDiffuse(vertex, out.v);
    }
    readTexCoords(vertex, out.v);
    return out;
}

// Needs a w other than 0. In a 640 x 480 viewport at 0, 0, x/w = 0.5 and y/w = 0.5 land at 480,
// 120: y is flipped because it grows downward on the screen. rhw is kept for perspective-correct
// interpolation.
ScreenVertex VertexProcessor::project(const ClipVertex& vertex) const {
    const double rhw = 1.0 / vertex.w;
    ScreenVertex out;
    out.x = viewportX + (1.0 + vertex.x * rhw) * halfWidth;
    out.y = viewportY + (1.0 - vertex.y * rhw) * halfHeight;
    out.z = static_cast<float>(minZ + vertex.z * rhw * depthRange);
    out.rhw = static_cast<float>(rhw);
    out.v = vertex.v;
    return out;
}

}  // namespace platform::d3d
