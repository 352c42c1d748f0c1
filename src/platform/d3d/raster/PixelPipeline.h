#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/d3d/DeviceState.h"
#include "platform/d3d/raster/ScreenVertex.h"
#include "platform/d3d/raster/SpanWriter.h"
#include "platform/d3d/raster/StageCombiner.h"
#include "platform/d3d/raster/TextureSampler.h"

namespace platform::d3d {

class Surface;

// The pixels of one row of a primitive: from x, count pixels, each varying at the first pixel and
// its change from one pixel to the next. With perspective, the varyings given are divided by w and
// rhw carries 1/w; without, rhw is not read.
struct SpanSetup {
    int32_t y = 0;
    int32_t x = 0;
    int32_t count = 0;
    Varyings start{};
    Varyings step{};
    float z = 0;
    float zStep = 0;
    float rhw = 1;
    float rhwStep = 0;
    bool perspective = false;
    // Per texture coordinate (u, v of each stage): the most it changes from one pixel to the next,
    // across or down; below 0 when not known. It sets how finely a coordinate picks its texel.
    std::array<float, 2 * kTextureStages> texCoordSpread{-1, -1, -1, -1};
};

// Turns primitives' pixels into colours on the render target: depth test, the vertex colour, the
// two texture stages (sampling and combining), blending and the write in the target's format. Set
// up from the device's states before a draw; the rasterisers feed it rows of pixels. Textures are
// sampled with the magnification filter, enlarged or not (the back ends set both filters alike).
class PixelPipeline {
public:
    // Takes the states of the next draws. The clip rectangle is the viewport, cut to the scissor
    // rectangle when that test is on, to the target and to the depth surface while depth is tested.
    void configure(const DeviceState& state);
    // Reads the bound textures again, whose pixels may have changed since configure.
    void refreshTextures();

    int32_t clipLeft() const { return clip.left; }
    int32_t clipTop() const { return clip.top; }
    int32_t clipRight() const { return clip.right; }
    int32_t clipBottom() const { return clip.bottom; }
    bool hasTarget() const { return target != nullptr; }
    // Whether the vertex colours must be interpolated (or one flat colour will do) and which
    // texture coordinates are read.
    bool readsTexCoords(int32_t stage) const { return stageReads[static_cast<size_t>(stage)]; }

    // Shades the row; the span lies inside the clip rectangle.
    void shadeSpan(const SpanSetup& span, bool flatColor);
    // A rectangle whose sides follow the pixel axes, with one colour and texture coordinates that
    // each follow one axis: drawn row by row without interpolating (the game's blits). corners are
    // the four vertices in any order. False, with nothing drawn, when the states need the general
    // path (depth test, the second stage, perspective, several colours).
    bool drawAxisAlignedQuad(const std::array<ScreenVertex, 4>& corners);
    // After a draw: the target's contents changed.
    void finishDraw();

private:
    static constexpr int32_t kChunk = 256;

    // A texture coordinate's values at the two snapped edges of a rectangle along one axis.
    struct AxisMappingPair {
        double valueFrom = 0;
        double valueTo = 0;
        int64_t from = 0;
        int64_t to = 0;
    };

    void drawTexturedRows(int32_t x0, int32_t x1, int32_t y0, int32_t y1, uint32_t color, const AxisMappingPair& across,
                          const AxisMappingPair& down);
    // Fills the column tables for count pixels whose texel coordinates start at first and move by
    // step (texels per pixel), sampled from stage 0's texture, and sets columnPlan.
    void planColumns(double first, double step, int32_t count, double columnGrid);

    // What the column tables were made for, and what they hold: the first texel of a run read
    // straight from the row (or -1 for the tables), and the texels blended down for linear
    // filtering (none: count 0).
    struct ColumnKey {
        double first = 0;
        double step = 0;
        int32_t count = -1;
        int32_t width = 0;
        TextureAddress address = TextureAddress::wrap;
        bool linear = false;

        bool operator==(const ColumnKey&) const = default;
    };
    struct ColumnPlan {
        int32_t firstColumn = -1;
        int32_t downFrom = 0;
        int32_t downCount = 0;
    };

    void shadeChunk(int32_t y, int32_t x, int32_t count, const SpanSetup& span, int32_t offset, bool flatColor);
    uint8_t* targetRow(int32_t y) const;
    // The row where pixels [x0, x1) are about to be replaced whatever they hold.
    uint8_t* targetRowReplacing(int32_t y, int32_t x0, int32_t x1) const;

    Surface* target = nullptr;
    Surface* depth = nullptr;
    Format targetFormat = Format::unknown;
    int32_t targetBytes = 0;
    Rect clip;
    bool depthTest = false;
    bool depthWrite = false;
    Compare depthFunc = Compare::lessEqual;
    std::array<Texture*, kTextureStages> textures{};
    std::array<TextureSampler, kTextureStages> samplers;
    StageCombiner combiner;
    std::array<bool, kTextureStages> stageReads{};
    SpanWriter writer;

    std::array<float, kChunk> wBuffer{};
    std::array<float, kChunk> uBuffer{};
    std::array<float, kChunk> vBuffer{};
    std::array<uint32_t, kChunk> diffuseBuffer{};
    std::array<uint32_t, kChunk> colorBuffer{};
    std::array<std::array<uint32_t, kChunk>, kTextureStages> texelBuffers{};
    std::array<uint8_t, kChunk> maskBuffer{};
    ColumnKey columnKey;
    ColumnPlan columnPlan;
    // Column tables of the axis-aligned path, one entry per pixel of the widest row.
    std::vector<int32_t> columnFirst;
    std::vector<int32_t> columnSecond;
    std::vector<uint8_t> columnWeight;
    // Linear filtering in passes (BilinearRows.h): the two texel rows blended down, the pairs of
    // columns the pixels read, and per pixel its pair and the pair's weights.
    std::vector<uint16_t> downTexels;
    std::vector<int32_t> pairFirst;
    std::vector<int32_t> pairSecond;
    std::vector<uint16_t> pairTexels;
    std::vector<int32_t> pairOf;
    std::vector<uint32_t> pairWeight;
    std::vector<uint32_t> rowTexels;
    std::vector<uint32_t> rowColors;
};

}  // namespace platform::d3d
