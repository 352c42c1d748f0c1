#pragma once

#include <cstdint>

#include "platform/d3d/D3DRecords.h"
#include "platform/d3d/Ref.h"
#include "platform/d3d/RefCounted.h"

namespace platform::d3d {

class Device;
class Direct3D8;
class Surface;
class Texture;
class VertexBuffer;

// The states of a Direct3D 8 texture stage: the stage states of the device, and the filter and
// address states that the device keeps as sampler states.
enum class TextureStageState8 : int32_t {
    colorOp,
    colorArg1,
    colorArg2,
    alphaOp,
    alphaArg1,
    alphaArg2,
    texCoordIndex,
    addressU,
    addressV,
    magFilter,
    minFilter,
    mipFilter,
};

// The Direct3D 8 face of the software device: the calls of a Direct3D 8 device, each mapped onto
// the one device underneath. Where Direct3D 8 differs in shape it differs here too:
// - SetRenderTarget(colour, depth) sets both at once: a null depth surface draws without a depth
//   buffer, a null colour surface keeps the current one;
// - the filter and address states are states of the texture stages;
// - SetVertexShader takes the vertex format; SetStreamSource takes no offset;
// - pixel shaders are numbered handles (0 is none); this device makes none;
// - there are no queries and no render-target read-back: the back buffer is read by locking it,
//   which presentation parameters with the lockable flag allow.
// Main thread only.
class Device8 final : public RefCounted {
public:
    explicit Device8(Device* adopted);
    ~Device8() override;

    Result TestCooperativeLevel();
    uint32_t GetAvailableTextureMem() const;
    Result GetDeviceCaps(Caps* caps) const;
    Result Reset(PresentParameters* parameters);
    Result Present(const Rect* source, const Rect* destination, WindowHandle overrideWindow, const void* dirtyRegion);
    Result GetBackBuffer(uint32_t index, BackBufferType type, Surface** backBuffer);

    Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                         Texture** texture);
    Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** buffer);
    Result CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, MultiSample multiSample,
                                     Surface** surface);
    Result CreatePixelShader(const uint32_t* function, uint32_t* handle);
    Result DeletePixelShader(uint32_t handle);
    Result SetPixelShader(uint32_t handle);

    Result SetRenderTarget(Surface* colour, Surface* depth);
    Result GetRenderTarget(Surface** surface);
    Result GetDepthStencilSurface(Surface** surface);

    Result BeginScene();
    Result EndScene();
    Result Clear(uint32_t count, const Rect* rects, uint32_t flags, Color color, float z, uint32_t stencil);
    Result DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount);
    Result DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride);

    Result SetTransform(TransformState state, const Matrix* matrix);
    Result SetViewport(const Viewport* viewport);
    Result GetViewport(Viewport* viewport) const;
    Result SetRenderState(RenderState state, uint32_t value);
    Result SetTexture(uint32_t stage, Texture* texture);
    Result SetTextureStageState(uint32_t stage, TextureStageState8 state, uint32_t value);
    Result GetTextureStageState(uint32_t stage, TextureStageState8 state, uint32_t* value) const;
    Result SetVertexShader(uint32_t fvf);
    Result SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride);
    Result SetMaterial(const Material* material);
    Result SetLight(uint32_t index, const Light* light);
    Result LightEnable(uint32_t index, bool enable);

    // The device underneath, for code shared with the Direct3D 9 back end and for tests.
    Device& device() const { return *underlying; }

private:
    Ref<Device> underlying;
};

}  // namespace platform::d3d
