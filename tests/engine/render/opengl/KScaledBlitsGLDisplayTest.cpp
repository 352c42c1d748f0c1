#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/opengl/KGlFunctions.h"
#include "engine/render/opengl/KGlStateCache.h"
#include "engine/render/opengl/KGraphicGL.h"
#include "support/GlTestWindow.h"

namespace kscaled_blits_gl_display_test {

namespace {

constexpr int32_t kSide = 128;
constexpr int32_t kPictureSide = 8;

uint32_t pattern(int32_t x, int32_t y) {
    return rgba(static_cast<uint32_t>(x * 37 + y * 11) & 0xFF, static_cast<uint32_t>(x * 5 + y * 71) & 0xFF,
                static_cast<uint32_t>(x * 13 + y * 29) & 0xFF, x == y ? 128u : 255u);
}

// One scaled blit as the game asks for it.
struct Blit {
    bool blended;
    float sx1;
    float sy1;
    float sx2;
    float sy2;
    float x;
    float y;
    float zoom;
    float alpha;
    bool flipX;
    bool flipY;
    float centreDx;
    float centreDy;
};

// Seeded blits of parts of the picture at places, zooms and centres whose edges and texel borders
// fall on pixel centres, between them, and a float's step away from them.
std::vector<Blit> seededBlits(int32_t count) {
    uint32_t state = 11;
    const auto next = [&](uint32_t range) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    };
    const float zooms[] = {0.5f, 0.75f, 1, 1.25f, 1.5f, 2, 3, 1.0f / 3, 1.7f, 0.9f};
    const float fractions[] = {0, 0.25f, 0.5f, 0.75f, 0.1f, 0.3f, 0.7f, 0.5f + 1.0f / 1024};
    const float centres[] = {0, 0, 0.5f, -1.5f, 2.25f};
    std::vector<Blit> blits;
    for (int32_t i = 0; i < count; ++i) {
        Blit blit{};
        blit.blended = next(4) != 0;
        blit.sx1 = static_cast<float>(next(3));
        blit.sy1 = static_cast<float>(next(3));
        blit.sx2 = static_cast<float>(kPictureSide - static_cast<int32_t>(next(3)));
        blit.sy2 = static_cast<float>(kPictureSide - static_cast<int32_t>(next(3)));
        blit.x = static_cast<float>(next(kSide - 16)) + fractions[next(8)];
        blit.y = static_cast<float>(next(kSide - 16)) + fractions[next(8)];
        blit.zoom = zooms[next(10)];
        blit.alpha = next(3) == 0 ? 0.5f : 1;
        blit.flipX = next(4) == 0;
        blit.flipY = next(4) == 0;
        blit.centreDx = centres[next(5)];
        blit.centreDy = centres[next(5)];
        blits.push_back(blit);
    }
    return blits;
}

void drawBlit(KGraphicGL& picture, const Blit& b) {
    if (b.blended) {
        picture.drawBlendedTransformedF(b.sx1, b.sy1, b.sx2, b.sy2, b.x, b.y, 0, b.zoom, b.alpha, b.flipX, b.flipY,
                                        b.centreDx, b.centreDy);
    } else {
        picture.drawOpaqueTransformedF(b.sx1, b.sy1, b.sx2, b.sy2, b.x, b.y, 0, b.zoom, b.flipX, b.flipY, b.centreDx,
                                       b.centreDy);
    }
}

// The same blit drawn at once under a model-view transform of its own: moved to its centre and
// grown about it by the driver, the quad given about the centre.
void drawThroughTheDriversTransform(KGraphicGL& picture, const Blit& b) {
    const bool bound = b.blended ? picture.bindBlended(0, b.alpha) : picture.bindOpaque(0);
    ASSERT_TRUE(bound);
    KGlStateCache& cache = KGlStateCache::get();
    const KGlFunctions& gl = KGlFunctions::get();
    const float w = b.sx2 - b.sx1;
    const float h = b.sy2 - b.sy1;
    const float t = w / 2 + b.centreDx;
    const float m = h / 2 + b.centreDy;
    gl.pushMatrix();
    gl.translatef(b.x + t, cache.getVerticalExtent() - b.y - m, 0);
    if (b.zoom != 1) {
        gl.scalef(b.zoom, b.zoom, 1);
    }
    float x1 = -t;
    float x2 = w - t;
    float y1 = m;
    float y2 = m - h;
    if (b.flipX) {
        std::swap(x1, x2);
    }
    if (b.flipY) {
        std::swap(y1, y2);
    }
    const float u1 = b.sx1 / cache.getDivisorX();
    const float u2 = b.sx2 / cache.getDivisorX();
    const float v1 = b.sy1 / cache.getDivisorY();
    const float v2 = b.sy2 / cache.getDivisorY();
    cache.useSharedArrays();
    cache.positions = {x1, y1, x2, y1, x1, y2, x2, y2};
    cache.texCoords = {u1, v1, u2, v1, u1, v2, u2, v2};
    gl.drawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl.popMatrix();
}

// Where the blits are drawn: the window's own view, a zoomed or moved view, a render target.
struct Setting {
    std::string name;
    std::function<void(KWindowGL&, KGraphicGL&)> begin;
    std::function<void(KWindowGL&, KGraphicGL&)> end;
    // What the frame shows of it, once the setting is left.
    std::function<void(KGraphicGL&)> show;
    // Where a game x and a game y land on the frame, in pixels.
    std::function<double(double)> toPixelsX;
    std::function<double(double)> toPixelsY;
};

// Whether one of the blit's edges or texel borders lands on a pixel's centre, where the float
// rounding of the corners, done by the driver or here, may take either side. With a zoom of few
// binary digits every step is exact and both take the same side, so only other zooms count.
bool bordersMeetACentre(const Blit& b, const Setting& setting) {
    const double zoom = b.zoom;
    if (zoom * 64 == std::floor(zoom * 64)) {
        return false;
    }
    const auto meets = [&](const std::function<double(double)>& toPixels, double place, double half, double texels) {
        const double first = place + half - zoom * half;
        for (int32_t k = 0; k <= static_cast<int32_t>(texels); ++k) {
            const double pixel = toPixels(first + zoom * k);
            if (std::fabs(pixel - std::floor(pixel) - 0.5) < 1e-3) {
                return true;
            }
        }
        return false;
    };
    const double w = b.sx2 - b.sx1;
    const double h = b.sy2 - b.sy1;
    return meets(setting.toPixelsX, b.x, w / 2 + b.centreDx, w) || meets(setting.toPixelsY, b.y, h / 2 + b.centreDy, h);
}

}  // namespace

// A run of scaled blits of one picture, held back and drawn together, shows the texels of the same
// blits drawn one at a time under a transform of their own, pixel for pixel: at zooms above and
// below 1, mirrored, about other centres, opaque and translucent, in the window's view, a zoomed
// or moved view and a render target. Edges and texel borders on pixel centres are among them;
// only a blit whose zoom has many binary digits and puts one there is left out.
TEST(KScaledBlitsGLDisplay, ARunShowsTheTexelsOfBlitsDrawnOneByOne) {
    GlTestWindow test(kSide, kSide);
    ASSERT_TRUE(test.isOpen());
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < kPictureSide; ++y) {
        for (int32_t x = 0; x < kPictureSide; ++x) {
            pixels.push_back(pattern(x, y));
        }
    }
    KGraphicGL picture;
    ASSERT_TRUE(picture.createFromPixels(pixels.data(), kPictureSide, kPictureSide, true, true, false, nullptr));
    KGraphicGL target;
    ASSERT_TRUE(target.createRenderTarget(kSide, kSide, true, true, false));
    const auto nothing = [](KWindowGL&, KGraphicGL&) {
    };
    const auto nothingShown = [](KGraphicGL&) {
    };
    const auto defaultView = [](KWindowGL& window, KGraphicGL&) {
        window.setDefault2DView();
    };
    const auto same = [](double place) {
        return place;
    };
    const auto zoomed = [](double place) {
        return kSide / 2 + 1.5 * (place - kSide / 2);
    };
    const auto quarterAside = [](double place) {
        return place + 0.25;
    };
    const auto threeDown = [](double place) {
        return place + 3;
    };
    const Setting settings[] = {
            {"the window's view", nothing, nothing, nothingShown, same, same},
            {"a view zoomed 1.5 times", [](KWindowGL& window, KGraphicGL&) { window.set2DView(0, 0, 0, 1.5f, false); },
             defaultView, nothingShown, zoomed, zoomed},
            {"a view moved a quarter pixel aside",
             [](KWindowGL& window, KGraphicGL&) { window.set2DView(0.25f, -3, 0, 1, false); }, defaultView,
             nothingShown, quarterAside, threeDown},
            {"a render target", [](KWindowGL&, KGraphicGL& into) { into.beginRenderToTarget(); },
             [](KWindowGL&, KGraphicGL& into) { into.endRenderToTarget(); },
             [](KGraphicGL& into) { into.drawOpaque(0, 0, kSide, kSide, 0, 0, false, false); }, same, same},
    };
    const std::vector<Blit> blits = seededBlits(300);
    for (const Setting& setting : settings) {
        std::vector<Blit> kept;
        std::copy_if(blits.begin(), blits.end(), std::back_inserter(kept),
                     [&](const Blit& blit) { return !bordersMeetACentre(blit, setting); });
        EXPECT_GT(kept.size(), blits.size() * 3 / 4) << setting.name;
        const auto frame = [&](const std::function<void(const Blit&)>& draw) {
            test.clear(0, 0, 0);
            target.clearRenderTarget();
            setting.begin(test.window(), target);
            for (const Blit& blit : kept) {
                draw(blit);
            }
            setting.end(test.window(), target);
            setting.show(target);
            return test.read(0, 0, kSide, kSide);
        };
        const std::vector<uint32_t> oneByOne =
                frame([&](const Blit& blit) { drawThroughTheDriversTransform(picture, blit); });
        const std::vector<uint32_t> run = frame([&](const Blit& blit) { drawBlit(picture, blit); });
        EXPECT_NE(std::count(run.begin(), run.end(), rgba(0, 0, 0)), static_cast<ptrdiff_t>(run.size()))
                << setting.name;
        int32_t differences = 0;
        std::string first;
        for (size_t i = 0; i < run.size(); ++i) {
            if (run[i] != oneByOne[i] && differences++ == 0) {
                first = std::to_string(i % kSide) + ", " + std::to_string(i / kSide);
            }
        }
        EXPECT_EQ(differences, 0) << setting.name << ", first at " << first;
    }
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

}  // namespace kscaled_blits_gl_display_test
