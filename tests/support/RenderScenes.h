#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/SceneSurface.h"

// The pixel scenes every back end is tested with, so that their frames can be compared: each blit
// family (natural size, float, mirrored, turned, zoomed, stretched, part of the source, sliced,
// mapped onto a quad, masked), each blend mode and factor pair with the tint, the wrap modes and
// the filters, untextured rectangles and quads, shapes at fractional positions and in odd sizes,
// enlargements up to ten million times, a zoomed view, lines and points, and render targets. A
// scene runs on a cleared (opaque black) frame of its game size; its pictures are made through
// KEngineRender, so they belong to the back end whose window is open. Where the back ends differ
// on purpose (drawing with alpha 0) the scenes stay out.
struct PixelScene {
    std::string name;
    int32_t width = 64;  // the game size the scene needs
    int32_t height = 64;
    std::function<void(SceneSurface&)> draw;
    // The area checked, and the colour expected at each of its pixels (x, y from its corner).
    int32_t x = 0;
    int32_t y = 0;
    int32_t areaWidth = 0;
    int32_t areaHeight = 0;
    std::function<uint32_t(int32_t, int32_t)> expected;
    // Per channel; blending rounds differently from one back end to the next.
    int32_t tolerance = 0;
    // Pixels of the area (x, y from its corner) that may show either of two neighbouring colours:
    // where single-float coordinates cannot tell them apart. Not checked when set.
    std::function<bool(int32_t, int32_t)> eitherWay;
};

// Pixels made by a function of (x, y), kept alive beside the picture made from them.
struct ScenePixels {
    int32_t width;
    int32_t height;
    std::vector<uint32_t> words;

    ScenePixels(int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& color);
    uint32_t at(int32_t x, int32_t y) const { return words[static_cast<size_t>(y * width + x)]; }
};

// An opaque colour pattern where neighbouring pixels differ in every channel.
uint32_t scenePattern(int32_t x, int32_t y);

std::vector<PixelScene> blitFamilyScenes();
std::vector<PixelScene> slicedScenes();
std::vector<PixelScene> blendScenes();
std::vector<PixelScene> untexturedScenes();
// Shapes at fractional positions, in odd game sizes and in an odd-sized render target: the pixels
// whose centres they hold, by the top-left rule.
std::vector<PixelScene> pixelCentreScenes();
// A picture enlarged 10^3 to 10^7 times inside a clip, and a view zoomed twice.
std::vector<PixelScene> zoomScenes();
// Lines and points: the pixels their ends name, and those between, each once.
std::vector<PixelScene> lineScenes();
std::vector<PixelScene> wrapAndFilterScenes();
std::vector<PixelScene> maskedScenes();
std::vector<PixelScene> renderTargetScenes();
std::vector<PixelScene> batchScenes();
// Every scene above.
std::vector<PixelScene> allPixelScenes();

// The scene's name as a test name (letters and digits kept, everything else '_').
std::string sceneTestName(const PixelScene& scene);

// Clears the surface to opaque black, draws the scene and returns the pixels of its area that
// differ from the expected ones by more than the tolerance.
int32_t countSceneMismatches(SceneSurface& surface, const PixelScene& scene);
