#pragma once

#include <array>
#include <cstdint>

#include "platform/d3d/DeviceState.h"

namespace platform::d3d {

// 8-bit product of two 8-bit values rounded to nearest: round(a * b / 255).
constexpr uint32_t multiply8(uint32_t a, uint32_t b) {
    const uint32_t product = a * b + 128;
    return (product + (product >> 8)) >> 8;
}

// Each channel of two colours multiplied (multiply8).
uint32_t modulateColor(uint32_t a, uint32_t b);

// The texture stages' colour and alpha operations: each stage takes two arguments (the diffuse
// colour, the result so far, or its texture's texel) and selects one or multiplies them; stage 0's
// "result so far" is the diffuse colour. A stage whose colour operation is disable ends the
// cascade; an alpha operation of disable keeps the alpha so far.
class StageCombiner {
public:
    struct Stage {
        TextureOp colorOp = TextureOp::disable;
        TextureArg colorArg1 = TextureArg::texture;
        TextureArg colorArg2 = TextureArg::current;
        TextureOp alphaOp = TextureOp::disable;
        TextureArg alphaArg1 = TextureArg::texture;
        TextureArg alphaArg2 = TextureArg::current;
    };

    void configure(const DeviceState& state);

    // Stages in use (0, 1 or 2), and whether a stage reads its texture.
    int32_t getActiveStages() const { return activeStages; }
    bool readsTexture(int32_t stage) const;
    // Whether stage 0 alone gives texel times colour (or the texel alone when the colour is
    // white), the case of every blit.
    bool isModulateOnly() const { return modulateOnly; }
    // Whether a diffuse colour of alpha 0 gives alpha 0, whatever the texels: no stage, or stage 0
    // alone multiplying its alpha by the colour's.
    bool keepsZeroAlpha() const;

    // out[i] = the cascade over diffuse[i] and the stages' texels[s][i].
    void combine(const uint32_t* diffuse, const std::array<const uint32_t*, kTextureStages>& texels, int32_t count,
                 uint32_t* out) const;
    // The same with one diffuse colour for every pixel and stage 0's texels only.
    void combineFlat(uint32_t diffuse, const uint32_t* texels, int32_t count, uint32_t* out) const;

private:
    std::array<Stage, kTextureStages> stages{};
    int32_t activeStages = 0;
    bool modulateOnly = false;
};

}  // namespace platform::d3d
