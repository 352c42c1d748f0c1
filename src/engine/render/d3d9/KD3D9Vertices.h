#pragma once

#include <cstdint>

#include "platform/d3d/D3DValues.h"

// The vertex layouts the Direct3D 9 back end hands to the device. Colours are device colours
// (alpha in bits 24-31, red 16-23, green 8-15, blue 0-7).

// A vertex that goes through the view (FVF 0x142: position, colour, one texture coordinate set).
struct KD3D9Vertex {
    static constexpr uint32_t fvf = platform::d3d::fvf::xyz | platform::d3d::fvf::diffuse | platform::d3d::fvf::tex1;
    float x = 0;
    float y = 0;
    float z = 0;
    uint32_t color = 0;
    float u = 0;
    float v = 0;
};
static_assert(sizeof(KD3D9Vertex) == 24);

// The masked blit's vertex (FVF 0x242): the picture's and the mask's coordinates.
struct KD3D9MaskedVertex {
    static constexpr uint32_t fvf = platform::d3d::fvf::xyz | platform::d3d::fvf::diffuse | platform::d3d::fvf::tex2;
    float x = 0;
    float y = 0;
    float z = 0;
    uint32_t color = 0;
    float u = 0;
    float v = 0;
    float maskU = 0;
    float maskV = 0;
};
static_assert(sizeof(KD3D9MaskedVertex) == 32);

// A vertex already in back-buffer pixels (FVF 0x144), with its reciprocal w.
struct KD3D9ScreenVertex {
    static constexpr uint32_t fvf = platform::d3d::fvf::xyzrhw | platform::d3d::fvf::diffuse | platform::d3d::fvf::tex1;
    float x = 0;
    float y = 0;
    float z = 0;
    float rhw = 1;
    uint32_t color = 0;
    float u = 0;
    float v = 0;
};
static_assert(sizeof(KD3D9ScreenVertex) == 28);

// A vertex of the static lit mesh (FVF 0x112).
struct KD3D9MeshVertex {
    static constexpr uint32_t fvf = platform::d3d::fvf::xyz | platform::d3d::fvf::normal | platform::d3d::fvf::tex1;
    float x = 0;
    float y = 0;
    float z = 0;
    float nx = 0;
    float ny = 0;
    float nz = 0;
    float u = 0;
    float v = 0;
};
static_assert(sizeof(KD3D9MeshVertex) == 32);
