#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/opengl/KGlQuadQueue.h"
#include "engine/render/opengl/KGlStateCache.h"
#include "engine/render/opengl/KGraphicGL.h"
#include "support/CapturingLogSink.h"
#include "support/GlDrawRecorder.h"
#include "support/GlTestWindow.h"
#include "support/PngFixture.h"

namespace kgraphic_gl_display_test {

namespace {

constexpr uint32_t kBlack = rgba(0, 0, 0);
constexpr uint32_t kRed = rgba(255, 0, 0);
constexpr uint32_t kBlue = rgba(0, 0, 255);

// Pixels made by a function of (x, y), kept alive beside the picture made from them.
struct Pixels {
    int32_t width;
    int32_t height;
    std::vector<uint32_t> words;

    Pixels(int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& color) : width(w), height(h) {
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                words.push_back(color(x, y));
            }
        }
    }
    uint32_t at(int32_t x, int32_t y) const { return words[static_cast<size_t>(y * width + x)]; }
};

uint32_t pattern(int32_t x, int32_t y) {
    return rgba(static_cast<uint32_t>(x * 37 + y * 11) & 0xFF, static_cast<uint32_t>(x * 5 + y * 71) & 0xFF,
                static_cast<uint32_t>((x >> 8) | (y >> 8) << 4) * 9 & 0xFF);
}

// The window's pixels in the rectangle, compared with the expected colours; the number that differ
// by more than the tolerance.
int32_t countMismatches(const GlTestWindow& test, int32_t x, int32_t y, int32_t width, int32_t height,
                        const std::function<uint32_t(int32_t, int32_t)>& expected, int32_t tolerance = 0) {
    const std::vector<uint32_t> frame = test.read(x, y, width, height);
    int32_t mismatches = 0;
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            if (!nearPixel(frame[static_cast<size_t>(row * width + column)], expected(column, row), tolerance)) {
                ++mismatches;
            }
        }
    }
    return mismatches;
}

uint8_t channel(uint32_t word, int32_t index) {
    return static_cast<uint8_t>(word >> (index * 8));
}

}  // namespace

// Texture sizes and kinds: powers of two, texture rectangles for unequal sides, the built-in
// 800 x 600 layout in two 512 x 512 textures, formats from the quality and alpha options.
TEST(KGraphicGLDisplay, UploadsChooseTextureShapes) {
    GlTestWindow test(64, 64);
    ASSERT_TRUE(test.isOpen());
    const Pixels small(10, 10, pattern);
    KGraphicGL picture;
    ASSERT_TRUE(picture.createFromPixels(small.words.data(), 10, 10, true, true, false, nullptr));
    EXPECT_EQ(picture.getTextureCount(), 1);
    EXPECT_EQ(picture.getTextureInfo(0).width, 16);
    EXPECT_EQ(picture.getTextureInfo(0).target, static_cast<GLenum>(GL_TEXTURE_2D));
    EXPECT_EQ(picture.getTextureInfo(0).internalFormat, GL_RGBA8);
    EXPECT_EQ(picture.getTextureCoordWidth(), 16);
    EXPECT_FALSE(picture.isSliced());

    const Pixels wide(300, 100, pattern);
    ASSERT_TRUE(picture.createFromPixels(wide.words.data(), 300, 100, false, false, false, nullptr));
    const KGraphicGL::TextureInfo rectangle = picture.getTextureInfo(0);
    EXPECT_EQ(rectangle.width, 512);
    EXPECT_EQ(rectangle.height, 128);
    EXPECT_EQ(rectangle.target, static_cast<GLenum>(GL_TEXTURE_RECTANGLE));
    EXPECT_EQ(rectangle.internalFormat, GL_RGB);
    EXPECT_EQ(picture.getTextureCoordWidth(), 1);
    EXPECT_EQ(picture.getTextureCoordHeight(), 1);
    EXPECT_EQ(picture.getWidth(), 300);

    const Pixels screen(800, 600, pattern);
    ASSERT_TRUE(picture.createFromPixels(screen.words.data(), 800, 600, true, false, true, nullptr));
    EXPECT_TRUE(picture.isSliced());
    EXPECT_EQ(picture.getSliceCount(), 7);
    ASSERT_EQ(picture.getTextureCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(picture.getTextureInfo(i).width, 512);
        EXPECT_EQ(picture.getTextureInfo(i).height, 512);
        EXPECT_EQ(picture.getTextureInfo(i).target, static_cast<GLenum>(GL_TEXTURE_2D));
    }
    // The second texture holds slice 3 (511, 0)-(800, 422) at (0, 90).
    const std::vector<uint32_t> second = GlTestWindow::readTexture(picture, 1);
    EXPECT_EQ(second[90 * 512 + 0], screen.at(511, 0));
    EXPECT_EQ(second[(90 + 421) * 512 + 288], screen.at(799, 421));
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

// Slice tables that point outside the picture or at a texture past the eighth are refused.
TEST(KGraphicGLDisplay, RefusesSliceTablesOutOfRange) {
    GlTestWindow test(64, 64);
    ASSERT_TRUE(test.isOpen());
    const Pixels pixels(64, 64, pattern);
    KGraphicGL picture;
    const KTextureSlice badTexture[] = {{0, 0, 64, 64, 8, 0, 0}, {}};
    EXPECT_FALSE(picture.createFromPixels(pixels.words.data(), 64, 64, true, false, true, badTexture));
    EXPECT_EQ(picture.getTextureCount(), 0);
    const KTextureSlice pastEdge[] = {{0, 0, 65, 64, 0, 0, 0}, {}};
    EXPECT_FALSE(picture.createFromPixels(pixels.words.data(), 64, 64, true, false, true, pastEdge));
    const KTextureSlice negativeOffset[] = {{0, 0, 32, 64, 0, -1, 0}, {}};
    EXPECT_FALSE(picture.createFromPixels(pixels.words.data(), 64, 64, true, false, true, negativeOffset));
    const KTextureSlice halves[] = {{0, 0, 32, 64, 0, 0, 0}, {32, 0, 64, 64, 1, 0, 0}, {}};
    EXPECT_TRUE(picture.createFromPixels(pixels.words.data(), 64, 64, true, false, true, halves));
    EXPECT_EQ(picture.getTextureCount(), 2);
}

// The plain blit families, exact with nearest filtering: natural size, mirrored, turned, zoomed,
// stretched; the stretched blit leaves the transform as it found it.
TEST(KGraphicGLDisplay, BlitFamiliesPlacePixelsExactly) {
    GlTestWindow test(64, 64);
    ASSERT_TRUE(test.isOpen());
    const Pixels pixels(4, 4, pattern);
    KGraphicGL picture;
    ASSERT_TRUE(picture.createFromPixels(pixels.words.data(), 4, 4, true, false, false, nullptr));
    const auto same = [&](int32_t x, int32_t y) {
        return pixels.at(x, y);
    };

    struct Case {
        const char* name;
        std::function<void()> draw;
        std::function<uint32_t(int32_t, int32_t)> expected;
    };
    const std::vector<Case> cases = {
            {"opaque", [&] { picture.drawOpaque(0, 0, 4, 4, 10, 20, false, false); }, same},
            {"blended", [&] { picture.drawBlended(0, 0, 4, 4, 10, 20, false, false); }, same},
            {"float", [&] { picture.drawOpaqueF(0, 0, 4, 4, 10.0f, 20.0f, false, false); }, same},
            {"mirrored x", [&] { picture.drawBlendedF(0, 0, 4, 4, 10, 20, true, false); },
             [&](int32_t x, int32_t y) {
                 return pixels.at(3 - x, y);
             }},
            {"mirrored y", [&] { picture.drawOpaque(0, 0, 4, 4, 10, 20, false, true); },
             [&](int32_t x, int32_t y) {
                 return pixels.at(x, 3 - y);
             }},
            {"turned a quarter counter-clockwise",
             [&] { picture.drawOpaqueTransformed(0, 0, 4, 4, 10, 20, 90, 1, false, false, 0, 0); },
             [&](int32_t x, int32_t y) {
                 return pixels.at(3 - y, x);
             }},
            {"blended turned half",
             [&] { picture.drawBlendedTransformedF(0, 0, 4, 4, 10, 20, 180, 1, 1, false, false, 0, 0); },
             [&](int32_t x, int32_t y) {
                 return pixels.at(3 - x, 3 - y);
             }},
            {"stretched", [&] { picture.drawStretched(0, 0, 2, 2, 10, 20, 14, 24, 1, 0, false, false, 0, 0); },
             [&](int32_t x, int32_t y) {
                 return pixels.at(x / 2, y / 2);
             }},
            {"source part", [&] { picture.drawOpaque(1, 2, 3, 4, 10, 20, false, false); },
             [&](int32_t x, int32_t y) {
                 return x < 2 && y < 2 ? pixels.at(x + 1, y + 2) : kBlack;
             }},
    };
    for (const Case& c : cases) {
        test.clear(0, 0, 0);
        c.draw();
        EXPECT_EQ(countMismatches(test, 10, 20, 4, 4, c.expected), 0) << c.name;
        EXPECT_EQ(test.pixel(9, 20), kBlack) << c.name;
        EXPECT_EQ(test.pixel(14, 23), kBlack) << c.name;
    }

    // Zoom 2 about the centre: the 4 x 4 picture covers 8 x 8 around (12, 22).
    test.clear(0, 0, 0);
    picture.drawOpaqueTransformed(0, 0, 4, 4, 10, 20, 0, 2, false, false, 0, 0);
    EXPECT_EQ(countMismatches(test, 8, 18, 8, 8, [&](int32_t x, int32_t y) { return pixels.at(x / 2, y / 2); }), 0);

    // A turned stretch, then a plain blit: the plain one is where it would be without the stretch.
    test.clear(0, 0, 0);
    picture.drawStretched(0, 0, 4, 4, 30, 30, 40, 40, 1, 33, false, false, 0, 0);
    test.clear(0, 0, 0);
    picture.drawOpaque(0, 0, 4, 4, 10, 20, false, false);
    EXPECT_EQ(countMismatches(test, 10, 20, 4, 4, same), 0);

    // Nothing for zoom or alpha 0, and nothing from an empty picture.
    test.clear(0, 0, 0);
    picture.drawOpaqueTransformed(0, 0, 4, 4, 10, 20, 0, 0, false, false, 0, 0);
    picture.drawBlendedTransformed(0, 0, 4, 4, 10, 20, 0, 1, 0, false, false, 0, 0);
    picture.drawStretched(0, 0, 4, 4, 10, 20, 14, 24, 0, 0, false, false, 0, 0);
    KGraphicGL empty;
    empty.drawBlended(0, 0, 4, 4, 10, 20, false, false);
    EXPECT_EQ(countMismatches(test, 0, 0, 64, 64, [](int32_t, int32_t) { return kBlack; }), 0);
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

// Plain and scaled blits of one picture in one state wait to go out in one draw call; whatever else reaches
// the driver (another texture, another colour, a shape, a new view, a read) draws them first, in
// the state they were made in and beneath what follows.
TEST(KGraphicGLDisplay, ConsecutiveBlitsGoOutTogether) {
    GlTestWindow test(64, 64);
    ASSERT_TRUE(test.isOpen());
    const Pixels redPixels(4, 4, [](int32_t, int32_t) { return kRed; });
    const Pixels bluePixels(4, 4, [](int32_t, int32_t) { return kBlue; });
    KGraphicGL red;
    KGraphicGL blue;
    ASSERT_TRUE(red.createFromPixels(redPixels.words.data(), 4, 4, true, true, false, nullptr));
    ASSERT_TRUE(blue.createFromPixels(bluePixels.words.data(), 4, 4, true, true, false, nullptr));
    test.clear(0, 0, 0);
    {
        GlDrawRecorder counter;
        red.drawBlended(0, 0, 4, 4, 0, 0, false, false);
        red.drawBlendedF(0, 0, 4, 4, 8, 0, false, false);
        red.drawToQuad(0, 0, 4, 0, 4, 4, 0, 4, 16, 0, 20, 0, 20, 4, 16, 4);
        red.drawBlendedTransformed(0, 0, 4, 4, 44, 8, 0, 2, 1, false, false, 0, 0);          // 42..50 x 6..14
        red.drawBlendedTransformedF(0, 0, 4, 4, 52.25f, 8, 0, 0.5f, 1, false, false, 0, 0);  // 53.25..55.25 x 9..11
        EXPECT_EQ(counter.count(), 0);
        blue.drawBlended(0, 0, 4, 4, 18, 2, false, false);  // over the third red one
        EXPECT_EQ(counter.count(), 1);
        blue.setTint(1, 1, 1, 0.5f);
        blue.drawBlended(0, 0, 4, 4, 24, 0, false, false);
        EXPECT_EQ(counter.count(), 2);
        red.drawRect(30, 0, 34, 4, 0, 1, 0, 1);
        EXPECT_EQ(counter.count(), 4);
        red.drawBlended(0, 0, 4, 4, 40, 0, false, false);
        test.window().set2DView(10, 0, 0, 1, false);  // the red blit is already placed
        EXPECT_EQ(counter.count(), 5);
        test.window().set2DView(0, 0, 0, 1, false);
    }
    EXPECT_EQ(test.pixel(0, 0), kRed);
    EXPECT_EQ(test.pixel(8, 0), kRed);
    EXPECT_EQ(test.pixel(16, 0), kRed);
    EXPECT_EQ(test.pixel(18, 2), kBlue);
    EXPECT_TRUE(nearPixel(test.pixel(24, 0), rgba(0, 0, 128))) << std::hex << test.pixel(24, 0);
    EXPECT_EQ(test.pixel(31, 1), rgba(0, 255, 0));
    EXPECT_EQ(test.pixel(40, 0), kRed);
    EXPECT_EQ(test.pixel(50, 0), kBlack);
    // The scaled blits' corners inside, their neighbours outside.
    struct Expected {
        int32_t x;
        int32_t y;
        uint32_t colour;
    };
    for (const Expected& e : {Expected{42, 6, kRed}, Expected{49, 13, kRed}, Expected{41, 6, kBlack},
                              Expected{50, 14, kBlack}, Expected{53, 9, kRed}, Expected{54, 10, kRed},
                              Expected{52, 9, kBlack}, Expected{55, 10, kBlack}, Expected{53, 11, kBlack}}) {
        EXPECT_EQ(test.pixel(e.x, e.y), e.colour) << e.x << ", " << e.y;
    }

    // More blits than are held back at once all arrive, in two calls.
    test.clear(0, 0, 0);
    {
        GlDrawRecorder counter;
        for (int32_t i = 0; i < KGlQuadQueue::capacity + 100; ++i) {
            red.drawBlended(0, 0, 1, 1, i % 64, i / 64, false, false);
        }
        EXPECT_EQ(counter.count(), 1);
        EXPECT_EQ(test.pixel(35, 17), kRed);
        EXPECT_EQ(counter.count(), 2);
    }
    EXPECT_EQ(test.pixel(36, 17), kBlack);
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

// Blits that show every texel whole on one pixel go out as GL_QUADS, which a driver may fill as
// rectangles; wherever a texel could fall between pixels (a fractional place or source, a quad that
// is no such rectangle, a zoomed, turned or fractional view, a clip, a render target) they stay
// strips, which place their texels as they always did.
TEST(KGraphicGLDisplay, OnlyWholePixelBlitsGoOutAsQuads) {
    GlTestWindow test(64, 64);
    ASSERT_TRUE(test.isOpen());
    KWindowGL& window = test.window();
    const Pixels pixels(8, 8, pattern);
    KGraphicGL picture;
    ASSERT_TRUE(picture.createFromPixels(pixels.words.data(), 8, 8, true, true, false, nullptr));
    KGraphicGL target;
    ASSERT_TRUE(target.createRenderTarget(16, 16, true, true, false));
    const std::function<void()> nothing = [] {
    };
    struct Case {
        std::string name;
        std::function<void()> before;
        std::function<void()> blits;
        std::function<void()> after;
        bool quads;
    };
    const Case cases[] = {
            {"natural size", nothing, [&] { picture.drawBlended(0, 0, 8, 8, 4, 4, false, false); }, nothing, true},
            {"mirrored both ways", nothing, [&] { picture.drawBlendedF(0, 0, 8, 8, 4, 4, true, true); }, nothing, true},
            {"opaque parts", nothing,
             [&] {
                 picture.drawOpaque(2, 2, 6, 6, 4, 4, false, false);
                 picture.drawOpaque(0, 0, 1, 8, 30, 4, false, false);
             },
             nothing, true},
            {"onto its own rectangle", nothing,
             [&] { picture.drawToQuad(0, 0, 8, 0, 8, 8, 0, 8, 4, 4, 12, 4, 12, 12, 4, 12); }, nothing, true},
            {"at a fractional place", nothing, [&] { picture.drawBlendedF(0, 0, 8, 8, 4.5f, 4, false, false); },
             nothing, false},
            {"from half a texel", nothing, [&] { picture.drawBlendedF(0.5f, 0, 7.5f, 8, 4, 4, false, false); }, nothing,
             false},
            {"onto a larger rectangle", nothing,
             [&] { picture.drawToQuad(0, 0, 8, 0, 8, 8, 0, 8, 4, 4, 20, 4, 20, 20, 4, 20); }, nothing, false},
            {"a whole blit among fractional ones", nothing,
             [&] {
                 picture.drawBlended(0, 0, 8, 8, 4, 4, false, false);
                 picture.drawBlendedF(0, 0, 8, 8, 20.25f, 4, false, false);
             },
             nothing, false},
            {"in a zoomed view", [&] { window.set2DView(0, 0, 0, 2, false); },
             [&] { picture.drawBlended(0, 0, 8, 8, 4, 4, false, false); }, [&] { window.setDefault2DView(); }, false},
            {"in a turned view", [&] { window.set2DView(0, 0, 90, 1, false); },
             [&] { picture.drawBlended(0, 0, 8, 8, 4, 4, false, false); }, [&] { window.setDefault2DView(); }, false},
            {"in a view half a pixel aside", [&] { window.set2DView(0.5f, 0, 0, 1, false); },
             [&] { picture.drawBlended(0, 0, 8, 8, 4, 4, false, false); }, [&] { window.setDefault2DView(); }, false},
            {"in a view moved by whole pixels", [&] { window.set2DView(3, -2, 0, 1, false); },
             [&] { picture.drawBlended(0, 0, 8, 8, 4, 4, false, false); }, [&] { window.setDefault2DView(); }, true},
            {"inside a clip", [&] { window.setClipRect(true, 0, 0, 32, 32); },
             [&] { picture.drawBlended(0, 0, 8, 8, 4, 4, false, false); },
             [&] { window.setClipRect(false, 0, 0, 0, 0); }, false},
            {"after the clip",
             [&] {
                 window.setClipRect(true, 0, 0, 32, 32);
                 window.setClipRect(false, 0, 0, 0, 0);
             },
             [&] { picture.drawBlended(0, 0, 8, 8, 4, 4, false, false); }, nothing, true},
            {"into a render target", [&] { target.beginRenderToTarget(); },
             [&] { picture.drawBlended(0, 0, 8, 8, 4, 4, false, false); }, [&] { target.endRenderToTarget(); }, false},
            {"after the render target",
             [&] {
                 target.beginRenderToTarget();
                 target.endRenderToTarget();
             },
             [&] { picture.drawBlended(0, 0, 8, 8, 4, 4, false, false); }, nothing, true},
    };
    for (const Case& c : cases) {
        test.clear(0, 0, 0);
        c.before();
        std::vector<GLenum> modes;
        {
            GlDrawRecorder counter;
            c.blits();
            KGlStateCache::get().drawQueuedQuads();
            modes = counter.modes();
        }
        c.after();
        ASSERT_EQ(modes.size(), 1u) << c.name;
        EXPECT_EQ(modes[0] == GL_QUADS, c.quads) << c.name;
    }
    // The quads show the picture as it is.
    test.clear(0, 0, 0);
    picture.drawBlended(0, 0, 8, 8, 4, 4, false, false);
    picture.drawBlended(0, 0, 8, 8, 20, 4, true, false);
    EXPECT_EQ(countMismatches(test, 4, 4, 8, 8, [&](int32_t x, int32_t y) { return pixels.at(x, y); }), 0);
    EXPECT_EQ(countMismatches(test, 20, 4, 8, 8, [&](int32_t x, int32_t y) { return pixels.at(7 - x, y); }), 0);
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

// Sliced pictures draw the same pixels as their source, through every piece of the layout.
TEST(KGraphicGLDisplay, SlicedPicturesDrawWhole) {
    GlTestWindow test(800, 600);
    ASSERT_TRUE(test.isOpen());
    const Pixels pixels(800, 600, pattern);
    KGraphicGL picture;
    ASSERT_TRUE(picture.createFromPixels(pixels.words.data(), 800, 600, true, false, true, nullptr));
    ASSERT_TRUE(picture.isSliced());
    const auto source = [&](int32_t x, int32_t y) {
        return pixels.at(x, y);
    };

    test.clear(0, 0, 0);
    picture.drawOpaque(0, 0, 800, 600, 0, 0, false, false);
    EXPECT_EQ(countMismatches(test, 0, 0, 800, 600, source), 0);

    test.clear(0, 0, 0);
    picture.drawBlendedF(0, 0, 800, 600, 0, 0, true, false);
    EXPECT_EQ(countMismatches(test, 0, 0, 800, 600, [&](int32_t x, int32_t y) { return pixels.at(799 - x, y); }), 0);

    // A part across the seams of the layout.
    test.clear(0, 0, 0);
    picture.drawOpaque(500, 400, 540, 430, 5, 7, false, false);
    EXPECT_EQ(countMismatches(test, 5, 7, 40, 30, [&](int32_t x, int32_t y) { return pixels.at(500 + x, 400 + y); }),
              0);

    // A quad equal to the picture's rectangle maps every pixel onto itself.
    test.clear(0, 0, 0);
    picture.drawToQuad(0, 0, 800, 0, 800, 600, 0, 600, 0, 0, 800, 0, 800, 600, 0, 600);
    EXPECT_EQ(countMismatches(test, 0, 0, 800, 600, source), 0);
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

// A quad of an unsliced picture: the strip 1, 2, 4, 3 onto any four points.
TEST(KGraphicGLDisplay, DrawToQuadMapsThePicture) {
    GlTestWindow test(64, 64);
    ASSERT_TRUE(test.isOpen());
    const Pixels pixels(8, 8, pattern);
    KGraphicGL picture;
    ASSERT_TRUE(picture.createFromPixels(pixels.words.data(), 8, 8, true, false, false, nullptr));
    test.clear(0, 0, 0);
    picture.drawToQuad(0, 0, 8, 0, 8, 8, 0, 8, 4, 4, 12, 4, 12, 12, 4, 12);
    EXPECT_EQ(countMismatches(test, 4, 4, 8, 8, [&](int32_t x, int32_t y) { return pixels.at(x, y); }), 0);
    // Mirrored by the order of the destination points, doubled in size.
    test.clear(0, 0, 0);
    picture.drawToQuad(0, 0, 8, 0, 8, 8, 0, 8, 36, 4, 20, 4, 20, 20, 36, 20);
    EXPECT_EQ(countMismatches(test, 20, 4, 16, 16, [&](int32_t x, int32_t y) { return pixels.at(7 - x / 2, y / 2); }),
              0);
}

// Each blend preset over a known background, worked out with the blend equation (within 1).
TEST(KGraphicGLDisplay, BlendModesAndTint) {
    GlTestWindow test(16, 16);
    ASSERT_TRUE(test.isOpen());
    const uint32_t sourceWord = rgba(200, 100, 50, 128);
    const Pixels pixels(1, 1, [&](int32_t, int32_t) { return sourceWord; });
    KGraphicGL picture;
    ASSERT_TRUE(picture.createFromPixels(pixels.words.data(), 1, 1, true, true, false, nullptr));
    const float background[3] = {20, 40, 80};
    const float a = 128.0f / 255.0f;
    struct Mode {
        int32_t mode;
        std::function<float(float source, float destination)> blend;
    };
    const std::vector<Mode> modes = {
            {0,
             [&](float s, float d) {
                 return s * a + d;
             }},
            {1,
             [&](float s, float d) {
                 return s * a + d * (1 - a);
             }},
            {2,
             [&](float s, float d) {
                 return s + d * (1 - a);
             }},
            {3,
             [&](float, float d) {
                 return d * (1 - a);
             }},
            {4,
             [&](float s, float d) {
                 return s * a + d;
             }},
            {5,
             [&](float s, float d) {
                 return d * s / 255.0f;
             }},
    };
    for (const Mode& mode : modes) {
        picture.setBlendMode(mode.mode);
        test.clear(background[0] / 255, background[1] / 255, background[2] / 255);
        picture.drawBlended(0, 0, 1, 1, 3, 3, false, false);
        const uint32_t drawn = test.pixel(3, 3);
        for (int32_t c = 0; c < 3; ++c) {
            const float expected = std::min(255.0f, mode.blend(channel(sourceWord, c), background[c]));
            EXPECT_NEAR(channel(drawn, c), expected, 1.0) << "mode " << mode.mode << " channel " << c;
        }
    }
    // Factor codes: 1 (one), 0 (zero) replace the background.
    picture.setBlendFactors(1, 0);
    test.clear(0, 0, 0);
    picture.drawBlended(0, 0, 1, 1, 3, 3, false, false);
    EXPECT_EQ(test.pixel(3, 3) & 0xFFFFFFu, sourceWord & 0xFFFFFFu);

    // A tint multiplies the colour; alpha multiplies into it.
    const Pixels white(1, 1, [](int32_t, int32_t) { return rgba(255, 255, 255); });
    KGraphicGL tinted;
    ASSERT_TRUE(tinted.createFromPixels(white.words.data(), 1, 1, true, true, false, nullptr));
    tinted.setTint(2, 0.5f, -1, 1);
    test.clear(0, 0, 0);
    tinted.drawBlended(0, 0, 1, 1, 3, 3, false, false);
    EXPECT_TRUE(nearPixel(test.pixel(3, 3), rgba(255, 128, 0))) << std::hex << test.pixel(3, 3);
    tinted.setTint(1, 1, 1, 1);
    test.clear(0, 0, 0);
    tinted.drawBlendedTransformed(0, 0, 1, 1, 3, 3, 0, 1, 0.25f, false, false, 0, 0);
    EXPECT_TRUE(nearPixel(test.pixel(3, 3), rgba(64, 64, 64))) << std::hex << test.pixel(3, 3);
}

// A blit at full strength shows its picture as it is whatever colour the draw before it left: a
// translucent fill, a half-faded blit, a tint. A picture without alpha takes its alpha from that
// colour, so a colour left over would fade it.
TEST(KGraphicGLDisplay, FullStrengthBlitsForgetTheColourBeforeThem) {
    GlTestWindow test(32, 32);
    ASSERT_TRUE(test.isOpen());
    const Pixels pixels(4, 4, pattern);
    KGraphicGL opaque;
    ASSERT_TRUE(opaque.createFromPixels(pixels.words.data(), 4, 4, true, false, false, nullptr));
    KGraphicGL withAlpha;
    ASSERT_TRUE(withAlpha.createFromPixels(pixels.words.data(), 4, 4, true, true, false, nullptr));
    KGraphicGL tinted;
    ASSERT_TRUE(tinted.createFromPixels(pixels.words.data(), 4, 4, true, true, false, nullptr));
    tinted.setTint(1, 0.5f, 0.25f, 0.5f);
    KGraphicGL painter;
    const std::function<void()> before[] = {
            [&] { painter.fillRect(20, 20, 24, 24, 1, 0, 0, 0.5f); },
            [&] { withAlpha.drawBlendedTransformed(0, 0, 4, 4, 20, 20, 0, 1, 0.5f, false, false, 0, 0); },
            [&] { tinted.drawBlended(0, 0, 4, 4, 20, 20, false, false); },
    };
    for (size_t i = 0; i < std::size(before); ++i) {
        test.clear(0, 0, 0);
        before[i]();
        opaque.drawBlended(0, 0, 4, 4, 4, 4, false, false);
        withAlpha.drawBlended(0, 0, 4, 4, 10, 4, false, false);
        before[i]();
        opaque.drawOpaque(0, 0, 4, 4, 4, 10, false, false);
        EXPECT_EQ(countMismatches(test, 4, 4, 4, 4, [&](int32_t x, int32_t y) { return pixels.at(x, y); }), 0) << i;
        EXPECT_EQ(countMismatches(test, 10, 4, 4, 4, [&](int32_t x, int32_t y) { return pixels.at(x, y); }), 0) << i;
        EXPECT_EQ(countMismatches(test, 4, 10, 4, 4, [&](int32_t x, int32_t y) { return pixels.at(x, y); }), 0) << i;
    }
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

// Untextured drawing in one colour; nothing for alpha 0.
TEST(KGraphicGLDisplay, UntexturedShapes) {
    GlTestWindow test(32, 32);
    ASSERT_TRUE(test.isOpen());
    KGraphicGL painter;
    test.clear(0, 0, 0);
    // Points and lines name pixels: (4, 6), and row 10 from column 0 to 31.
    painter.drawPoint(4, 6, 1, 0, 0, 1);
    painter.drawLine(0, 10, 31, 10, 0, 0, 1, 1);
    painter.drawQuad(20, 20, 24, 20, 24, 24, 20, 24, 0, 1, 0, 1);
    painter.drawRect(0, 28, 32, 32, 1, 1, 1, 0);
    EXPECT_EQ(test.pixel(4, 6), kRed);
    EXPECT_EQ(test.pixel(5, 6), kBlack);
    EXPECT_EQ(test.pixel(16, 10), kBlue);
    EXPECT_EQ(test.pixel(31, 10), kBlue);
    EXPECT_EQ(test.pixel(16, 11), kBlack);
    EXPECT_EQ(test.pixel(20, 20), rgba(0, 255, 0));
    EXPECT_EQ(test.pixel(23, 23), rgba(0, 255, 0));
    EXPECT_EQ(test.pixel(24, 23), kBlack);
    EXPECT_EQ(test.pixel(10, 30), kBlack);
}

// Wrap modes reach the texture at the next blit: repeat tiles a source larger than the picture.
TEST(KGraphicGLDisplay, WrapAndFilterReachTheTexture) {
    GlTestWindow test(32, 32);
    ASSERT_TRUE(test.isOpen());
    const Pixels pixels(4, 4, pattern);
    KGraphicGL picture;
    ASSERT_TRUE(picture.createFromPixels(pixels.words.data(), 4, 4, true, false, false, nullptr));
    picture.setTextureWrap(1);
    picture.setTextureWrap(7);  // unknown: kept
    test.clear(0, 0, 0);
    picture.drawOpaque(0, 0, 8, 8, 0, 0, false, false);
    EXPECT_EQ(countMismatches(test, 0, 0, 8, 8, [&](int32_t x, int32_t y) { return pixels.at(x % 4, y % 4); }), 0);
    picture.setTextureWrap(0);
    test.clear(0, 0, 0);
    picture.drawOpaque(0, 0, 8, 8, 0, 0, false, false);
    EXPECT_EQ(test.pixel(7, 7), pixels.at(3, 3));
    // Linear filtering between two texels gives their mean.
    const Pixels pair(2, 1, [](int32_t x, int32_t) { return x == 0 ? rgba(0, 0, 0) : rgba(200, 200, 200); });
    KGraphicGL smooth;
    ASSERT_TRUE(smooth.createFromPixels(pair.words.data(), 2, 1, true, false, false, nullptr));
    smooth.setFiltering(true);
    test.clear(0, 0, 0);
    smooth.drawStretched(0.5f, 0, 1.5f, 1, 0, 0, 1, 1, 1, 0, false, false, 0, 0);
    EXPECT_TRUE(nearPixel(test.pixel(0, 0), rgba(100, 100, 100))) << std::hex << test.pixel(0, 0);
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

// The colour fill of transparent pixels, the transparent colour and masks, read from the texture.
TEST(KGraphicGLDisplay, TransparentPixelsTakeNeighbourColours) {
    GlTestWindow test(16, 16);
    ASSERT_TRUE(test.isOpen());
    // Column 1: blue above, a transparent pixel, red below.
    const Pixels pixels(3, 3, [](int32_t x, int32_t y) {
        if (x != 1) {
            return rgba(0, 0, 0, 0);
        }
        return y == 0 ? rgba(0, 0, 255) : (y == 2 ? rgba(255, 0, 0) : rgba(9, 9, 9, 0));
    });
    KGraphicGL picture;
    ASSERT_TRUE(picture.createFromPixels(pixels.words.data(), 3, 3, true, true, false, nullptr));
    const std::vector<uint32_t> texels = GlTestWindow::readTexture(picture);
    ASSERT_EQ(picture.getTextureInfo(0).width, 4);
    EXPECT_EQ(texels[1 * 4 + 1], rgba(255, 0, 0, 0));
    // The corner's only opaque neighbour is the one on its right.
    EXPECT_EQ(texels[0 * 4 + 0], rgba(0, 0, 255, 0));
    EXPECT_EQ(texels[2 * 4 + 1], rgba(255, 0, 0));

    // The transparent colour: blue 3, green 2, red 1 loses its alpha.
    const Pixels keyed(2, 1, [](int32_t x, int32_t) { return x == 0 ? rgba(1, 2, 3) : rgba(50, 60, 70); });
    KGraphicGL key;
    key.setTransparentColor(true, 3, 2, 1);
    ASSERT_TRUE(key.createFromPixels(keyed.words.data(), 2, 1, true, true, false, nullptr));
    const std::vector<uint32_t> keyTexels = GlTestWindow::readTexture(key);
    EXPECT_EQ(keyTexels[0], rgba(50, 60, 70, 0));
    EXPECT_EQ(keyTexels[1], rgba(50, 60, 70));
}

// Pictures load from PNG bytes: options, the two-step load, masks (smaller ones too) and failures.
TEST(KGraphicGLDisplay, LoadsPicturesAndMasks) {
    GlTestWindow test(16, 16);
    ASSERT_TRUE(test.isOpen());
    PngFixture rgb;
    rgb.width = 2;
    rgb.height = 2;
    rgb.colorType = 2;
    rgb.samples = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const std::vector<uint8_t> rgbBytes = rgb.encode();
    KGraphicGL picture;
    ASSERT_TRUE(picture.loadFromMemory("a.png", rgbBytes.data(), rgbBytes.size(), true, true, false, 0, nullptr));
    EXPECT_EQ(picture.getWidth(), 2);
    // No alpha in the file, no mask, no transparent colour: uploaded without alpha.
    EXPECT_EQ(picture.getTextureInfo(0).internalFormat, GL_RGB8);
    test.clear(0, 0, 0);
    picture.drawOpaque(0, 0, 2, 2, 1, 1, false, false);
    EXPECT_EQ(test.pixel(1, 1), kRed);
    EXPECT_EQ(test.pixel(2, 2), rgba(255, 255, 255));

    // Decode now, upload later.
    KGraphicGL twoStep;
    ASSERT_TRUE(twoStep.loadFromMemory("a.png", rgbBytes.data(), rgbBytes.size(), false, true, false, 1, nullptr));
    EXPECT_EQ(twoStep.getTextureCount(), 0);
    EXPECT_EQ(twoStep.getWidth(), 2);
    ASSERT_TRUE(twoStep.loadFromMemory("ignored", nullptr, 0, true, true, false, 2, nullptr));
    EXPECT_EQ(twoStep.getTextureInfo(0).internalFormat, GL_RGB);
    EXPECT_FALSE(twoStep.loadFromMemory("ignored", nullptr, 0, true, true, false, 2, nullptr));
    EXPECT_FALSE(twoStep.loadFromMemory("a.png", rgbBytes.data(), rgbBytes.size(), true, true, false, 3, nullptr));

    // A 1 x 2 mask for a 2 x 2 picture: green gives the alpha, the missing column is transparent.
    PngFixture mask;
    mask.width = 1;
    mask.height = 2;
    mask.colorType = 2;
    mask.samples = {0, 255, 0, 0, 128, 0};
    const std::vector<uint8_t> maskBytes = mask.encode();
    KGraphicGL masked;
    ASSERT_TRUE(masked.loadFromMemoryWithMask("a.png", rgbBytes.data(), rgbBytes.size(), "m.png", maskBytes.data(),
                                              maskBytes.size(), true, false, 0, nullptr));
    const std::vector<uint32_t> texels = GlTestWindow::readTexture(masked);
    EXPECT_EQ(texels[0], rgba(255, 0, 0, 255));
    EXPECT_EQ(texels[1] >> 24, 0u);
    EXPECT_EQ(texels[2], rgba(0, 0, 255, 128));

    // Undecodable bytes leave the picture empty; a mask that fails fails the load.
    const uint8_t junk[] = {1, 2, 3};
    EXPECT_FALSE(picture.loadFromMemory("a.png", junk, sizeof(junk), true, true, false, 0, nullptr));
    EXPECT_EQ(picture.getTextureCount(), 0);
    EXPECT_FALSE(masked.loadFromMemoryWithMask("a.png", rgbBytes.data(), rgbBytes.size(), "m.png", junk, sizeof(junk),
                                               true, false, 0, nullptr));
    EXPECT_EQ(masked.getTextureCount(), 0);
    // A file that cannot be read leaves the picture as it was.
    ASSERT_TRUE(picture.loadFromMemory("a.png", rgbBytes.data(), rgbBytes.size(), true, true, false, 0, nullptr));
    EXPECT_FALSE(picture.loadFromFile("no/such/file.png", true, true, false, 0, nullptr));
    EXPECT_EQ(picture.getTextureCount(), 1);
}

// The masked blit: the mask's alpha over the mask rectangle; nothing with a null mask.
TEST(KGraphicGLDisplay, MaskedBlitTakesTheMaskAlpha) {
    GlTestWindow test(16, 16);
    ASSERT_TRUE(test.isOpen());
    const Pixels red(4, 4, [](int32_t, int32_t) { return rgba(255, 0, 0); });
    const Pixels half(4, 4, [](int32_t x, int32_t) { return x < 2 ? rgba(0, 0, 0, 0) : rgba(0, 0, 0, 255); });
    KGraphicGL picture;
    KGraphicGL mask;
    ASSERT_TRUE(picture.createFromPixels(red.words.data(), 4, 4, true, true, false, nullptr));
    ASSERT_TRUE(mask.createFromPixels(half.words.data(), 4, 4, true, true, false, nullptr));
    test.clear(0, 0, 0);
    picture.drawOpaqueMasked(0, 0, 4, 4, nullptr, 0, 0, 4, 4, 2, 2, 6, 6, false, false);
    EXPECT_EQ(test.pixel(4, 4), kBlack);
    picture.drawOpaqueMasked(0, 0, 4, 4, &mask, 0, 0, 4, 4, 2, 2, 6, 6, false, false);
    EXPECT_EQ(test.pixel(2, 2), kBlack);
    EXPECT_EQ(test.pixel(3, 5), kBlack);
    EXPECT_EQ(test.pixel(4, 2), kRed);
    EXPECT_EQ(test.pixel(5, 5), kRed);
    // Mirrored, the opaque half comes left.
    test.clear(0, 0, 0);
    picture.drawOpaqueMasked(0, 0, 4, 4, &mask, 0, 0, 4, 4, 2, 2, 6, 6, true, false);
    EXPECT_EQ(test.pixel(2, 2), kRed);
    EXPECT_EQ(test.pixel(5, 2), kBlack);
    // The state afterwards draws plainly again.
    picture.drawOpaque(0, 0, 4, 4, 8, 8, false, false);
    EXPECT_EQ(test.pixel(8, 8), kRed);
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

// Render targets: drawing lands top row first in the texture, nests, clips, and ends at the flip.
TEST(KGraphicGLDisplay, RenderTargetsCollectDrawing) {
    CapturingLogSink log;
    GlTestWindow test(64, 64);
    ASSERT_TRUE(test.isOpen());
    KGraphicGL target;
    ASSERT_TRUE(target.createRenderTarget(100, 50, true, true, false));
    EXPECT_EQ(target.getWidth(), 100);
    EXPECT_EQ(target.getTextureInfo(0).width, 128);
    EXPECT_EQ(target.getTextureInfo(0).height, 64);
    EXPECT_EQ(target.getTextureCoordWidth(), 1);
    EXPECT_FALSE(target.isRenderTargetLost());

    KGraphicGL painter;
    target.beginRenderToTarget();
    EXPECT_EQ(KGlStateCache::get().getCurrentTarget(), &target);
    painter.drawRect(2, 3, 6, 5, 1, 0, 0, 1);
    test.window().setClipRect(true, 10, 10, 12, 40);
    painter.drawRect(0, 0, 64, 64, 0, 0, 1, 1);
    target.endRenderToTarget();
    EXPECT_EQ(KGlStateCache::get().getCurrentTarget(), nullptr);

    const std::vector<uint32_t> texels = GlTestWindow::readTexture(target);
    const auto at = [&](int32_t x, int32_t y) {
        return texels[static_cast<size_t>(y * 128 + x)];
    };
    EXPECT_EQ(at(2, 3), kRed);
    EXPECT_EQ(at(5, 4), kRed);
    EXPECT_EQ(at(6, 4), rgba(0, 0, 0, 0));
    EXPECT_EQ(at(2, 5), rgba(0, 0, 0, 0));
    EXPECT_EQ(at(10, 10), kBlue);
    EXPECT_EQ(at(11, 39), kBlue);
    EXPECT_EQ(at(12, 20), rgba(0, 0, 0, 0));

    // Blits into a target keep the picture's rows top first, mirrored ones too, and blend with
    // what the target holds.
    const Pixels pixels(4, 4, pattern);
    KGraphicGL picture;
    ASSERT_TRUE(picture.createFromPixels(pixels.words.data(), 4, 4, true, true, false, nullptr));
    target.beginRenderToTarget();
    picture.drawOpaque(0, 0, 4, 4, 40, 8, false, false);
    picture.drawBlendedF(0, 0, 4, 4, 50, 8, false, true);
    picture.setBlendMode(0);
    picture.drawBlended(0, 0, 4, 4, 40, 8, false, false);
    target.endRenderToTarget();
    const std::vector<uint32_t> blits = GlTestWindow::readTexture(target);
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            const uint32_t doubled = pixels.at(x, y);
            const uint32_t expected =
                    rgba(std::min(255, channel(doubled, 0) * 2), std::min(255, channel(doubled, 1) * 2),
                         std::min(255, channel(doubled, 2) * 2));
            EXPECT_TRUE(nearPixel(blits[static_cast<size_t>((8 + y) * 128 + 40 + x)], expected)) << x << "," << y;
            EXPECT_EQ(blits[static_cast<size_t>((8 + y) * 128 + 50 + x)], pixels.at(x, 3 - y)) << x << "," << y;
        }
    }

    // Drawn into the window it keeps its orientation.
    test.clear(0, 0, 0);
    target.drawBlended(0, 0, 100, 50, 0, 0, false, false);
    EXPECT_EQ(test.pixel(2, 3), kRed);
    EXPECT_EQ(test.pixel(10, 39), kBlue);

    // Nesting: ending the inner target makes the outer one current again.
    KGraphicGL inner;
    ASSERT_TRUE(inner.createRenderTarget(16, 16, true, true, false));
    target.clearRenderTarget();
    target.beginRenderToTarget();
    inner.beginRenderToTarget();
    EXPECT_EQ(KGlStateCache::get().getCurrentTarget(), &inner);
    painter.drawRect(0, 0, 16, 16, 0, 1, 0, 1);
    inner.endRenderToTarget();
    EXPECT_EQ(KGlStateCache::get().getCurrentTarget(), &target);
    painter.drawRect(20, 0, 21, 1, 1, 1, 1, 1);
    EXPECT_EQ(GlTestWindow::readTexture(inner)[0], rgba(0, 255, 0));

    // The flip ends the target left open.
    test.window().flipBackBuffer(false);
    EXPECT_TRUE(log.contains("OpenGL: missing endRenderToTarget"));
    EXPECT_EQ(KGlStateCache::get().getCurrentTarget(), nullptr);
    const std::vector<uint32_t> outer = GlTestWindow::readTexture(target);
    EXPECT_EQ(outer[0], rgba(0, 0, 0, 0)) << "cleared at the begin after clearRenderTarget";
    EXPECT_EQ(outer[20], rgba(255, 255, 255));

    // A target released while drawing goes into it gives drawing back to the window.
    {
        KGraphicGL doomed;
        ASSERT_TRUE(doomed.createRenderTarget(8, 8, true, true, true));
        doomed.beginRenderToTarget();
    }
    EXPECT_EQ(KGlStateCache::get().getCurrentTarget(), nullptr);
    test.clear(0, 1, 0);
    EXPECT_EQ(test.pixel(1, 1), rgba(0, 255, 0));
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

// The back buffer as a picture, through the per-pixel function; updates from a kept pixel array.
TEST(KGraphicGLDisplay, CopiesTheBackBufferAndUpdatesFromPixels) {
    GlTestWindow test(40, 30);
    ASSERT_TRUE(test.isOpen());
    test.clear(0, 0, 0);
    KGraphicGL painter;
    painter.drawRect(0, 0, 20, 30, 1, 0, 0, 1);
    KGraphicGL copy;
    ASSERT_TRUE(copy.copyBackBuffer(
            [](int32_t x, int32_t y, uint8_t* r, uint8_t* g, uint8_t*) {
                if (x == 39 && y == 29) {
                    *g = 77;
                }
                *r = static_cast<uint8_t>(255 - *r);
            },
            false, nullptr));
    EXPECT_EQ(copy.getWidth(), 40);
    EXPECT_EQ(copy.getHeight(), 30);
    const std::vector<uint32_t> texels = GlTestWindow::readTexture(copy);
    const int32_t pitch = copy.getTextureInfo(0).width;
    EXPECT_EQ(texels[0], rgba(0, 0, 0));
    EXPECT_EQ(texels[25], rgba(255, 0, 0));
    EXPECT_EQ(texels[static_cast<size_t>(29 * pitch + 39)], rgba(255, 77, 0));

    std::vector<uint32_t> live(4, rgba(1, 2, 3));
    KGraphicGL updated;
    ASSERT_TRUE(updated.createFromPixels(live.data(), 2, 2, true, true, false, nullptr));
    const GLuint name = updated.getTextureInfo(0).name;
    live[3] = rgba(9, 8, 7);
    updated.updateFromPixels();
    EXPECT_EQ(updated.getTextureInfo(0).name, name) << "the texture is reused";
    EXPECT_EQ(updated.getTextureInfo(0).width, 2);
    EXPECT_EQ(GlTestWindow::readTexture(updated)[3], rgba(9, 8, 7));
}

// A mipmapped picture updated in place shows its new texels drawn small too, at every level:
// filtered to the nearest level or between levels, with mipmaps from its first upload or turned
// on afterwards.
TEST(KGraphicGLDisplay, AnUpdatedMipmappedPictureShowsItsNewTexelsWhenSmall) {
    GlTestWindow test(32, 32);
    ASSERT_TRUE(test.isOpen());
    struct Case {
        std::string name;
        bool linear;
        bool mipmapsFirst;
    };
    const Case cases[] = {
            {"nearest level", false, true},
            {"between levels", true, true},
            {"mipmaps turned on after the first upload", false, false},
    };
    for (const Case& c : cases) {
        Pixels pixels(16, 16, [](int32_t, int32_t) { return kRed; });
        KGraphicGL picture;
        picture.setMipmaps(c.mipmapsFirst);
        picture.setFiltering(c.linear);
        ASSERT_TRUE(picture.createFromPixels(pixels.words.data(), 16, 16, true, true, false, nullptr));
        picture.setMipmaps(true);
        std::fill(pixels.words.begin(), pixels.words.end(), kBlue);
        picture.updateFromPixels();
        test.clear(0, 0, 0);
        // A quarter of the size about its centre: the 4 x 4 pixels from (6, 6) show level 2.
        picture.drawBlendedTransformedF(0, 0, 16, 16, 0, 0, 0, 0.25f, 1, false, false, 0, 0);
        EXPECT_EQ(countMismatches(
                          test, 6, 6, 4, 4, [](int32_t, int32_t) { return kBlue; }, 1),
                  0)
                << c.name;
        EXPECT_EQ(test.pixel(5, 5), kBlack) << c.name;
    }
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

// What the picture a back-buffer copy makes draws: the per-pixel function's colours, in place.
TEST(KGraphicGLDisplay, ACopiedBackBufferDrawsWhatTheFunctionMade) {
    GlTestWindow test(40, 30);
    ASSERT_TRUE(test.isOpen());
    test.clear(0, 0, 0);
    KGraphicGL painter;
    painter.drawRect(0, 0, 20, 15, 1, 0, 0, 1);
    KGraphicGL copy;
    ASSERT_TRUE(copy.copyBackBuffer([](int32_t, int32_t, uint8_t* r, uint8_t*, uint8_t*) { *r = 255 - *r; }, false,
                                    nullptr));
    test.clear(0, 0, 1);
    copy.drawOpaque(0, 0, 40, 30, 0, 0, false, false);
    EXPECT_EQ(
            countMismatches(test, 0, 0, 40, 30, [](int32_t x, int32_t y) { return x < 20 && y < 15 ? kBlack : kRed; }),
            0);
}

// A render target whose sides are not powers of two, drawn back whole and in part.
TEST(KGraphicGLDisplay, ARenderTargetOfAnySizeDrawsBackWhatItCollected) {
    GlTestWindow test(128, 64);
    ASSERT_TRUE(test.isOpen());
    KGraphicGL target;
    ASSERT_TRUE(target.createRenderTarget(100, 30, true, true, false));
    KGraphicGL painter;
    target.beginRenderToTarget();
    painter.drawRect(0, 0, 50, 30, 0, 1, 0, 1);
    painter.drawRect(50, 0, 100, 15, 0, 0, 1, 1);
    target.endRenderToTarget();
    const auto expected = [](int32_t x, int32_t y) {
        if (x < 50) {
            return rgba(0, 255, 0);
        }
        return y < 15 ? kBlue : kBlack;
    };
    test.clear(0, 0, 0);
    target.drawBlended(0, 0, 100, 30, 0, 0, false, false);
    EXPECT_EQ(countMismatches(test, 0, 0, 100, 30, expected), 0);
    test.clear(0, 0, 0);
    target.drawOpaque(40, 10, 60, 20, 3, 5, false, false);
    EXPECT_EQ(countMismatches(test, 3, 5, 20, 10, [&](int32_t x, int32_t y) { return expected(x + 40, y + 10); }), 0);
}

// A picture decoded now and uploaded later draws like one loaded at once, every time.
TEST(KGraphicGLDisplay, APictureUploadedAfterItsDecodeDraws) {
    GlTestWindow test(16, 16);
    ASSERT_TRUE(test.isOpen());
    PngFixture rgb;
    rgb.width = 2;
    rgb.height = 2;
    rgb.colorType = 2;
    rgb.samples = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const std::vector<uint8_t> bytes = rgb.encode();
    for (int32_t round = 0; round < 20; ++round) {
        KGraphicGL picture;
        ASSERT_TRUE(picture.loadFromMemory("a.png", bytes.data(), bytes.size(), true, true, false, 1, nullptr));
        ASSERT_TRUE(picture.loadFromMemory("a.png", nullptr, 0, true, true, false, 2, nullptr));
        test.clear(0, 0, 0);
        picture.drawBlended(0, 0, 2, 2, 4, 4, false, false);
        EXPECT_EQ(test.pixel(4, 4), kRed) << "round " << round;
        EXPECT_EQ(test.pixel(5, 5), rgba(255, 255, 255)) << "round " << round;
    }
}

}  // namespace kgraphic_gl_display_test
