#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/d3d/D3DRecords.h"
#include "platform/d3d/DeviceSetup.h"
#include "platform/d3d/DeviceState.h"
#include "platform/d3d/DeviceTrace.h"
#include "platform/d3d/RefCounted.h"

namespace platform::d3d {

class Direct3D;
class Texture;
class Surface;
class VertexBuffer;
class Query;
class PixelShader;
class PixelPipeline;
class PrimitiveDrawer;

// The software Direct3D device: it keeps textures, surfaces and vertex buffers in three pools,
// draws into its back buffer or a render target with a rasteriser of its own, and presents
// finished frames through its presenter. It keeps Direct3D's rules, so that a caller that breaks
// them finds out here rather than on a player's machine:
// - objects are reference counted; the device lives while any of its objects does;
// - the device can be lost (in exclusive full screen while its window does not hold the display,
//   or when fault injection takes it away): TestCooperativeLevel answers deviceLost, then
//   deviceNotReset once it may be reset; meanwhile draws and clears do nothing and Present fails;
// - Reset fails (invalidCall) while the application holds any default-pool object or a reference
//   to the back buffer or the automatic depth surface, and leaves the device not reset; a Reset
//   that works puts every state back to its default;
// - drawing happens between BeginScene and EndScene, which pair; Present outside them;
// - Clear and drawing stay inside the viewport (and the scissor rectangle when it is on).
// Where the presenter lends memory that it shows frames from without a copy (a window's own
// pixels), the back buffer lies there from the first frame presented on, until a Reset, the
// device's end, or the presenter taking the memory back.
// Pixels use Direct3D 9's rules: pixel centres on integer coordinates, the top-left fill rule,
// texel centres at half-texel positions. Main thread only.
//
// The calls are Direct3D 9's; Direct3D 8's map onto them one for one: SetVertexShader(fvf) is
// SetFVF, SetRenderTarget(colour, depth) is SetRenderTarget(0, colour) then
// SetDepthStencilSurface(depth), the filter and address states of its texture stages are sampler
// states here, and the copy-with-vertical-sync swap effect, the lockable back buffer and discarding
// locks of any lockable texture are kept by this device.
class Device final : public RefCounted, private FrameBorrower {
public:
    // Made by Direct3D::CreateDevice, which then calls initialize.
    Device(Direct3D& direct3D, const DeviceSetup& setup, const CreationParameters& creation,
           std::unique_ptr<Presenter> presenter);
    ~Device() override;
    // Checks the presentation parameters and makes the back buffer (and depth surface).
    Result initialize(const PresentParameters& parameters);

    // Lost-device states and presentation.
    Result TestCooperativeLevel();
    // The texture memory not yet taken, in bytes.
    uint32_t GetAvailableTextureMem() const;
    Result GetDeviceCaps(Caps* caps) const;
    Result GetCreationParameters(CreationParameters* parameters) const;
    Result GetDirect3D(Direct3D** direct3D);
    Result Reset(PresentParameters* parameters);
    // Presents the whole back buffer to the device's window; the rectangles, the other window and
    // the dirty region must be null.
    Result Present(const Rect* source, const Rect* destination, WindowHandle overrideWindow, const void* dirtyRegion);
    Result GetBackBuffer(uint32_t swapChain, uint32_t index, BackBufferType type, Surface** backBuffer);

    // Objects. levels 0 makes the whole chain down to 1 x 1. The shared handle must be null.
    Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                         Texture** texture, void* sharedHandle);
    Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** buffer,
                              void* sharedHandle);
    Result CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, MultiSample multiSample,
                                     uint32_t multiSampleQuality, bool discard, Surface** surface, void* sharedHandle);
    // Copies a render target into a system-memory surface of the same size and format.
    Result GetRenderTargetData(Surface* renderTarget, Surface* destination);
    // A query object; with query null, only whether the type is supported.
    Result CreateQuery(QueryType type, Query** query);
    // This device runs no pixel shaders (its capabilities say version 0): notAvailable.
    Result CreatePixelShader(const uint32_t* function, PixelShader** shader);

    // Targets. Setting render target 0 also sets the viewport and scissor to the whole target.
    Result SetRenderTarget(uint32_t index, Surface* surface);
    Result GetRenderTarget(uint32_t index, Surface** surface);
    Result SetDepthStencilSurface(Surface* surface);
    // notFound when none is set.
    Result GetDepthStencilSurface(Surface** surface);

    // Scenes and drawing.
    Result BeginScene();
    Result EndScene();
    // Fills the rectangles (all of it with count 0 and rects null) within the viewport.
    Result Clear(uint32_t count, const Rect* rects, uint32_t flags, Color color, float z, uint32_t stencil);
    Result DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount);
    Result DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride);

    // States.
    Result SetTransform(TransformState state, const Matrix* matrix);
    Result GetTransform(TransformState state, Matrix* matrix) const;
    // The viewport must lie inside the render target and be at least 1 x 1; z from 0 to 1.
    Result SetViewport(const Viewport* viewport);
    Result GetViewport(Viewport* viewport) const;
    Result SetScissorRect(const Rect* rect);
    Result GetScissorRect(Rect* rect) const;
    Result SetRenderState(RenderState state, uint32_t value);
    Result GetRenderState(RenderState state, uint32_t* value) const;
    Result SetTexture(uint32_t stage, Texture* texture);
    Result SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value);
    Result GetTextureStageState(uint32_t stage, TextureStageState state, uint32_t* value) const;
    Result SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value);
    Result GetSamplerState(uint32_t sampler, SamplerState state, uint32_t* value) const;
    Result SetFVF(uint32_t fvf);
    Result GetFVF(uint32_t* fvf) const;
    Result SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride);
    Result SetMaterial(const Material* material);
    Result GetMaterial(Material* material) const;
    Result SetLight(uint32_t index, const Light* light);
    Result LightEnable(uint32_t index, bool enable);
    Result SetPixelShader(PixelShader* shader);
    Result SetPixelShaderConstantF(uint32_t startRegister, const float* data, uint32_t vector4fCount);

    // What tests use beside the interface.
    DeviceTrace& trace() { return calls; }
    FaultInjection& faults() { return *injected; }
    // Changes the texture memory; what is already taken stays taken.
    void setTextureMemory(uint64_t bytes) { ledger.budget = bytes; }
    const PresentParameters& getPresentParameters() const { return presentation; }
    Presenter& getPresenter() { return *presenter; }
    const DeviceState& getState() const { return state; }

    // Whether draws and presentation happen (the device is neither lost nor waiting for a Reset).
    bool isOperational() const { return loss == Loss::none; }

private:
    friend class Resource;

    enum class Loss { none, lost, notReset };

    struct Ledger {
        uint64_t budget = 0;
        uint64_t used = 0;
        uint32_t defaultPoolObjects = 0;
        uint32_t swapChainReferences = 0;
    };

    std::optional<Result> failure(DeviceCall call) { return injected->takeFailure(call); }
    const uint8_t* leaveLentMemory() override;
    void updateLoss();
    Result validatePresentation(const PresentParameters& parameters) const;
    Result makeSwapChain(const PresentParameters& parameters);
    void dropSwapChain();
    void resetStates();
    void unbindAll();
    template <typename T>
    void rebind(T*& slot, T* object);
    bool fitsMemory(Pool pool, uint64_t bytes) const;
    void chargeMemory(Pool pool, uint64_t bytes);
    void freeMemory(Pool pool, uint64_t bytes);
    void stateChanged() { pipelineStale = true; }
    PixelPipeline& pipeline();
    Result checkTextureSize(uint32_t width, uint32_t height, Pool pool) const;
    Result draw(PrimitiveType type, uint32_t primitiveCount, const uint8_t* vertices, uint32_t stride);

    Direct3D& direct3D;
    DeviceSetup setup;
    std::shared_ptr<FaultInjection> injected;
    const CreationParameters creation;
    std::unique_ptr<Presenter> presenter;
    PresentParameters presentation;
    Loss loss = Loss::none;
    bool inScene = false;
    Ledger ledger;
    DeviceTrace calls;
    DeviceState state;
    std::unique_ptr<Surface> backBuffer;
    std::unique_ptr<Surface> autoDepth;
    std::unique_ptr<PixelPipeline> pixelPipeline;
    std::unique_ptr<PrimitiveDrawer> drawer;
    bool pipelineStale = true;
};

// Binds the object in the slot and unbinds what was there (which may free it).
template <typename T>
void Device::rebind(T*& slot, T* object) {
    if (slot == object) {
        return;
    }
    if (object != nullptr) {
        object->bind();
    }
    T* const previous = slot;
    slot = object;
    if (previous != nullptr) {
        previous->unbind();
    }
}

}  // namespace platform::d3d
