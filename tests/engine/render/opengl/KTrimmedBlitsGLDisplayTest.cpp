#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/KEngineRender.h"
#include "engine/render/opengl/KBatchGL.h"
#include "engine/render/opengl/KGlFunctions.h"
#include "engine/render/opengl/KGlStateCache.h"
#include "engine/render/opengl/KGraphicGL.h"
#include "support/GlDrawRecorder.h"
#include "support/GlTestWindow.h"

namespace ktrimmed_blits_gl_display_test {

namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 200;
constexpr int32_t kSide = 32;

// Quads cut to an outline: fans of other than four corners.
int32_t trimmedFans(const GlDrawRecorder& recorder) {
    int32_t count = 0;
    for (const GlDrawRecorder::Primitive& primitive : recorder.primitives()) {
        count += primitive.mode == GL_TRIANGLE_FAN && primitive.corners != 4 ? 1 : 0;
    }
    return count;
}

// A picture of kSide x kSide texels with a colour of its own at every texel, showing where the
// shape holds (half transparent at its rim) and transparent elsewhere.
struct Picture {
    std::string name;
    std::function<uint32_t(int32_t, int32_t)> alphaAt;
    bool linear;
    // Whether its blits are to be cut: the shape leaves out more than half of the square (all of
    // it: nothing is drawn).
    bool trimmed;
};

uint32_t texel(int32_t x, int32_t y, uint32_t alpha) {
    return rgba(static_cast<uint32_t>(x * 7 + 20) & 0xFF, static_cast<uint32_t>(y * 7 + 30) & 0xFF,
                static_cast<uint32_t>((x + y) * 3 + 90) & 0xFF, alpha);
}

uint32_t discAlpha(int32_t x, int32_t y) {
    const int32_t dx = 2 * x + 1 - kSide;
    const int32_t dy = 2 * y + 1 - kSide;
    const int32_t distance = dx * dx + dy * dy;
    return distance < 10 * 10 ? 255u : (distance < 14 * 14 ? 128u : 0u);
}

// The channels of two frames that differ by more than 1, and where the first of them lies.
int32_t differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, std::string& first) {
    int32_t count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (int32_t shift = 0; shift < 24; shift += 8) {
            const auto x = static_cast<int32_t>((a[i] >> shift) & 0xFF);
            const auto y = static_cast<int32_t>((b[i] >> shift) & 0xFF);
            if (std::abs(x - y) > 1 && count++ == 0) {
                first = std::to_string(i % kWidth) + ", " + std::to_string(i / kWidth);
            }
        }
    }
    return count;
}

// One way of drawing the picture at a place of the frame, and whether it is to be cut: only
// quads along the axes that keep clear of pixel centres are.
struct Blit {
    std::string name;
    bool trims;
    std::function<void(KGraphicGL&, KBatchGL&, float, float)> draw;
};

}  // namespace

// Blits of pictures with transparent margins draw only the part of their quad that can show a
// texel, and show the same frame as the whole quads do (within 1 per channel): scaled, off the
// pixel grid, mirrored, turned, from parts of the picture, one by one, onto quads and through a
// batch, for a round shape, a shape against the picture's edge and a linearly filtered one; a
// turned quad, or a batch that holds one, is drawn whole. A
// fully opaque picture is drawn whole, and of a fully transparent one nothing is drawn.
TEST(KTrimmedBlitsGLDisplay, TrimmedBlitsShowTheFrameOfWholeOnes) {
    GlTestWindow test(kWidth, kHeight);
    ASSERT_TRUE(test.isOpen());
    const Picture pictures[] = {
            {"a disc", discAlpha, false, true},
            {"a wedge against the left edge",
             [](int32_t x, int32_t y) {
                 return y >= 4 && y < 28 && 2 * x <= y - 4 ? (2 * x >= y - 6 ? 128u : 255u) : 0u;
             },
             false, true},
            {"a disc filtered linearly", discAlpha, true, true},
            {"an opaque square", [](int32_t, int32_t) { return 255u; }, false, false},
            {"a transparent square", [](int32_t, int32_t) { return 0u; }, false, true},
    };
    const auto side = static_cast<float>(kSide);
    const Blit blits[] = {
            {"whole pixels", true,
             [](KGraphicGL& picture, KBatchGL&, float x, float y) {
                 picture.drawBlended(0, 0, kSide, kSide, std::floor(x), std::floor(y), false, false);
             }},
            {"scaled off the grid", true,
             [](KGraphicGL& picture, KBatchGL&, float x, float y) {
                 picture.drawBlendedTransformedF(0, 0, kSide, kSide, x + 0.25f, y + 0.25f, 0, 1.5f, 1, false, false, 0,
                                                 0);
             }},
            {"shrunk and mirrored", true,
             [](KGraphicGL& picture, KBatchGL&, float x, float y) {
                 picture.drawBlendedTransformedF(0, 0, kSide, kSide, x + 0.3f, y + 0.1f, 0, 0.75f, 0.8f, true, true, 0,
                                                 0);
             }},
            {"a part of the picture", true,
             [](KGraphicGL& picture, KBatchGL&, float x, float y) {
                 picture.drawBlendedTransformedF(3, 8, 27, 30, x + 0.25f, y + 0.25f, 0, 1.5f, 1, false, false, 0, 0);
             }},
            {"turned", false,
             [](KGraphicGL& picture, KBatchGL&, float x, float y) {
                 picture.drawBlendedTransformedF(0, 0, kSide, kSide, x + 0.25f, y, 30, 1.2f, 1, false, false, 0, 0);
             }},
            {"onto a quad", true,
             [side](KGraphicGL& picture, KBatchGL&, float x, float y) {
                 const float l = x + 0.2f;
                 const float t = y + 0.35f;
                 picture.drawToQuad(0, 0, side, 0, side, side, 0, side, l, t, l + 40, t, l + 40, t + 36, l, t + 36);
             }},
            {"onto a part of a quad", true,
             [](KGraphicGL& picture, KBatchGL&, float x, float y) {
                 const float l = x + 0.2f;
                 const float t = y + 0.35f;
                 picture.drawToQuad(16, 0, 32, 0, 32, 16, 16, 16, l, t, l + 24, t, l + 24, t + 24, l, t + 24);
             }},
            {"through a batch", true,
             [](KGraphicGL& picture, KBatchGL& batch, float x, float y) {
                 batch.begin(&picture);
                 batch.addBlendedScaled(0, 0, kSide, kSide, x + 0.25f, y + 0.25f, 1.5f, 1, 0, 0);
                 batch.addBlendedScaled(4, 2, 30, 28, x + 20.4f, y + 10.4f, 1.25f, 0.7f, 0, 0);
                 batch.addBlended(0, 0, kSide, kSide, std::floor(x) + 9, std::floor(y) + 20, true, false);
                 batch.flush();
             }},
            {"through a batch, one of them turned", false,
             [](KGraphicGL& picture, KBatchGL& batch, float x, float y) {
                 batch.begin(&picture);
                 batch.addBlendedScaled(0, 0, kSide, kSide, x + 0.25f, y + 0.25f, 1.5f, 1, 0, 0);
                 batch.addBlendedTransformed(0, 0, kSide, kSide, x + 30, y, 45, 1, 1, false, false, 0, 0);
                 batch.flush();
             }},
    };
    std::unique_ptr<KBatchGL> batch(static_cast<KBatchGL*>(KEngineRender::createBatch()));
    ASSERT_TRUE(batch->reserveQuads(16));
    KGlStateCache& cache = KGlStateCache::get();
    for (const Picture& p : pictures) {
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < kSide; ++y) {
            for (int32_t x = 0; x < kSide; ++x) {
                pixels.push_back(texel(x, y, p.alphaAt(x, y)));
            }
        }
        KGraphicGL picture;
        ASSERT_TRUE(picture.createFromPixels(pixels.data(), kSide, kSide, true, true, false, nullptr));
        picture.setFiltering(p.linear);
        for (const Blit& blit : blits) {
            // Overlapping copies over a patterned background, so that both order and blending count.
            struct Frame {
                std::vector<uint32_t> pixels;
                int32_t primitives;
                int32_t trimmedFans;
            };
            const auto frame = [&](bool trimming) {
                GlDrawRecorder recorder;
                cache.setTrimming(trimming);
                test.clear(0.2f, 0.3f, 0.4f);
                KGraphicGL::fillRect(0, 0, kWidth / 2.0f, kHeight, 0.8f, 0.1f, 0.1f, 1);
                const size_t before = recorder.primitives().size();
                for (int32_t row = 0; row < 3; ++row) {
                    for (int32_t column = 0; column < 5; ++column) {
                        blit.draw(picture, *batch, 10.0f + column * 55.0f, 8.0f + row * 58.0f + column * 3.0f);
                    }
                }
                // Reading draws what was held back.
                std::vector<uint32_t> read = test.read(0, 0, kWidth, kHeight);
                const auto drawn = static_cast<int32_t>(recorder.primitives().size() - before);
                cache.setTrimming(true);
                return Frame{std::move(read), drawn, trimmedFans(recorder)};
            };
            const Frame whole = frame(false);
            EXPECT_EQ(whole.trimmedFans, 0) << p.name << ", " << blit.name;
            const Frame trimmed = frame(true);
            std::string first;
            EXPECT_EQ(differences(whole.pixels, trimmed.pixels, first), 0)
                    << p.name << ", " << blit.name << ": first at " << first;
            const bool cut = trimmed.trimmedFans > 0 || trimmed.primitives < whole.primitives;
            EXPECT_EQ(cut, p.trimmed && blit.trims) << p.name << ", " << blit.name;
            if (p.name == "a transparent square" && blit.trims) {
                EXPECT_EQ(trimmed.primitives, 0) << blit.name;
            }
        }
    }
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

// A batch draws its quads at the flush, and cuts them there: texels that change between the adds
// and the flush, or a view zoomed between them, show as whole quads added after the change show
// them.
TEST(KTrimmedBlitsGLDisplay, ABatchCutsItsQuadsToWhatStandsAtTheFlush) {
    GlTestWindow test(kWidth, kHeight);
    ASSERT_TRUE(test.isOpen());
    constexpr int32_t side = 64;
    // A disc of the radius in texels about the picture's centre.
    const auto disc = [](std::vector<uint32_t>& pixels, int32_t radius) {
        pixels.clear();
        for (int32_t y = 0; y < side; ++y) {
            for (int32_t x = 0; x < side; ++x) {
                const int32_t dx = 2 * x + 1 - side;
                const int32_t dy = 2 * y + 1 - side;
                pixels.push_back(texel(x, y, dx * dx + dy * dy < 4 * radius * radius ? 255u : 0u));
            }
        }
    };
    struct Change {
        std::string name;
        std::function<void(KWindowGL&, KGraphicGL&, std::vector<uint32_t>&)> make;
    };
    const Change changes[] = {
            {"the disc grows from a radius of 6 to 30",
             [&](KWindowGL&, KGraphicGL& picture, std::vector<uint32_t>& pixels) {
                 disc(pixels, 30);
                 picture.updateFromPixels();
             }},
            {"the view is zoomed 1.5 times",
             [](KWindowGL& window, KGraphicGL&, std::vector<uint32_t>&) {
                 window.set2DView(0, 0, 0, 1.5f, false);
             }},
    };
    std::unique_ptr<KBatchGL> batch(static_cast<KBatchGL*>(KEngineRender::createBatch()));
    ASSERT_TRUE(batch->reserveQuads(16));
    KGlStateCache& cache = KGlStateCache::get();
    for (const Change& change : changes) {
        std::vector<uint32_t> pixels;
        disc(pixels, 6);
        KGraphicGL picture;
        ASSERT_TRUE(picture.createFromPixels(pixels.data(), side, side, true, true, false, nullptr));
        // Quads a third of a pixel off the grid, and scaled ones a quarter off it: clear of pixel
        // centres in the window's view, but not all in one zoomed 1.5 times.
        const auto add = [&] {
            batch->begin(&picture);
            for (int32_t i = 0; i < 3; ++i) {
                const float x = 30 + static_cast<float>(i) * 100;
                batch->addBlended(0, 0, side, side, x + 1.0f / 3, 10 + 1.0f / 3, false, false);
                batch->addBlendedScaled(0, 0, side, side, x + 0.25f, 100.25f, 1.5f, 1, 0, 0);
            }
        };
        const auto read = [&] {
            std::vector<uint32_t> frame = test.read(0, 0, kWidth, kHeight);
            cache.setTrimming(true);
            test.window().setDefault2DView();
            disc(pixels, 6);
            picture.updateFromPixels();
            return frame;
        };
        cache.setTrimming(false);
        test.clear(0.2f, 0.3f, 0.4f);
        change.make(test.window(), picture, pixels);
        add();
        batch->flush();
        const std::vector<uint32_t> changedFirst = read();
        EXPECT_LT(std::count(changedFirst.begin(), changedFirst.end(), changedFirst[0]),
                  static_cast<ptrdiff_t>(changedFirst.size()))
                << change.name;
        test.clear(0.2f, 0.3f, 0.4f);
        add();
        change.make(test.window(), picture, pixels);
        batch->flush();
        std::string first;
        EXPECT_EQ(differences(read(), changedFirst, first), 0) << change.name << ": first at " << first;
    }
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

}  // namespace ktrimmed_blits_gl_display_test
