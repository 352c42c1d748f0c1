/*
 * Validates the application's state changes and stores them in the one DeviceState that the draw
 * calls read. Setters put the call in the trace before checking it, so refused calls are traced
 * too, and a refused call changes nothing. Getters copy values out and leave no trace. Changes to
 * the viewport, scissor, render states, textures, stage states and sampler states also call
 * stateChanged(); transforms, vertex format, stream, material, lights and shader constants do not.
 */
#include <cmath>

#include "platform/d3d/Device.h"
#include "platform/d3d/Surface.h"
#include "platform/d3d/Texture.h"
#include "platform/d3d/VertexBuffer.h"
#include "platform/d3d/raster/VertexLayout.h"

// The Set and Get calls of the device's states.
namespace platform::d3d {

namespace {

// Turns a pointer into a number for the trace; null and distinct objects can be told apart, and
// the object is not read.
int64_t stateAddressOf(const void* object) {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(object));
}

// Maps a transform to its matrix, or to null for one that is not kept. SetTransform and
// GetTransform share it, so they accept the same set.
Matrix* transformSlot(DeviceState& state, TransformState which) {
    switch (which) {
        case TransformState::world:
            return &state.world;
        case TransformState::view:
            return &state.view;
        case TransformState::projection:
            return &state.projection;
        default:
            return nullptr;
    }
}

// NaN fails both comparisons and so counts as out of range.
bool isUnitRange(float value) {
    return value >= 0.0f && value <= 1.0f;
}

}  // namespace

Result Device::SetTransform(TransformState which, const Matrix* matrix) {
    calls.note(DeviceCall::setTransform, {static_cast<int64_t>(which)});
    Matrix* const slot = transformSlot(state, which);
    if (slot == nullptr || matrix == nullptr) {
        return Result::invalidCall;
    }
    *slot = *matrix;
    return Result::ok;
}

Result Device::GetTransform(TransformState which, Matrix* matrix) const {
    // The cast only lets the shared lookup serve a const method; the matrix is read and not
    // written.
    Matrix* const slot = transformSlot(const_cast<DeviceState&>(state), which);
    if (slot == nullptr || matrix == nullptr) {
        return Result::invalidCall;
    }
    *matrix = *slot;
    return Result::ok;
}

Result Device::SetViewport(const Viewport* viewport) {
    // The entry is made before the null check, so a null viewport is traced as four zeros.
    calls.note(DeviceCall::setViewport,
               viewport != nullptr ? std::array<int64_t, 4>{viewport->x, viewport->y, viewport->width, viewport->height}
                                   : std::array<int64_t, 4>{});
    if (const std::optional<Result> fault = failure(DeviceCall::setViewport)) {
        return *fault;
    }
    // The viewport must have an area and lie wholly inside the bound target. The sums are made in
    // 64 bits: on a target 800 wide, x 700 with width 200 gives 900 and fails, and an x near the
    // 32-bit limit cannot wrap round to a small sum.
    if (viewport == nullptr || state.renderTarget == nullptr || viewport->width == 0 || viewport->height == 0 ||
        uint64_t{viewport->x} + viewport->width > state.renderTarget->getWidth() ||
        uint64_t{viewport->y} + viewport->height > state.renderTarget->getHeight() || !isUnitRange(viewport->minZ) ||
        !isUnitRange(viewport->maxZ)) {
        return Result::invalidCall;
    }
    state.viewport = *viewport;
    stateChanged();
    return Result::ok;
}

Result Device::GetViewport(Viewport* viewport) const {
    if (viewport == nullptr) {
        return Result::invalidCall;
    }
    *viewport = state.viewport;
    return Result::ok;
}

Result Device::SetScissorRect(const Rect* rect) {
    calls.note(DeviceCall::setScissorRect);
    // An empty rectangle is accepted, and the edges are not compared with the target's size.
    if (rect == nullptr || rect->left > rect->right || rect->top > rect->bottom) {
        return Result::invalidCall;
    }
    state.scissor = *rect;
    stateChanged();
    return Result::ok;
}

Result Device::GetScissorRect(Rect* rect) const {
    if (rect == nullptr) {
        return Result::invalidCall;
    }
    *rect = state.scissor;
    return Result::ok;
}

Result Device::SetRenderState(RenderState which, uint32_t value) {
    calls.note(DeviceCall::setRenderState, {static_cast<int64_t>(which), value});
    // The bounds come first because the enumerator becomes an array index below, and a caller can
    // cast any number to the enum.
    if (which < RenderState::zEnable || which >= RenderState::count || !isValidRenderState(which, value)) {
        return Result::invalidCall;
    }
    state.renderStates[static_cast<size_t>(which)] = value;
    stateChanged();
    return Result::ok;
}

Result Device::GetRenderState(RenderState which, uint32_t* value) const {
    // Only the bounds matter when reading: a state inside them that SetRenderState refuses reads
    // as whatever is stored.
    if (which < RenderState::zEnable || which >= RenderState::count || value == nullptr) {
        return Result::invalidCall;
    }
    *value = state.get(which);
    return Result::ok;
}

Result Device::SetTexture(uint32_t stage, Texture* texture) {
    calls.note(DeviceCall::setTexture, {stage, stateAddressOf(texture)});
    // Null is accepted and unbinds the stage. A texture must belong to this device and must not be
    // in system memory, which the device does not draw from.
    if (stage >= kTextureStages ||
        (texture != nullptr && (&texture->getDevice() != this || texture->getPool() == Pool::systemMemory))) {
        return Result::invalidCall;
    }
    // Goes through rebind() and not a plain assignment, since the old texture has to be let go as
    // the new one is taken.
    rebind(state.textures[stage], texture);
    stateChanged();
    return Result::ok;
}

Result Device::SetTextureStageState(uint32_t stage, TextureStageState which, uint32_t value) {
    calls.note(DeviceCall::setTextureStageState, {stage, static_cast<int64_t>(which), value});
    // The stage and the state both index arrays below, so both are checked before the value is.
    if (stage >= kTextureStages || which < TextureStageState::colorOp || which >= TextureStageState::count ||
        !isValidTextureStageState(which, value)) {
        return Result::invalidCall;
    }
    state.stages[stage].values[static_cast<size_t>(which)] = value;
    stateChanged();
    return Result::ok;
}

Result Device::GetTextureStageState(uint32_t stage, TextureStageState which, uint32_t* value) const {
    if (stage >= kTextureStages || which < TextureStageState::colorOp || which >= TextureStageState::count ||
        value == nullptr) {
        return Result::invalidCall;
    }
    *value = state.stages[stage].get(which);
    return Result::ok;
}

Result Device::SetSamplerState(uint32_t sampler, SamplerState which, uint32_t value) {
    calls.note(DeviceCall::setSamplerState, {sampler, static_cast<int64_t>(which), value});
    // Samplers are numbered like texture stages and share their limit, so sampler 1 holds the
    // filters of stage 1.
    if (sampler >= kTextureStages || which < SamplerState::addressU || which >= SamplerState::count ||
        !isValidSamplerState(which, value)) {
        return Result::invalidCall;
    }
    state.samplers[sampler].values[static_cast<size_t>(which)] = value;
    stateChanged();
    return Result::ok;
}

Result Device::GetSamplerState(uint32_t sampler, SamplerState which, uint32_t* value) const {
    if (sampler >= kTextureStages || which < SamplerState::addressU || which >= SamplerState::count ||
        value == nullptr) {
        return Result::invalidCall;
    }
    *value = state.samplers[sampler].get(which);
    return Result::ok;
}

Result Device::SetFVF(uint32_t fvf) {
    calls.note(DeviceCall::setFVF, {fvf});
    // Zero, the value after a reset, is accepted without looking for a layout; any other format
    // must have one.
    if (fvf != 0 && !VertexLayout::of(fvf)) {
        return Result::invalidCall;
    }
    state.fvf = fvf;
    return Result::ok;
}

Result Device::GetFVF(uint32_t* fvf) const {
    if (fvf == nullptr) {
        return Result::invalidCall;
    }
    *fvf = state.fvf;
    return Result::ok;
}

Result Device::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) {
    calls.note(DeviceCall::setStreamSource, {stream, stateAddressOf(buffer), offset, stride});
    // Stream 0 is the only one. An offset equal to the buffer's length is accepted, but a draw of
    // one or more vertices from there then fails its range check. The stride is compared with the
    // vertex size only at the draw, as the format may still change.
    if (stream != 0 ||
        (buffer != nullptr && (&buffer->getDevice() != this || stride == 0 || offset > buffer->getLength()))) {
        return Result::invalidCall;
    }
    rebind(state.streamSource, buffer);
    // Unbinding also zeroes the offset and stride, whatever the caller passed.
    state.streamOffset = buffer != nullptr ? offset : 0;
    state.streamStride = buffer != nullptr ? stride : 0;
    return Result::ok;
}

Result Device::SetMaterial(const Material* material) {
    calls.note(DeviceCall::setMaterial);
    if (material == nullptr) {
        return Result::invalidCall;
    }
    state.material = *material;
    return Result::ok;
}

Result Device::GetMaterial(Material* material) const {
    if (material == nullptr) {
        return Result::invalidCall;
    }
    *material = state.material;
    return Result::ok;
}

Result Device::SetLight(uint32_t index, const Light* light) {
    calls.note(DeviceCall::setLight, {index});
    // The type is checked as a range because a caller can cast any number to the enum. Setting a
    // light does not switch it on.
    if (index >= kMaxLights || light == nullptr || light->type < LightType::point ||
        light->type > LightType::directional) {
        return Result::invalidCall;
    }
    state.lights[index] = *light;
    return Result::ok;
}

Result Device::LightEnable(uint32_t index, bool enable) {
    calls.note(DeviceCall::lightEnable, {index, enable ? 1 : 0});
    if (index >= kMaxLights) {
        return Result::invalidCall;
    }
    // A light can be enabled before it is set; it then has the default values from the last reset.
    state.lightEnabled[index] = enable;
    return Result::ok;
}

Result Device::SetPixelShader(PixelShader* shader) {
    calls.note(DeviceCall::setPixelShader, {stateAddressOf(shader)});
    // No shader of this device exists, so only "none" can be set.
    if (shader != nullptr) {
        return Result::invalidCall;
    }
    state.pixelShader = nullptr;
    return Result::ok;
}

Result Device::SetPixelShaderConstantF(uint32_t startRegister, const float* data, uint32_t vector4fCount) {
    calls.note(DeviceCall::setPixelShaderConstant, {startRegister, vector4fCount});
    // The start is tested first so that the subtraction cannot go below zero. With 224 registers,
    // a start of 220 allows 4 registers and refuses 5, and a start of 224 allows only a count of
    // 0.
    if (data == nullptr || startRegister > kPixelShaderConstants ||
        vector4fCount > kPixelShaderConstants - startRegister) {
        return Result::invalidCall;
    }
    // Each register is four floats, so register 10 begins at float 40.
    for (uint32_t i = 0; i < vector4fCount * 4; ++i) {
        state.pixelShaderConstants[startRegister * 4 + i] = data[i];
    }
    return Result::ok;
}

}  // namespace platform::d3d
