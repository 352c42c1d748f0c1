/*
 * Follows the software device through loss and recovery, and checks what a Reset demands, what it
 * restores and how scenes and Present behave around it. TestCooperativeLevel serves as the probe:
 * it moves from ok to deviceLost, then to deviceNotReset once the device could work again, and
 * back to ok only after a Reset that succeeds. Loss comes from the fault injector or from the
 * screen giving up the display, and the frames a Present delivers are read from that same screen.
 * Resets and presents go through two small helpers, except where a test changes the parameters.
 */
#include <gtest/gtest.h>

#include "TestDevice.h"

namespace software_device_loss_test {

using namespace d3dtest;

namespace {

// The default pool is what matters here: such a texture stops a Reset for as long as the caller
// holds it. A failed creation is recorded and an empty reference returned.
Ref<Texture> renderTarget(Device& device, uint32_t side = 64) {
    Ref<Texture> texture;
    EXPECT_EQ(device.CreateTexture(side, side, 1, usage::renderTarget, Format::a8r8g8b8, Pool::defaultPool,
                                   texture.put(), nullptr),
              Result::ok);
    return texture;
}

// Passes a local copy, because Reset takes a pointer it may write through. The device is asked for
// the same setup it was made with.
Result reset(TestDevice& t) {
    PresentParameters parameters = t.parameters();
    return t.device().Reset(&parameters);
}

// Four nulls mean the whole back buffer, the whole window, the device's own window and no dirty
// region.
Result present(Device& device) {
    return device.Present(nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

// A device taken away is lost: nothing is drawn or presented and Reset fails; given back, it
// waits to be reset; a Reset makes it work again.
TEST(SoftwareDeviceLoss, LostThenNotResetThenResetAgain) {
    TestDeviceOptions options;
    options.width = 4;
    options.height = 4;
    options.flags = presentFlag::lockableBackBuffer;
    TestDevice t(options);
    Device& device = t.device();
    // Read-back through the lockable back buffer, which works while the device is lost.
    const auto firstPixel = [&] {
        Ref<Surface> backBuffer;
        EXPECT_EQ(device.GetBackBuffer(0, 0, BackBufferType::mono, backBuffer.put()), Result::ok);
        LockedRect locked;
        EXPECT_EQ(backBuffer->LockRect(&locked, nullptr, lock::readOnly), Result::ok);
        // Only the first pixel is read, which is enough because each clear and blit in this test
        // is meant for the whole 4 by 4 target.
        const uint32_t word = *static_cast<const uint32_t*>(locked.bits);
        backBuffer->UnlockRect();
        return word;
    };
    t.use2DStates();
    t.clear(0xFF00FF00u);
    ASSERT_EQ(present(device), Result::ok);
    // One frame has been shown before the loss; the count must still be 1 after the refused
    // Present below.
    EXPECT_EQ(t.screen().getPresentCount(), 1u);

    t.faults().takeDeviceAway();
    EXPECT_EQ(device.TestCooperativeLevel(), Result::deviceLost);
    EXPECT_EQ(present(device), Result::deviceLost);
    EXPECT_EQ(t.screen().getPresentCount(), 1u);
    // The results of the clear and the drawing are not looked at. Red or blue in the pixel read
    // further down would give them away.
    t.clear(0xFFFF0000u);
    t.drawRect(-0.5f, -0.5f, 3.5f, 3.5f, 0, 0, 0, 0, 0xFF0000FFu);
    // A Reset cannot bring the device back while it is still away, and the failed attempt must not
    // change the reported state either.
    EXPECT_EQ(reset(t), Result::deviceLost);
    EXPECT_EQ(device.TestCooperativeLevel(), Result::deviceLost) << "still away";

    t.faults().giveDeviceBack();
    EXPECT_EQ(device.TestCooperativeLevel(), Result::deviceNotReset);
    // Present goes on answering deviceLost even though the device could now be reset; only
    // TestCooperativeLevel tells the two states apart.
    EXPECT_EQ(present(device), Result::deviceLost);
    // The green of the clear before the loss, with zero in the unused top byte.
    EXPECT_EQ(firstPixel(), 0x0000FF00u) << "nothing was drawn while lost";
    EXPECT_EQ(reset(t), Result::ok);
    EXPECT_EQ(device.TestCooperativeLevel(), Result::ok);
    EXPECT_EQ(present(device), Result::ok);
    EXPECT_EQ(t.screen().getPresentCount(), 2u);
}

// A Reset with a default-pool object, the back buffer or the depth surface still held fails as
// Direct3D's does, and leaves the device waiting for a Reset that works.
TEST(SoftwareDeviceLoss, ResetFailsWhileDefaultPoolObjectsOrSwapChainReferencesLive) {
    TestDeviceOptions options;
    // Gives the device a depth surface of its own, which the last of the blocking cases needs.
    options.autoDepth = true;
    TestDevice t(options);
    Device& device = t.device();

    Ref<Texture> target = renderTarget(device);
    // Each block holds exactly one object when it calls Reset and drops it afterwards, so a
    // refusal can only be due to that object.
    EXPECT_EQ(reset(t), Result::invalidCall);
    EXPECT_EQ(device.TestCooperativeLevel(), Result::deviceNotReset);
    target.reset();
    EXPECT_EQ(reset(t), Result::ok);

    Ref<VertexBuffer> buffer;
    ASSERT_EQ(device.CreateVertexBuffer(96, usage::dynamic | usage::writeOnly, kTransformedFvf, Pool::defaultPool,
                                        buffer.put(), nullptr),
              Result::ok);
    EXPECT_EQ(reset(t), Result::invalidCall);
    buffer.reset();

    // The refused Reset above leaves the device waiting for another, yet objects can still be
    // created and fetched in that state.
    Ref<Surface> depth;
    ASSERT_EQ(device.CreateDepthStencilSurface(64, 64, Format::d16, MultiSample::none, 0, true, depth.put(), nullptr),
              Result::ok);
    EXPECT_EQ(reset(t), Result::invalidCall);
    depth.reset();

    Ref<Surface> backBuffer;
    ASSERT_EQ(device.GetBackBuffer(0, 0, BackBufferType::mono, backBuffer.put()), Result::ok);
    EXPECT_EQ(reset(t), Result::invalidCall);
    backBuffer.reset();
    // This surface was made by the device itself, so it is the reference handed out, not the
    // object's existence, that stops the Reset.
    Ref<Surface> autoDepth;
    ASSERT_EQ(device.GetDepthStencilSurface(autoDepth.put()), Result::ok);
    EXPECT_EQ(reset(t), Result::invalidCall);
    autoDepth.reset();

    // Managed textures, system-memory copies and queries may stay, with their contents.
    Ref<Texture> kept = t.makeTexture(1, 1, Format::a8r8g8b8, {0xFF445566u});
    Ref<Texture> copy;
    ASSERT_EQ(device.CreateTexture(16, 16, 1, 0, Format::x8r8g8b8, Pool::systemMemory, copy.put(), nullptr),
              Result::ok);
    EXPECT_EQ(reset(t), Result::ok);
    // The Reset has put the states back to their defaults and unbound the textures, so both must
    // be set again before drawing.
    t.use2DStates();
    device.SetTexture(0, kept.get());
    t.drawRect(-0.5f, -0.5f, 0.5f, 0.5f);
    EXPECT_EQ(t.pixel(0, 0), 0xFF445566u);
}

// A default-pool object released by the application but still bound does not stop a Reset: the
// Reset unbinds it, and it goes.
TEST(SoftwareDeviceLoss, ResetUnbindsWhatOnlyTheDeviceHeld) {
    TestDevice t(4, 4);
    Device& device = t.device();
    Ref<Texture> target = renderTarget(device);
    Ref<Surface> surface;
    target->GetSurfaceLevel(0, surface.put());
    // From here the device holds the surface as its target, which is what keeps it alive when the
    // two outside references go.
    ASSERT_EQ(device.SetRenderTarget(0, surface.get()), Result::ok);
    surface.reset();
    target.reset();
    EXPECT_EQ(reset(t), Result::ok);
    Ref<Surface> current;
    ASSERT_EQ(device.GetRenderTarget(0, current.put()), Result::ok);
    Ref<Surface> backBuffer;
    ASSERT_EQ(device.GetBackBuffer(0, 0, BackBufferType::mono, backBuffer.put()), Result::ok);
    // Compares addresses: after the Reset, target 0 is the back buffer object itself and not
    // merely one that looks like it.
    EXPECT_EQ(current.get(), backBuffer.get());
}

// A Reset puts every state back to its default: what a caller that forgets to set its states
// again after a Reset would draw with.
TEST(SoftwareDeviceLoss, ResetRestoresEveryDefaultState) {
    TestDevice t(8, 8);
    Device& device = t.device();
    const Ref<Texture> texture = t.makeTexture(1, 1, Format::a8r8g8b8, {0xFF00FF00u});
    // Everything set from here on differs from its default, so a value that survived the Reset
    // would show. The later checks of the blend factors, depth test, texture coordinate index and
    // address mode cover states left untouched.
    device.SetRenderState(RenderState::alphaBlendEnable, kTrue);
    device.SetRenderState(RenderState::lighting, kFalse);
    device.SetRenderState(RenderState::cullMode, static_cast<uint32_t>(Cull::none));
    device.SetTextureStageState(0, TextureStageState::alphaOp, static_cast<uint32_t>(TextureOp::modulate));
    device.SetTextureStageState(1, TextureStageState::colorOp, static_cast<uint32_t>(TextureOp::selectArg1));
    device.SetSamplerState(0, SamplerState::magFilter, static_cast<uint32_t>(TextureFilter::linear));
    device.SetTexture(0, texture.get());
    const Viewport small{1, 1, 2, 2, 0, 1};
    device.SetViewport(&small);
    Matrix moved = Matrix::identity();
    // Element 12 is the x translation in Direct3D's row-vector layout, so the world matrix no
    // longer equals the identity.
    moved.m[12] = 5;
    device.SetTransform(TransformState::world, &moved);
    device.SetFVF(kModelFvf);
    // An empty light will do, since only its being enabled is checked afterwards.
    const Light light{};
    device.SetLight(0, &light);
    device.LightEnable(0, true);

    ASSERT_EQ(reset(t), Result::ok);
    uint32_t value = 0;
    // Shares value with the direct queries below, so each result has to be compared before the
    // next query overwrites it.
    const auto renderState = [&](RenderState state) {
        device.GetRenderState(state, &value);
        return value;
    };
    EXPECT_EQ(renderState(RenderState::alphaBlendEnable), kFalse);
    EXPECT_EQ(renderState(RenderState::lighting), kTrue);
    EXPECT_EQ(renderState(RenderState::cullMode), static_cast<uint32_t>(Cull::ccw));
    EXPECT_EQ(renderState(RenderState::srcBlend), static_cast<uint32_t>(Blend::one));
    EXPECT_EQ(renderState(RenderState::destBlend), static_cast<uint32_t>(Blend::zero));
    // Direct3D starts with depth testing on only when the device has an automatic depth surface.
    EXPECT_EQ(renderState(RenderState::zEnable), kFalse);
    device.GetTextureStageState(0, TextureStageState::colorOp, &value);
    EXPECT_EQ(value, static_cast<uint32_t>(TextureOp::modulate));
    device.GetTextureStageState(0, TextureStageState::alphaOp, &value);
    EXPECT_EQ(value, static_cast<uint32_t>(TextureOp::selectArg1));
    device.GetTextureStageState(1, TextureStageState::colorOp, &value);
    EXPECT_EQ(value, static_cast<uint32_t>(TextureOp::disable));
    device.GetTextureStageState(1, TextureStageState::texCoordIndex, &value);
    // The default index is the number of the stage itself, so stage 1 reads coordinate set 1.
    EXPECT_EQ(value, 1u);
    device.GetSamplerState(0, SamplerState::magFilter, &value);
    EXPECT_EQ(value, static_cast<uint32_t>(TextureFilter::point));
    device.GetSamplerState(0, SamplerState::addressU, &value);
    EXPECT_EQ(value, static_cast<uint32_t>(TextureAddress::wrap));
    Viewport viewport;
    device.GetViewport(&viewport);
    // The viewport goes back to the whole 8 by 8 target, not to the 2 by 2 area set above.
    EXPECT_EQ(viewport.width, 8u);
    EXPECT_EQ(viewport.x, 0u);
    Matrix world;
    device.GetTransform(TransformState::world, &world);
    EXPECT_EQ(world, Matrix::identity());
    device.GetFVF(&value);
    EXPECT_EQ(value, 0u);
    // The light switch and the bound texture are read straight from the device's state, which
    // avoids taking a reference to the texture.
    EXPECT_FALSE(device.getState().lightEnabled[0]);
    EXPECT_EQ(device.getState().textures[0], nullptr);
}

// In exclusive full screen the device is lost while its window does not hold the display, and
// resettable once it does again.
TEST(SoftwareDeviceLoss, ExclusiveFullScreenIsLostWithTheDisplay) {
    TestDeviceOptions options;
    options.windowed = false;
    TestDevice t(options);
    Device& device = t.device();
    EXPECT_EQ(device.TestCooperativeLevel(), Result::ok);
    t.screen().setOwnsDisplay(false);
    EXPECT_EQ(device.TestCooperativeLevel(), Result::deviceLost);
    // Same answer as for a device taken away: no Reset can work until the window holds the display
    // again.
    EXPECT_EQ(reset(t), Result::deviceLost);
    t.screen().setOwnsDisplay(true);
    // Regaining the display is not enough on its own; the device stays unusable until it has been
    // reset.
    EXPECT_EQ(device.TestCooperativeLevel(), Result::deviceNotReset);
    EXPECT_EQ(reset(t), Result::ok);

    // A windowed device does not care who holds the display.
    PresentParameters windowed = t.parameters();
    // The same device changes mode through Reset, so the check that follows also shows that the
    // full-screen rule does not linger.
    windowed.windowed = true;
    ASSERT_EQ(device.Reset(&windowed), Result::ok);
    t.screen().setOwnsDisplay(false);
    EXPECT_EQ(device.TestCooperativeLevel(), Result::ok);
}

TEST(SoftwareDeviceLoss, InjectedResetFailureLeavesTheDeviceToBeReset) {
    TestDevice t;
    Device& device = t.device();
    // Without a count the injected failure applies to one call, which is why the second Reset
    // below goes through.
    t.faults().failCall(DeviceCall::reset, Result::invalidCall);
    EXPECT_EQ(reset(t), Result::invalidCall);
    EXPECT_EQ(device.TestCooperativeLevel(), Result::deviceNotReset);
    EXPECT_EQ(reset(t), Result::ok);
    EXPECT_EQ(device.TestCooperativeLevel(), Result::ok);
}

// Scenes pair: a second BeginScene, an EndScene without one, a draw outside one, and a Present
// or Reset inside one all fail. Clear works outside a scene.
TEST(SoftwareDeviceLoss, ScenesPair) {
    TestDevice t(4, 4);
    Device& device = t.device();
    // Only the position is given, because the draw is meant to be refused and just its result is
    // checked.
    const TransformedVertex triangle[] = {{0, 0, 0, 1}, {4, 0, 0, 1}, {0, 4, 0, 1}};
    device.SetFVF(kTransformedFvf);
    EXPECT_EQ(device.EndScene(), Result::invalidCall);
    EXPECT_EQ(device.DrawPrimitiveUP(PrimitiveType::triangleList, 1, triangle, sizeof(TransformedVertex)),
              Result::invalidCall);
    EXPECT_EQ(device.Clear(0, nullptr, clear::target, 0, 1, 0), Result::ok);
    ASSERT_EQ(device.BeginScene(), Result::ok);
    EXPECT_EQ(device.BeginScene(), Result::invalidCall);
    // The refused Present and Reset leave the scene open, as the EndScene below still succeeds.
    EXPECT_EQ(present(device), Result::invalidCall);
    EXPECT_EQ(reset(t), Result::invalidCall);
    ASSERT_EQ(device.EndScene(), Result::ok);
    EXPECT_EQ(reset(t), Result::ok);
    EXPECT_EQ(present(device), Result::ok);
}

// Present hands the whole back buffer to the presenter, with vertical sync unless the interval is
// immediate (a copy with vertical sync always waits).
TEST(SoftwareDeviceLoss, PresentShowsTheBackBufferWithTheChosenSync) {
    // The buffer has 16-bit pixels while the presenter receives 32-bit ones, so this also covers
    // the widening.
    TestDevice t(3, 2, Format::r5g6b5);
    Device& device = t.device();
    t.clear(colorArgb(255, 255, 0, 0));
    ASSERT_EQ(present(device), Result::ok);
    const PresentedFrame* frame = t.screen().lastFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 3u);
    EXPECT_EQ(frame->height, 2u);
    EXPECT_TRUE(frame->vsync);
    EXPECT_EQ(frame->window, t.window());
    // The last column of the last row shows that the whole buffer arrived. Full red has all 5 bits
    // set, 31, and widens back to 255.
    EXPECT_EQ(frame->at(2, 1), 0x00FF0000u);

    for (const auto& [interval, effect, vsync] :
         {std::tuple{PresentInterval::immediate, SwapEffect::discard, false},
          std::tuple{PresentInterval::defaultInterval, SwapEffect::discard, true},
          std::tuple{PresentInterval::immediate, SwapEffect::copyVsync, true}}) {
        // Starts from the test device's parameters each time, so one case's interval and effect do
        // not carry over by way of this copy.
        PresentParameters parameters = t.parameters();
        parameters.presentationInterval = interval;
        // The third case pairs an immediate interval with the copying effect: the effect wins and
        // the frame still waits.
        parameters.swapEffect = effect;
        ASSERT_EQ(device.Reset(&parameters), Result::ok);
        ASSERT_EQ(present(device), Result::ok);
        EXPECT_EQ(t.screen().lastFrame()->vsync, vsync);
    }
    // One frame from before the loop and one for each of its three cases. The screen keeps its
    // record across the Resets.
    EXPECT_EQ(t.screen().getPresentCount(), 4u);
    EXPECT_EQ(t.screen().getFrames().size(), 4u);
    // Comes last, after the frames have been counted. A presenter that fails makes Present report
    // invalidCall, not a lost device.
    t.screen().setFailing(true);
    EXPECT_EQ(present(device), Result::invalidCall);
}

}  // namespace software_device_loss_test
