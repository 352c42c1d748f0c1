/*
 * Offers the Direct3D 8 form of the device's calls by translating each to its Direct3D 9
 * counterpart and returning the device's result. Most methods forward directly, filling in
 * arguments that the older calls lack, such as swap chain 0, a null shared handle or a stream
 * offset of 0. The real translation lies in the texture stage states, which are split between
 * sampler and stage states, in the combined render target call, and in pixel shader handles, of
 * which only 0 is accepted. No rendering state is kept here, so reads go to the device too.
 */
#include "platform/d3d/Device8.h"

#include "platform/d3d/Device.h"
#include "platform/d3d/PixelShader.h"
#include "platform/d3d/Surface.h"

namespace platform::d3d {

namespace {

// The filter and address states of a stage, as the device's sampler state; none for the others.
bool toSamplerState(TextureStageState8 state, SamplerState& sampler) {
    // When the answer is false, sampler is left as it was, and the callers go on to toStageState.
    switch (state) {
        case TextureStageState8::addressU:
            sampler = SamplerState::addressU;
            return true;
        case TextureStageState8::addressV:
            sampler = SamplerState::addressV;
            return true;
        case TextureStageState8::magFilter:
            sampler = SamplerState::magFilter;
            return true;
        case TextureStageState8::minFilter:
            sampler = SamplerState::minFilter;
            return true;
        case TextureStageState8::mipFilter:
            sampler = SamplerState::mipFilter;
            return true;
        default:
            return false;
    }
}

// The cast keeps the number, so both enumerations must number the states from colorOp to
// texCoordIndex alike. Values outside that range are refused before the cast, and stage is then
// not written.
bool toStageState(TextureStageState8 state, TextureStageState& stage) {
    if (state < TextureStageState8::colorOp || state > TextureStageState8::texCoordIndex) {
        return false;
    }
    stage = static_cast<TextureStageState>(state);
    return true;
}

}  // namespace

// The forwarding methods use this pointer without checking it, so adopted must not be null.
Device8::Device8(Device* adopted) : underlying(adopted) {
}

// Defaulted here, where Device.h is included and Device is a complete type.
Device8::~Device8() = default;

Result Device8::TestCooperativeLevel() {
    return underlying->TestCooperativeLevel();
}

uint32_t Device8::GetAvailableTextureMem() const {
    return underlying->GetAvailableTextureMem();
}

Result Device8::GetDeviceCaps(Caps* caps) const {
    return underlying->GetDeviceCaps(caps);
}

Result Device8::Reset(PresentParameters* parameters) {
    return underlying->Reset(parameters);
}

Result Device8::Present(const Rect* source, const Rect* destination, WindowHandle overrideWindow,
                        const void* dirtyRegion) {
    return underlying->Present(source, destination, overrideWindow, dirtyRegion);
}

Result Device8::GetBackBuffer(uint32_t index, BackBufferType type, Surface** backBuffer) {
    // The older call has no swap chain argument, so it is always 0; the device itself checks the
    // index.
    return underlying->GetBackBuffer(0, index, type, backBuffer);
}

Result Device8::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                              Pool pool, Texture** texture) {
    // The device refuses any shared handle that is not null, so null is the one value that works
    // here.
    return underlying->CreateTexture(width, height, levels, usage, format, pool, texture, nullptr);
}

Result Device8::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** buffer) {
    return underlying->CreateVertexBuffer(length, usage, fvf, pool, buffer, nullptr);
}

Result Device8::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, MultiSample multiSample,
                                          Surface** surface) {
    // The 0 and false stand for the multisample quality and discard arguments, which the device
    // ignores.
    return underlying->CreateDepthStencilSurface(width, height, format, multiSample, 0, false, surface, nullptr);
}

Result Device8::CreatePixelShader(const uint32_t* function, uint32_t* handle) {
    // This has to be checked here: the device is given the address of the local shader pointer and
    // could not notice a null handle. A null function, in contrast, is left for the device to
    // refuse with invalidCall.
    if (handle == nullptr) {
        return Result::invalidCall;
    }
    *handle = 0;
    // The device runs no pixel shaders: it answers as the Direct3D 9 call does, and no handle is
    // handed out.
    PixelShader* shader = nullptr;
    return underlying->CreatePixelShader(function, &shader);
}

Result Device8::DeletePixelShader(uint32_t handle) {
    // No handle is ever handed out, so none can be deleted.
    static_cast<void>(handle);
    return Result::invalidCall;
}

// Handle 0 means no shader and becomes a null pointer for the device. Any other number cannot have
// come from CreatePixelShader, so it is refused without asking the device.
Result Device8::SetPixelShader(uint32_t handle) {
    if (handle != 0) {
        return Result::invalidCall;
    }
    return underlying->SetPixelShader(nullptr);
}

// The two surfaces treat null differently: a null colour keeps the current target, along with its
// viewport and scissor, while a null depth unbinds the depth surface. Colour goes first, so when
// it is refused the depth surface stays as it was.
Result Device8::SetRenderTarget(Surface* colour, Surface* depth) {
    if (colour != nullptr) {
        const Result result = underlying->SetRenderTarget(0, colour);
        if (result != Result::ok) {
            return result;
        }
    }
    return underlying->SetDepthStencilSurface(depth);
}

Result Device8::GetRenderTarget(Surface** surface) {
    // The older interface knows a single render target, which is the device's target 0.
    return underlying->GetRenderTarget(0, surface);
}

Result Device8::GetDepthStencilSurface(Surface** surface) {
    return underlying->GetDepthStencilSurface(surface);
}

Result Device8::BeginScene() {
    return underlying->BeginScene();
}

Result Device8::EndScene() {
    return underlying->EndScene();
}

Result Device8::Clear(uint32_t count, const Rect* rects, uint32_t flags, Color color, float z, uint32_t stencil) {
    return underlying->Clear(count, rects, flags, color, z, stencil);
}

Result Device8::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    return underlying->DrawPrimitive(type, startVertex, primitiveCount);
}

Result Device8::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
    return underlying->DrawPrimitiveUP(type, primitiveCount, vertices, stride);
}

Result Device8::SetTransform(TransformState state, const Matrix* matrix) {
    return underlying->SetTransform(state, matrix);
}

Result Device8::SetViewport(const Viewport* viewport) {
    return underlying->SetViewport(viewport);
}

Result Device8::GetViewport(Viewport* viewport) const {
    return underlying->GetViewport(viewport);
}

Result Device8::SetRenderState(RenderState state, uint32_t value) {
    return underlying->SetRenderState(state, value);
}

Result Device8::SetTexture(uint32_t stage, Texture* texture) {
    return underlying->SetTexture(stage, texture);
}

// The stage number doubles as the sampler number. On stage 1, addressU becomes SetSamplerState(1,
// addressU, value), while colorOp becomes SetTextureStageState(1, colorOp, value).
Result Device8::SetTextureStageState(uint32_t stage, TextureStageState8 state, uint32_t value) {
    SamplerState sampler{};
    if (toSamplerState(state, sampler)) {
        return underlying->SetSamplerState(stage, sampler, value);
    }
    TextureStageState stageState{};
    if (toStageState(state, stageState)) {
        return underlying->SetTextureStageState(stage, stageState, value);
    }
    // The state belongs to neither group, so the device is not called.
    return Result::invalidCall;
}

// Must choose between sampler and stage state in the same way as SetTextureStageState, or a value
// would be read from a different place than it was written to. For a state in neither group, value
// is not written.
Result Device8::GetTextureStageState(uint32_t stage, TextureStageState8 state, uint32_t* value) const {
    SamplerState sampler{};
    if (toSamplerState(state, sampler)) {
        return underlying->GetSamplerState(stage, sampler, value);
    }
    TextureStageState stageState{};
    if (toStageState(state, stageState)) {
        return underlying->GetTextureStageState(stage, stageState, value);
    }
    return Result::invalidCall;
}

// The number is passed on as a vertex format code, unchanged; there is no separate path for vertex
// shader programs.
Result Device8::SetVertexShader(uint32_t fvf) {
    return underlying->SetFVF(fvf);
}

Result Device8::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride) {
    // With the offset fixed at 0, vertices are counted from the buffer's first byte: at a stride
    // of 24, vertex 10 starts at byte 240.
    return underlying->SetStreamSource(stream, buffer, 0, stride);
}

Result Device8::SetMaterial(const Material* material) {
    return underlying->SetMaterial(material);
}

Result Device8::SetLight(uint32_t index, const Light* light) {
    return underlying->SetLight(index, light);
}

Result Device8::LightEnable(uint32_t index, bool enable) {
    return underlying->LightEnable(index, enable);
}

}  // namespace platform::d3d
