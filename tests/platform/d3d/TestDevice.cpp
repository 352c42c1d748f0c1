/*
 * Sets up a Direct3D device that draws into memory and gives tests a way to fill textures, draw
 * and read pixels back. Construction goes from the setup scope to the factory and then to the
 * device, and destruction releases the last two in reverse. The draw helpers end in one strip or
 * list call inside its own scene, and readBack turns any render target into 32-bit colours by way
 * of a system-memory copy. Two free functions supply repeatable texels and compare whole frames.
 * Failures are recorded through gtest in the running test.
 */
#include "TestDevice.h"

#include <random>

#include <gtest/gtest.h>

#include "platform/d3d/PixelFormat.h"

namespace d3dtest {

TestDevice::TestDevice(const TestDeviceOptions& options) : memoryScreen(std::make_shared<MemoryScreen>()) {
    DeviceSetup setup = DeviceSetup::headless(memoryScreen);
    // The hook runs after the headless defaults are filled in and before the setup is moved into
    // the scope, so it can change any of them.
    if (options.configure) {
        options.configure(setup);
    }
    // The scope has to be in place before createDirect3D, and it stays a member so that the setup
    // lasts as long as the device.
    scope.emplace(std::move(setup));
    if (options.window != nullptr) {
        shownIn = options.window;
    }
    direct3D = Ref<Direct3D>(createDirect3D());
    presentation.backBufferWidth = options.width;
    presentation.backBufferHeight = options.height;
    presentation.backBufferFormat = options.format;
    presentation.windowed = options.windowed;
    presentation.enableAutoDepthStencil = options.autoDepth;
    presentation.autoDepthStencilFormat = options.autoDepth ? Format::d24s8 : Format::unknown;
    presentation.flags = options.flags;
    presentation.presentationInterval = PresentInterval::one;
    // CreateDevice takes a non-const pointer, so it gets a copy and the stored parameters stay as
    // the test asked for them.
    PresentParameters parameters = presentation;
    const Result result = direct3D->CreateDevice(kDefaultAdapter, DeviceType::hal, window(),
                                                 create::hardwareVertexProcessing, &parameters, made.put());
    EXPECT_EQ(result, Result::ok);
}

// Builds the options in a lambda, so the fields not given here, such as windowed and autoDepth,
// keep their defaults.
TestDevice::TestDevice(uint32_t width, uint32_t height, Format format)
    : TestDevice([&] {
          TestDeviceOptions options;
          options.width = width;
          options.height = height;
          options.format = format;
          return options;
      }()) {
}

TestDevice::~TestDevice() {
    // The device goes before the factory that made it, and both go while the setup scope still
    // exists.
    made.reset();
    direct3D.reset();
}

Ref<Texture> TestDevice::makeTexture(uint32_t width, uint32_t height, Format format,
                                     const std::vector<uint32_t>& colors, Pool pool) {
    Ref<Texture> texture;
    EXPECT_EQ(made->CreateTexture(width, height, 1, 0, format, pool, texture.put(), nullptr), Result::ok);
    LockedRect locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), Result::ok);
    const int32_t bytes = findPixelFormat(format)->bytesPerPixel;
    for (uint32_t y = 0; y < height; ++y) {
        // Rows are found by the pitch, which may be larger than width times bytes per pixel.
        uint8_t* const row = static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
        for (uint32_t x = 0; x < width; ++x) {
            // The colours are tightly packed, so the vector needs width * height entries: in a 16
            // wide texture, pixel (3, 2) comes from entry 35.
            packPixel(format, colors[y * width + x], row + x * bytes);
        }
    }
    EXPECT_EQ(texture->UnlockRect(0), Result::ok);
    return texture;
}

std::vector<uint32_t> TestDevice::readBack(Surface* target) {
    Ref<Surface> source;
    if (target == nullptr) {
        EXPECT_EQ(made->GetBackBuffer(0, 0, BackBufferType::mono, source.put()), Result::ok);
    } else {
        // The Ref made from a raw pointer releases one reference at the end, so one is added first
        // and the caller's own stays untouched.
        target->AddRef();
        source = Ref<Surface>(target);
    }
    SurfaceDesc desc;
    EXPECT_EQ(source->GetDesc(&desc), Result::ok);
    Ref<Texture> copy;
    // GetRenderTargetData needs a system-memory destination of the same size and format as the
    // source, so the copy takes both from the description.
    EXPECT_EQ(made->CreateTexture(desc.width, desc.height, 1, 0, desc.format, Pool::systemMemory, copy.put(), nullptr),
              Result::ok);
    Ref<Surface> level;
    EXPECT_EQ(copy->GetSurfaceLevel(0, level.put()), Result::ok);
    EXPECT_EQ(made->GetRenderTargetData(source.get(), level.get()), Result::ok);
    LockedRect locked;
    EXPECT_EQ(level->LockRect(&locked, nullptr, lock::readOnly), Result::ok);
    std::vector<uint32_t> out(size_t{desc.width} * desc.height);
    for (uint32_t y = 0; y < desc.height; ++y) {
        unpackRow(desc.format, static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch,
                  out.data() + size_t{y} * desc.width, static_cast<int32_t>(desc.width));
    }
    EXPECT_EQ(level->UnlockRect(), Result::ok);
    return out;
}

uint32_t TestDevice::pixel(uint32_t x, uint32_t y) {
    // Copies the whole back buffer for a single pixel; a test that looks at many should keep one
    // readBack result.
    return readBack()[size_t{y} * presentation.backBufferWidth + x];
}

// Colour modulation and point sampling are not set here. They are the Direct3D 9 defaults for
// stage 0, so a test that changed them earlier keeps its own values.
void TestDevice::use2DStates() {
    Device& d = *made;
    d.SetRenderState(RenderState::lighting, kFalse);
    d.SetRenderState(RenderState::cullMode, static_cast<uint32_t>(Cull::none));
    d.SetRenderState(RenderState::alphaBlendEnable, kFalse);
    d.SetTextureStageState(0, TextureStageState::alphaOp, static_cast<uint32_t>(TextureOp::modulate));
    for (const SamplerState state : {SamplerState::addressU, SamplerState::addressV}) {
        d.SetSamplerState(0, state, static_cast<uint32_t>(TextureAddress::clamp));
    }
}

void TestDevice::drawStrip(const std::vector<TransformedVertex>& vertices) {
    made->SetFVF(kTransformedFvf);
    EXPECT_EQ(made->BeginScene(), Result::ok);
    // A strip of n vertices makes n - 2 triangles, so four make two. The size is unsigned, so at
    // least three vertices are needed.
    EXPECT_EQ(made->DrawPrimitiveUP(PrimitiveType::triangleStrip, static_cast<uint32_t>(vertices.size() - 2),
                                    vertices.data(), sizeof(TransformedVertex)),
              Result::ok);
    EXPECT_EQ(made->EndScene(), Result::ok);
}

void TestDevice::drawList(const std::vector<TransformedVertex>& vertices) {
    made->SetFVF(kTransformedFvf);
    EXPECT_EQ(made->BeginScene(), Result::ok);
    // Three vertices make one triangle, and a remainder is not drawn: seven vertices give two
    // triangles.
    EXPECT_EQ(made->DrawPrimitiveUP(PrimitiveType::triangleList, static_cast<uint32_t>(vertices.size() / 3),
                                    vertices.data(), sizeof(TransformedVertex)),
              Result::ok);
    EXPECT_EQ(made->EndScene(), Result::ok);
}

void TestDevice::drawRect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                          uint32_t color) {
    // The zigzag order, top left, top right, bottom left, bottom right, makes the strip's
    // triangles share the diagonal from top right to bottom left.
    drawStrip({{x0, y0, 0, 1, color, u0, v0},
               {x1, y0, 0, 1, color, u1, v0},
               {x0, y1, 0, 1, color, u0, v1},
               {x1, y1, 0, 1, color, u1, v1}});
}

void TestDevice::drawRectAsTriangles(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                                     uint32_t color) {
    // Split along the same diagonal as the strip in drawRect, so both ways cover the rectangle
    // with the same two triangles.
    drawList({{x0, y0, 0, 1, color, u0, v0}, {x1, y0, 0, 1, color, u1, v0}, {x0, y1, 0, 1, color, u0, v1}});
    drawList({{x1, y0, 0, 1, color, u1, v0}, {x1, y1, 0, 1, color, u1, v1}, {x0, y1, 0, 1, color, u0, v1}});
}

void TestDevice::clear(uint32_t color) {
    // No rectangles means the whole target. Only the colour is cleared; the depth and stencil
    // arguments have no effect without their flags.
    EXPECT_EQ(made->Clear(0, nullptr, clear::target, color, 1.0f, 0), Result::ok);
}

std::vector<uint32_t> mixedTexels(uint32_t width, uint32_t height, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> out(static_cast<size_t>(width) * height);
    for (uint32_t& texel : out) {
        // The C++ standard fixes the output of mt19937, so a seed gives the same texels
        // everywhere. Each texel takes two draws, one for its value and one for its kind; changing
        // that changes all later texels.
        texel = static_cast<uint32_t>(random());
        const uint32_t pick = random() % 4;
        if (pick == 0) {
            // Only the alpha goes, and the colour beneath stays: 0x80123456 becomes 0x00123456, or
            // 0xFF123456 in the opaque case. The other two picks keep their random alpha.
            texel &= 0x00FFFFFFu;
        } else if (pick == 1) {
            texel |= 0xFF000000u;
        }
    }
    return out;
}

void expectSamePixels(const std::vector<uint32_t>& actual, const std::vector<uint32_t>& expected, uint32_t width) {
    // The loop indexes both vectors by the size of the first, so a mismatch has to end the
    // comparison here.
    ASSERT_EQ(actual.size(), expected.size());
    int32_t differing = 0;
    for (size_t i = 0; i < actual.size(); ++i) {
        // The count goes up for each differing pixel but only the first four are printed: ten
        // differences give four messages and a final total of 10.
        if (actual[i] != expected[i] && differing++ < 4) {
            ADD_FAILURE() << "pixel " << i % width << "," << i / width << ": " << std::hex << actual[i] << " against "
                          << expected[i];
        }
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace d3dtest
