/*
 * Supplies the default value of each device state and decides which numbers each state accepts.
 * States are stored as plain 32-bit numbers in arrays indexed by their enumerators, so nothing in
 * the storage stops a bad value. The setters of the device therefore ask the isValid functions
 * before they write, whereas resetValues() writes its defaults directly.
 */
#include "platform/d3d/DeviceState.h"

namespace platform::d3d {

namespace {

// Takes any enumerator, so that enum values can be compared with and stored as the raw numbers of
// the state arrays.
uint32_t value(auto enumerator) {
    return static_cast<uint32_t>(enumerator);
}

void setRender(DeviceState& state, RenderState which, uint32_t to) {
    state.renderStates[static_cast<size_t>(which)] = to;
}

void setStage(TextureStageStates& stage, TextureStageState which, uint32_t to) {
    stage.values[static_cast<size_t>(which)] = to;
}

void setSampler(SamplerStates& sampler, SamplerState which, uint32_t to) {
    sampler.values[static_cast<size_t>(which)] = to;
}

bool isBool(uint32_t v) {
    return v == kTrue || v == kFalse;
}

// A range test: each number between the two ends is accepted, so an enumerator added between them
// becomes valid here at once and the code that draws must handle it.
bool isBlend(uint32_t v) {
    return v >= value(Blend::zero) && v <= value(Blend::srcAlphaSat);
}

bool isOp(uint32_t v) {
    return v >= value(TextureOp::disable) && v <= value(TextureOp::modulate);
}

// Needs no lower bound, because the value is unsigned and everything up to texture is accepted.
bool isArg(uint32_t v) {
    return v <= value(TextureArg::texture);
}

}  // namespace

// Leaves the bound textures, vertex buffer, surfaces and pixel shader alone, since those pointers
// must be released by the device and not just overwritten.
void DeviceState::resetValues(uint32_t targetWidth, uint32_t targetHeight, bool autoDepth) {
    // Depth testing starts on only if there is an automatic depth surface to test against.
    setRender(*this, RenderState::zEnable, autoDepth ? kTrue : kFalse);
    setRender(*this, RenderState::zWriteEnable, kTrue);
    setRender(*this, RenderState::zFunc, value(Compare::lessEqual));
    setRender(*this, RenderState::alphaBlendEnable, kFalse);
    setRender(*this, RenderState::srcBlend, value(Blend::one));
    setRender(*this, RenderState::destBlend, value(Blend::zero));
    setRender(*this, RenderState::cullMode, value(Cull::ccw));
    setRender(*this, RenderState::lighting, kTrue);
    setRender(*this, RenderState::ambient, 0);
    setRender(*this, RenderState::colorVertex, kTrue);
    setRender(*this, RenderState::ditherEnable, kFalse);
    setRender(*this, RenderState::specularEnable, kFalse);
    setRender(*this, RenderState::scissorTestEnable, kFalse);
    setRender(*this, RenderState::lastPixel, kTrue);
    for (uint32_t i = 0; i < kTextureStages; ++i) {
        TextureStageStates& stage = stages[i];
        // Only stage 0 works by default: it multiplies the texture's colour with the current
        // colour and takes the texture's alpha. Later stages start disabled.
        const bool first = i == 0;
        setStage(stage, TextureStageState::colorOp, value(first ? TextureOp::modulate : TextureOp::disable));
        setStage(stage, TextureStageState::colorArg1, value(TextureArg::texture));
        setStage(stage, TextureStageState::colorArg2, value(TextureArg::current));
        setStage(stage, TextureStageState::alphaOp, value(first ? TextureOp::selectArg1 : TextureOp::disable));
        setStage(stage, TextureStageState::alphaArg1, value(TextureArg::texture));
        setStage(stage, TextureStageState::alphaArg2, value(TextureArg::current));
        // Each stage starts with the coordinate set of its own number: stage 0 uses set 0 and
        // stage 1 uses set 1.
        setStage(stage, TextureStageState::texCoordIndex, i);
        SamplerStates& sampler = samplers[i];
        setSampler(sampler, SamplerState::addressU, value(TextureAddress::wrap));
        setSampler(sampler, SamplerState::addressV, value(TextureAddress::wrap));
        setSampler(sampler, SamplerState::magFilter, value(TextureFilter::point));
        setSampler(sampler, SamplerState::minFilter, value(TextureFilter::point));
        setSampler(sampler, SamplerState::mipFilter, value(TextureFilter::none));
    }
    world = view = projection = Matrix::identity();
    // Viewport and scissor both cover the whole target: for 800 x 600 the viewport is 800 wide and
    // 600 high with depth 0 to 1, and the scissor runs from 0, 0 to 800, 600. They must follow the
    // target's size, or drawing would keep to the old area.
    viewport = Viewport{0, 0, targetWidth, targetHeight, 0, 1};
    scissor = Rect{0, 0, static_cast<int32_t>(targetWidth), static_cast<int32_t>(targetHeight)};
    fvf = 0;
    streamOffset = 0;
    streamStride = 0;
    lights.fill(Light{});
    lightEnabled.fill(false);
    // Everything but the diffuse colour goes back to the record's own defaults; diffuse becomes
    // opaque white.
    material = Material{};
    material.diffuse = ColorValue{1, 1, 1, 1};
    pixelShaderConstants.fill(0);
}

// The switch names each state that is supported. Any other number, count included, falls to the
// default and is refused, so a new render state has to be added here before it can be set.
bool isValidRenderState(RenderState state, uint32_t v) {
    switch (state) {
        case RenderState::zEnable:
        case RenderState::zWriteEnable:
        case RenderState::alphaBlendEnable:
        case RenderState::lighting:
        case RenderState::colorVertex:
        case RenderState::ditherEnable:
        case RenderState::specularEnable:
        case RenderState::scissorTestEnable:
        case RenderState::lastPixel:
            return isBool(v);
        case RenderState::zFunc:
            return v >= value(Compare::never) && v <= value(Compare::always);
        case RenderState::srcBlend:
        case RenderState::destBlend:
            return isBlend(v);
        case RenderState::cullMode:
            return v >= value(Cull::none) && v <= value(Cull::ccw);
        // Ambient is a packed colour, for which each 32-bit pattern has a meaning.
        case RenderState::ambient:
            return true;
        default:
            return false;
    }
}

bool isValidTextureStageState(TextureStageState state, uint32_t v) {
    switch (state) {
        case TextureStageState::colorOp:
        case TextureStageState::alphaOp:
            return isOp(v);
        case TextureStageState::colorArg1:
        case TextureStageState::colorArg2:
        case TextureStageState::alphaArg1:
        case TextureStageState::alphaArg2:
            return isArg(v);
        case TextureStageState::texCoordIndex:
            // Accepts the set numbers 0 to 7 even though there are fewer texture stages. Larger
            // values, including ones with flags in the upper bits, are refused.
            return v < 8;
        default:
            return false;
    }
}

bool isValidSamplerState(SamplerState state, uint32_t v) {
    switch (state) {
        case SamplerState::addressU:
        case SamplerState::addressV:
            return v >= value(TextureAddress::wrap) && v <= value(TextureAddress::clamp);
        case SamplerState::magFilter:
        case SamplerState::minFilter:
            // Magnification and minification need a real filter, so none is refused here, while
            // the mip filter below accepts it to mean no mipmapping.
            return v == value(TextureFilter::point) || v == value(TextureFilter::linear);
        case SamplerState::mipFilter:
            return v <= value(TextureFilter::linear);
        default:
            return false;
    }
}

}  // namespace platform::d3d
