/*
 * Checks that the Direct3D 8 interface passes its calls on correctly to the device beneath it.
 * Each test builds a Facade8, makes calls through Device8 and then reads the result from the inner
 * device, reached through device(), or back through the facade. Surfaces, textures and buffers are
 * held in Ref objects declared after the Facade8, so they are released before the device they came
 * from.
 */
#include <gtest/gtest.h>

#include "platform/d3d/Device.h"
#include "platform/d3d/Device8.h"
#include "platform/d3d/DeviceSetup.h"
#include "platform/d3d/Direct3D8.h"
#include "platform/d3d/MemoryPresenter.h"
#include "platform/d3d/Ref.h"
#include "platform/d3d/Surface.h"
#include "platform/d3d/Texture.h"
#include "platform/d3d/VertexBuffer.h"
#include "platform/window/WindowRecord.h"

namespace direct3d8_facade_test {

using namespace platform::d3d;

namespace {

// A headless Direct3D 8 device of 16 x 16 pixels with a depth buffer and a lockable back buffer.
class Facade8 {
public:
    explicit Facade8(SwapEffect swapEffect = SwapEffect::discard)
        : scope(DeviceSetup::headless(std::make_shared<MemoryScreen>())) {
        direct3D = Ref<Direct3D8>(Direct3DCreate8(kDirect3D8SdkVersion));
        PresentParameters parameters;
        parameters.backBufferWidth = 16;
        parameters.backBufferHeight = 16;
        parameters.backBufferFormat = Format::x8r8g8b8;
        parameters.swapEffect = swapEffect;
        parameters.enableAutoDepthStencil = true;
        parameters.autoDepthStencilFormat = Format::d16;
        parameters.flags = presentFlag::lockableBackBuffer;
        // The result is stored because a constructor cannot use ASSERT; each test checks it before
        // touching the device.
        result = direct3D->CreateDevice(kDefaultAdapter, DeviceType::hal, &window, create::hardwareVertexProcessing,
                                        &parameters, device.put());
    }

    // Declared first, so the headless setup is in place before the factory and device are made and
    // ends only after both are released.
    DeviceSetupScope scope;
    platform::WindowRecord window;
    Ref<Direct3D8> direct3D;
    Ref<Device8> device;
    Result result = Result::ok;
};

}  // namespace

// Only the Direct3D 8 SDK version makes a factory; its devices keep a lockable back buffer and the
// swap effect that copies with vertical sync.
TEST(Direct3D8Facade, MadeForItsSdkVersionWithALockableBackBuffer) {
    EXPECT_EQ(Direct3DCreate8(kDirect3D8SdkVersion + 1), nullptr);
    // The effect is passed explicitly, as the default of Facade8 is discard and would not show
    // that copyVsync is kept.
    Facade8 t(SwapEffect::copyVsync);
    ASSERT_EQ(t.result, Result::ok);
    ASSERT_TRUE(t.device);
    EXPECT_EQ(t.device->device().getPresentParameters().swapEffect, SwapEffect::copyVsync);

    Ref<Surface> backBuffer;
    ASSERT_EQ(t.device->GetBackBuffer(0, BackBufferType::mono, backBuffer.put()), Result::ok);
    ASSERT_EQ(t.device->Clear(0, nullptr, clear::target, 0xFF204060u, 1, 0), Result::ok);
    LockedRect locked;
    const platform::Rect corner{0, 0, 4, 4};
    ASSERT_EQ(backBuffer->LockRect(&locked, &corner, lock::readOnly | lock::noDirtyUpdate), Result::ok);
    // The top byte is masked off because x8r8g8b8 gives it no meaning: 0xFF204060 and the pixel
    // need only agree in 0x204060.
    EXPECT_EQ(*static_cast<const uint32_t*>(locked.bits) & 0xFFFFFFu, 0x204060u);
    EXPECT_EQ(backBuffer->UnlockRect(), Result::ok);
}

// SetRenderTarget sets colour and depth in one call: a null depth surface unbinds the depth
// buffer, a null colour surface keeps the target.
TEST(Direct3D8Facade, RenderTargetAndDepthAreSetTogether) {
    Facade8 t;
    ASSERT_EQ(t.result, Result::ok);
    Device8& device = *t.device;
    Ref<Surface> backBuffer;
    Ref<Surface> depth;
    ASSERT_EQ(device.GetBackBuffer(0, BackBufferType::mono, backBuffer.put()), Result::ok);
    // Fetched while still bound: after the unbinding below, GetDepthStencilSurface has nothing to
    // return and the depth buffer could not be put back.
    ASSERT_EQ(device.GetDepthStencilSurface(depth.put()), Result::ok);

    Ref<Texture> texture;
    ASSERT_EQ(device.CreateTexture(8, 8, 1, usage::renderTarget, Format::a8r8g8b8, Pool::defaultPool, texture.put()),
              Result::ok);
    Ref<Surface> target;
    ASSERT_EQ(texture->GetSurfaceLevel(0, target.put()), Result::ok);

    // The null depth has to unbind the depth buffer rather than keep it, which the inner state and
    // the notFound below both confirm.
    ASSERT_EQ(device.SetRenderTarget(target.get(), nullptr), Result::ok);
    EXPECT_EQ(device.device().getState().renderTarget, target.get());
    EXPECT_EQ(device.device().getState().depthStencil, nullptr);
    Ref<Surface> none;
    EXPECT_EQ(device.GetDepthStencilSurface(none.put()), Result::notFound);

    Ref<Surface> ownDepth;
    // Made 8 x 8 to match the texture, which is still the render target when this depth surface is
    // bound.
    ASSERT_EQ(device.CreateDepthStencilSurface(8, 8, Format::d16, MultiSample::none, ownDepth.put()), Result::ok);
    // Here null means keep, the opposite of what it means for depth, so the target must still be
    // the texture's surface.
    ASSERT_EQ(device.SetRenderTarget(nullptr, ownDepth.get()), Result::ok);
    EXPECT_EQ(device.device().getState().renderTarget, target.get());
    EXPECT_EQ(device.device().getState().depthStencil, ownDepth.get());

    // With both surfaces given, both bindings change in the one call.
    ASSERT_EQ(device.SetRenderTarget(backBuffer.get(), depth.get()), Result::ok);
    EXPECT_EQ(device.device().getState().renderTarget, backBuffer.get());
    EXPECT_EQ(device.device().getState().depthStencil, depth.get());
}

// The filter and address states of a stage are the device's sampler states; the others its stage
// states. The vertex format goes through SetVertexShader, the stream without an offset.
TEST(Direct3D8Facade, StageStatesVertexFormatAndStreamMapOntoTheDevice) {
    Facade8 t;
    ASSERT_EQ(t.result, Result::ok);
    Device8& device = *t.device;
    // Pairs each Direct3D 8 stage state with the sampler state that must receive its value.
    const struct {
        TextureStageState8 state;
        uint32_t value;
        SamplerState sampler;
    } samplerCases[] = {
            {TextureStageState8::magFilter, static_cast<uint32_t>(TextureFilter::linear), SamplerState::magFilter},
            {TextureStageState8::minFilter, static_cast<uint32_t>(TextureFilter::linear), SamplerState::minFilter},
            {TextureStageState8::mipFilter, static_cast<uint32_t>(TextureFilter::point), SamplerState::mipFilter},
            {TextureStageState8::addressU, static_cast<uint32_t>(TextureAddress::wrap), SamplerState::addressU},
            {TextureStageState8::addressV, static_cast<uint32_t>(TextureAddress::mirror), SamplerState::addressV},
    };
    for (const auto& c : samplerCases) {
        // Each value is read back twice: from the inner sampler state, which shows where it was
        // stored, and through the facade, which shows that the getter takes the same route as the
        // setter.
        ASSERT_EQ(device.SetTextureStageState(1, c.state, c.value), Result::ok);
        uint32_t read = 0;
        ASSERT_EQ(device.device().GetSamplerState(1, c.sampler, &read), Result::ok);
        EXPECT_EQ(read, c.value);
        uint32_t back = 0;
        ASSERT_EQ(device.GetTextureStageState(1, c.state, &back), Result::ok);
        EXPECT_EQ(back, c.value);
    }
    // Holds selectArg1, and the check only needs the same number to arrive in the stage state.
    const auto modulate = static_cast<uint32_t>(TextureOp::selectArg1);
    ASSERT_EQ(device.SetTextureStageState(0, TextureStageState8::colorOp, modulate), Result::ok);
    uint32_t op = 0;
    ASSERT_EQ(device.device().GetTextureStageState(0, TextureStageState::colorOp, &op), Result::ok);
    EXPECT_EQ(op, modulate);
    // 99 is cast in as a number outside the known states; it must be refused rather than passed
    // on.
    EXPECT_EQ(device.SetTextureStageState(0, static_cast<TextureStageState8>(99), 1), Result::invalidCall);

    // The vertex format travels as the shader handle and must come out unchanged from GetFVF.
    ASSERT_EQ(device.SetVertexShader(fvf::xyz | fvf::diffuse | fvf::tex1), Result::ok);
    uint32_t format = 0;
    ASSERT_EQ(device.device().GetFVF(&format), Result::ok);
    EXPECT_EQ(format, fvf::xyz | fvf::diffuse | fvf::tex1);

    Ref<VertexBuffer> buffer;
    // Room for six vertices of 24 bytes: 12 for the position, 4 for the diffuse colour and 8 for
    // one pair of texture coordinates.
    ASSERT_EQ(device.CreateVertexBuffer(24 * 6, usage::dynamic | usage::writeOnly, format, Pool::defaultPool,
                                        buffer.put()),
              Result::ok);
    ASSERT_EQ(device.SetStreamSource(0, buffer.get(), 24), Result::ok);
    EXPECT_EQ(device.device().getState().streamSource, buffer.get());
    // SetStreamSource has no offset parameter here, so the inner device must end up with 0.
    EXPECT_EQ(device.device().getState().streamOffset, 0u);
    // A null buffer with stride 0 is a valid call and unbinds the stream.
    ASSERT_EQ(device.SetStreamSource(0, nullptr, 0), Result::ok);
}

// The device runs no pixel shaders: none is made, and only handle 0 (none) can be set.
TEST(Direct3D8Facade, PixelShadersAreHandlesAndNoneIsMade) {
    Facade8 t;
    ASSERT_EQ(t.result, Result::ok);
    const uint32_t tokens[] = {0xFFFF0101u, 0x0000FFFFu};
    // Starts at 7 so that the 0 expected afterwards proves the failed call wrote the handle.
    uint32_t handle = 7;
    EXPECT_EQ(t.device->CreatePixelShader(tokens, &handle), Result::notAvailable);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(t.device->SetPixelShader(0), Result::ok);
    // No shader was made, so 3 names nothing, and setting or deleting it must fail alike.
    EXPECT_EQ(t.device->SetPixelShader(3), Result::invalidCall);
    EXPECT_EQ(t.device->DeletePixelShader(3), Result::invalidCall);
}

}  // namespace direct3d8_facade_test
