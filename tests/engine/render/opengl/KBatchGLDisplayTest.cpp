#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/KEngineRender.h"
#include "engine/render/KLight.h"
#include "engine/render/opengl/KBatchGL.h"
#include "engine/render/opengl/KGlFunctions.h"
#include "engine/render/opengl/KGraphicGL.h"
#include "support/GlDrawRecorder.h"
#include "support/GlTestWindow.h"

namespace kbatch_gl_display_test {

namespace {

constexpr uint32_t kBlack = rgba(0, 0, 0);

uint32_t pattern(int32_t x, int32_t y) {
    return rgba(static_cast<uint32_t>(x * 50 + 10), static_cast<uint32_t>(y * 60 + 20), 90);
}

struct Picture {
    std::vector<uint32_t> pixels;
    KGraphicGL graphic;

    explicit Picture(int32_t side) {
        for (int32_t y = 0; y < side; ++y) {
            for (int32_t x = 0; x < side; ++x) {
                pixels.push_back(pattern(x, y));
            }
        }
        graphic.createFromPixels(pixels.data(), side, side, true, true, false, nullptr);
    }
};

std::unique_ptr<KBatchGL> makeBatch(int32_t vertices, int32_t kind = KBatch::kindUntransformed) {
    std::unique_ptr<KBatchGL> batch(static_cast<KBatchGL*>(KEngineRender::createBatch()));
    EXPECT_TRUE(batch->createBuffer(vertices, kind));
    return batch;
}

int32_t mismatches(const GlTestWindow& test, int32_t x, int32_t y, int32_t side,
                   const std::function<uint32_t(int32_t, int32_t)>& expected) {
    const std::vector<uint32_t> frame = test.read(x, y, side, side);
    int32_t count = 0;
    for (int32_t row = 0; row < side; ++row) {
        for (int32_t column = 0; column < side; ++column) {
            count += frame[static_cast<size_t>(row * side + column)] != expected(column, row) ? 1 : 0;
        }
    }
    return count;
}

}  // namespace

// Quads land as the picture's own blits would, in one draw call per flush.
TEST(KBatchGLDisplay, QuadsDrawLikeBlits) {
    GlTestWindow test(64, 64);
    ASSERT_TRUE(test.isOpen());
    Picture picture(4);
    std::unique_ptr<KBatchGL> batch = makeBatch(600);
    const auto same = [](int32_t x, int32_t y) {
        return pattern(x, y);
    };

    test.clear(0, 0, 0);
    {
        GlDrawRecorder counter;
        batch->begin(&picture.graphic);
        batch->addBlended(0, 0, 4, 4, 2, 2, false, false);
        batch->addBlended(0, 0, 4, 4, 10, 2, true, false);
        batch->addBlendedScaled(0, 0, 4, 4, 20, 2, 2, 1, 0, 0);
        batch->addBlendedTransformed(0, 0, 4, 4, 2, 20, 90, 1, 1, false, false, 0, 0);
        batch->addToQuad(0, 0, 4, 0, 4, 4, 0, 4, 20, 20, 24, 20, 24, 24, 20, 24);
        batch->flush();
        EXPECT_EQ(counter.count(), 1);
    }
    EXPECT_FALSE(batch->isBegun());
    EXPECT_EQ(mismatches(test, 2, 2, 4, same), 0);
    EXPECT_EQ(mismatches(test, 10, 2, 4, [](int32_t x, int32_t y) { return pattern(3 - x, y); }), 0);
    EXPECT_EQ(mismatches(test, 18, 0, 8, [](int32_t x, int32_t y) { return pattern(x / 2, y / 2); }), 0);
    EXPECT_EQ(mismatches(test, 2, 20, 4, [](int32_t x, int32_t y) { return pattern(3 - y, x); }), 0);
    EXPECT_EQ(mismatches(test, 20, 20, 4, same), 0);

    // Coloured rectangles and triangles take the texel at (0, 0) times their colour.
    test.clear(0, 0, 0);
    batch->begin(&picture.graphic);
    batch->drawRect(30, 30, 34, 34, 1, 1, 1, 1);
    batch->drawTriangle(40, 40, 48, 40, 40, 48, 1, 1, 1, 1);
    batch->flush();
    EXPECT_EQ(test.pixel(31, 31), pattern(0, 0));
    EXPECT_EQ(test.pixel(41, 41), pattern(0, 0));
    EXPECT_EQ(test.pixel(47, 47), kBlack);

    // Alpha and tint colour the vertices.
    Picture white(1);
    white.pixels[0] = rgba(255, 255, 255);
    white.graphic.createFromPixels(white.pixels.data(), 1, 1, true, true, false, nullptr);
    white.graphic.setTint(1, 0, 0, 1);
    test.clear(0, 0, 0);
    batch->begin(&white.graphic);
    batch->addBlendedScaled(0, 0, 1, 1, 5, 5, 1, 0.5f, 0, 0);
    batch->flush();
    EXPECT_TRUE(nearPixel(test.pixel(5, 5), rgba(128, 0, 0))) << std::hex << test.pixel(5, 5);
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

// Zoomed quads at places off the pixel grid show the same texels as the picture's own blits at the
// same places and zooms, enlarged and reduced, white or faded.
TEST(KBatchGLDisplay, ZoomedQuadsShowTheTexelsOfZoomedBlits) {
    GlTestWindow test(128, 128);
    ASSERT_TRUE(test.isOpen());
    Picture picture(8);
    std::unique_ptr<KBatchGL> batch = makeBatch(600);
    struct Place {
        float x;
        float y;
        float zoom;
    };
    std::vector<Place> places;
    uint32_t state = 7;
    const auto next = [&](uint32_t range) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    };
    const float zooms[] = {1.5f, 2, 0.75f, 1.25f, 3};
    // Places whose edges and texel borders fall between pixel centres at these zooms: where one
    // falls on a centre, rounding may take either side.
    const float fractions[] = {0.1f, 0.3f, 0.7f};
    for (int32_t i = 0; i < 40; ++i) {
        places.push_back({static_cast<float>(next(100)) + fractions[next(3)],
                          static_cast<float>(next(100)) + fractions[next(3)], zooms[next(5)]});
    }
    for (const float alpha : {1.0f, 0.5f}) {
        test.clear(0, 0, 0);
        for (const Place& place : places) {
            picture.graphic.drawBlendedTransformedF(0, 0, 8, 8, place.x, place.y, 0, place.zoom, alpha, false, false, 0,
                                                    0);
        }
        const std::vector<uint32_t> blits = test.read(0, 0, 128, 128);
        test.clear(0, 0, 0);
        batch->begin(&picture.graphic);
        for (const Place& place : places) {
            batch->addBlendedScaled(0, 0, 8, 8, place.x, place.y, place.zoom, alpha, 0, 0);
        }
        batch->flush();
        const std::vector<uint32_t> quads = test.read(0, 0, 128, 128);
        EXPECT_NE(std::count(blits.begin(), blits.end(), kBlack), static_cast<ptrdiff_t>(blits.size())) << alpha;
        EXPECT_EQ(quads, blits) << alpha;
    }
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

// A batch of one quad flushes before the second; a triangle after quads draws the quads first.
TEST(KBatchGLDisplay, FlushesWhenFullOrWhenTheKindChanges) {
    GlTestWindow test(32, 32);
    ASSERT_TRUE(test.isOpen());
    Picture picture(4);
    std::unique_ptr<KBatchGL> one = makeBatch(0);
    ASSERT_TRUE(one->reserveQuads(1));
    EXPECT_EQ(one->getCapacity(), 6);
    test.clear(0, 0, 0);
    GlDrawRecorder counter;
    one->begin(&picture.graphic);
    one->addBlended(0, 0, 4, 4, 0, 0, false, false);
    EXPECT_EQ(counter.count(), 0);
    one->addBlended(0, 0, 4, 4, 8, 0, false, false);
    EXPECT_EQ(counter.count(), 1);
    one->flush();
    EXPECT_EQ(counter.count(), 2);
    EXPECT_EQ(test.pixel(0, 0), pattern(0, 0));
    EXPECT_EQ(test.pixel(8, 0), pattern(0, 0));

    std::unique_ptr<KBatchGL> mixed = makeBatch(60);
    mixed->begin(&picture.graphic);
    mixed->addBlended(0, 0, 4, 4, 0, 0, false, false);
    mixed->addBlended(0, 0, 4, 4, 4, 0, false, false);
    EXPECT_EQ(counter.count(), 2);
    mixed->addPerspectiveTriangleColored(0, 0, 1, 0, 0, 1, 0, 10, 0, 1, 1, 1, 1, 4, 10, 0, 1, 1, 1, 1, 0, 14, 0, 1, 1,
                                         1, 1);
    EXPECT_EQ(counter.count(), 3);
    mixed->flush();
    EXPECT_EQ(counter.count(), 4);

    // Nothing collected: nothing drawn, and the batch ends; adds after that are ignored.
    mixed->begin(&picture.graphic);
    mixed->flush();
    EXPECT_FALSE(mixed->isBegun());
    mixed->addBlended(0, 0, 4, 4, 0, 0, false, false);
    mixed->flush();
    EXPECT_EQ(counter.count(), 4);

    // A batch too small for any quad drops them.
    std::unique_ptr<KBatchGL> tiny = makeBatch(3);
    tiny->begin(&picture.graphic);
    tiny->addBlended(0, 0, 4, 4, 0, 0, false, false);
    tiny->drawTriangle(0, 0, 4, 0, 0, 4, 1, 1, 1, 1);
    tiny->flush();
    EXPECT_EQ(counter.count(), 5);
    EXPECT_FALSE(makeBatch(0)->createBuffer(10, 3));
}

// Perspective triangles use |w|: a weight of -2 draws as 2 does.
TEST(KBatchGLDisplay, PerspectiveTrianglesUseTheWeightsMagnitude) {
    GlTestWindow test(32, 32);
    ASSERT_TRUE(test.isOpen());
    Picture picture(4);
    std::unique_ptr<KBatchGL> batch = makeBatch(30);
    std::vector<uint32_t> frames[2];
    const float weights[2] = {2, -2};
    for (int32_t i = 0; i < 2; ++i) {
        test.clear(0, 0, 0);
        batch->begin(&picture.graphic);
        batch->addPerspectiveTriangle(0, 0, 4, 0, 0, 4, 2, 2, 0.5f, weights[i], 30, 2, 0.5f, 1, 2, 30, 0.5f, 1);
        batch->addPerspectiveTriangleShaded(0, 0, 4, 0, 0, 4, 30, 30, 0, 1, 0.5f, 30, 20, 0, 1, 0.5f, 20, 30, 0, 1,
                                            0.5f);
        batch->flush();
        frames[i] = test.read(0, 0, 32, 32);
    }
    EXPECT_EQ(frames[0], frames[1]);
    EXPECT_NE(frames[0][3 * 32 + 3], kBlack);
    EXPECT_TRUE(nearPixel(test.pixel(29, 29), rgba(5, 10, 45))) << std::hex << test.pixel(29, 29);
}

// The static mesh draws from its vertex buffer, or from memory without one; bad ranges draw nothing.
TEST(KBatchGLDisplay, StaticMeshWithAndWithoutVertexBuffer) {
    GlTestWindow test(32, 32);
    ASSERT_TRUE(test.isOpen());
    Picture picture(1);
    for (const bool buffers : {true, false}) {
        KGlFunctions& gl = KGlFunctions::get();
        const auto realGenBuffers = gl.genBuffersARB;
        if (!buffers) {
            gl.genBuffersARB = nullptr;
        }
        std::unique_ptr<KBatchGL> mesh = makeBatch(3, KBatch::kindStaticMesh);
        gl.genBuffersARB = realGenBuffers;
        EXPECT_EQ(mesh->hasVertexBuffer(), buffers);

        mesh->setStaticVertex(0, 0, 0, 0, 0, 0, 1, 0, 0);  // not locked yet: ignored
        test.clear(0, 0, 0);
        mesh->drawStaticTriangles(0, 3, &picture.graphic);
        EXPECT_EQ(test.pixel(1, 30), kBlack) << buffers;

        mesh->lockStaticVertices();
        // Positions in OpenGL units of the 2D view: (0, 0) is the bottom left corner.
        mesh->setStaticVertex(0, 0, 0, 0, 0, 0, 1, 0.5f, 0.5f);
        mesh->setStaticVertex(1, 32, 0, 0, 0, 0, 1, 0.5f, 0.5f);
        mesh->setStaticVertex(2, 0, 32, 0, 0, 0, 1, 0.5f, 0.5f);
        mesh->setStaticVertex(3, 99, 99, 0, 0, 0, 1, 0, 0);  // past the capacity: ignored
        mesh->unlockStaticVertices();
        mesh->drawStaticTriangles(0, 3, &picture.graphic);
        EXPECT_EQ(test.pixel(1, 30), pattern(0, 0)) << buffers;
        EXPECT_EQ(test.pixel(30, 1), kBlack) << buffers;

        test.clear(0, 0, 0);
        mesh->drawStaticTriangles(1, 3, &picture.graphic);
        mesh->drawStaticTriangles(-1, 3, &picture.graphic);
        EXPECT_EQ(test.pixel(1, 30), kBlack) << buffers;
        EXPECT_FALSE(mesh->wasReset());
    }
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

// White draws show their texels as they are and coloured ones multiply them, in any order: a
// batch's vertex colours, a tint and a lit mesh after white blits and batches, and white after them.
TEST(KBatchGLDisplay, ColouredAndWhiteDrawsInAnyOrder) {
    GlTestWindow test(64, 64);
    ASSERT_TRUE(test.isOpen());
    Picture picture(4);
    Picture single(1);
    std::unique_ptr<KBatchGL> batch = makeBatch(60);
    std::unique_ptr<KBatchGL> mesh = makeBatch(3, KBatch::kindStaticMesh);
    mesh->lockStaticVertices();
    // Positions in OpenGL units of the 2D view: (0, 0) is the bottom left corner.
    mesh->setStaticVertex(0, 0, 0, 0, 0, 0, 1, 0.5f, 0.5f);
    mesh->setStaticVertex(1, 16, 0, 0, 0, 0, 1, 0.5f, 0.5f);
    mesh->setStaticVertex(2, 0, 16, 0, 0, 0, 1, 0.5f, 0.5f);
    mesh->unlockStaticVertices();
    const auto scaled = [](uint32_t word, float factor) {
        const auto part = [&](int32_t shift) {
            return static_cast<uint32_t>(static_cast<float>((word >> shift) & 0xFF) * factor + 0.5f);
        };
        return rgba(part(0), part(8), part(16));
    };

    test.clear(0, 0, 0);
    picture.graphic.drawBlended(0, 0, 4, 4, 0, 0, false, false);
    batch->begin(&picture.graphic);
    batch->addBlendedTransformed(0, 0, 4, 4, 8, 0, 0, 1, 0.5f, false, false, 0, 0);
    batch->flush();
    batch->begin(&picture.graphic);
    batch->addBlended(0, 0, 4, 4, 16, 0, false, false);
    batch->flush();
    picture.graphic.setTint(0, 1, 0, 1);
    picture.graphic.drawBlended(0, 0, 4, 4, 24, 0, false, false);
    picture.graphic.setTint(1, 1, 1, 1);
    picture.graphic.drawBlended(0, 0, 4, 4, 32, 0, false, false);
    // Light 0 straight onto the mesh: half its diffuse colour, and the model's ambient 0.2.
    KLight light;
    light.type = KLight::directional;
    light.diffuseR = light.diffuseG = light.diffuseB = light.diffuseA = 0.5f;
    light.directionZ = 1;
    test.window().setLight(0, &light);
    mesh->drawStaticTriangles(0, 3, &single.graphic);
    test.window().setLight(0, nullptr);
    test.window().disable3D();
    picture.graphic.drawBlended(0, 0, 4, 4, 40, 0, false, false);

    for (const int32_t x : {0, 16, 32, 40}) {
        EXPECT_EQ(mismatches(test, x, 0, 4, pattern), 0) << x;
    }
    EXPECT_TRUE(nearPixel(test.pixel(9, 1), scaled(pattern(1, 1), 0.5f))) << std::hex << test.pixel(9, 1);
    EXPECT_EQ(test.pixel(25, 2), pattern(1, 2) & rgba(0, 255, 0));
    EXPECT_TRUE(nearPixel(test.pixel(2, 60), scaled(pattern(0, 0), 0.7f))) << std::hex << test.pixel(2, 60);
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

// A batch that goes away leaves no pointer into its storage behind: pictures draw on.
TEST(KBatchGLDisplay, PicturesDrawAfterABatchIsGone) {
    GlTestWindow test(16, 16);
    ASSERT_TRUE(test.isOpen());
    Picture picture(4);
    {
        std::unique_ptr<KBatchGL> batch = makeBatch(60);
        batch->begin(&picture.graphic);
        batch->addBlended(0, 0, 4, 4, 0, 0, false, false);
        batch->flush();
    }
    test.clear(0, 0, 0);
    picture.graphic.drawBlended(0, 0, 4, 4, 4, 4, false, false);
    EXPECT_EQ(test.pixel(4, 4), pattern(0, 0));
    EXPECT_EQ(test.pixel(7, 7), pattern(3, 3));
}

}  // namespace kbatch_gl_display_test
