#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/d3d9/KBatchD3D9.h"
#include "engine/render/d3d9/KGraphicD3D9.h"
#include "support/CapturingLogSink.h"
#include "support/D3D9TestWindow.h"
#include "support/RenderScenes.h"

namespace kbatch_d3d9_test {

using namespace platform::d3d;

namespace {

// A window with a 64 x 64 picture of one colour for the batches to draw.
class KBatchD3D9Test : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test.isOpen());
        ASSERT_TRUE(picture.createFromPixels(pixels.words.data(), 64, 64, true, false, false, nullptr));
        trace().setRecording(true);
    }

    DeviceTrace& trace() { return test.device().trace(); }

    // What the last flush copied into the device buffer, as vertices of the kind.
    template <typename Vertex>
    std::vector<Vertex> bufferVertices(const KBatchD3D9& batch, int32_t count) {
        std::vector<Vertex> vertices(static_cast<size_t>(count));
        std::memcpy(vertices.data(), batch.getDeviceBuffer()->data(), vertices.size() * sizeof(Vertex));
        return vertices;
    }

    D3D9TestWindow test;
    ScenePixels pixels{64, 64, [](int32_t, int32_t) {
                           return rgba(255, 255, 255);
                       }};
    KGraphicD3D9 picture;
};

}  // namespace

// reserveQuads makes a buffer of untransformed vertices, six per quad; a kind past 2 makes none.
TEST_F(KBatchD3D9Test, MakesBuffersOfEachKind) {
    KBatchD3D9 batch;
    ASSERT_TRUE(batch.reserveQuads(200));
    EXPECT_EQ(batch.getCapacity(), 1200);
    EXPECT_EQ(batch.getKind(), 1);
    VertexBufferDesc desc;
    batch.getDeviceBuffer()->GetDesc(&desc);
    EXPECT_EQ(desc.size, 28800u);
    EXPECT_EQ(desc.fvf, 0x142u);
    EXPECT_EQ(desc.pool, Pool::defaultPool);
    ASSERT_TRUE(batch.createBuffer(10, 0));
    batch.getDeviceBuffer()->GetDesc(&desc);
    EXPECT_EQ(desc.size, 280u);
    EXPECT_EQ(desc.fvf, 0x144u);
    EXPECT_FALSE(batch.createBuffer(10, 3));
    EXPECT_EQ(batch.getDeviceBuffer(), nullptr);
    EXPECT_EQ(batch.getCapacity(), 0);
    batch.begin(&picture);
    EXPECT_FALSE(batch.isCollecting());

    CapturingLogSink log;
    test.faults().failCall(DeviceCall::createVertexBuffer, Result::outOfVideoMemory);
    EXPECT_TRUE(batch.createBuffer(6, 1)) << "a batch without a device buffer draws nothing";
    EXPECT_TRUE(log.contains("D3D9: CreateVertexBuffer returned 0x8876017C for 6 DYNL vertices, error"));
    batch.begin(&picture);
    EXPECT_FALSE(batch.isCollecting());
}

// The vertices of a blit: half a pixel before the destination; kind 1 negates y; flip x swaps u.
TEST_F(KBatchD3D9Test, WritesBlitVertices) {
    KBatchD3D9 batch;
    ASSERT_TRUE(batch.reserveQuads(4));
    batch.begin(&picture);
    batch.addBlended(0, 0, 32, 32, 100, 50, false, false);
    batch.addBlended(0, 0, 32, 32, 100, 50, true, false);
    batch.flush();
    const std::vector<KD3D9Vertex> v = bufferVertices<KD3D9Vertex>(batch, 12);
    // Game coordinates, y up: the window's projection finds the pixel centres.
    EXPECT_EQ(v[0].x, 100.0f);
    EXPECT_EQ(v[0].y, -50.0f);
    EXPECT_EQ(v[1].x, 132.0f);
    EXPECT_EQ(v[2].y, -82.0f);
    EXPECT_EQ(v[0].u, 0.0f);
    EXPECT_EQ(v[1].u, 0.5f);
    EXPECT_EQ(v[4].v, 0.5f);
    EXPECT_EQ(v[6].u, 0.5f) << "flipped: the left corner takes the right edge";
    EXPECT_EQ(v[7].u, 0.0f);
    EXPECT_EQ(v[0].color, 0xFFFFFFFFu);

    ASSERT_TRUE(batch.createBuffer(6, 0));
    batch.begin(&picture);
    batch.addBlended(0, 0, 32, 32, 100, 50, false, false);
    batch.flush();
    // Screen pixels, y down, moved onto the device's pixel centres.
    const std::vector<KD3D9ScreenVertex> s = bufferVertices<KD3D9ScreenVertex>(batch, 6);
    EXPECT_EQ(s[0].x, 99.5f);
    EXPECT_EQ(s[0].y, 49.5f);
    EXPECT_EQ(s[2].y, 81.5f);
    EXPECT_EQ(s[0].rhw, 1.0f);
}

// The ring: runs of one frame follow each other with no-overwrite locks; a run that does not fit
// flushes, discards and starts at 0; the flip rewinds every batch.
TEST_F(KBatchD3D9Test, UsesTheBufferAsARing) {
    KBatchD3D9 batch;
    ASSERT_TRUE(batch.reserveQuads(3));
    batch.begin(&picture);
    batch.addBlended(0, 0, 4, 4, 0, 0, false, false);
    batch.flush();
    batch.begin(&picture);
    batch.addBlended(0, 0, 4, 4, 0, 0, false, false);
    batch.addBlended(0, 0, 4, 4, 0, 0, false, false);
    EXPECT_EQ(batch.getPending(), 12) << "room for exactly these two";
    batch.addBlended(0, 0, 4, 4, 0, 0, false, false);
    EXPECT_EQ(batch.getRingStart(), 0);
    EXPECT_EQ(batch.getPending(), 6);
    batch.flush();
    std::vector<TraceRecord> locks = trace().recordsOf(DeviceCall::lockVertexBuffer);
    std::vector<TraceRecord> draws = trace().recordsOf(DeviceCall::drawPrimitive);
    ASSERT_EQ(locks.size(), 3u);
    EXPECT_EQ(locks[0].args[2], lock::discard);
    EXPECT_EQ(locks[1].args[2], lock::noOverwrite);
    EXPECT_EQ(locks[2].args[2], lock::discard);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].args[1], 0);
    EXPECT_EQ(draws[1].args[1], 6);
    EXPECT_EQ(draws[1].args[2], 4);
    EXPECT_EQ(draws[2].args[1], 0);

    test.window().flipBackBuffer(false);
    EXPECT_EQ(batch.getRingStart(), 0);
    trace().clearRecords();
    batch.begin(&picture);
    batch.addBlended(0, 0, 4, 4, 0, 0, false, false);
    batch.flush();
    EXPECT_EQ(trace().recordsOf(DeviceCall::lockVertexBuffer).at(0).args[2], lock::discard);
    // An empty flush draws nothing and ends the batch.
    batch.begin(&picture);
    batch.flush();
    EXPECT_FALSE(batch.isCollecting());
    EXPECT_EQ(trace().recordsOf(DeviceCall::drawPrimitive).size(), 1u);
}

// A primitive larger than the whole buffer is dropped instead of written past its end.
TEST_F(KBatchD3D9Test, DropsWhatCannotFit) {
    KBatchD3D9 batch;
    ASSERT_TRUE(batch.createBuffer(4, 1));
    batch.begin(&picture);
    batch.addBlended(0, 0, 4, 4, 0, 0, false, false);
    batch.drawTriangle(0, 0, 4, 0, 0, 4, 1, 1, 1, 1);
    EXPECT_EQ(batch.getPending(), 3);
    batch.drawTriangle(0, 0, 4, 0, 0, 4, 1, 1, 1, 1);
    EXPECT_EQ(batch.getPending(), 3) << "flushed, then the second triangle";
    EXPECT_EQ(trace().recordsOf(DeviceCall::drawPrimitive).size(), 1u);
}

// Turned, zoomed and coloured adds; nothing for alpha or zoom 0; colours are clamped.
TEST_F(KBatchD3D9Test, TransformsAndColours) {
    KBatchD3D9 batch;
    ASSERT_TRUE(batch.reserveQuads(8));
    batch.begin(&picture);
    batch.addBlendedTransformed(0, 0, 4, 4, 0, 0, 0, 1, 0, false, false, 0, 0);
    batch.addBlendedTransformed(0, 0, 4, 4, 0, 0, 0, 0, 1, false, false, 0, 0);
    EXPECT_EQ(batch.getPending(), 0);
    batch.addBlendedTransformed(0, 0, 4, 2, 10, 10, 90, 1, 0.5f, false, false, 0, 0);
    batch.drawRect(0, 0, 2, 2, 1.5f, -1, 0.5f, 1);
    batch.drawRect(0, 0, 2, 2, 1, 1, 1, 0);
    batch.flush();
    const std::vector<KD3D9Vertex> v = bufferVertices<KD3D9Vertex>(batch, 12);
    // A 4 x 2 quad about (12, 11) turned a quarter counter-clockwise: its top left corner goes to
    // the bottom left.
    EXPECT_NEAR(v[0].x, 12 - 1, 1e-4);
    EXPECT_NEAR(-v[0].y, 11 + 2, 1e-4);
    EXPECT_EQ(v[0].color >> 24, 127u);
    EXPECT_EQ(v[6].color, 0xFFFF007Fu);
    EXPECT_EQ(batch.getRingStart(), 12) << "the rectangle with alpha 0 added nothing";
}

// Perspective triangles go only into pre-transformed batches; a weight of 0 or a value that is
// not finite leaves the triangle out.
TEST_F(KBatchD3D9Test, PerspectiveTriangles) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    KBatchD3D9 untransformed;
    ASSERT_TRUE(untransformed.reserveQuads(2));
    untransformed.begin(&picture);
    untransformed.addPerspectiveTriangle(0, 0, 4, 0, 0, 4, 0, 0, 0, 1, 4, 0, 0, 1, 0, 4, 0, 1);
    EXPECT_EQ(untransformed.getPending(), 0);

    KBatchD3D9 batch;
    ASSERT_TRUE(batch.createBuffer(12, 0));
    batch.begin(&picture);
    batch.addPerspectiveTriangle(0, 0, 4, 0, 0, 4, 0, 0, 0, 0, 4, 0, 0, 1, 0, 4, 0, 1);
    batch.addPerspectiveTriangle(0, 0, 4, 0, 0, 4, nan, 0, 0, 1, 4, 0, 0, 1, 0, 4, 0, 1);
    EXPECT_EQ(batch.getPending(), 0);
    batch.addPerspectiveTriangleColored(0, 0, 32, 0, 0, 32, 1, 2, 0.5f, -2, 1, 0, 0, 5, 2, 0, 2, 0, 1, 0, 1, 5, 0, 4, 0,
                                        0, 2);
    batch.flush();
    const std::vector<KD3D9ScreenVertex> v = bufferVertices<KD3D9ScreenVertex>(batch, 3);
    EXPECT_EQ(v[0].x, 0.5f);
    EXPECT_EQ(v[0].y, 1.5f);
    EXPECT_EQ(v[0].z, 0.5f);
    EXPECT_EQ(v[0].rhw, 0.5f);
    EXPECT_EQ(v[1].u, 0.5f);
    EXPECT_EQ(v[0].color, 0xFFFF0000u);
    EXPECT_EQ(v[2].color, 0xFF0000FFu) << "blue 2 clamped";
}

// The static mesh: each triangle's vertices stored in the other winding, draws clamped to the mesh.
TEST_F(KBatchD3D9Test, StaticMesh) {
    KBatchD3D9 batch;
    ASSERT_TRUE(batch.createBuffer(7, 2));
    batch.setStaticVertex(0, 1, 1, 1, 0, 0, 1, 0, 0);
    batch.lockStaticVertices();
    for (int32_t i = 0; i < 8; ++i) {
        batch.setStaticVertex(i, static_cast<float>(i), 0, 0, 0, 0, 1, 0, 0);
    }
    batch.setStaticVertex(-1, 9, 9, 9, 0, 0, 1, 0, 0);
    batch.unlockStaticVertices();
    std::vector<KD3D9MeshVertex> mesh(7);
    std::memcpy(mesh.data(), batch.getDeviceBuffer()->data(), mesh.size() * sizeof(KD3D9MeshVertex));
    EXPECT_EQ(mesh[2].x, 0.0f);
    EXPECT_EQ(mesh[0].x, 2.0f);
    EXPECT_EQ(mesh[4].x, 4.0f);
    EXPECT_EQ(mesh[3].x, 5.0f);
    EXPECT_EQ(mesh[6].x, 0.0f) << "index 6 would land on 8, outside the mesh";

    ASSERT_TRUE(batch.createBuffer(6, 2));
    batch.drawStaticTriangles(-5, 9, &picture);
    const std::vector<TraceRecord> draws = trace().recordsOf(DeviceCall::drawPrimitive);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[1], 0);
    EXPECT_EQ(draws[0].args[2], 2);
    batch.drawStaticTriangles(6, 3, &picture);
    batch.lockStaticVertices();
    batch.drawStaticTriangles(0, 3, &picture);
    batch.unlockStaticVertices();
    EXPECT_EQ(trace().recordsOf(DeviceCall::drawPrimitive).size(), 1u);
    batch.begin(&picture);
    EXPECT_FALSE(batch.isCollecting()) << "a mesh collects nothing";
}

// In a scaled full screen the pre-transformed vertices take the window's scaling; inside a render
// target they do not. Either way they move half a device pixel onto the pixel centres afterwards.
TEST(KBatchD3D9, ScalesPreTransformedVertices) {
    D3D9TestWindow::Options options;
    options.width = 1024;
    options.height = 768;
    options.windowed = false;
    options.fullScreenScaling = true;
    options.desktop = platform::DisplayMode{1920, 1080, 32, 60};
    D3D9TestWindow test(options);
    ASSERT_TRUE(test.isOpen());
    const ScenePixels white(4, 4, [](int32_t, int32_t) { return rgba(255, 255, 255); });
    KGraphicD3D9 picture;
    ASSERT_TRUE(picture.createFromPixels(white.words.data(), 4, 4, true, false, false, nullptr));
    KBatchD3D9 batch;
    ASSERT_TRUE(batch.createBuffer(12, 0));
    batch.begin(&picture);
    batch.addBlended(0, 0, 4, 4, 100, 0, false, false);
    batch.flush();
    KD3D9ScreenVertex first;
    std::memcpy(&first, batch.getDeviceBuffer()->data(), sizeof(first));
    EXPECT_FLOAT_EQ(first.x, 100 * 1.40625f + 240 - 0.5f);
    EXPECT_FLOAT_EQ(first.y, -0.5f);

    KGraphicD3D9 target;
    ASSERT_TRUE(target.createRenderTarget(64, 64, true, true, false));
    target.beginRenderToTarget();
    batch.begin(&picture);
    batch.addBlended(0, 0, 4, 4, 10, 0, false, false);
    batch.flush();
    target.endRenderToTarget();
    std::memcpy(&first, batch.getDeviceBuffer()->data() + 6 * sizeof(KD3D9ScreenVertex), sizeof(first));
    EXPECT_FLOAT_EQ(first.x, 9.5f);
}

}  // namespace kbatch_d3d9_test
