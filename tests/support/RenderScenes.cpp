/*
 * Builds groups of pixel scenes, each pairing a callback that draws through the engine with a
 * function that works out, without the renderer, what colour a pixel of the checked area must
 * have. Building a scene touches no renderer: pictures, batches and render targets are made inside
 * the draw callbacks and freed when those return. The callbacks outlive the builder that made
 * them, so the data they need is either static or captured by value. countSceneMismatches runs one
 * scene by clearing the surface, drawing, reading the area back and comparing it pixel by pixel.
 * The expected functions therefore take coordinates relative to the area's corner, not to the
 * frame.
 */
#include "support/RenderScenes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/KBatch.h"
#include "engine/render/KEngineRender.h"
#include "engine/render/KGraphic.h"
#include "engine/render/KWindow.h"

namespace {

constexpr uint32_t kBlack = rgba(0, 0, 0);
constexpr uint32_t kRed = rgba(255, 0, 0);
constexpr uint32_t kGreen = rgba(0, 255, 0);
constexpr uint32_t kBlue = rgba(0, 0, 255);
constexpr uint32_t kWhite = rgba(255, 255, 255);

// Uploads with high quality on and slicing off. Scenes whose source carries alpha ask for
// useAlpha; the others leave it out. A null from createGraphic is handed on as it is.
std::unique_ptr<KGraphic> makePicture(const ScenePixels& pixels, bool useAlpha = false) {
    std::unique_ptr<KGraphic> picture(KEngineRender::createGraphic());
    if (picture) {
        picture->createFromPixels(pixels.words.data(), pixels.width, pixels.height, true, useAlpha, false, nullptr);
    }
    return picture;
}

// Index 0 is red in the low byte, 1 green, 2 blue and 3 alpha: channel(rgba(200, 100, 50, 128), 1)
// gives 100. The cast drops the higher channels.
uint8_t channel(uint32_t word, int32_t index) {
    return static_cast<uint8_t>(word >> (index * 8));
}

// The static is made on first use and lives until the program ends, so callbacks may call this
// long after their builder has returned. Its sixteen texels all differ, which makes a mirrored,
// turned or shifted copy tell itself apart from an upright one.
const ScenePixels& smallPattern() {
    static const ScenePixels pixels(4, 4, scenePattern);
    return pixels;
}

// A scene that draws the 4 x 4 pattern once and checks the 4 x 4 area at (10, 20).
PixelScene patternScene(std::string name, std::function<void(KGraphic&)> draw,
                        std::function<uint32_t(int32_t, int32_t)> expected) {
    PixelScene scene;
    scene.name = std::move(name);
    // The picture is made only when the scene is drawn, so the scene can be listed before there is
    // a renderer.
    scene.draw = [draw](SceneSurface&) {
        const std::unique_ptr<KGraphic> picture = makePicture(smallPattern());
        draw(*picture);
    };
    // The area starts two pixels left of and above the blit at (10, 20) and ends two beyond it, so
    // it covers columns 8 to 15 and rows 18 to 25. That black border catches a blit which spills
    // over or lands a pixel off.
    scene.x = 8;
    scene.y = 18;
    scene.areaWidth = 8;
    scene.areaHeight = 8;
    // Shifts area coordinates to texel coordinates: area pixel (2, 2) is frame pixel (10, 20) and
    // so texel (0, 0). The scene's own function is asked only for 0 to 3 on either axis; the
    // border around it is black.
    scene.expected = [expected](int32_t x, int32_t y) {
        const int32_t px = x - 2;
        const int32_t py = y - 2;
        return px >= 0 && py >= 0 && px < 4 && py < 4 ? expected(px, py) : kBlack;
    };
    return scene;
}

// A free function, so that it can serve as an expected function itself and be called from lambdas
// that capture nothing.
uint32_t pattern(int32_t x, int32_t y) {
    return smallPattern().at(x, y);
}

}  // namespace

ScenePixels::ScenePixels(int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& color)
    : width(w), height(h) {
    // The factors are widened before they are multiplied, so a large picture cannot overflow
    // int32_t. The loops below store row after row, which puts (x, y) at index y * w + x.
    words.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            words.push_back(color(x, y));
        }
    }
}

// Red and green repeat every 256 pixels along either axis, so blue carries the number of the
// 256-pixel block: without it, texels 256 apart would look the same. At (500, 400) red is 22900 &
// 0xFF = 116, green 30900 & 0xFF = 180 and blue (1 | 16) * 9 = 153.
uint32_t scenePattern(int32_t x, int32_t y) {
    return rgba(static_cast<uint32_t>(x * 37 + y * 11) & 0xFF, static_cast<uint32_t>(x * 5 + y * 71) & 0xFF,
                static_cast<uint32_t>((x >> 8) | (y >> 8) << 4) * 9 & 0xFF);
}

std::vector<PixelScene> blitFamilyScenes() {
    // Each expected function maps a screen pixel back to the texel it shows. For the quarter turn,
    // the top left pixel (0, 0) shows pattern(3, 0), the source's top right corner, which is what
    // a counter-clockwise turn brings there. The stretch makes each texel of a 2 x 2 source two
    // pixels wide, hence the division by 2, and the source part fills only 2 x 2 pixels and leaves
    // the rest black.
    std::vector<PixelScene> scenes = {
            patternScene(
                    "opaque", [](KGraphic& p) { p.drawOpaque(0, 0, 4, 4, 10, 20, false, false); }, pattern),
            patternScene(
                    "blended", [](KGraphic& p) { p.drawBlended(0, 0, 4, 4, 10, 20, false, false); }, pattern),
            patternScene(
                    "opaque float", [](KGraphic& p) { p.drawOpaqueF(0, 0, 4, 4, 10.0f, 20.0f, false, false); },
                    pattern),
            patternScene(
                    "blended float mirrored x", [](KGraphic& p) { p.drawBlendedF(0, 0, 4, 4, 10, 20, true, false); },
                    [](int32_t x, int32_t y) { return pattern(3 - x, y); }),
            patternScene(
                    "opaque mirrored y", [](KGraphic& p) { p.drawOpaque(0, 0, 4, 4, 10, 20, false, true); },
                    [](int32_t x, int32_t y) { return pattern(x, 3 - y); }),
            patternScene(
                    "turned a quarter counter-clockwise",
                    [](KGraphic& p) { p.drawOpaqueTransformed(0, 0, 4, 4, 10, 20, 90, 1, false, false, 0, 0); },
                    [](int32_t x, int32_t y) { return pattern(3 - y, x); }),
            patternScene(
                    "blended turned half",
                    [](KGraphic& p) { p.drawBlendedTransformedF(0, 0, 4, 4, 10, 20, 180, 1, 1, false, false, 0, 0); },
                    [](int32_t x, int32_t y) { return pattern(3 - x, 3 - y); }),
            patternScene(
                    "stretched",
                    [](KGraphic& p) { p.drawStretched(0, 0, 2, 2, 10, 20, 14, 24, 1, 0, false, false, 0, 0); },
                    [](int32_t x, int32_t y) { return pattern(x / 2, y / 2); }),
            patternScene(
                    "source part", [](KGraphic& p) { p.drawOpaque(1, 2, 3, 4, 10, 20, false, false); },
                    [](int32_t x, int32_t y) { return x < 2 && y < 2 ? pattern(x + 1, y + 2) : kBlack; }),
            patternScene(
                    "a stretch turned, then a plain blit where it would be without it",
                    [](KGraphic& p) {
                        // Lands far outside the checked area and is never compared itself. It is
                        // there for what it may leave behind: a turn of 33 degrees still in force
                        // would tilt the plain blit that follows.
                        p.drawStretched(0, 0, 4, 4, 40, 40, 44, 44, 1, 33, false, false, 0, 0);
                        p.drawOpaque(0, 0, 4, 4, 10, 20, false, false);
                    },
                    pattern),
            patternScene(
                    "nothing for zoom 0 or alpha 0",
                    [](KGraphic& p) {
                        // Zoom 0 here and alpha 0 in the next call are tried separately, each with
                        // the other at a value that would draw. Either one showing a single pixel
                        // fails the scene.
                        p.drawOpaqueTransformed(0, 0, 4, 4, 10, 20, 0, 0, false, false, 0, 0);
                        p.drawBlendedTransformed(0, 0, 4, 4, 10, 20, 0, 1, 0, false, false, 0, 0);
                    },
                    [](int32_t, int32_t) { return kBlack; }),
    };
    PixelScene zoomed;
    zoomed.name = "zoomed twice about the centre";
    // The 4 x 4 blit at (10, 20) has its centre at (12, 22); doubled about it, it spans 8 to 16
    // across and 18 to 26 down. That is exactly the checked area, so there is no black border and
    // patternScene does not fit.
    zoomed.draw = [](SceneSurface&) {
        makePicture(smallPattern())->drawOpaqueTransformed(0, 0, 4, 4, 10, 20, 0, 2, false, false, 0, 0);
    };
    zoomed.x = 8;
    zoomed.y = 18;
    zoomed.areaWidth = 8;
    zoomed.areaHeight = 8;
    zoomed.expected = [](int32_t x, int32_t y) {
        return pattern(x / 2, y / 2);
    };
    scenes.push_back(zoomed);

    PixelScene quad;
    quad.name = "mapped onto a quad, then mirrored and doubled";
    // Static because the draw and expected callbacks both read it after this function has
    // returned.
    static const ScenePixels eight(8, 8, scenePattern);
    quad.draw = [](SceneSurface&) {
        const std::unique_ptr<KGraphic> picture = makePicture(eight);
        // The source corners run clockwise from the top left, and each goes to the target corner
        // at the same place in the list. Here both are 8 x 8, so it is a copy at (4, 4).
        picture->drawToQuad(0, 0, 8, 0, 8, 8, 0, 8, 4, 4, 12, 4, 12, 12, 4, 12);
        // The first target corner is now the right one, 36, and the second the left one, 20, which
        // mirrors the picture; sixteen pixels for eight texels double it.
        picture->drawToQuad(0, 0, 8, 0, 8, 8, 0, 8, 36, 4, 20, 4, 20, 20, 36, 20);
    };
    quad.x = 4;
    quad.y = 4;
    quad.areaWidth = 32;
    quad.areaHeight = 16;
    quad.expected = [](int32_t x, int32_t y) {
        if (x < 8 && y < 8) {
            return eight.at(x, y);
        }
        // The doubled copy starts at frame column 20, which is area column 16. Its first pixel
        // shows texel column 7 and its last, area column 31, shows 7 - 15 / 2 = 0.
        if (x >= 16) {
            return eight.at(7 - (x - 16) / 2, y / 2);
        }
        return kBlack;
    };
    scenes.push_back(quad);
    return scenes;
}

// Draws one 800 x 600 picture, uploaded with slicing on, in a game of the same size. The later
// scenes start as copies of the first and change only what differs, so the game size, and the area
// where it is not set again, come from there.
std::vector<PixelScene> slicedScenes() {
    static const ScenePixels big(800, 600, scenePattern);
    // Wraps a drawing so that each scene uploads its own sliced picture first. The drawing is
    // captured by value, because the callback returned here outlives the parameter.
    const auto whole = [](std::function<void(KGraphic&)> draw) {
        return [draw](SceneSurface&) {
            std::unique_ptr<KGraphic> picture(KEngineRender::createGraphic());
            picture->createFromPixels(big.words.data(), 800, 600, true, false, true, nullptr);
            draw(*picture);
        };
    };
    std::vector<PixelScene> scenes;
    PixelScene opaque;
    opaque.name = "sliced picture drawn whole";
    opaque.width = 800;
    opaque.height = 600;
    opaque.draw = whole([](KGraphic& p) { p.drawOpaque(0, 0, 800, 600, 0, 0, false, false); });
    opaque.areaWidth = 800;
    opaque.areaHeight = 600;
    opaque.expected = [](int32_t x, int32_t y) {
        return big.at(x, y);
    };
    scenes.push_back(opaque);

    PixelScene mirrored = opaque;
    mirrored.name = "sliced picture mirrored";
    mirrored.draw = whole([](KGraphic& p) { p.drawBlendedF(0, 0, 800, 600, 0, 0, true, false); });
    // Mirroring is about the whole picture and not slice by slice: column 0 must show texel column
    // 799.
    mirrored.expected = [](int32_t x, int32_t y) {
        return big.at(799 - x, y);
    };
    scenes.push_back(mirrored);

    PixelScene part = opaque;
    part.name = "sliced picture, a part across the seams";
    // Copies 40 x 30 texels, one to a pixel, from (500, 400) to (5, 7). The pattern's blue changes
    // at texel column 512, twelve columns into the part, so a piece taken from the wrong 256-pixel
    // block shows.
    part.draw = whole([](KGraphic& p) { p.drawOpaque(500, 400, 540, 430, 5, 7, false, false); });
    part.x = 5;
    part.y = 7;
    part.areaWidth = 40;
    part.areaHeight = 30;
    part.expected = [](int32_t x, int32_t y) {
        return big.at(500 + x, 400 + y);
    };
    scenes.push_back(part);

    PixelScene quad = opaque;
    quad.name = "sliced picture mapped onto its own rectangle";
    // The source and target corners are the same, so the result must equal the plain whole blit;
    // the expected function copied from the first scene still holds.
    quad.draw =
            whole([](KGraphic& p) { p.drawToQuad(0, 0, 800, 0, 800, 600, 0, 600, 0, 0, 800, 0, 800, 600, 0, 600); });
    scenes.push_back(quad);
    return scenes;
}

std::vector<PixelScene> blendScenes() {
    // Pairs a mode code with its formula for one channel. Source and destination run from 0 to 255
    // and alpha from 0 to 1; the result is not yet capped or rounded.
    struct Mode {
        int32_t mode;
        std::function<float(float source, float destination, float alpha)> blend;
    };
    // Worked for red, with source 200 over 20 at alpha 128 / 255: mode 0 gives 120.4, mode 1 gives
    // 110.4, mode 2 gives 210, mode 3 gives 10 and mode 5 gives 15.7. Mode 3 ignores the source's
    // colour, mode 5 its alpha, and mode 4 has the formula of mode 0.
    const std::vector<Mode> modes = {
            {0,
             [](float s, float d, float a) {
                 return s * a + d;
             }},
            {1,
             [](float s, float d, float a) {
                 return s * a + d * (1 - a);
             }},
            {2,
             [](float s, float d, float a) {
                 return s + d * (1 - a);
             }},
            {3,
             [](float, float d, float a) {
                 return d * (1 - a);
             }},
            {4,
             [](float s, float d, float a) {
                 return s * a + d;
             }},
            {5,
             [](float s, float d, float) {
                 return d * s / 255.0f;
             }},
    };
    // The three channels differ in source and background alike, so swapped channels or swapped
    // operands change the result.
    static const uint32_t source = rgba(200, 100, 50, 128);
    static const float background[3] = {20, 40, 80};
    std::vector<PixelScene> scenes;
    for (const Mode& mode : modes) {
        PixelScene scene;
        scene.name = "blend mode " + std::to_string(mode.mode);
        scene.width = 16;
        scene.height = 16;
        // The callbacks take copies of the code and, below, of the formula: `modes` is a local and
        // is gone by the time a scene is drawn.
        const int32_t modeCode = mode.mode;
        scene.draw = [modeCode](SceneSurface& surface) {
            // Replaces the black that countSceneMismatches clears to, since over black the
            // destination term of the formulas would vanish. clear takes 0 to 1, hence the
            // division.
            surface.clear(background[0] / 255, background[1] / 255, background[2] / 255);
            const ScenePixels one(1, 1, [](int32_t, int32_t) { return source; });
            const std::unique_ptr<KGraphic> picture = makePicture(one, true);
            picture->setBlendMode(modeCode);
            picture->drawBlended(0, 0, 1, 1, 3, 3, false, false);
        };
        scene.x = 3;
        scene.y = 3;
        scene.areaWidth = 1;
        scene.areaHeight = 1;
        const auto blend = mode.blend;
        scene.expected = [blend](int32_t, int32_t) {
            const float a = 128.0f / 255.0f;
            uint32_t word = 0xFF000000u;
            for (int32_t c = 0; c < 3; ++c) {
                // The cap belongs before the shift: a value above 255 would run over into the next
                // channel's bits. Adding 0.5 rounds to nearest, so 110.35 becomes 110 and 15.69
                // becomes 16.
                const float value = std::min(255.0f, blend(channel(source, c), background[c], a));
                word |= static_cast<uint32_t>(value + 0.5f) << (c * 8);
            }
            return word;
        };
        // One step either way allows for a renderer that rounds its products differently.
        scene.tolerance = 1;
        scenes.push_back(scene);
    }

    PixelScene factors;
    factors.name = "blend factors one and zero replace the background";
    factors.width = 16;
    factors.height = 16;
    factors.draw = [](SceneSurface& surface) {
        surface.clear(0.5f, 0.5f, 0.5f);
        const ScenePixels one(1, 1, [](int32_t, int32_t) { return source; });
        const std::unique_ptr<KGraphic> picture = makePicture(one, true);
        // Source times one plus destination times zero: the colour arrives as (200, 100, 50), not
        // halved by its alpha of 128, and nothing of the grey remains. The expected word has full
        // alpha all the same.
        picture->setBlendFactors(1, 0);
        picture->drawBlended(0, 0, 1, 1, 3, 3, false, false);
    };
    factors.x = 3;
    factors.y = 3;
    factors.areaWidth = 1;
    factors.areaHeight = 1;
    factors.expected = [](int32_t, int32_t) {
        return source | 0xFF000000u;
    };
    scenes.push_back(factors);

    static const ScenePixels white(1, 1, [](int32_t, int32_t) { return kWhite; });
    // Copied for its 16 x 16 game and the single checked pixel at (3, 3). The drawing does not
    // clear the surface itself, so the background is black.
    PixelScene tint = factors;
    tint.name = "the tint multiplies the colour";
    tint.draw = [](SceneSurface&) {
        const std::unique_ptr<KGraphic> picture = makePicture(white, true);
        // On a white texel each factor shows one rule: 2 is capped at 255, 0.5 gives 127.5 and so
        // 128 within the tolerance, and -1 stops at 0.
        picture->setTint(2, 0.5f, -1, 1);
        picture->drawBlended(0, 0, 1, 1, 3, 3, false, false);
    };
    tint.expected = [](int32_t, int32_t) {
        return rgba(255, 128, 0);
    };
    tint.tolerance = 1;
    scenes.push_back(tint);

    PixelScene alpha = tint;
    alpha.name = "an alpha argument multiplies into the tint";
    alpha.draw = [](SceneSurface&) {
        // A new picture, so the tint set in the scene before plays no part. A quarter of white
        // over black is 63.75, expected as 64 with the tolerance taken from the tint scene.
        makePicture(white, true)->drawBlendedTransformed(0, 0, 1, 1, 3, 3, 0, 1, 0.25f, false, false, 0, 0);
    };
    alpha.expected = [](int32_t, int32_t) {
        return rgba(64, 64, 64);
    };
    scenes.push_back(alpha);
    return scenes;
}

std::vector<PixelScene> untexturedScenes() {
    PixelScene shapes;
    shapes.name = "untextured rectangle and quad";
    shapes.width = 32;
    shapes.height = 32;
    shapes.draw = [](SceneSurface&) {
        // Never given pixels: the shapes must draw on a picture that holds no texture.
        const std::unique_ptr<KGraphic> painter(KEngineRender::createGraphic());
        painter->drawQuad(20, 20, 24, 20, 24, 24, 20, 24, 0, 1, 0, 1);
        painter->drawRect(2, 3, 6, 5, 1, 0, 0, 1);
        // Half-transparent blue over black is 127.5, hence 128 and a tolerance of 1. The three
        // shapes do not overlap, so neither the order of drawing nor that of the checks below
        // matters.
        painter->drawRect(8, 8, 12, 12, 0, 0, 1, 0.5f);
    };
    shapes.areaWidth = 32;
    shapes.areaHeight = 32;
    shapes.expected = [](int32_t x, int32_t y) {
        if (x >= 20 && x < 24 && y >= 20 && y < 24) {
            return kGreen;
        }
        // A rectangle's right and bottom edges are left out: 2 to 6 across and 3 to 5 down is four
        // columns by two rows.
        if (x >= 2 && x < 6 && y >= 3 && y < 5) {
            return kRed;
        }
        if (x >= 8 && x < 12 && y >= 8 && y < 12) {
            return rgba(0, 0, 128);
        }
        return kBlack;
    };
    shapes.tolerance = 1;
    return {shapes};
}

namespace {

// A corner of a shape, in game coordinates.
struct Corner {
    double x;
    double y;
};

// Whether the centre of pixel (x, y) lies inside the convex polygon (corners in order, either way
// round). The scenes keep every centre well away from the edges.
bool holdsCentre(const std::vector<Corner>& corners, int32_t x, int32_t y) {
    const double px = x + 0.5;
    const double py = y + 0.5;
    int32_t sides = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Corner& a = corners[i];
        const Corner& b = corners[(i + 1) % corners.size()];
        // The sign tells on which side of the edge from a to b the centre lies. The modulo above
        // closes the polygon by joining the last corner to the first.
        const double cross = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
        // A centre exactly on an edge gives 0 and counts as the negative side, so the answer there
        // would depend on the direction of the corners. New shapes must keep pixel centres off
        // their edges.
        sides += cross > 0 ? 1 : -1;
    }
    // Inside, the centre is on the same side of each edge, and the sum is plus or minus the number
    // of corners, depending on the direction. For the diamond that is 4 or -4; one edge on the
    // other side already brings it to 2 or -2.
    return sides == static_cast<int32_t>(corners.size()) || sides == -static_cast<int32_t>(corners.size());
}

// Whether a rectangle from x1 to x2 holds the centre of pixel x (the left edge in, the right out).
bool holdsCentre(double x1, double x2, int32_t x) {
    // From 20.3 to 40.3, pixel 20 is in, as its centre 20.5 is past the left edge, and pixel 40 is
    // out, as 40.5 is past the right one. Columns 20 to 39 remain.
    return x1 <= x + 0.5 && x + 0.5 < x2;
}

// The whole frame of the scene is checked.
PixelScene wholeFrame(std::string name, int32_t width, int32_t height) {
    PixelScene scene;
    scene.name = std::move(name);
    scene.width = width;
    scene.height = height;
    scene.areaWidth = width;
    scene.areaHeight = height;
    return scene;
}

}  // namespace

std::vector<PixelScene> pixelCentreScenes() {
    std::vector<PixelScene> scenes;
    PixelScene fractional =
            wholeFrame("rectangles at fractional positions cover the pixels whose centres they hold", 64, 64);
    fractional.draw = [](SceneSurface&) {
        const std::unique_ptr<KGraphic> painter(KEngineRender::createGraphic());
        painter->drawRect(20.3f, 10.3f, 40.3f, 30.3f, 1, 0, 0, 1);
        // Covers columns 3 to 8 and rows 40 to 47. Column 2 is touched, but its centre 2.5 lies
        // left of 2.7; rounding the edges outwards would wrongly include it.
        painter->drawRect(2.7f, 40.2f, 9.1f, 47.9f, 0, 1, 0, 1);
    };
    fractional.expected = [](int32_t x, int32_t y) {
        if (holdsCentre(20.3, 40.3, x) && holdsCentre(10.3, 30.3, y)) {
            return kRed;
        }
        return holdsCentre(2.7, 9.1, x) && holdsCentre(40.2, 47.9, y) ? kGreen : kBlack;
    };
    scenes.push_back(fractional);

    // One set of corners serves both the drawing and the check. The drawing narrows them to float
    // while the check keeps doubles; that cannot change a pixel as long as no centre comes close
    // to an edge.
    static const std::vector<Corner> diamond = {{17.9, 2.3}, {29.4, 14.0}, {18.2, 25.5}, {6.5, 13.8}};
    static const std::vector<Corner> triangle = {{33.1, 31.35}, {62.35, 37.1}, {38.1, 61.35}};
    PixelScene quads =
            wholeFrame("a diamond and a triangle drawn as quads cover the pixels whose centres they hold", 64, 64);
    quads.draw = [](SceneSurface&) {
        const std::unique_ptr<KGraphic> painter(KEngineRender::createGraphic());
        const auto at = [](const std::vector<Corner>& corners, size_t i) {
            return std::pair{static_cast<float>(corners[i].x), static_cast<float>(corners[i].y)};
        };
        const auto [ax, ay] = at(diamond, 0);
        const auto [bx, by] = at(diamond, 1);
        const auto [cx, cy] = at(diamond, 2);
        const auto [dx, dy] = at(diamond, 3);
        painter->drawQuad(ax, ay, bx, by, cx, cy, dx, dy, 0, 0, 1, 1);
        // The fourth corner on the third: one of the two triangles has no area.
        const auto [tx1, ty1] = at(triangle, 0);
        const auto [tx2, ty2] = at(triangle, 1);
        const auto [tx3, ty3] = at(triangle, 2);
        // The triangle must still be covered once and in full by the half that does have an area.
        painter->drawQuad(tx1, ty1, tx2, ty2, tx3, ty3, tx3, ty3, 1, 1, 0, 1);
    };
    quads.expected = [](int32_t x, int32_t y) {
        if (holdsCentre(diamond, x, y)) {
            return kBlue;
        }
        return holdsCentre(triangle, x, y) ? rgba(255, 255, 0) : kBlack;
    };
    scenes.push_back(quads);

    // Whole-number shapes and a blit in games of odd sizes: the view's centre lies on a pixel's
    // middle there.
    for (const auto& [width, height] : {std::pair{37, 19}, std::pair{1023, 767}}) {
        // Whole-number division keeps the shapes on pixel edges: a game of 37 x 19 gives (9, 3)
        // and one of 1023 x 767 gives (255, 153).
        const int32_t left = width / 4;
        const int32_t top = height / 5;
        PixelScene odd = wholeFrame(
                "whole-number shapes and a blit in a game of " + std::to_string(width) + " x " + std::to_string(height),
                width, height);
        // The three shapes stand side by side with gaps of two pixels, so an edge that is one
        // pixel off falls on black and is counted.
        odd.draw = [left, top](SceneSurface&) {
            const std::unique_ptr<KGraphic> painter(KEngineRender::createGraphic());
            painter->drawRect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(left + 10),
                              static_cast<float>(top + 5), 1, 0, 0, 1);
            const auto x = static_cast<float>(left + 12);
            const auto y = static_cast<float>(top);
            painter->drawQuad(x, y, x + 6, y, x + 6, y + 7, x, y + 7, 0, 1, 0, 1);
            makePicture(smallPattern())->drawOpaque(0, 0, 4, 4, left + 20, top + 2, false, false);
        };
        odd.expected = [left, top](int32_t x, int32_t y) {
            if (x >= left && x < left + 10 && y >= top && y < top + 5) {
                return kRed;
            }
            if (x >= left + 12 && x < left + 18 && y >= top && y < top + 7) {
                return kGreen;
            }
            if (x >= left + 20 && x < left + 24 && y >= top + 2 && y < top + 6) {
                return pattern(x - left - 20, y - top - 2);
            }
            return kBlack;
        };
        if (width > 64) {
            // The frame around the drawing is enough.
            odd.x = left - 4;
            odd.y = top - 4;
            odd.areaWidth = 32;
            odd.areaHeight = 16;
            // The function for the whole frame is copied before its member is overwritten; the new
            // one adds the area's corner and calls it. Area pixel (4, 4) becomes frame pixel (255,
            // 153), the first of the red rectangle.
            const auto whole = odd.expected;
            odd.expected = [whole, left, top](int32_t x, int32_t y) {
                return whole(x + left - 4, y + top - 4);
            };
        }
        scenes.push_back(odd);
    }

    PixelScene target = wholeFrame("a render target of odd sides keeps its first and last rows and columns", 64, 64);
    target.draw = [](SceneSurface&) {
        const std::unique_ptr<KGraphic> picture(KEngineRender::createGraphic());
        picture->createRenderTarget(37, 19, true, true, false);
        const std::unique_ptr<KGraphic> painter(KEngineRender::createGraphic());
        picture->beginRenderToTarget();
        // Fills the whole target, so it needs no clearing first. The next two rectangles then mark
        // its first pixel and its last, (36, 18): a row or column lost at an edge takes a marker
        // with it.
        painter->drawRect(0, 0, 37, 19, 0, 0, 1, 1);
        painter->drawRect(0, 0, 1, 1, 1, 0, 0, 1);
        painter->drawRect(36, 18, 37, 19, 0, 1, 0, 1);
        // The picture is made while the target is being drawn to, and its blit must land in the
        // target at (2, 3), not in the frame.
        makePicture(smallPattern())->drawOpaque(0, 0, 4, 4, 2, 3, false, false);
        picture->endRenderToTarget();
        picture->drawBlended(0, 0, 37, 19, 5, 6, false, false);
    };
    target.expected = [](int32_t x, int32_t y) {
        const int32_t tx = x - 5;
        const int32_t ty = y - 6;
        // The target lies at (5, 6) in the frame, so these are its own coordinates. The marked
        // corners are tested before the pattern and the blue, as they were painted over the blue.
        if (tx < 0 || ty < 0 || tx >= 37 || ty >= 19) {
            return kBlack;
        }
        if (tx == 0 && ty == 0) {
            return kRed;
        }
        if (tx == 36 && ty == 18) {
            return kGreen;
        }
        return tx >= 2 && tx < 6 && ty >= 3 && ty < 7 ? pattern(tx - 2, ty - 3) : kBlue;
    };
    scenes.push_back(target);
    return scenes;
}

std::vector<PixelScene> zoomScenes() {
    std::vector<PixelScene> scenes;
    // A 2 x 2 picture of four colours enlarged about its centre, (63, 58), inside a clip of
    // 100 x 100: the texels meet at the centre.
    static const ScenePixels quarters(2, 2, [](int32_t x, int32_t y) {
        static constexpr uint32_t colours[] = {kRed, kGreen, kBlue, kWhite};
        return colours[y * 2 + x];
    });
    // Each of these factors is a whole number that a float holds exactly, so the cast in the
    // drawing adds no error of its own.
    for (const double zoom : {1e3, 1e4, 1e5, 1e6, 1e7}) {
        char name[96];
        std::snprintf(name, sizeof name, "a picture enlarged %g times splits its texels where they belong", zoom);
        PixelScene enlarged = wholeFrame(name, 128, 128);
        enlarged.draw = [zoom](SceneSurface& surface) {
            // The picture grows far beyond the frame, to 2000 pixels at the smallest zoom. The
            // right and bottom edges of the clip are left out, so columns and rows 14 to 113 are
            // drawn.
            surface.window().setClipRect(true, 14, 14, 114, 114);
            makePicture(quarters)->drawBlendedTransformedF(0, 0, 2, 2, 62, 57, 0, static_cast<float>(zoom), 1, false,
                                                           false, 0, 0);
            // The clip belongs to the window and not to the picture, so it is switched off again
            // before anything else is drawn there.
            surface.window().setClipRect(false, 0, 0, 0, 0);
        };
        enlarged.expected = [](int32_t x, int32_t y) {
            if (x < 14 || y < 14 || x >= 114 || y >= 114) {
                return kBlack;
            }
            // The split stays at the picture's centre for each zoom: column 62 is still the left
            // texel and column 63 the right one.
            return quarters.at(x >= 63 ? 1 : 0, y >= 58 ? 1 : 0);
        };
        if (zoom >= 1e7) {
            // A pixel's centre lies 0.5 pixel from the split, 5e-8 of a texel: below what a
            // single-float coordinate tells apart. Either side may take it.
            enlarged.eitherWay = [](int32_t x, int32_t y) {
                return x == 62 || x == 63 || y == 57 || y == 58;
            };
        }
        scenes.push_back(enlarged);
    }

    PixelScene view = wholeFrame("a view zoomed twice about the centre of the game", 64, 64);
    view.draw = [](SceneSurface& surface) {
        // The view doubles distances from the game's centre (32, 32): a point p lands on 32 + (p -
        // 32) * 2. The blit at 32 to 36 therefore covers 32 to 40.
        surface.window().set2DView(0, 0, 0, 2, false);
        makePicture(smallPattern())->drawOpaque(0, 0, 4, 4, 32, 32, false, false);
        const std::unique_ptr<KGraphic> painter(KEngineRender::createGraphic());
        // Columns 16 to 20 land on 0 to 8 and rows 18 to 19 on 4 to 6, which checks the view on
        // the other side of the centre and for a shape without a texture.
        painter->drawRect(16, 18, 20, 19, 1, 0, 0, 1);
        // Sets the zoom back to 1, as the view would otherwise carry over to later drawing in this
        // window.
        surface.window().set2DView(0, 0, 0, 1, false);
    };
    view.expected = [](int32_t x, int32_t y) {
        if (x >= 32 && x < 40 && y >= 32 && y < 40) {
            return pattern((x - 32) / 2, (y - 32) / 2);
        }
        return x < 8 && y >= 4 && y < 6 ? kRed : kBlack;
    };
    scenes.push_back(view);
    return scenes;
}

namespace {

// Both ends belong to the line, unlike a rectangle's right and bottom edges.
struct SceneLine {
    int32_t x1;
    int32_t y1;
    int32_t x2;
    int32_t y2;
};

// Lines at whole-number ends in every direction: sixteen from around a centre outwards (along the
// axes, the diagonals and slopes of 7 in 19) and the same sixteen drawn inwards around another;
// the outlines the drawing context makes of rectangles (each side stops a pixel short of the next
// side's corner), clockwise and the other way round, a column and a row among them. They lie in a
// frame of the game's size, whose height is no power of two.
std::vector<SceneLine> wholeEndLines() {
    // The longer side is 19 in each direction, so each line covers twenty pixels.
    constexpr int32_t kDirections[][2] = {{19, 0},   {19, 7},  {19, 19},  {7, 19},   {0, 19},    {-7, 19},
                                          {-19, 19}, {-19, 7}, {-19, 0},  {-19, -7}, {-19, -19}, {-7, -19},
                                          {0, -19},  {7, -19}, {19, -19}, {19, -7}};
    std::vector<SceneLine> lines;
    for (const bool outwards : {true, false}) {
        const int32_t centreX = 27;
        const int32_t centreY = outwards ? 27 : 77;
        for (const auto& [dx, dy] : kDirections) {
            // Starts 5 to 6 pixels out, so that no two lines share a pixel.
            const int32_t x = centreX + (dx * 6 + (dx > 0 ? 9 : -9)) / 19;
            const int32_t y = centreY + (dy * 6 + (dy > 0 ? 9 : -9)) / 19;
            // The inward lines swap the ends, so the same slopes are also drawn from the far end
            // towards the centre.
            lines.push_back(outwards ? SceneLine{x, y, x + dx, y + dy} : SceneLine{x + dx, y + dy, x, y});
        }
    }
    struct Outline {
        int32_t x;
        int32_t y;
        int32_t w;
        int32_t h;
        bool clockwise;
    };
    for (const Outline& o : {Outline{62, 4, 10, 5, true}, Outline{80, 4, 10, 5, false}, Outline{62, 16, 7, 12, false},
                             Outline{80, 16, 1, 1, true}, Outline{88, 16, 1, 9, false}, Outline{96, 16, 9, 1, true},
                             Outline{62, 40, 40, 41, true}, Outline{200, 20, 10, 5, true}}) {
        // The right column and the bottom row are drawn themselves, so an outline is w + 1 by h +
        // 1 pixels. For {62, 4, 10, 5} the sides cover 10, 5, 10 and 5 pixels, thirty in all, and
        // each corner belongs to just one side. In the 1 x 1 outline each side shrinks to a line
        // of one pixel.
        const int32_t right = o.x + o.w;
        const int32_t bottom = o.y + o.h;
        if (o.clockwise) {
            lines.push_back({o.x, o.y, right - 1, o.y});
            lines.push_back({right, o.y, right, bottom - 1});
            lines.push_back({right, bottom, o.x + 1, bottom});
            lines.push_back({o.x, bottom, o.x, o.y + 1});
        } else {
            lines.push_back({o.x, o.y, o.x, bottom - 1});
            lines.push_back({o.x, bottom, right - 1, bottom});
            lines.push_back({right, bottom, right, o.y + 1});
            lines.push_back({right, o.y, o.x + 1, o.y});
        }
    }
    // Columns and a row of twenty-one pixels.
    lines.push_back({112, 20, 112, 40});
    lines.push_back({112, 90, 92, 90});
    lines.push_back({300, 20, 300, 40});
    return lines;
}

// How many of the lines cover each pixel: along the longer axis every pixel from end to end, across
// it the one nearest the line (the slopes chosen meet no pixel halfway).
std::vector<int32_t> lineCoverage(const std::vector<SceneLine>& lines, int32_t width, int32_t height) {
    std::vector<int32_t> coverage(static_cast<size_t>(width * height), 0);
    for (const SceneLine& line : lines) {
        const int32_t dx = line.x2 - line.x1;
        const int32_t dy = line.y2 - line.y1;
        const int32_t steps = std::max(std::abs(dx), std::abs(dy));
        // The end itself is included, so there are steps + 1 pixels. A line of no length has steps
        // 0: it runs once, and the tests below keep it from dividing by zero.
        for (int32_t k = 0; k <= steps; ++k) {
            // For a line of (19, 7), the step k = 4 moves 28 / 19 = 1.47 rows, rounded to 1, and k
            // = 5 moves 1.84, rounded to 2. lround takes halves away from zero, which a renderer
            // need not do, so a new slope must avoid them.
            const int32_t x =
                    line.x1 + (steps == 0 ? 0 : static_cast<int32_t>(std::lround(static_cast<double>(dx) * k / steps)));
            const int32_t y =
                    line.y1 + (steps == 0 ? 0 : static_cast<int32_t>(std::lround(static_cast<double>(dy) * k / steps)));
            ++coverage[static_cast<size_t>(y * width + x)];
        }
    }
    return coverage;
}

}  // namespace

std::vector<PixelScene> lineScenes() {
    PixelScene lines = wholeFrame("lines and points cover the pixels they name, both ends, each once", 64, 64);
    lines.draw = [](SceneSurface&) {
        const std::unique_ptr<KGraphic> painter(KEngineRender::createGraphic());
        // Drawn at half alpha so that a pixel covered twice would stand out, brighter than the
        // expected 128. It covers eleven pixels, 2 to 12.
        painter->drawLine(2, 3, 12, 3, 1, 0, 0, 0.5f);
        painter->drawLine(20, 2, 20, 12, 0, 1, 0, 1);
        // Runs from right to left and must cover the same pixels as it would the other way.
        painter->drawLine(12, 20, 2, 20, 0, 0, 1, 1);
        painter->drawLine(30, 2, 40, 12, 1, 1, 1, 1);
        // A line whose ends are the same still covers its one pixel.
        painter->drawLine(50, 5, 50, 5, 1, 1, 0, 1);
        painter->drawPoint(55, 8, 0, 1, 1, 1);
    };
    lines.expected = [](int32_t x, int32_t y) {
        if (y == 3 && x >= 2 && x <= 12) {
            return rgba(128, 0, 0);
        }
        if (x == 20 && y >= 2 && y <= 12) {
            return kGreen;
        }
        if (y == 20 && x >= 2 && x <= 12) {
            return kBlue;
        }
        if (x >= 30 && x <= 40 && y == x - 28) {
            return kWhite;
        }
        if (x == 50 && y == 5) {
            return rgba(255, 255, 0);
        }
        return x == 55 && y == 8 ? rgba(0, 255, 255) : kBlack;
    };
    lines.tolerance = 1;

    PixelScene everyWay =
            wholeFrame("lines and outlines at whole-number ends cover each pixel they name once, every way", 1024, 768);
    everyWay.draw = [](SceneSurface&) {
        const std::unique_ptr<KGraphic> painter(KEngineRender::createGraphic());
        for (const SceneLine& line : wholeEndLines()) {
            // At half alpha the brightness tells how often a pixel was drawn: 128 for once, 191
            // for twice. Solid lines would hide a double hit.
            painter->drawLine(static_cast<float>(line.x1), static_cast<float>(line.y1), static_cast<float>(line.x2),
                              static_cast<float>(line.y2), 1, 1, 1, 0.5f);
        }
    };
    // Shared, because the scene is copied for the render target and again into the lists; each
    // copy of the callback then points to the same 786432 counts. They come from a second call of
    // wholeEndLines, which gives the same lines each time.
    const auto coverage = std::make_shared<const std::vector<int32_t>>(
            lineCoverage(wholeEndLines(), everyWay.width, everyWay.height));
    everyWay.expected = [coverage, width = everyWay.width](int32_t x, int32_t y) {
        const int32_t times = (*coverage)[static_cast<size_t>(y * width + x)];
        // Half white over black, once or (where lines would meet) twice.
        return times == 0 ? kBlack : (times == 1 ? rgba(128, 128, 128) : rgba(191, 191, 191));
    };
    everyWay.tolerance = 1;

    // The game draws its frames into a render target, whose rows run the other way in OpenGL.
    PixelScene intoTarget = everyWay;
    intoTarget.name = "lines and outlines at whole-number ends in a render target cover each pixel once, every way";
    intoTarget.draw = [draw = everyWay.draw](SceneSurface& surface) {
        const std::unique_ptr<KGraphic> target(KEngineRender::createGraphic());
        target->createRenderTarget(1024, 768, true, false, false);
        // The lines are half transparent and mix with what lies under them, so the target has to
        // start out cleared.
        target->clearRenderTarget();
        target->beginRenderToTarget();
        draw(surface);
        target->endRenderToTarget();
        // Copies the target to the frame pixel for pixel, so the expected function and tolerance
        // of the scene above still hold.
        target->drawOpaque(0, 0, 1024, 768, 0, 0, false, false);
    };

    // Zoomed three times about the game's centre (the corner between its two middle pixels), the
    // middle of game pixel p lands on the middle of screen pixel 3p - 63: the lines stay one pixel
    // across and end on the pixels their ends land on.
    PixelScene zoomed = wholeFrame("lines in a view zoomed three times cover the pixels their ends land on", 64, 64);
    zoomed.draw = [](SceneSurface& surface) {
        surface.window().set2DView(0, 0, 0, 3, false);
        const std::unique_ptr<KGraphic> painter(KEngineRender::createGraphic());
        for (const SceneLine& line :
             std::initializer_list<SceneLine>{{22, 24, 22, 30}, {30, 40, 24, 40}, {30, 22, 36, 28}, {40, 31, 38, 24}}) {
            painter->drawLine(static_cast<float>(line.x1), static_cast<float>(line.y1), static_cast<float>(line.x2),
                              static_cast<float>(line.y2), 1, 1, 1, 0.5f);
        }
        surface.window().set2DView(0, 0, 0, 1, false);
    };
    // The ends are those of the drawing put through 3p - 63: (22, 24) becomes (3, 9) and (22, 30)
    // becomes (3, 27). The seven pixels named in the game are thus nineteen on the screen, and
    // they must form a line without gaps.
    const auto zoomedCoverage = std::make_shared<const std::vector<int32_t>>(
            lineCoverage({{3, 9, 3, 27}, {27, 57, 9, 57}, {27, 3, 45, 21}, {57, 30, 51, 9}}, 64, 64));
    zoomed.expected = [zoomedCoverage](int32_t x, int32_t y) {
        // These four lines share no pixel, so telling covered from uncovered is enough.
        return (*zoomedCoverage)[static_cast<size_t>(y * 64 + x)] == 0 ? kBlack : rgba(128, 128, 128);
    };
    zoomed.tolerance = 1;
    return {lines, everyWay, intoTarget, zoomed};
}

std::vector<PixelScene> wrapAndFilterScenes() {
    std::vector<PixelScene> scenes;
    PixelScene repeat;
    repeat.name = "repeat tiles a source larger than the picture";
    repeat.width = 32;
    repeat.height = 32;
    repeat.draw = [](SceneSurface&) {
        const std::unique_ptr<KGraphic> picture = makePicture(smallPattern());
        picture->setTextureWrap(1);
        picture->setTextureWrap(7);  // unknown: kept
        // Takes 8 x 8 texels from a 4 x 4 picture. Columns 4 to 7 lie beyond its edge and must
        // start again at texel 0, which the remainder in the expected function says.
        picture->drawOpaque(0, 0, 8, 8, 0, 0, false, false);
    };
    repeat.areaWidth = 8;
    repeat.areaHeight = 8;
    repeat.expected = [](int32_t x, int32_t y) {
        return pattern(x % 4, y % 4);
    };
    scenes.push_back(repeat);

    PixelScene clamp = repeat;
    clamp.name = "clamp repeats the edge texels";
    clamp.draw = [](SceneSurface&) {
        const std::unique_ptr<KGraphic> picture = makePicture(smallPattern());
        // Switches repeat on first, so that clamp has to undo a setting and does not pass merely
        // by being the default.
        picture->setTextureWrap(1);
        picture->setTextureWrap(0);
        picture->drawOpaque(0, 0, 8, 8, 0, 0, false, false);
    };
    // Only pixel (7, 7) is checked. It lies beyond the picture on both axes and so takes the
    // corner texel (3, 3); with repeat still on it would show the same texel only because 7 % 4 is
    // 3.
    clamp.x = 7;
    clamp.y = 7;
    clamp.areaWidth = 1;
    clamp.areaHeight = 1;
    clamp.expected = [](int32_t, int32_t) {
        return pattern(3, 3);
    };
    scenes.push_back(clamp);

    PixelScene linear;
    linear.name = "linear filtering halfway between two texels gives their mean";
    linear.width = 32;
    linear.height = 32;
    linear.draw = [](SceneSurface&) {
        const ScenePixels pair(2, 1, [](int32_t x, int32_t) { return x == 0 ? kBlack : rgba(200, 200, 200); });
        const std::unique_ptr<KGraphic> picture = makePicture(pair);
        picture->setFiltering(true);
        // Spreads the source from 0.5 to 1.5 over one pixel, whose centre then samples at 1.0. The
        // texels' centres are at 0.5 and 1.5, so both weigh the same, and 0 and 200 give 100.
        picture->drawStretched(0.5f, 0, 1.5f, 1, 0, 0, 1, 1, 1, 0, false, false, 0, 0);
    };
    linear.areaWidth = 1;
    linear.areaHeight = 1;
    linear.expected = [](int32_t, int32_t) {
        return rgba(100, 100, 100);
    };
    linear.tolerance = 1;
    scenes.push_back(linear);

    // Copied from the repeat scene and not from the linear one, so it does not take over the
    // tolerance of 1.
    PixelScene exact = repeat;
    exact.name = "linear filtering at texel centres reproduces the texels";
    exact.draw = [](SceneSurface&) {
        const std::unique_ptr<KGraphic> picture = makePicture(smallPattern());
        picture->setFiltering(true);
        // Drawn at its own size, each pixel's centre falls on a texel's centre, where the
        // neighbours have no weight.
        picture->drawOpaque(0, 0, 4, 4, 0, 0, false, false);
    };
    exact.areaWidth = 4;
    exact.areaHeight = 4;
    exact.expected = pattern;
    scenes.push_back(exact);
    return scenes;
}

std::vector<PixelScene> maskedScenes() {
    static const ScenePixels red(4, 4, [](int32_t, int32_t) { return kRed; });
    // The two left columns have alpha 0 and the two right ones are opaque. Both halves are black,
    // so red in the result shows that only the mask's alpha was used and not its colour.
    static const ScenePixels half(4, 4, [](int32_t x, int32_t) { return x < 2 ? rgba(0, 0, 0, 0) : kBlack; });
    const auto masked = [](bool flipX) {
        return [flipX](SceneSurface&) {
            const std::unique_ptr<KGraphic> picture = makePicture(red, true);
            const std::unique_ptr<KGraphic> mask = makePicture(half, true);
            // Without a mask nothing may be drawn: the place it names, 8 to 12 on both axes, lies
            // in the checked area and is expected black.
            picture->drawOpaqueMasked(0, 0, 4, 4, nullptr, 0, 0, 4, 4, 8, 8, 12, 12, false, false);
            // The mask lets through the right half of the blit at (2, 2), frame columns 4 and 5,
            // which are area columns 2 and 3.
            picture->drawOpaqueMasked(0, 0, 4, 4, mask.get(), 0, 0, 4, 4, 2, 2, 6, 6, flipX, false);
            // The state afterwards draws plainly again.
            picture->drawOpaque(0, 0, 4, 4, 8, 2, false, false);
        };
    };
    PixelScene plain;
    plain.name = "masked blit takes the mask's alpha";
    plain.width = 16;
    plain.height = 16;
    plain.draw = masked(false);
    plain.x = 2;
    plain.y = 2;
    plain.areaWidth = 12;
    plain.areaHeight = 10;
    plain.expected = [](int32_t x, int32_t y) {
        if (y < 4 && x >= 6 && x < 10) {
            return kRed;
        }
        return x >= 2 && x < 4 && y < 4 ? kRed : kBlack;
    };
    PixelScene mirrored = plain;
    mirrored.name = "masked blit mirrored";
    mirrored.draw = masked(true);
    // The flip turns the mask along with the picture, so the open half is now on the left, in area
    // columns 0 and 1.
    mirrored.expected = [](int32_t x, int32_t y) {
        if (y < 4 && x >= 6 && x < 10) {
            return kRed;
        }
        return x < 2 && y < 4 ? kRed : kBlack;
    };
    return {plain, mirrored};
}

std::vector<PixelScene> renderTargetScenes() {
    std::vector<PixelScene> scenes;
    PixelScene collected;
    collected.name = "render target collects drawing, clipped, and is drawn upright";
    collected.draw = [](SceneSurface& surface) {
        const std::unique_ptr<KGraphic> target(KEngineRender::createGraphic());
        target->createRenderTarget(100, 50, true, true, false);
        const std::unique_ptr<KGraphic> painter(KEngineRender::createGraphic());
        target->beginRenderToTarget();
        // Stands near the top so that an upside-down target shows: in a height of 50, rows 3 and 4
        // would come out as 46 and 45, which are inside the checked area.
        painter->drawRect(2, 3, 6, 5, 1, 0, 0, 1);
        // Cuts the blue rectangle that follows to columns 10 and 11 and rows 10 to 39. It is set
        // while the target is being drawn to and not taken back here, yet the red outside it is
        // expected in the frame, so the clip must not hold for the final blit.
        surface.window().setClipRect(true, 10, 10, 12, 40);
        painter->drawRect(0, 0, 64, 64, 0, 0, 1, 1);
        target->endRenderToTarget();
        target->drawBlended(0, 0, 100, 50, 0, 0, false, false);
    };
    collected.areaWidth = 64;
    collected.areaHeight = 64;
    collected.expected = [](int32_t x, int32_t y) {
        if (x >= 2 && x < 6 && y >= 3 && y < 5) {
            return kRed;
        }
        return x >= 10 && x < 12 && y >= 10 && y < 40 ? kBlue : kBlack;
    };
    scenes.push_back(collected);

    PixelScene blits = collected;
    blits.name = "blits into a render target keep their rows, mirrored too";
    blits.draw = [](SceneSurface&) {
        const std::unique_ptr<KGraphic> target(KEngineRender::createGraphic());
        target->createRenderTarget(64, 32, true, true, false);
        const std::unique_ptr<KGraphic> picture = makePicture(smallPattern(), true);
        target->beginRenderToTarget();
        picture->drawOpaque(0, 0, 4, 4, 40, 8, false, false);
        // Mirrored top to bottom, frame row 8 shows texel row 3 and row 11 shows row 0. With the
        // upright copy beside it, a target that flips rows by itself cannot pass for a correct
        // one.
        picture->drawBlendedF(0, 0, 4, 4, 50, 8, false, true);
        target->endRenderToTarget();
        target->drawBlended(0, 0, 64, 32, 0, 0, false, false);
    };
    blits.expected = [](int32_t x, int32_t y) {
        if (y >= 8 && y < 12 && x >= 40 && x < 44) {
            return pattern(x - 40, y - 8);
        }
        if (y >= 8 && y < 12 && x >= 50 && x < 54) {
            return pattern(x - 50, 11 - y);
        }
        return kBlack;
    };
    scenes.push_back(blits);

    PixelScene nested = collected;
    nested.name = "ending an inner render target goes back to the outer one";
    nested.draw = [](SceneSurface&) {
        const std::unique_ptr<KGraphic> outer(KEngineRender::createGraphic());
        const std::unique_ptr<KGraphic> inner(KEngineRender::createGraphic());
        outer->createRenderTarget(32, 32, true, true, false);
        inner->createRenderTarget(16, 16, true, true, false);
        const std::unique_ptr<KGraphic> painter(KEngineRender::createGraphic());
        // The order is the point here: the green goes to the inner target, the white pixel to the
        // outer one after the inner has ended, and the red to the frame after both have ended. The
        // targets are drawn only then, the outer at (0, 0) and the inner at (40, 40).
        outer->beginRenderToTarget();
        inner->beginRenderToTarget();
        painter->drawRect(0, 0, 16, 16, 0, 1, 0, 1);
        inner->endRenderToTarget();
        painter->drawRect(20, 0, 21, 1, 1, 1, 1, 1);
        outer->endRenderToTarget();
        painter->drawRect(0, 40, 2, 42, 1, 0, 0, 1);
        outer->drawBlended(0, 0, 32, 32, 0, 0, false, false);
        inner->drawBlended(0, 0, 16, 16, 40, 40, false, false);
    };
    // The top left 16 x 16 pixels are expected black, because the green drawn there belonged to
    // the inner target and may show only where that one is drawn.
    nested.expected = [](int32_t x, int32_t y) {
        if (x == 20 && y == 0) {
            return kWhite;
        }
        if (x >= 40 && x < 56 && y >= 40 && y < 56) {
            return kGreen;
        }
        return x < 2 && y >= 40 && y < 42 ? kRed : kBlack;
    };
    scenes.push_back(nested);
    return scenes;
}

std::vector<PixelScene> batchScenes() {
    PixelScene quads;
    quads.name = "a batch of quads, the last after a flush of the full batch";
    quads.draw = [](SceneSurface&) {
        // Declared before the batch, which is given the bare pointer, so that the picture is
        // destroyed after it.
        const std::unique_ptr<KGraphic> picture = makePicture(smallPattern(), true);
        const std::unique_ptr<KBatch> batch(KEngineRender::createBatch());
        batch->reserveQuads(3);
        batch->begin(picture.get());
        batch->addBlended(0, 0, 4, 4, 10, 20, false, false);
        batch->addBlended(0, 0, 4, 4, 20, 20, true, false);
        batch->addBlendedTransformed(0, 0, 4, 4, 30, 20, 90, 1, 1, false, false, 0, 0);
        // A fourth quad does not fit: the three drawn so far go first.
        batch->addBlendedScaled(0, 0, 4, 4, 40, 20, 2, 1, 0, 0);
        // Sends the fourth quad, which waits in the batch; without this it would not be drawn.
        batch->flush();
    };
    quads.x = 10;
    quads.y = 18;
    quads.areaWidth = 36;
    quads.areaHeight = 8;
    quads.expected = [](int32_t x, int32_t y) {
        // The area starts at row 18 for the sake of the scaled quad, while the other three start
        // at row 20.
        const int32_t row = y - 2;
        const bool inRow = row >= 0 && row < 4;
        if (x < 4 && inRow) {
            return pattern(x, row);
        }
        if (x >= 10 && x < 14 && inRow) {
            return pattern(3 - (x - 10), row);
        }
        if (x >= 20 && x < 24 && inRow) {
            return pattern(3 - row, x - 20);
        }
        // Scaled by two about its centre (42, 22), the last quad spans 38 to 46 across and 18 to
        // 26 down. In the area that is column 28 onwards and all eight rows.
        if (x >= 28) {
            return pattern((x - 28) / 2, y / 2);
        }
        return kBlack;
    };
    return {quads};
}

std::vector<PixelScene> allPixelScenes() {
    std::vector<PixelScene> scenes;
    // The groups are built here in full, which needs no renderer. The elements of the braced list
    // are const, so each group is copied rather than moved.
    for (auto group :
         {blitFamilyScenes(), slicedScenes(), blendScenes(), untexturedScenes(), pixelCentreScenes(), zoomScenes(),
          lineScenes(), wrapAndFilterScenes(), maskedScenes(), renderTargetScenes(), batchScenes()}) {
        scenes.insert(scenes.end(), group.begin(), group.end());
    }
    return scenes;
}

std::string sceneTestName(const PixelScene& scene) {
    std::string name;
    for (const char c : scene.name) {
        // Makes an identifier of the name: "blend mode 0" becomes blend_mode_0. Names that differ
        // only in spaces or punctuation come out the same, so scenes need names that differ in
        // letters or digits. The cast matters because isalnum is undefined for a negative char.
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
}

// Returns 0 when the scene matches. The scene's width and height are not read here, so the caller
// has to bring a surface of that size; views and zooms about the game's centre depend on it.
int32_t countSceneMismatches(SceneSurface& surface, const PixelScene& scene) {
    // Starts from opaque black, which the scenes count on for the pixels they leave alone. A scene
    // that wants another background clears again in its own drawing.
    surface.clear(0, 0, 0, 1);
    scene.draw(surface);
    const std::vector<uint32_t> frame = surface.read(scene.x, scene.y, scene.areaWidth, scene.areaHeight);
    int32_t mismatches = 0;
    for (int32_t row = 0; row < scene.areaHeight; ++row) {
        for (int32_t column = 0; column < scene.areaWidth; ++column) {
            // The frame holds only the checked area, row after row, so the index uses the area's
            // width and not the game's.
            const uint32_t actual = frame[static_cast<size_t>(row * scene.areaWidth + column)];
            // Most scenes set no such function, and an empty one tests false. Where it answers
            // true the pixel is passed over whatever its colour.
            if (scene.eitherWay && scene.eitherWay(column, row)) {
                continue;
            }
            if (!nearPixel(actual, scene.expected(column, row), scene.tolerance)) {
                ++mismatches;
            }
        }
    }
    return mismatches;
}
