#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/d3d/Device.h"
#include "platform/d3d/DeviceSetup.h"
#include "platform/d3d/Direct3D.h"
#include "platform/d3d/MemoryPresenter.h"
#include "platform/d3d/Ref.h"
#include "platform/d3d/Surface.h"
#include "platform/d3d/Texture.h"
#include "platform/d3d/VertexBuffer.h"
#include "platform/window/WindowRecord.h"

// A software device for tests: headless (frames go to a memory screen), made for a window record
// that no window system knows, with helpers to fill textures, draw and read pixels back through
// the device's own calls.
namespace d3dtest {

using namespace platform::d3d;

// Pre-transformed (screen) vertex: x, y, z, 1/w, colour, u, v.
struct TransformedVertex {
    float x = 0;
    float y = 0;
    float z = 0;
    float rhw = 1;
    uint32_t color = 0xFFFFFFFFu;
    float u = 0;
    float v = 0;
};
inline constexpr uint32_t kTransformedFvf = fvf::xyzrhw | fvf::diffuse | fvf::tex1;

// Untransformed vertex: x, y, z, colour, u, v.
struct ModelVertex {
    float x = 0;
    float y = 0;
    float z = 0;
    uint32_t color = 0xFFFFFFFFu;
    float u = 0;
    float v = 0;
};
inline constexpr uint32_t kModelFvf = fvf::xyz | fvf::diffuse | fvf::tex1;

struct TestDeviceOptions {
    uint32_t width = 16;
    uint32_t height = 16;
    Format format = Format::x8r8g8b8;
    bool windowed = true;
    bool autoDepth = false;
    uint32_t flags = 0;
    // The device's window; a record of the device's own, which no window system knows, when null.
    platform::WindowHandle window = nullptr;
    std::function<void(DeviceSetup&)> configure;
};

class TestDevice {
public:
    explicit TestDevice(const TestDeviceOptions& options);
    explicit TestDevice(uint32_t width = 16, uint32_t height = 16, Format format = Format::x8r8g8b8);
    ~TestDevice();

    Device& device() { return *made; }
    Direct3D& factory() { return *direct3D; }
    MemoryScreen& screen() { return *memoryScreen; }
    FaultInjection& faults() { return made->faults(); }
    platform::WindowHandle window() { return shownIn; }
    PresentParameters parameters() const { return presentation; }

    // A texture filled from colours (alpha in bits 24-31, red 16-23, green 8-15, blue 0-7), row by
    // row, narrowed into the format.
    Ref<Texture> makeTexture(uint32_t width, uint32_t height, Format format, const std::vector<uint32_t>& colors,
                             Pool pool = Pool::managed);
    // Every pixel of a render target (the back buffer when null), widened to colours, alpha
    // opaque for formats without it.
    std::vector<uint32_t> readBack(Surface* target = nullptr);
    uint32_t pixel(uint32_t x, uint32_t y);

    // The states of a plain 2D draw: no lighting, no culling, stage 0 modulating texture and
    // colour (alpha too), point sampling with clamping, no blending.
    void use2DStates();
    // Draws pre-transformed vertices as a triangle strip inside a scene.
    void drawStrip(const std::vector<TransformedVertex>& vertices);
    void drawList(const std::vector<TransformedVertex>& vertices);
    // A rectangle from (x0, y0) to (x1, y1) on the screen, texture coordinates (u0, v0) to (u1, v1).
    void drawRect(float x0, float y0, float x1, float y1, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1,
                  uint32_t color = 0xFFFFFFFFu);
    // The same rectangle as two triangles of a call each, which the rectangle path never sees.
    void drawRectAsTriangles(float x0, float y0, float x1, float y1, float u0 = 0, float v0 = 0, float u1 = 1,
                             float v1 = 1, uint32_t color = 0xFFFFFFFFu);
    void clear(uint32_t color);

private:
    platform::WindowRecord windowRecord;
    platform::WindowHandle shownIn = &windowRecord;
    std::shared_ptr<MemoryScreen> memoryScreen;
    std::optional<DeviceSetupScope> scope;
    Ref<Direct3D> direct3D;
    Ref<Device> made;
    PresentParameters presentation;
};

// Texels of every alpha from a seeded generator: about a quarter transparent, a quarter opaque.
std::vector<uint32_t> mixedTexels(uint32_t width, uint32_t height, uint32_t seed = 11);

// Two frames of that width are the same pixel for pixel; the first few that differ are reported.
void expectSamePixels(const std::vector<uint32_t>& actual, const std::vector<uint32_t>& expected, uint32_t width);

}  // namespace d3dtest
