/*
 * Exercises the objects a software Direct3D 9 device hands out and the rules it applies when they
 * are created, locked, drawn from and released. Most tests build a TestDevice, shaping it through
 * its options where limits or memory matter, then check result codes, reference counts and pixels
 * read back. Later tests turn to the factory's format checks, the refusals on device creation, the
 * call trace and injected failures. Several tests depend on the order of their calls, because the
 * count, lock or binding left by one step is what the next one checks.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "TestDevice.h"
#include "platform/d3d/PixelFormat.h"
#include "platform/d3d/PixelShader.h"
#include "platform/d3d/Query.h"

namespace software_device_objects_test {

using namespace d3dtest;

namespace {

// Makes a texture with a single level. On failure the reference comes back empty, and the reason
// is stored only if the caller passed somewhere to put it.
Ref<Texture> createTexture(Device& device, uint32_t width, uint32_t height, Format format, Pool pool,
                           uint32_t usageFlags = 0, Result* result = nullptr) {
    Ref<Texture> texture;
    const Result made = device.CreateTexture(width, height, 1, usageFlags, format, pool, texture.put(), nullptr);
    if (result != nullptr) {
        *result = made;
    }
    return texture;
}

}  // namespace

// Every object holds the device; the device goes with the last of them. A level handed out as a
// surface counts on its texture.
TEST(SoftwareDevice, ReferenceCountsKeepTheDeviceWhileItsObjectsLive) {
    TestDevice t;
    Device* device = &t.device();
    device->AddRef();
    // Release returns the count that remains, so a matched AddRef and Release serve to read it: 1
    // is the test device's own reference.
    EXPECT_EQ(device->Release(), 1u);

    // Plain pointers are used here so that no smart pointer changes the counts behind the test's
    // back.
    Texture* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, Format::a8r8g8b8, Pool::managed, &texture, nullptr), Result::ok);
    EXPECT_EQ(device->AddRef(), 3u) << "the test's, the texture's and this one";
    device->Release();
    Surface* level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), Result::ok);
    // One reference from creation, one for the level and this one. The level has no count of its
    // own but adds to its texture's.
    EXPECT_EQ(texture->AddRef(), 3u);
    texture->Release();
    // The returned 1 is the texture's count after the level lets go: the creation reference alone.
    EXPECT_EQ(level->Release(), 1u);

    // The device's last outside reference goes first; the texture keeps it.
    device->AddRef();
    // The factory is fetched and released at once; the count checked next shows that this leaves
    // the device's own count as it was.
    Direct3D* factory = nullptr;
    ASSERT_EQ(device->GetDirect3D(&factory), Result::ok);
    factory->Release();
    // The two left are the test device's and the texture's.
    EXPECT_EQ(device->Release(), 2u);
    SurfaceDesc desc;
    EXPECT_EQ(texture->GetLevelDesc(0, &desc), Result::ok);
    EXPECT_EQ(desc.width, 8u);
    // Zero means the texture goes here, and with it the reference it held on the device.
    EXPECT_EQ(texture->Release(), 0u);
}

// A texture bound to a stage stays alive after its last release, and is drawn from, until it is
// unbound.
TEST(SoftwareDevice, BoundTextureOutlivesItsLastRelease) {
    TestDevice t(1, 1);
    t.use2DStates();
    Ref<Texture> held = t.makeTexture(1, 1, Format::a8r8g8b8, {0xFF123456u});
    t.device().SetTexture(0, held.get());
    // The reference held here and this one make 2. The binding does not show in the count, so a
    // caller sees the same numbers whether or not the texture is bound.
    EXPECT_EQ(held.get()->AddRef(), 2u);
    held->Release();
    // No outside reference remains after this; only the binding to stage 0 keeps the texels for
    // the drawing below.
    held.reset();
    t.drawRect(-0.5f, -0.5f, 0.5f, 0.5f);
    EXPECT_EQ(t.pixel(0, 0), 0xFF123456u);
    EXPECT_EQ(t.device().SetTexture(0, nullptr), Result::ok);
}

// Default-pool objects take texture memory and are refused beyond it; managed ones count while
// they live but are never refused (they can always be put back from system memory); system
// memory is free.
TEST(SoftwareDevice, TextureMemoryBudgetRefusesDefaultPoolObjects) {
    TestDeviceOptions options;
    options.configure = [](DeviceSetup& setup) {
        // Exactly two 64 by 64 textures of 4 bytes a pixel: 64 * 64 * 4 = 16384, twice that is
        // 32768 bytes.
        setup.textureMemory = 64 * 64 * 4 * 2;
    };
    TestDevice t(options);
    Device& device = t.device();
    EXPECT_EQ(device.GetAvailableTextureMem(), 64u * 64 * 4 * 2);

    Result result = Result::ok;
    Ref<Texture> first = createTexture(device, 64, 64, Format::a8r8g8b8, Pool::managed, 0, &result);
    EXPECT_EQ(result, Result::ok);
    Ref<Texture> second = createTexture(device, 64, 64, Format::a8r8g8b8, Pool::managed, 0, &result);
    EXPECT_EQ(result, Result::ok);
    // The two managed textures use up the budget to the last byte, so anything more in the default
    // pool has to be refused.
    EXPECT_EQ(device.GetAvailableTextureMem(), 0u);
    Ref<Texture> target =
            createTexture(device, 64, 64, Format::a8r8g8b8, Pool::defaultPool, usage::renderTarget, &result);
    EXPECT_EQ(result, Result::outOfVideoMemory);
    EXPECT_FALSE(target);
    Ref<VertexBuffer> buffer;
    // A mere 24 bytes are refused as well: vertex buffers draw on the same budget as textures.
    EXPECT_EQ(device.CreateVertexBuffer(24, usage::dynamic, 0, Pool::defaultPool, buffer.put(), nullptr),
              Result::outOfVideoMemory);
    // 512 * 512 * 4 is 1 MiB, far over the budget, which shows that system memory is not charged
    // against it.
    Ref<Texture> copy = createTexture(device, 512, 512, Format::a8r8g8b8, Pool::systemMemory, 0, &result);
    EXPECT_EQ(result, Result::ok);

    // Gives back 16384 bytes, exactly what the render target needs.
    first.reset();
    target = createTexture(device, 64, 64, Format::a8r8g8b8, Pool::defaultPool, usage::renderTarget, &result);
    EXPECT_EQ(result, Result::ok) << "releasing a managed texture made room";
    target.reset();
    second.reset();
    // All of the budget is free again, so the refused creations left nothing charged to it.
    EXPECT_EQ(device.GetAvailableTextureMem(), 64u * 64 * 4 * 2);
}

// One call to CreateTexture and the result it must give. The text names the case when a check
// fails.
struct CreationCase {
    const char* what;
    uint32_t width;
    uint32_t height;
    // 0 asks for the full chain down to 1 by 1.
    uint32_t levels;
    uint32_t usage;
    Format format;
    Pool pool;
    Result expected;
};

TEST(SoftwareDevice, TextureCreationChecksItsArguments) {
    // The rows are read against the limits set below: square textures only, at most 256 wide. 64
    // by 64 allows 7 levels (64, 32, 16, 8, 4, 2, 1), so 8 is one too many. The 1024 by 768 row
    // breaks both size rules and still passes, because it lives in system memory.
    const CreationCase cases[] = {
            {"render target in the managed pool", 64, 64, 1, usage::renderTarget, Format::a8r8g8b8, Pool::managed,
             Result::invalidCall},
            {"dynamic and managed", 64, 64, 1, usage::dynamic, Format::a8r8g8b8, Pool::managed, Result::invalidCall},
            {"depth format as a texture", 64, 64, 1, 0, Format::d16, Pool::managed, Result::invalidCall},
            {"unsupported format", 64, 64, 1, 0, Format::r8g8b8, Pool::managed, Result::invalidCall},
            {"not square", 64, 32, 1, 0, Format::a8r8g8b8, Pool::managed, Result::invalidCall},
            {"too wide", 512, 512, 1, 0, Format::a8r8g8b8, Pool::managed, Result::invalidCall},
            {"no width", 0, 64, 1, 0, Format::a8r8g8b8, Pool::managed, Result::invalidCall},
            {"too many levels", 64, 64, 8, 0, Format::a8r8g8b8, Pool::managed, Result::invalidCall},
            {"full chain", 64, 64, 0, 0, Format::a8r8g8b8, Pool::managed, Result::ok},
            {"system memory ignores the limits", 1024, 768, 1, 0, Format::x8r8g8b8, Pool::systemMemory, Result::ok},
            {"16-bit render target", 64, 64, 1, usage::renderTarget, Format::r5g6b5, Pool::defaultPool, Result::ok},
    };
    TestDeviceOptions options;
    options.configure = [](DeviceSetup& setup) {
        setup.squareTexturesOnly = true;
        setup.maxTextureSize = 256;
    };
    TestDevice t(options);
    for (const CreationCase& c : cases) {
        Ref<Texture> texture;
        EXPECT_EQ(t.device().CreateTexture(c.width, c.height, c.levels, c.usage, c.format, c.pool, texture.put(),
                                           nullptr),
                  c.expected)
                << c.what;
        // A texture must come back exactly when the call succeeds, so a refused creation leaves
        // the reference empty.
        EXPECT_EQ(static_cast<bool>(texture), c.expected == Result::ok) << c.what;
    }
    Ref<Texture> chain = createTexture(t.device(), 64, 64, Format::a8r8g8b8, Pool::managed);
    Ref<Texture> full;
    ASSERT_EQ(t.device().CreateTexture(64, 64, 0, 0, Format::a8r8g8b8, Pool::managed, full.put(), nullptr), Result::ok);
    EXPECT_EQ(full->GetLevelCount(), 7u);
    SurfaceDesc desc;
    // Levels count from 0, so the seventh is level 6, with a width of 64 >> 6 = 1.
    ASSERT_EQ(full->GetLevelDesc(6, &desc), Result::ok);
    EXPECT_EQ(desc.width, 1u);
}

TEST(SoftwareDevice, LocksFollowThePoolsAndBounds) {
    TestDeviceOptions options;
    options.autoDepth = true;
    TestDevice t(options);
    Device& device = t.device();
    LockedRect locked;
    Ref<Texture> target = createTexture(device, 64, 64, Format::a8r8g8b8, Pool::defaultPool, usage::renderTarget);
    EXPECT_EQ(target->LockRect(0, &locked, nullptr, 0), Result::invalidCall) << "render targets are drawn, not locked";
    Ref<Texture> managed = createTexture(device, 16, 8, Format::r5g6b5, Pool::managed);
    ASSERT_EQ(managed->LockRect(0, &locked, nullptr, 0), Result::ok);
    EXPECT_EQ(managed->LockRect(0, &locked, nullptr, 0), Result::invalidCall) << "locked already";
    // Address and pitch of the full lock are kept to work out where the partial lock has to point.
    const uint8_t* const whole = static_cast<uint8_t*>(locked.bits);
    const int32_t pitch = locked.pitch;
    // 16 pixels of 2 bytes need at least 32 bytes; a wider pitch is allowed.
    EXPECT_GE(pitch, 32);
    ASSERT_EQ(managed->UnlockRect(0), Result::ok);
    // A second unlock is refused, so locks and unlocks must pair.
    EXPECT_EQ(managed->UnlockRect(0), Result::invalidCall);
    const platform::Rect part{3, 2, 7, 5};
    ASSERT_EQ(managed->LockRect(0, &locked, &part, 0), Result::ok);
    // The partial lock points at the rectangle's first pixel: 2 rows down and 3 pixels of 2 bytes
    // along. The pitch is still that of the whole level.
    EXPECT_EQ(static_cast<uint8_t*>(locked.bits), whole + 2 * pitch + 3 * 2);
    managed->UnlockRect(0);
    // One column past the width of 16, a negative left edge, and a rectangle with no width. Bounds
    // are checked and empty areas are refused too.
    for (const platform::Rect outside :
         {platform::Rect{0, 0, 17, 8}, platform::Rect{-1, 0, 4, 4}, platform::Rect{4, 4, 4, 6}}) {
        EXPECT_EQ(managed->LockRect(0, &locked, &outside, 0), Result::invalidCall);
    }
    EXPECT_EQ(managed->LockRect(1, &locked, nullptr, 0), Result::invalidCall) << "no such level";

    Ref<Surface> backBuffer;
    ASSERT_EQ(device.GetBackBuffer(0, 0, BackBufferType::mono, backBuffer.put()), Result::ok);
    EXPECT_EQ(backBuffer->LockRect(&locked, nullptr, lock::readOnly), Result::invalidCall) << "not made lockable";
    Ref<Surface> depth;
    ASSERT_EQ(device.GetDepthStencilSurface(depth.put()), Result::ok);
    EXPECT_EQ(depth->LockRect(&locked, nullptr, 0), Result::invalidCall);

    // Whether the back buffer can be locked is settled when the device is created, so this part
    // needs a second device.
    TestDeviceOptions lockable;
    lockable.flags = presentFlag::lockableBackBuffer;
    TestDevice u(lockable);
    u.clear(0xFF102030u);
    Ref<Surface> readable;
    ASSERT_EQ(u.device().GetBackBuffer(0, 0, BackBufferType::mono, readable.put()), Result::ok);
    const platform::Rect corner{0, 0, 4, 4};
    ASSERT_EQ(readable->LockRect(&locked, &corner, lock::readOnly | lock::noDirtyUpdate), Result::ok);
    uint32_t word = 0;
    std::memcpy(&word, locked.bits, 4);
    // The clear asked for alpha 0xFF, yet the stored byte is 0: the format has no alpha to keep.
    EXPECT_EQ(word, 0x00102030u) << "X8R8G8B8 keeps its unused byte 0";
    EXPECT_EQ(readable->UnlockRect(), Result::ok);
}

// A clear colour and the bytes it must turn into. The number of bytes is also the size of a pixel
// in that format.
struct LayoutCase {
    Format format;
    uint32_t color;
    std::vector<uint8_t> bytes;  // the first pixel as stored
};

// Render targets keep each format's real layout (what a caller reads back), and textures are
// read from it.
TEST(SoftwareDevice, FormatsKeepTheirLayouts) {
    // Bytes are listed lowest first. For R5G6B5, green 0xFC keeps 6 bits, 63, and 63 << 5 = 0x07E0
    // is stored as E0 07. For A4R4G4B4, 0x8040C0F0 keeps the top half of each channel, 0x84CF,
    // stored as CF 84.
    const LayoutCase cases[] = {
            {Format::a8r8g8b8, 0x80FF4020u, {0x20, 0x40, 0xFF, 0x80}},
            {Format::x8r8g8b8, 0x80FF4020u, {0x20, 0x40, 0xFF, 0x00}},
            {Format::r5g6b5, 0xFFF80000u, {0x00, 0xF8}},
            {Format::r5g6b5, 0xFF00FC00u, {0xE0, 0x07}},
            {Format::x1r5g5b5, 0xFFFF0000u, {0x00, 0x7C}},
            {Format::a1r5g5b5, 0x80FF0000u, {0x00, 0xFC}},
            {Format::a4r4g4b4, 0x8040C0F0u, {0xCF, 0x84}},
    };
    for (const LayoutCase& c : cases) {
        TestDevice t(4, 4, Format::x8r8g8b8);
        Ref<Texture> target = createTexture(t.device(), 4, 4, c.format, Pool::defaultPool, usage::renderTarget);
        ASSERT_TRUE(target);
        Ref<Surface> surface;
        ASSERT_EQ(target->GetSurfaceLevel(0, surface.put()), Result::ok);
        ASSERT_EQ(t.device().SetRenderTarget(0, surface.get()), Result::ok);
        t.clear(c.color);
        // A render target cannot be locked, so its pixels are copied into a system-memory texture
        // of the same size and format, which can.
        Ref<Texture> copy = createTexture(t.device(), 4, 4, c.format, Pool::systemMemory);
        Ref<Surface> level;
        copy->GetSurfaceLevel(0, level.put());
        ASSERT_EQ(t.device().GetRenderTargetData(surface.get(), level.get()), Result::ok);
        LockedRect locked;
        ASSERT_EQ(copy->LockRect(0, &locked, nullptr, lock::readOnly), Result::ok);
        EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(locked.bits),
                                       static_cast<uint8_t*>(locked.bits) + c.bytes.size()),
                  c.bytes)
                << findPixelFormat(c.format)->name;
        copy->UnlockRect(0);

        // The same bytes in a texture, drawn onto the back buffer, read as the widened colour.
        Ref<Surface> backBuffer;
        t.device().GetBackBuffer(0, 0, BackBufferType::mono, backBuffer.put());
        // The target has been read by now; the second half of the test needs the back buffer to
        // draw onto.
        t.device().SetRenderTarget(0, backBuffer.get());
        Ref<Texture> texture = createTexture(t.device(), 4, 4, c.format, Pool::managed);
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), Result::ok);
        // Only the first texel is filled, which is why only pixel (0, 0) is compared after the
        // drawing.
        std::memcpy(locked.bits, c.bytes.data(), c.bytes.size());
        texture->UnlockRect(0);
        t.use2DStates();
        t.device().SetTexture(0, texture.get());
        t.drawRect(-0.5f, -0.5f, 3.5f, 3.5f);
        // The expected colour comes from the same stored bytes through unpackPixel. Alpha is left
        // out because the back buffer has none.
        const uint32_t expected = unpackPixel(c.format, c.bytes.data()) & 0x00FFFFFFu;
        EXPECT_EQ(t.pixel(0, 0) & 0x00FFFFFFu, expected) << findPixelFormat(c.format)->name;
    }
}

// Drawing into a texture and then reading from it shows what was drawn, also for a 16-bit
// target whose texels the sampler widens into a copy.
TEST(SoftwareDevice, RenderTargetTexturesShowWhatWasDrawnIntoThem) {
    TestDevice t(4, 4);
    Device& device = t.device();
    t.use2DStates();
    Ref<Texture> target = createTexture(device, 4, 4, Format::r5g6b5, Pool::defaultPool, usage::renderTarget);
    Ref<Surface> surface;
    target->GetSurfaceLevel(0, surface.put());
    Ref<Surface> backBuffer;
    device.GetBackBuffer(0, 0, BackBufferType::mono, backBuffer.put());
    // The second colour is the point of the loop: a widened copy kept from the first pass would
    // still show red when blue is expected.
    for (const uint32_t color : {0xFFFF0000u, 0xFF0000FFu}) {
        device.SetRenderTarget(0, surface.get());
        // The last pass left the target bound as a texture, and it must be unbound before it is
        // drawn into again.
        device.SetTexture(0, nullptr);
        t.drawRect(-0.5f, -0.5f, 3.5f, 3.5f, 0, 0, 0, 0, color);
        device.SetRenderTarget(0, backBuffer.get());
        device.SetTexture(0, target.get());
        t.drawRect(-0.5f, -0.5f, 3.5f, 3.5f);
        // Full red and full blue survive the 16-bit target unchanged, because a channel with all
        // its bits set widens back to 255. An exact comparison is therefore possible.
        EXPECT_EQ(t.pixel(2, 2), color);
    }
}

// Setting a render target makes the viewport its whole size; a viewport must lie inside it.
TEST(SoftwareDevice, ViewportsStayInsideTheirTarget) {
    TestDevice t(16, 16);
    Device& device = t.device();
    // In turn: no width, 17 columns in a target of 16, an area that starts inside but ends at 8 +
    // 9 = 17, a near depth below 0, and a far depth above 1.
    const Viewport cases[] = {
            {0, 0, 0, 16, 0, 1}, {0, 0, 17, 16, 0, 1}, {8, 8, 9, 8, 0, 1}, {0, 0, 16, 16, -1, 1}, {0, 0, 16, 16, 0, 2}};
    for (const Viewport& viewport : cases) {
        EXPECT_EQ(device.SetViewport(&viewport), Result::invalidCall);
    }
    // A valid viewport away from the origin, so that the change made by SetRenderTarget can be
    // seen in both position and size.
    const Viewport small{2, 2, 4, 4, 0, 1};
    EXPECT_EQ(device.SetViewport(&small), Result::ok);
    Ref<Texture> target = createTexture(device, 32, 32, Format::a8r8g8b8, Pool::defaultPool, usage::renderTarget);
    Ref<Surface> surface;
    target->GetSurfaceLevel(0, surface.put());
    device.SetRenderTarget(0, surface.get());
    Viewport now;
    device.GetViewport(&now);
    EXPECT_EQ(now.width, 32u);
    EXPECT_EQ(now.x, 0u);
    Ref<Surface> backBuffer;
    device.GetBackBuffer(0, 0, BackBufferType::mono, backBuffer.put());
    device.SetRenderTarget(0, backBuffer.get());
}

// DISCARD hands out other storage (so relying on the old vertices shows), NOOVERWRITE the same.
// Draws read the stream source within its bounds; DrawPrimitiveUP takes stream 0's place.
TEST(SoftwareDevice, VertexBuffersLockDiscardAndDraw) {
    // A single row of four pixels: the first half of the buffer will colour the left two and the
    // second half the right two.
    TestDevice t(4, 1);
    Device& device = t.device();
    t.use2DStates();
    // Room for two quads of four vertices each.
    const uint32_t length = 8 * sizeof(TransformedVertex);
    Ref<VertexBuffer> buffer;
    ASSERT_EQ(device.CreateVertexBuffer(length, usage::dynamic | usage::writeOnly, kTransformedFvf, Pool::defaultPool,
                                        buffer.put(), nullptr),
              Result::ok);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, lock::discard), Result::ok);
    // Strip order: top left, top right, bottom left, bottom right. The edges at -0.5 and 1.5 cover
    // pixels 0 and 1.
    const std::vector<TransformedVertex> quad{{-0.5f, -0.5f, 0, 1, 0xFFFF0000u},
                                              {1.5f, -0.5f, 0, 1, 0xFFFF0000u},
                                              {-0.5f, 0.5f, 0, 1, 0xFFFF0000u},
                                              {1.5f, 0.5f, 0, 1, 0xFFFF0000u}};
    std::memcpy(data, quad.data(), 4 * sizeof(TransformedVertex));
    // Remembered to tell later whether a lock returned the same storage.
    void* const first = data;
    ASSERT_EQ(buffer->Unlock(), Result::ok);
    ASSERT_EQ(buffer->Lock(4 * sizeof(TransformedVertex), 0, &data, lock::noOverwrite), Result::ok)
            << "size 0: the rest of the buffer";
    // The address lies four vertices into the storage of the first lock, so the quad written there
    // is still in place.
    EXPECT_EQ(data, static_cast<uint8_t*>(first) + 4 * sizeof(TransformedVertex));
    std::vector<TransformedVertex> right = quad;
    for (TransformedVertex& v : right) {
        // Moves the copy to pixels 2 and 3, clear of the first quad.
        v.x += 2;
        v.color = 0xFF00FF00u;
    }
    std::memcpy(data, right.data(), 4 * sizeof(TransformedVertex));
    buffer->Unlock();

    device.SetFVF(kTransformedFvf);
    ASSERT_EQ(device.SetStreamSource(0, buffer.get(), 0, sizeof(TransformedVertex)), Result::ok);
    ASSERT_EQ(device.BeginScene(), Result::ok);
    EXPECT_EQ(device.DrawPrimitive(PrimitiveType::triangleStrip, 0, 2), Result::ok);
    EXPECT_EQ(device.DrawPrimitive(PrimitiveType::triangleStrip, 4, 2), Result::ok);
    // A strip of two triangles reads four vertices. Starting at 5 it would need vertex 8, while
    // the buffer ends at vertex 7.
    EXPECT_EQ(device.DrawPrimitive(PrimitiveType::triangleStrip, 5, 2), Result::invalidCall) << "past the end";
    buffer->Lock(0, 0, &data, lock::noOverwrite);
    // The very same draw worked before the lock, so the lock alone is the reason for the refusal.
    EXPECT_EQ(device.DrawPrimitive(PrimitiveType::triangleStrip, 0, 2), Result::invalidCall) << "locked";
    buffer->Unlock();
    // Draws the red quad again over its own pixels, so the frame checked below stays the same.
    ASSERT_EQ(device.DrawPrimitiveUP(PrimitiveType::triangleStrip, 2, quad.data(), sizeof(TransformedVertex)),
              Result::ok);
    EXPECT_EQ(device.DrawPrimitive(PrimitiveType::triangleStrip, 0, 2), Result::invalidCall)
            << "DrawPrimitiveUP unset the stream source";
    ASSERT_EQ(device.EndScene(), Result::ok);
    const std::vector<uint32_t> pixels = t.readBack();
    // Both halves of the buffer were drawn, and none of the refused draws left a mark.
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFFFF0000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF00FF00u}));

    ASSERT_EQ(buffer->Lock(0, 0, &data, lock::discard), Result::ok);
    EXPECT_NE(data, first) << "fresh storage";
    // The new storage must not start with the old vertices, so a caller that discards and then
    // writes only a part would notice.
    EXPECT_NE(std::memcmp(data, quad.data(), sizeof(TransformedVertex)), 0);
    buffer->Unlock();

    Ref<VertexBuffer> fixed;
    ASSERT_EQ(device.CreateVertexBuffer(length, usage::writeOnly, 0, Pool::managed, fixed.put(), nullptr), Result::ok);
    EXPECT_EQ(fixed->Lock(0, 0, &data, lock::discard), Result::invalidCall) << "only dynamic buffers discard";
    // The offset is already the end of the buffer, so even one byte lies outside.
    EXPECT_EQ(fixed->Lock(length, 1, &data, 0), Result::invalidCall);
}

TEST(SoftwareDevice, EventQueriesAnswerAtOnceOrAfterTheInjectedLatency) {
    TestDevice t;
    Device& device = t.device();
    // With nowhere to put the query, the call only answers whether the type is supported.
    EXPECT_EQ(device.CreateQuery(QueryType::event, nullptr), Result::ok) << "supported";
    Ref<Query> query;
    ASSERT_EQ(device.CreateQuery(QueryType::event, query.put()), Result::ok);
    uint32_t done = 0;
    // A query has no answer before it has been issued, and asking is an error, not a pending
    // result.
    EXPECT_EQ(query->GetData(&done, 4, getData::flush), Result::invalidCall) << "not issued";
    ASSERT_EQ(query->Issue(issue::end), Result::ok);
    EXPECT_EQ(query->GetData(&done, 4, getData::flush), Result::ok);
    EXPECT_EQ(done, kTrue);
    // The latency counts calls to GetData: two answer pending and the third succeeds.
    t.faults().setQueryLatency(2);
    // The query is issued anew because its earlier issue has already been answered.
    ASSERT_EQ(query->Issue(issue::end), Result::ok);
    EXPECT_EQ(query->GetData(&done, 4, getData::flush), Result::pending);
    EXPECT_EQ(query->GetData(&done, 4, getData::flush), Result::pending);
    EXPECT_EQ(query->GetData(&done, 4, getData::flush), Result::ok);
}

TEST(SoftwareDevice, CapabilitiesAndFormatChecksFollowTheSetup) {
    TestDeviceOptions options;
    options.configure = [](DeviceSetup& setup) {
        setup.squareTexturesOnly = true;
        setup.maxTextureSize = 1024;
        // Takes away one use of the format and leaves the other, so the checks below must tell
        // sampling from rendering.
        setup.support(Format::a4r4g4b4).renderTarget = false;
    };
    TestDevice t(options);
    Caps caps;
    ASSERT_EQ(t.device().GetDeviceCaps(&caps), Result::ok);
    EXPECT_NE(caps.textureCaps & textureCaps::squareOnly, 0u);
    EXPECT_EQ(caps.maxTextureWidth, 1024u);
    EXPECT_NE(caps.vertexProcessingCaps, 0u);
    // Version 0 tells the caller that the device runs no pixel shaders.
    EXPECT_EQ(caps.pixelShaderVersion, 0u);

    Direct3D& factory = t.factory();
    // Keeps adapter, device type and display format fixed, so the checks differ only in usage,
    // resource type and format.
    const auto check = [&](uint32_t usageFlags, ResourceType type, Format format) {
        return factory.CheckDeviceFormat(kDefaultAdapter, DeviceType::hal, Format::x8r8g8b8, usageFlags, type, format);
    };
    EXPECT_EQ(check(0, ResourceType::texture, Format::a4r4g4b4), Result::ok);
    EXPECT_EQ(check(usage::renderTarget, ResourceType::texture, Format::a4r4g4b4), Result::notAvailable);
    EXPECT_EQ(check(0, ResourceType::texture, Format::r8g8b8), Result::notAvailable);
    EXPECT_EQ(check(0, ResourceType::surface, Format::x8r8g8b8), Result::ok);
    EXPECT_EQ(check(usage::depthStencil, ResourceType::surface, Format::d24s8), Result::ok);
    EXPECT_EQ(check(usage::depthStencil, ResourceType::surface, Format::d15s1), Result::notAvailable);
    EXPECT_EQ(factory.CheckDepthStencilMatch(kDefaultAdapter, DeviceType::hal, Format::x8r8g8b8, Format::x8r8g8b8,
                                             Format::d16),
              Result::ok);
    // Another device type is an invalid call, whereas an unsupported format is reported as
    // notAvailable.
    EXPECT_EQ(factory.CheckDeviceFormat(kDefaultAdapter, DeviceType::reference, Format::x8r8g8b8, 0,
                                        ResourceType::texture, Format::x8r8g8b8),
              Result::invalidCall);
    AdapterIdentifier identifier;
    ASSERT_EQ(factory.GetAdapterIdentifier(kDefaultAdapter, 0, &identifier), Result::ok);
    EXPECT_STREQ(identifier.description.data(), "Vellmarsh software rasteriser");
    AdapterDisplayMode mode;
    ASSERT_EQ(factory.GetAdapterDisplayMode(kDefaultAdapter, &mode), Result::ok);
    EXPECT_EQ(mode.format, Format::x8r8g8b8);
    EXPECT_EQ(mode.width, 1024u);
}

// Starts from parameters that work and changes one thing at a time, so each refusal can be traced
// to its cause.
TEST(SoftwareDevice, CreationRefusesWhatItCannotMake) {
    auto screen = std::make_shared<MemoryScreen>();
    DeviceSetup setup = DeviceSetup::headless(screen);
    // Makes software vertex processing the only kind on offer.
    setup.hardwareVertexProcessing = false;
    // createDirect3D takes no arguments; the setup reaches it through this scope, so the scope has
    // to come before the factory.
    DeviceSetupScope scope(setup);
    Ref<Direct3D> factory(createDirect3D());
    platform::WindowRecord record;
    PresentParameters good;
    good.backBufferWidth = 64;
    good.backBufferHeight = 48;
    good.backBufferFormat = Format::x8r8g8b8;
    // Takes the parameters by value, so anything CreateDevice writes into them stays out of the
    // next attempt. It also checks that a device comes back exactly when the call succeeds.
    const auto create = [&](uint32_t flags, PresentParameters parameters) {
        Ref<Device> device;
        const Result result =
                factory->CreateDevice(kDefaultAdapter, DeviceType::hal, &record, flags, &parameters, device.put());
        EXPECT_EQ(static_cast<bool>(device), result == Result::ok);
        return result;
    };
    // A well-formed request this setup cannot meet gives notAvailable. The next two ask for
    // neither kind of vertex processing and for both, which is invalid on any device.
    EXPECT_EQ(create(create::hardwareVertexProcessing, good), Result::notAvailable);
    EXPECT_EQ(create(0, good), Result::invalidCall);
    EXPECT_EQ(create(create::hardwareVertexProcessing | create::softwareVertexProcessing, good), Result::invalidCall);
    // The same parameters succeed here, which is what gives the refusals below their meaning.
    EXPECT_EQ(create(create::softwareVertexProcessing, good), Result::ok);
    PresentParameters bad = good;
    bad.backBufferWidth = 0;
    EXPECT_EQ(create(create::softwareVertexProcessing, bad), Result::invalidCall);
    bad = good;
    // Only exclusive full screen ties the back buffer to the display's format, so windowed has to
    // change along with it.
    bad.windowed = false;
    bad.backBufferFormat = Format::a8r8g8b8;
    EXPECT_EQ(create(create::softwareVertexProcessing, bad), Result::invalidCall) << "not a display format";
    bad = good;
    bad.enableAutoDepthStencil = true;
    bad.autoDepthStencilFormat = Format::d15s1;
    EXPECT_EQ(create(create::softwareVertexProcessing, bad), Result::invalidCall);
    bad = good;
    bad.backBufferCount = 2;
    EXPECT_EQ(create(create::softwareVertexProcessing, bad), Result::invalidCall);

    DeviceSetup nowhere = DeviceSetup::headless(screen);
    // A presenter that cannot be made is a null pointer, which creation has to turn into a result
    // code.
    nowhere.makePresenter = [](platform::WindowHandle) {
        return std::unique_ptr<Presenter>();
    };
    // Nested inside the first scope, so the factory made next sees the setup without a presenter.
    DeviceSetupScope inner(nowhere);
    Ref<Direct3D> blind(createDirect3D());
    Ref<Device> device;
    EXPECT_EQ(blind->CreateDevice(kDefaultAdapter, DeviceType::hal, &record, create::softwareVertexProcessing, &good,
                                  device.put()),
              Result::notAvailable);
}

// The trace counts every call and, while recording, keeps the arguments and the vertices drawn.
TEST(SoftwareDevice, TraceRecordsCallsWithTheirArguments) {
    TestDevice t(4, 4);
    Device& device = t.device();
    t.use2DStates();
    // Setting the 2D states has already gone through the device, so the counts start again from
    // here.
    device.trace().resetCounts();
    device.trace().setRecording(true);
    device.SetRenderState(RenderState::srcBlend, static_cast<uint32_t>(Blend::srcAlpha));
    t.drawRect(0, 0, 2, 2, 0, 0, 1, 1, 0xFF00FF00u);
    // Just the one call made above: drawing the rectangle sets no render state of its own.
    EXPECT_EQ(device.trace().count(DeviceCall::setRenderState), 1u);
    EXPECT_EQ(device.trace().count(DeviceCall::drawPrimitiveUP), 1u);
    const std::vector<TraceRecord> draws = device.trace().recordsOf(DeviceCall::drawPrimitiveUP);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[0], static_cast<int64_t>(PrimitiveType::triangleStrip));
    EXPECT_EQ(draws[0].args[1], 2);
    // Two triangles in a strip make four vertices, and the record holds all of their bytes.
    ASSERT_EQ(draws[0].bytes.size(), 4 * sizeof(TransformedVertex));
    TransformedVertex second;
    // Skips one vertex to reach the second, the right-hand corner at x = 2. Copying avoids reading
    // a vertex in place from a byte array.
    std::memcpy(&second, draws[0].bytes.data() + sizeof(TransformedVertex), sizeof(second));
    EXPECT_EQ(second.x, 2.0f);
    const std::vector<TraceRecord> states = device.trace().recordsOf(DeviceCall::setRenderState);
    EXPECT_EQ(states[0].args[1], static_cast<int64_t>(Blend::srcAlpha));
}

TEST(SoftwareDevice, InjectedFailuresComeWhenAsked) {
    TestDevice t;
    Device& device = t.device();
    // The last two numbers are how often to fail and how many calls to let through first: the
    // first creation works, the second fails, the third works again.
    t.faults().failCall(DeviceCall::createTexture, Result::outOfVideoMemory, 1, 1);
    Result result = Result::ok;
    createTexture(device, 8, 8, Format::a8r8g8b8, Pool::managed, 0, &result);
    EXPECT_EQ(result, Result::ok);
    createTexture(device, 8, 8, Format::a8r8g8b8, Pool::managed, 0, &result);
    EXPECT_EQ(result, Result::outOfVideoMemory);
    Ref<Texture> texture = createTexture(device, 8, 8, Format::a8r8g8b8, Pool::managed, 0, &result);
    EXPECT_EQ(result, Result::ok);

    // A count of -1 never runs out: the calls keep failing until clearFailures.
    t.faults().failCall(DeviceCall::lockRect, Result::invalidCall, -1);
    LockedRect locked;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), Result::invalidCall);
    }
    t.faults().clearFailures();
    // Succeeds at the first try, so the three failed calls did not leave the texture locked.
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), Result::ok);
    texture->UnlockRect(0);
    t.faults().failCall(DeviceCall::getSurfaceLevel, Result::invalidCall);
    Ref<Surface> level;
    EXPECT_EQ(texture->GetSurfaceLevel(0, level.put()), Result::invalidCall);
}

// A shader cannot be created, but clearing the shader and setting constants still work, so a
// caller need not branch around them.
TEST(SoftwareDevice, RunsNoPixelShadersButKeepsTheirConstants) {
    TestDevice t;
    Device& device = t.device();
    const uint32_t tokens[] = {0xFFFF0101u, 0x0000FFFFu};
    Ref<PixelShader> shader;
    EXPECT_EQ(device.CreatePixelShader(tokens, shader.put()), Result::notAvailable);
    EXPECT_FALSE(shader);
    EXPECT_EQ(device.SetPixelShader(nullptr), Result::ok);
    const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(device.SetPixelShaderConstantF(222, values, 2), Result::ok);
    // Each register has four floats, so index 222 * 4 + 5 is the second component of register 223,
    // taken from values[5] = 6.
    EXPECT_EQ(device.getState().pixelShaderConstants[222 * 4 + 5], 6.0f);
    // Two registers from 222 just fit; from 223 the second would be register 224, which does not
    // exist.
    EXPECT_EQ(device.SetPixelShaderConstantF(223, values, 2), Result::invalidCall);
}

}  // namespace software_device_objects_test
